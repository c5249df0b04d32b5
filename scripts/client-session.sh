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

# start_local_service PROGRAM OUTPUT: starts a service program that prints "offset N" and
# "user NAME PASSWORD" once it listens, with its output in the file OUTPUT, and waits for those
# lines. Sets service_pid, service_offset, service_user, service_password and service_site (the
# web site's host:port). Ends the calling script with 1 when the program did not start.
start_local_service() {
    "$1" >"$2" 2>&1 &
    service_pid=$!
    for _ in $(seq 100); do
        grep -q '^user ' "$2" && break
        sleep 0.1
    done
    service_offset=$(awk '$1 == "offset" { print $2 }' "$2")
    if [ -z "$service_offset" ] || ! grep -q '^user ' "$2"; then
        echo "$(basename "$1") did not start:" >&2
        cat "$2" >&2
        exit 1
    fi
    read -r _ service_user service_password < <(grep '^user ' "$2")
    service_site=127.0.0.1:$((8080 + service_offset))
}

# stop_local_service: ends the program start_local_service started, if any, and waits for it.
stop_local_service() {
    if [ -n "${service_pid:-}" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
        service_pid=
    fi
}
