# Finding the program's windows on the test display, for the end-to-end checks (sourced).
#
# xdotool's own --sync wait gives up at once when a window goes away while it looks at it (a menu closing
# as a dialog opens), so the search is asked again until the deadline instead.

# find_window REGEX [SECONDS]: prints the id of the first visible window whose name matches, or nothing
# when none shows within SECONDS (default 15).
find_window() {
    local deadline=$((SECONDS + ${2:-15})) id
    while :; do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        [ $SECONDS -lt "$deadline" ] || return 0
        sleep 0.2
    done
}

# visible REGEX: whether a window whose name matches is on the screen now.
visible() {
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# close_with_escape REGEX ID [SECONDS]: presses Esc in window ID until no window named REGEX is on the screen,
# or SECONDS pass (default 15); fails when it is still there. A window that has only just been mapped may
# not have the keyboard yet (slow builds, such as the sanitizers'), so the key is given again to the window
# focused anew every few seconds while it stays.
close_with_escape() {
    local deadline=$((SECONDS + ${3:-15})) next=$SECONDS
    while visible "$1"; do
        [ $SECONDS -lt "$deadline" ] || return 1
        if [ $SECONDS -ge "$next" ]; then
            xdotool windowfocus --sync "$2" 2>/dev/null || true
            xdotool key Escape
            next=$((SECONDS + 3))
        fi
        sleep 0.2
    done
}
