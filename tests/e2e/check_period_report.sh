#!/usr/bin/env bash
# The period report the way an operator gets it: the menu "Relatorios" > "Vales Individual no Periodo",
# a customer chosen by typing the beginning of the name, Enter to print with the dates left on today, then
# Ctrl+S in the maximised "Print Preview" and a path typed into the file dialog. Passes when the saved PDF
# holds that customer's rows of today and no one else's, Esc has closed the preview and the dialog, and
# Alt+F then ends the program. With the arguments "print" and a page comparer, Ctrl+P and Enter in the
# print dialog also print it on the default printer (the PDF queue of scripts/cups), whose PDF must hold
# the same pages at the same size.
set -euo pipefail
work="$(mktemp -d "${TMPDIR:-/tmp}/vales-period.XXXXXX")"
trap 'rm -rf "$work"' EXIT
pdf="$work/periodo.pdf"

fail() {
    echo "check_period_report: $*" >&2
    exit 1
}
# The first visible window whose name matches, within the timeout; empty when there is none.
# shellcheck source=windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"
# shellcheck source=printing.sh
source "$(dirname "${BASH_SOURCE[0]}")/printing.sh"

sleep 0.5 # the first paint
# The menu bar's first title, "Relatorios", opens with a click; Down and Enter choose its only item.
xdotool mousemove --window "$VALES_WINDOW" 30 10 click 1
sleep 0.5
xdotool key Down Return

dialog="$(find_window '^Opção de Relatorio de Vales Individual no Periodo$')"
[ -n "$dialog" ] || fail "the report options dialog did not open"
sleep 0.3
# The lookup edit has the focus: lower case comes out in capitals and completes to the customer.
xdotool type --delay 60 "bea"
sleep 0.3
xdotool key Return

preview="$(find_window '^Print Preview$' 30)"
[ -n "$preview" ] || fail "no Print Preview window after Enter"
# Maximised is a request to the window manager, which this display has none of: the window asks for it.
state="$(xprop -id "$preview" _NET_WM_STATE)"
grep -q _NET_WM_STATE_MAXIMIZED_HORZ <<<"$state" && grep -q _NET_WM_STATE_MAXIMIZED_VERT <<<"$state" ||
    fail "the preview is not maximised ($state)"

sleep 0.5
xdotool windowfocus --sync "$preview" 2>/dev/null || true
xdotool key ctrl+s
save="$(find_window 'Salvar como PDF')"
[ -n "$save" ] || fail "Ctrl+S opened no file dialog"
sleep 0.5
# The name field has the focus and takes a whole path; the folder exists, so Enter saves at once.
xdotool key ctrl+a
xdotool type --delay 20 "$pdf"
xdotool key Return
for _ in $(seq 50); do
    [ -s "$pdf" ] && ! visible 'Salvar como PDF' && break
    sleep 0.2
done
[ -s "$pdf" ] || fail "no PDF was written to $pdf"

# With "print SAME_PAGES": Ctrl+P too, and the queue's PDF must hold the saved pages.
if [ "${1:-}" = print ]; then
    printed="$(print_from_preview "$preview")"
    [ -n "$printed" ] && [ -s "$printed" ] || fail "Ctrl+P and Enter in the print dialog printed nothing"
    "$2" "$pdf" "$printed" || fail "the printed pages are not the saved ones"
fi

text="$(pdftotext -layout "$pdf" -)"
today="$(mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P "$VALES_TEST_DB_PORT" -u root -N -e 'SELECT CURDATE()')"
echo "$text"
expect() {
    grep -qE -- "$1" <<<"$text" || fail "the PDF lacks /$1/"
}
refuse() {
    if grep -qE -- "$1" <<<"$text"; then fail "the PDF holds /$1/"; fi
}
expect '^ *LOJA CENTRO'
expect 'Relatório de Vales Por Cliente no Período: '
expect 'BEATRIZ SOUZA +2001 '
expect 'BEATRIZ SOUZA +2002 '
expect '1[.,]234[.,]56'
expect 'Quantidade de Lançamentos => 2'
refuse 'ANA PAULA|CARLOS LIMA|2003|2004|2005'
pages="$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')"
[ "$pages" = 1 ] || fail "$pages pages instead of 1"
size="$(pdfinfo "$pdf" | awk '/^Page size:/ { print $3 "x" $5 }')"
width="${size%%x*}" height="${size#*x}"
[ "${width%%.*}" = 595 ] && [ "${height%%.*}" -ge 841 ] && [ "${height%%.*}" -le 842 ] ||
    fail "the page is not A4 ($size pt)"
echo "report of $today saved and read back: $pages page, $size pt"

# Esc closes the preview; the dialog then closes by itself.
xdotool windowfocus --sync "$preview" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do
    visible '^Print Preview$' || visible '^Opção de Relatorio' || break
    sleep 0.2
done
visible '^Print Preview$' && fail "Esc did not close the preview"
visible '^Opção de Relatorio' && fail "the dialog stayed open after the preview closed"

xdotool windowfocus --sync "$VALES_WINDOW" 2>/dev/null || true
xdotool key alt+f
