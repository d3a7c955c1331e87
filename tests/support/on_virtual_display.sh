#!/usr/bin/env bash
# Runs a command on a virtual display of its own:  on_virtual_display.sh WxHxD command [args...]
# The X server chooses a free display number itself (-displayfd) and reports it, so walks started
# at the same moment never pick the same one (choosing a number first and starting the server
# after, as `xvfb-run -a` does, lets two runs see one number free and the second server fail).
# Only a client holding the run's cookie may connect; the server stops with the command.
set -euo pipefail
screen="$1"
shift
work="$(mktemp -d "${TMPDIR:-/tmp}/qv-display.XXXXXX")"
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

: >"$work/auth"
# A cookie for any display number (family "wild"): the number is known only once the server runs.
printf 'ffff 0000  0000  0012 %s 0010 %s\n' \
    "$(printf 'MIT-MAGIC-COOKIE-1' | od -An -tx1 | tr -d ' \n')" "$(mcookie)" \
    | xauth -q -f "$work/auth" nmerge -
mkfifo "$work/number"
Xvfb -displayfd 3 -auth "$work/auth" -screen 0 "$screen" -nolisten tcp \
    3>"$work/number" >"$work/server.log" 2>&1 &
server=$!
number=""
read -r -t 60 number <"$work/number" || true
if [ -z "$number" ]; then
    echo "on_virtual_display: the X server did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
fi
status=0
DISPLAY=":$number" XAUTHORITY="$work/auth" "$@" || status=$?
exit "$status"
