#!/usr/bin/env bash
# The open balances and the settlements of the day the way an operator gets them: the menu "Relatorios",
# the second and then the third entry, Enter in each options dialog to print for today, Ctrl+S in the
# preview and a path typed into the file dialog, Esc to close the preview. Passes when each saved PDF
# holds the figures of the tables, and Alt+F then ends the program.
set -euo pipefail
work="$(mktemp -d "${TMPDIR:-/tmp}/vales-new-reports.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check_new_reports: $*" >&2
    exit 1
}
# shellcheck source=windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

# report <downs> <dialog title> <pdf>: opens the menu's entry, prints for today and saves the preview.
report() {
    local downs="$1" title="$2" pdf="$3"
    xdotool windowfocus --sync "$VALES_WINDOW" 2>/dev/null || true
    xdotool mousemove --window "$VALES_WINDOW" 30 10 click 1
    sleep 0.5
    for _ in $(seq "$downs"); do xdotool key Down; done
    xdotool key Return
    local dialog preview save
    dialog="$(find_window "^$title\$")"
    [ -n "$dialog" ] || fail "the dialog \"$title\" did not open"
    sleep 0.3
    xdotool key Return
    preview="$(find_window '^Print Preview$' 30)"
    [ -n "$preview" ] || fail "no Print Preview window after Enter in \"$title\""
    sleep 0.5
    xdotool windowfocus --sync "$preview" 2>/dev/null || true
    xdotool key ctrl+s
    save="$(find_window 'Salvar como PDF')"
    [ -n "$save" ] || fail "Ctrl+S opened no file dialog"
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 20 "$pdf"
    xdotool key Return
    for _ in $(seq 50); do
        [ -s "$pdf" ] && ! visible 'Salvar como PDF' && break
        sleep 0.2
    done
    [ -s "$pdf" ] || fail "no PDF was written to $pdf"
    xdotool windowfocus --sync "$preview" 2>/dev/null || true
    xdotool key Escape
    for _ in $(seq 50); do
        visible '^Print Preview$' || visible "^$title\$" || break
        sleep 0.2
    done
    visible '^Print Preview$' && fail "Esc did not close the preview"
    visible "^$title\$" && fail "the dialog stayed open after the preview closed"
    return 0
}

expect() {
    grep -qE -- "$2" <<<"$1" || fail "the PDF lacks /$2/"
}

sleep 0.5 # the first paint
report 2 'Opção de Relatorio de Saldos em Aberto' "$work/saldos.pdf"
text="$(pdftotext -layout "$work/saldos.pdf" -)"
echo "$text"
expect "$text" '^ *LOJA CENTRO'
expect "$text" 'SALDOS DE VALES EM ABERTO EM '
expect "$text" '12 +BEATRIZ SOUZA +1 .*1[.,]234[.,]56 +0[.,]00 +1[.,]234[.,]56'
expect "$text" '27 +ANA PAULA +1 .*97[.,]00 +77[.,]00 +20[.,]00'
expect "$text" 'Quantidade de Clientes => 2'
expect "$text" 'Até 30 dias +20[.,]00'
expect "$text" '31 a 90 dias +1[.,]234[.,]56'

report 3 'Opção de Relatorio de Baixas no Periodo' "$work/baixas.pdf"
text="$(pdftotext -layout "$work/baixas.pdf" -)"
echo "$text"
expect "$text" 'BAIXAS DE VALES NO PERÍODO: '
expect "$text" '3002 +27 +ANA PAULA +77[.,]00 +JOANA LIMA +OK'
expect "$text" '3999 +31 +CARLOS LIMA +15[.,]00 +JOANA LIMA +Caixa sem baixa'
expect "$text" 'Divergências: 1'
echo "both reports saved from their previews and read back"

xdotool windowfocus --sync "$VALES_WINDOW" 2>/dev/null || true
xdotool key alt+f
