#!/usr/bin/env bash
# Holds the program's window against the one a plain start shows.
#
#   check_plain_start.sh CAPTION save|compare PICTURE
#
# First the caption must be CAPTION: the window is then on this X display, and its operator is the
# program's second argument. "save" waits until the window has finished painting and keeps it as PICTURE.
# "compare" passes once the window equals PICTURE pixel for pixel, but for the search edit's blinking caret;
# when it does not within the wait, it fails and leaves both pictures and their difference beside PICTURE.
set -euo pipefail
caption="$1"
mode="$2"
picture="$3"
wait_seconds=20
caret_pixels=60 # the caret is a line of some 15 pixels, shown or not

work="$(mktemp -d "${TMPDIR:-/tmp}/vales-plain-start.XXXXXX")"
trap 'rm -rf "$work"' EXIT

actual="$(xdotool getwindowname "$VALES_WINDOW")"
if [ "$actual" != "$caption" ]; then
    printf 'caption:  [%s]\nexpected: [%s]\n' "$actual" "$caption" >&2
    exit 1
fi

shot() { # file
    # shellcheck disable=SC2034 # SCREEN and WINDOW come with the geometry and go unused
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$VALES_WINDOW")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}
# The number of pixels in which two pictures differ; pictures of different sizes differ everywhere.
differing() { # picture picture
    local out
    out="$(compare -metric AE "$1" "$2" null: 2>&1)" || true
    case "$out" in
    "" | *[!0-9]*) echo 999999999 ;;
    *) echo "$out" ;;
    esac
}

sleep 0.5 # the first paint
deadline=$((SECONDS + wait_seconds))
case "$mode" in
save)
    shot "$work/a.png"
    while :; do
        sleep 0.3
        shot "$work/b.png"
        if [ "$(differing "$work/a.png" "$work/b.png")" -le "$caret_pixels" ]; then
            mkdir -p "$(dirname "$picture")"
            cp "$work/b.png" "$picture"
            echo "plain start kept as $picture"
            exit 0
        fi
        [ $SECONDS -lt $deadline ] || break
        mv "$work/b.png" "$work/a.png"
    done
    echo "the window was still changing after ${wait_seconds}s" >&2
    exit 1
    ;;
compare)
    [ -r "$picture" ] || { echo "no picture of a plain start: $picture" >&2; exit 1; }
    while :; do
        shot "$work/now.png"
        differ="$(differing "$picture" "$work/now.png")"
        if [ "$differ" -le "$caret_pixels" ]; then
            echo "the window is the plain start's ($differ pixels differ)"
            exit 0
        fi
        [ $SECONDS -lt $deadline ] || break
        sleep 0.3
    done
    kept="${picture%.png}-not-$VALES_PID"
    cp "$work/now.png" "$kept.png"
    compare "$picture" "$work/now.png" "$kept-difference.png" 2>/dev/null || true
    echo "the window differs from the plain start's in $differ pixels; see $kept.png" >&2
    exit 1
    ;;
*)
    echo "check_plain_start.sh: mode is save or compare, not $mode" >&2
    exit 2
    ;;
esac
