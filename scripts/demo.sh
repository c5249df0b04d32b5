#!/usr/bin/env bash
# The demo: builds what is missing, starts the local service and the client configured for each
# other, and stops the service when the client ends. Runs as a normal user (every port lies above
# 1024 with the offset). Sign in with the demo account named in the README.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh

build_dir=${BUILD_DIR:-build}
offset=${LANQUE_DEMO_PORT_OFFSET:-20000}
sms_delay=${LANQUE_DEMO_SMS_DELAY:-10}

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build_dir" -j"$(nproc)" --target lanque-service lanque-client

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: run the demo in a desktop session (or under xvfb-run)." >&2
    exit 1
fi

"$build_dir/bin/lanque-service" --port-offset "$offset" --sms-delay "$sms_delay" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT

# Wait until the web site answers (the service binds every port before it answers any).
site="127.0.0.1:$((8080 + offset))"
for _ in $(seq 1 100); do
    if curl -fsS -o /dev/null "http://$site/xjkhd.txt" 2>/dev/null; then
        break
    fi
    if ! kill -0 "$service_pid" 2>/dev/null; then
        echo "The local service did not start (is port offset $offset in use? set LANQUE_DEMO_PORT_OFFSET)." >&2
        exit 1
    fi
    sleep 0.1
done

"$build_dir/bin/lanque-client" --hosts 127.0.0.1 --site-host "$site" --port-offset "$offset" \
    --region-lookup "http://$site/region"
