# Printing from a report's preview into the private CUPS scheduler's PDF queue, for the end-to-end checks
# (sourced after windows.sh). scripts/cups run sets CUPS_SERVER, whose default queue is the PDF printer,
# and VALES_CUPS_OUT, where that queue writes.

# print_from_preview WINDOW_ID: Ctrl+P in the preview, Enter in the print dialog (its default printer),
# then waits for the queue to finish; prints the path of the PDF the queue wrote, or nothing.
print_from_preview() {
    local preview="$1" dialog before file
    [ -n "${VALES_CUPS_OUT:-}" ] && [ -d "$VALES_CUPS_OUT" ] || return 0
    before="$(ls "$VALES_CUPS_OUT")"
    xdotool windowfocus --sync "$preview" 2>/dev/null || true
    xdotool key ctrl+p
    # The toolkit's print dialog, in English or in the user's language.
    dialog="$(find_window '^(Print|Imprimir)$')"
    [ -n "$dialog" ] || { echo "print_from_preview: Ctrl+P opened no print dialog" >&2; return 0; }
    sleep 0.5
    xdotool key Return
    for _ in $(seq 300); do
        file="$(ls "$VALES_CUPS_OUT" | grep '\.pdf$' | grep -vxF -- "$before" | head -n 1)" || true
        if [ -n "$file" ] && [ -z "$(lpstat -o 2>/dev/null)" ]; then
            echo "$VALES_CUPS_OUT/$file"
            return 0
        fi
        sleep 0.2
    done
}
