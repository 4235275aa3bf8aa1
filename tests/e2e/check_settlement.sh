#!/usr/bin/env bash
# A settlement the way an operator makes one, with the keyboard alone: the customer's name typed into the
# search edit, Alt+N to list the vouchers, Alt+B for "&Baixa", Alt+B in the dialog for "&Baixar". The
# receipt's preview then opens beside the main window; Ctrl+S there and a path typed into the file dialog
# save it. Passes when the PDF is the 74 x 95 mm receipt of the amount paid, the database holds exactly one
# settlement, Esc has closed the preview, Ctrl+P in the main window (standing on the settlement's debit row)
# opens the receipt's copy, which Ctrl+S saves reading "2ª VIA" and the same amount, the copy wrote nothing,
# and Alt+F then ends the program. With the arguments "print" and a page comparer, Ctrl+P and Enter in the
# receipt's print dialog first print it on the default printer (the PDF queue of scripts/cups), whose PDF must
# hold the same page at the same size.
set -euo pipefail
work="$(mktemp -d "${TMPDIR:-/tmp}/vales-settle.XXXXXX")"
trap 'rm -rf "$work"' EXIT
pdf="$work/recibo.pdf"
copy_pdf="$work/recibo-2via.pdf"

fail() {
    echo "check_settlement: $*" >&2
    exit 1
}
# shellcheck source=windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"
# shellcheck source=printing.sh
source "$(dirname "${BASH_SOURCE[0]}")/printing.sh"
sql() {
    mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P "$VALES_TEST_DB_PORT" -u root -N "$VALES_E2E_DB" -e "$1"
}

# Ctrl+S in the preview window $1, the path $2 typed into the file dialog.
save_pdf() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key ctrl+s
    local save
    save="$(find_window 'Salvar como PDF')"
    [ -n "$save" ] || fail "Ctrl+S opened no file dialog"
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    for _ in $(seq 50); do
        [ -s "$2" ] && ! visible 'Salvar como PDF' && break
        sleep 0.2
    done
    [ -s "$2" ] || fail "no PDF was written to $2"
}

sleep 0.5 # the first paint; the search edit has the focus
xdotool windowfocus --sync "$VALES_WINDOW" 2>/dev/null || true
xdotool type --delay 40 "CARLOS"
xdotool key alt+n
sleep 0.5
xdotool key alt+b

dialog="$(find_window '^Zubra Sistemas')"
[ -n "$dialog" ] || fail "the settlement dialog did not open"
sleep 0.5
xdotool key alt+b

preview="$(find_window 'Pré-visualização' 30)"
[ -n "$preview" ] || fail "no receipt preview after Alt+B in the dialog"
for _ in $(seq 25); do
    visible '^Zubra Sistemas' || break
    sleep 0.2
done
visible '^Zubra Sistemas' && fail "the settlement dialog stayed open"

sleep 0.5
save_pdf "$preview" "$pdf"

# With "print SAME_PAGES": Ctrl+P too, and the queue's PDF must hold the saved pages.
if [ "${1:-}" = print ]; then
    printed="$(print_from_preview "$preview")"
    [ -n "$printed" ] && [ -s "$printed" ] || fail "Ctrl+P and Enter in the print dialog printed nothing"
    "$2" "$pdf" "$printed" || fail "the printed pages are not the saved ones"
fi

text="$(pdftotext -layout "$pdf" -)"
echo "$text"
expect() {
    grep -qE -- "$1" <<<"$text" || fail "the receipt lacks /$1/"
}
expect 'LOJA CENTRO'
expect 'Recibo de Devolu'
expect 'T.Saida : +DINHEIRO'
expect 'CARLOS LIMA'
expect '200[.,]00'
expect 'Assinarura do Cliente'
# 74 x 95 mm is 209.76 x 269.29 pt; PDF page boxes here hold whole points.
size="$(pdfinfo "$pdf" | awk '/^Page size:/ { print $3 "x" $5 }')"
awk -v s="$size" 'BEGIN { split(s, d, "x"); exit !(d[1] > 209 && d[1] < 210.5 && d[2] > 268.5 && d[2] < 270) }' ||
    fail "the page is not 74 x 95 mm ($size pt)"

cash="$(sql "SELECT COUNT(*), SUM(valor) FROM caixa WHERE CodigoCliente = 31")"
[ "$cash" = "$(printf '2\t400')" ] || fail "cash rows: $cash"
debit="$(sql "SELECT COUNT(*) FROM vales WHERE codigocliente = 31 AND tiposaida = 'DINHEIRO' AND debito = 200")"
[ "$debit" = 1 ] || fail "debit voucher rows: $debit"
balance="$(sql "SELECT SUM(IFNULL(credito, 0)) - SUM(IFNULL(debito, 0)) FROM vales WHERE codigocliente = 31")"
[ "$balance" = 0 ] || fail "balance left: $balance"
echo "receipt of 200.00 saved and read back: $size pt; 2 cash rows and 1 debit row written"

xdotool windowfocus --sync "$preview" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 25); do
    visible 'Pré-visualização' || break
    sleep 0.2
done
visible 'Pré-visualização' && fail "Esc did not close the preview"

# The copy: the main window stands on the settlement's debit row; Ctrl+P with the focus anywhere in it.
before="$(sql "SELECT COUNT(*), SUM(valor) FROM caixa; SELECT COUNT(*), SUM(IFNULL(debito, 0)) FROM vales")"
xdotool windowfocus --sync "$VALES_WINDOW" 2>/dev/null || true
xdotool key ctrl+p
copy="$(find_window 'Pré-visualização' 30)"
[ -n "$copy" ] || fail "Ctrl+P opened no preview of the receipt's copy"
sleep 0.5
save_pdf "$copy" "$copy_pdf"
copy_text="$(pdftotext -layout "$copy_pdf" -)"
echo "$copy_text"
grep -q '2ª VIA' <<<"$copy_text" || fail "the copy lacks 2ª VIA"
grep -qE '200[.,]00' <<<"$copy_text" || fail "the copy lacks the amount paid"
grep -q 'CARLOS LIMA' <<<"$copy_text" || fail "the copy lacks the customer"
grep -q 'VIA' <<<"$text" && fail "the first receipt says it is a copy"
after="$(sql "SELECT COUNT(*), SUM(valor) FROM caixa; SELECT COUNT(*), SUM(IFNULL(debito, 0)) FROM vales")"
[ "$before" = "$after" ] || fail "the copy changed the database: $before / $after"
echo "copy with 2ª VIA and 200.00 saved and read back; nothing written"
xdotool windowfocus --sync "$copy" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 25); do
    visible 'Pré-visualização' || break
    sleep 0.2
done
visible 'Pré-visualização' && fail "Esc did not close the copy's preview"

xdotool windowfocus --sync "$VALES_WINDOW" 2>/dev/null || true
xdotool key alt+f
