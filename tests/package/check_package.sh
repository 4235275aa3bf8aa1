#!/usr/bin/env bash
# The Debian package as a shop gets it, on this machine (as root): installed with apt-get, the installed
# program started under Xvfb against the private database server (its caption appears), the shop's own
# password set with vales-senha (a wrong one keeps the program out, the right one lets it in), an upgrade
# over itself that keeps the edited Admin.ini and the password, a remove that leaves only the conffile
# and the password, and a purge that leaves nothing.
#
#   check_package.sh --deb PATH --build-dir DIR
#
# DIR is the build the package came from: its password is the one built in, and the server's port is
# VALES_TEST_DB_PORT or DIR's. A machine where a package "vales" is already installed is left alone.
set -euo pipefail

die() {
    echo "check_package: $*" >&2
    exit 1
}

deb="" build_dir=""
while [ $# -gt 0 ]; do
    case "$1" in
    --deb) deb="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    *) die "unknown option $1" ;;
    esac
done
[ -r "$deb" ] || die "no package to install (--deb $deb)"
[ "$(id -u)" -eq 0 ] || die "installing a package needs root"
deb="$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if dpkg-query -W -f='${Status}' vales 2>/dev/null | grep -q "installed\|config-files"; then
    die "a package vales is already on this machine; it is left alone"
fi

port="${VALES_TEST_DB_PORT:-$(cat "$build_dir/dbserver/port" 2>/dev/null || true)}"
[ -n "$port" ] || die "VALES_TEST_DB_PORT is not set (start the server: scripts/dbserver start)"
password="vales-dev"
if line="$(grep -m1 '^VALES_DB_PASSWORD:[A-Z]*=' "$build_dir/CMakeCache.txt" 2>/dev/null)"; then
    password="${line#*=}"
fi
export MYSQL_PWD="$password"
sql() {
    mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P "$port" -u root --default-character-set=utf8mb4 "$@"
}

work="$(mktemp -d "${TMPDIR:-/tmp}/vales-package.XXXXXX")"
database="vt_package_$$"
group_was_there=""
getent group vales >/dev/null && group_was_there=1
xvfb_pid="" app_pid=""

stop_process() { # pid: TERM, a bounded wait, then KILL
    local pid="$1"
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Whatever happened, the machine is left as it was found: no package, no /etc/vales, no group of ours.
cleanup() {
    local status=$?
    [ -z "$app_pid" ] || stop_process "$app_pid"
    [ -z "$xvfb_pid" ] || stop_process "$xvfb_pid"
    if dpkg-query -W -f='${Status}' vales 2>/dev/null | grep -q "installed\|config-files"; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vales >/dev/null 2>&1 || dpkg --purge vales || true
    fi
    rm -rf /etc/vales
    [ -n "$group_was_there" ] || ! getent group vales >/dev/null || groupdel vales || true
    sql -e "DROP DATABASE IF EXISTS $database" 2>/dev/null || true
    if [ $status -ne 0 ] && [ -s "$work/vales.log" ]; then
        echo "---- program output ----" >&2
        tail -n 40 "$work/vales.log" >&2
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o Dpkg::Use-Pty=0 "$@" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; die "apt-get $* failed"; }
}

# shellcheck source=../e2e/windows.sh
source "$root/tests/e2e/windows.sh"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || die "Xvfb did not start"
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
mkdir -m 700 "$work/runtime"

# start_installed: runs /opt/vales/vales as the suite starts it; its pid in app_pid.
start_installed() {
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; die "Xvfb has gone"; }
    (
        cd /
        export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
        exec /opt/vales/vales SUITE "MARIA DA SILVA"
    ) >"$work/vales.log" 2>&1 &
    app_pid=$!
}
stop_installed() {
    stop_process "$app_pid"
    app_pid=""
}
caption="Atualizado 21-01-2019 / 14:00  - Loja : LOJA CENTRO Usuario : MARIA DA SILVA - 127.0.0.1"
expect_caption() { # what: the installed program shows the store's caption
    start_installed
    local id
    id="$(find_window "Loja" 30)"
    [ -n "$id" ] || die "$1: no window with the store's caption within 30s"
    local actual
    actual="$(xdotool getwindowname "$id")"
    [ "$actual" = "$caption" ] || die "$1: caption [$actual], expected [$caption]"
    echo "check_package: $1: caption [$actual]"
    stop_installed
}

