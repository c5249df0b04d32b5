#!/usr/bin/env bash
# The soak run (not a test; CI does not run it): builds the client and the soak programs in
# RelWithDebInfo in build-soak/, starts lanque-soak-service on loopback and drives the client's
# real windows offscreen in a loop for MINUTES minutes (soak/client/SoakRun.h says what the loop
# does). Prints a line a minute and the figures, and exits with 1 when the resident memory at the
# end is more than 5 % above that after the warm-up, or a number was lost or mixed up.
#   bash scripts/soak.sh MINUTES
# Environment: SOAK_SPEED_UP (4: the client's waits through the timing seam; 1 runs them as in
# production), SOAK_SEED (repeats a run's random choices), SOAK_BUILD_DIR (build-soak).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--measure" ]; then
    minutes=${1:-}
    if ! [[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]] || awk -v m="$minutes" 'BEGIN { exit !(m <= 0) }'; then
        echo "Usage: bash scripts/soak.sh MINUTES" >&2
        exit 2
    fi
    build_dir=${SOAK_BUILD_DIR:-build-soak}
    bash scripts/ensure-deps.sh
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANQUE_SOAK=ON "${launcher[@]}" >/dev/null
    cmake --build "$build_dir" -j"$(nproc)" --target lanque-soak lanque-soak-service

    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/home" "$scratch/data" "$scratch/runtime"
    chmod 700 "$scratch/runtime"
    unset DISPLAY WAYLAND_DISPLAY
    export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
    export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 SOAK_MINUTES="$minutes" SOAK_BIN="$build_dir/bin"
    # A desktop session has a session bus and a secret store: the sign-in remembers the password
    # in it, so the soak runs with one too (as the tests do).
    if command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
        dbus-run-session -- sh -c '
            printf pass | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
            exec bash "$0" --measure' "$0"
    else
        bash "$0" --measure
    fi
    exit $?
fi

bin=$SOAK_BIN
out=$(mktemp -d)
service_pid=
cleanup() {
    if [ -n "$service_pid" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
    fi
    rm -rf "$out"
}
trap cleanup EXIT

"$bin/lanque-soak-service" >"$out/service" 2>&1 &
service_pid=$!
for _ in $(seq 100); do
    grep -q '^user ' "$out/service" && break
    sleep 0.1
done
offset=$(awk '$1 == "offset" { print $2 }' "$out/service")
if [ -z "$offset" ]; then
    echo "soak: lanque-soak-service did not start" >&2
    cat "$out/service" >&2
    exit 1
fi
read -r _ LANQUE_SOAK_USER LANQUE_SOAK_PASSWORD < <(grep '^user ' "$out/service")
export LANQUE_SOAK_USER LANQUE_SOAK_PASSWORD
site=127.0.0.1:$((8080 + offset))

echo "soak: $SOAK_MINUTES min on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
status=0
# The offscreen platform says for every window and menu what it cannot do: noise.
"$bin/lanque-soak" "$SOAK_MINUTES" --hosts 127.0.0.1 --site-host "$site" --port-offset "$offset" \
    --region-lookup "http://$site/region" 2> >(grep -v -e '^This plugin does not support' >&2) || status=$?
echo "soak: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
exit "$status"
