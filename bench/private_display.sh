# Shared by the benchmarks that run the game in a real window: a private Xvfb display, home
# and runtime folder, and wait_for_window. Everything started is stopped when the script ends.
set -euo pipefail
WORK=$(mktemp -d)
PIDS=()
trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$WORK"' EXIT
export HOME=$WORK XDG_RUNTIME_DIR=$WORK

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
PIDS+=($!)
if ! read -r -t 10 -u "$fd" number; then
    echo "no X server could be started (apt-get install xvfb)" >&2
    exit 1
fi
export DISPLAY=:$number

# Prints the id of the game's window once it is shown (at most 10 s); with a process id, of
# that process's window.
wait_for_window() {
    local id="" by=(--name '^Fuselark$')
    [ $# -gt 0 ] && by=(--pid "$1")
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible "${by[@]}" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    if [ -z "$id" ]; then
        echo "the game's window did not appear" >&2
        exit 1
    fi
    echo "$id"
}