echo "check_package: installing $(basename "$deb")"
apt_get install "$deb"
for path in /opt/vales/vales /opt/vales/vales-senha; do
    [ -x "$path" ] || die "$path is not installed"
done
[ "$(readlink /opt/vales/Admin.ini)" = /etc/vales/Admin.ini ] || die "/opt/vales/Admin.ini does not lead to /etc/vales"
grep -qx /etc/vales/Admin.ini /var/lib/dpkg/info/vales.conffiles || die "Admin.ini is not a conffile"
getent group vales >/dev/null || die "the operators' group vales was not made"
if [ -e /opt/vales/vales-relatorio ]; then
    [ -x /usr/bin/vales-relatorio ] || die "vales-relatorio is not on the PATH"
    [ -f /usr/share/man/man1/vales-relatorio.1.gz ] || die "vales-relatorio has no manual page"
fi
dpkg-query -W -f='${Installed-Size}' vales >"$work/size"
echo "check_package: installed size $(cat "$work/size") KiB"

# The shop's database, written into the installed Admin.ini as a shop would edit it.
sql -e "DROP DATABASE IF EXISTS $database; CREATE DATABASE $database"
sql "$database" <"$root/db/schema.sql"
sql "$database" <"$root/tests/e2e/caption.sql"
printf '; edited for this shop\r\n[LOCAL]\r\nPORTA=%s\r\nSERVIDOR=127.0.0.1\r\nBANCO=%s\r\n' "$port" "$database" \
    >/etc/vales/Admin.ini
cp /etc/vales/Admin.ini "$work/Admin.ini.edited"
expect_caption "built-in password"

# The password command: root only; the file it writes is readable by root and the group alone.
if printf 'x\n' | setpriv --reuid=65534 --regid=65534 --clear-groups /opt/vales/vales-senha 2>/dev/null; then
    die "vales-senha wrote a password for a user other than root"
fi
[ ! -e /etc/vales/senha ] || die "vales-senha run by another user left a file"
printf 'not-the-password\n' | /opt/vales/vales-senha
[ "$(stat -c '%a %U %G' /etc/vales/senha)" = "640 root vales" ] ||
    die "/etc/vales/senha is $(stat -c '%a %U %G' /etc/vales/senha), not 640 root vales"
grep -q "not-the-password" /etc/vales/senha && die "the password file holds the password in plain text"
setpriv --reuid=65534 --regid=65534 --clear-groups cat /etc/vales/senha >/dev/null 2>&1 &&
    die "a user outside the group vales can read the password"
setpriv --reuid=65534 --regid=65534 --groups="$(getent group vales | cut -d: -f3)" cat /etc/vales/senha \
    >/dev/null || die "a member of the group vales cannot read the password"

# A wrong password in the file keeps the program out of the database: the file is what it uses.
start_installed
[ -n "$(find_window "." 30)" ] || die "the program showed nothing with a wrong password"
sleep 2
visible "Loja" && die "the program reached the database with a wrong password in /etc/vales/senha"
stop_installed
echo "check_package: a wrong password in /etc/vales/senha keeps the program out"

printf '%s\n' "$password" | /opt/vales/vales-senha
expect_caption "password set with vales-senha"
cp /etc/vales/senha "$work/senha"

echo "check_package: upgrading over itself"
apt_get install --reinstall "$deb"
cmp -s /etc/vales/Admin.ini "$work/Admin.ini.edited" || die "the upgrade replaced the edited Admin.ini"
cmp -s /etc/vales/senha "$work/senha" || die "the upgrade lost the password"
expect_caption "after the upgrade"

echo "check_package: removing"
# The package's files and links (its folders may be shared with others).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' >"$work/contents"
[ -s "$work/contents" ] || die "cannot list the package's files"
left() { # paths...: fails naming the first that is still there
    local path
    for path in "$@"; do
        [ ! -e "$path" ] && [ ! -L "$path" ] || die "$step left $path"
    done
}
step=remove
apt_get remove vales
[ -f /etc/vales/Admin.ini ] || die "remove took the shop's Admin.ini"
mapfile -t files < <(grep -vx /etc/vales/Admin.ini "$work/contents")
left "${files[@]}" /opt/vales
step=purge
apt_get purge vales
mapfile -t files <"$work/contents"
left "${files[@]}" /opt/vales /etc/vales
dpkg-query -W -f='${Status}' vales 2>/dev/null | grep -q "installed\|config-files" && die "dpkg still knows vales"
echo "check_package: installed, ran, upgraded, removed and purged"
