#!/usr/bin/env bash
# Qt's own dialogs speak the user's language: run under pt_BR, the period report's preview (menu
# "Relatorios" > "Vales Individual no Periodo", a customer, Enter) answers Ctrl+P with the print dialog
# captioned "Imprimir", not "Print". Esc closes the dialog, the preview and the options; Alt+F then ends the
# program.
set -euo pipefail

fail() {
    echo "check_print_dialog_language: $*" >&2
    exit 1
}
# shellcheck source=windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

sleep 0.5 # the first paint
xdotool mousemove --window "$VALES_WINDOW" 30 10 click 1
sleep 0.5
xdotool key Down Return
[ -n "$(find_window '^Opção de Relatorio de Vales Individual no Periodo$')" ] ||
    fail "the report options dialog did not open"
sleep 0.3
xdotool type --delay 60 "bea"
sleep 0.3
xdotool key Return

preview="$(find_window '^Print Preview$' 30)"
[ -n "$preview" ] || fail "no Print Preview window after Enter"
sleep 0.5
xdotool windowfocus --sync "$preview" 2>/dev/null || true
xdotool key ctrl+p
dialog="$(find_window '^(Imprimir|Print)$' 30)"
[ -n "$dialog" ] || fail "Ctrl+P opened no print dialog"
caption="$(xdotool getwindowname "$dialog")"
echo "print dialog: $caption"
[ "$caption" = "Imprimir" ] || fail "the print dialog reads \"$caption\" under ${LC_ALL:-$LANG}"

close_with_escape '^Imprimir$' "$dialog" || fail "Esc did not close the print dialog"
# Esc closes the preview; the options dialog then closes by itself.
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
