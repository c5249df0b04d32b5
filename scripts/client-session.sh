# Sourced by scripts/bench.sh and scripts/soak.sh: the session their client programs run in, and
# the start of their local service program.

# in_client_session SCRIPT ARGS...: runs `bash SCRIPT ARGS...` in a throw-away session: fresh
# HOME, data and runtime folders (removed afterwards), offscreen windows, no DISPLAY. A desktop
# session has a session bus and a secret store, and the sign-in keeps the password in it, so the
# script runs with an unlocked keyring on a private bus too (as the tests do) when one is
# installed. Returns the script's status.
in_client_session() {
    local scratch status=0
    scratch=$(mktemp -d)
    mkdir -p "$scratch/home" "$scratch/data" "$scratch/runtime"
    chmod 700 "$scratch/runtime"
    (
        unset DISPLAY WAYLAND_DISPLAY
        export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
        export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
        if command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
            exec dbus-run-session -- sh -c '
                printf pass | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
                exec bash "$@"' sh "$@"
        fi
        exec bash "$@"
    ) || status=$?
    rm -rf "$scratch"
    return "$status"
}

# start_local_service PROGRAM OUTPUT [ARGS...]: starts a service program (with ARGS) that prints
# "offset N" and "user NAME PASSWORD" once it listens, with its output in the file OUTPUT, and
# waits for those lines. Sets service_pid, service_offset, service_user, service_password and
# service_site (the web site's host:port) for that program; several may run side by side. Ends the
# calling script with 1 when the program did not start.
service_pids=()
start_local_service() {
    local program=$1 output=$2
    shift 2
    "$program" "$@" >"$output" 2>&1 &
    service_pid=$!
    service_pids+=("$service_pid")
    for _ in $(seq 100); do
        grep -q '^user ' "$output" && break
        sleep 0.1
    done
    service_offset=$(awk '$1 == "offset" { print $2 }' "$output")
    if [ -z "$service_offset" ] || ! grep -q '^user ' "$output"; then
        echo "$(basename "$program") did not start:" >&2
        cat "$output" >&2
        exit 1
    fi
    read -r _ service_user service_password < <(grep '^user ' "$output")
    service_site=127.0.0.1:$((8080 + service_offset))
}

# stop_local_service: ends every program start_local_service started and waits for them.
stop_local_service() {
    local pid
    for pid in "${service_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    service_pids=()
    service_pid=
}
