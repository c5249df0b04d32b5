#!/usr/bin/env bash
# The soak run (not a test; CI does not run it): builds the client and the soak programs in
# RelWithDebInfo in build-soak/, starts lanque-soak-service on loopback and drives the client's
# real windows offscreen in a loop for MINUTES minutes (soak/client/SoakRun.h says what the loop
# does). Prints a line a minute and the figures, and exits with 1 when the resident memory at the
# end is more than 5 % above that after the warm-up, or a number was lost or mixed up.
#   bash scripts/soak.sh MINUTES
# Environment: SOAK_SPEED_UP (4: the client's waits through the timing seam; 1 runs them as in
# production), SOAK_SEED (repeats a run's random choices), SOAK_BUILD_DIR (build-soak),
# SOAK_HEAPTRACK=FILE (runs the client under heaptrack and writes its record to FILE.zst, to find
# where memory grows: heaptrack_print FILE.zst; the package comes from scripts/soak-packages.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/client-session.sh
source scripts/client-session.sh

if [ "${1:-}" != "--measure" ]; then
    minutes=${1:-}
    if ! [[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]] || awk -v m="$minutes" 'BEGIN { exit !(m <= 0) }'; then
        echo "Usage: bash scripts/soak.sh MINUTES" >&2
        exit 2
    fi
    build_dir=${SOAK_BUILD_DIR:-build-soak}
    bash scripts/ensure-deps.sh
    if [ -n "${SOAK_HEAPTRACK:-}" ]; then
        bash scripts/ensure-deps.sh soak-packages.txt
    fi
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANQUE_SOAK=ON "${launcher[@]}" >/dev/null
    cmake --build "$build_dir" -j"$(nproc)" --target lanque-soak lanque-soak-service

    export SOAK_MINUTES="$minutes" SOAK_BIN="$build_dir/bin"
    in_client_session "$0" --measure
    exit $?
fi

bin=$SOAK_BIN
out=$(mktemp -d)
trap 'stop_local_service; rm -rf "$out"' EXIT

start_local_service "$bin/lanque-soak-service" "$out/service"
export LANQUE_SOAK_USER=$service_user LANQUE_SOAK_PASSWORD=$service_password
site=$service_site
offset=$service_offset

echo "soak: $SOAK_MINUTES min on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
wrapper=()
if [ -n "${SOAK_HEAPTRACK:-}" ]; then
    wrapper=(heaptrack -o "$SOAK_HEAPTRACK")
fi
status=0
# The offscreen platform says for every window and menu what it cannot do: noise.
"${wrapper[@]}" "$bin/lanque-soak" "$SOAK_MINUTES" --hosts 127.0.0.1 --site-host "$site" --port-offset "$offset" \
    --region-lookup "http://$site/region" 2> >(grep -v -e '^This plugin does not support' >&2) || status=$?
echo "soak: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
exit "$status"
