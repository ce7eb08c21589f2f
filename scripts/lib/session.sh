# Shared by the screen reader tests: an X server of their own and a private D-Bus session with
# private home and XDG folders. Every step is bounded in time, and whatever they start ends with
# them. Source it after common.sh.

session_fail() {
    echo "error: $*" >&2
    exit 1
}

session_scratch=
session_server=
session_cleanup() {
    if [ -n "$session_server" ]; then
        kill "$session_server" 2>/dev/null || true
        wait "$session_server" 2>/dev/null || true
    fi
    [ -z "$session_scratch" ] || rm -rf "$session_scratch"
}

# Makes the private folders and starts the X server; sets session_scratch.
start_private_session() {
    session_scratch=$(mktemp -d)
    trap session_cleanup EXIT
    mkdir -m 700 "$session_scratch"/{home,config,data,cache,runtime}
    # -displayfd picks a display no other server holds and writes its number once it is ready.
    : >"$session_scratch/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$session_scratch/display" \
        >/dev/null 2>&1 &
    session_server=$!
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        [[ $(cat "$session_scratch/display") =~ ^[0-9]+$ ]] && break
        kill -0 "$session_server" 2>/dev/null || session_fail "the X server did not start"
        sleep 0.1
    done
    [[ $(cat "$session_scratch/display") =~ ^[0-9]+$ ]] ||
        session_fail "the X server named no display in 20 s"
}

# run_in_session SECONDS WHAT COMMAND...: runs the command in a D-Bus session of its own on that
# server, its output shown without the bus daemons' noise; fails naming WHAT when it fails.
run_in_session() {
    local seconds=$1 what=$2 status=0
    shift 2
    # timeout signals the whole process group it leads, so the bus daemons end with it too. The
    # log is a file, so that nothing left behind can hold the caller's output open.
    timeout --kill-after=10 "$seconds" env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
        -u AT_SPI_BUS_ADDRESS HOME="$session_scratch/home" \
        XDG_CONFIG_HOME="$session_scratch/config" XDG_DATA_HOME="$session_scratch/data" \
        XDG_CACHE_HOME="$session_scratch/cache" XDG_RUNTIME_DIR="$session_scratch/runtime" \
        DISPLAY=":$(cat "$session_scratch/display")" LC_ALL=C.UTF-8 \
        dbus-run-session -- "$@" >"$session_scratch/log" 2>&1 </dev/null || status=$?
    grep -v '^dbus-daemon\[' "$session_scratch/log" |
        grep -v 'SpiRegistry daemon is running' || true
    [ "$status" -eq 0 ] || session_fail "$what failed (status $status)"
}
