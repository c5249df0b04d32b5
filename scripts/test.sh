#!/usr/bin/env bash
# Builds the project (Debug) and runs every test. This is the README's test command.
# The keyring tests need a private session bus with an unlocked keyring and no DISPLAY, so the
# whole run happens inside dbus-run-session with a throw-away HOME (scripts/test-session.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANQUE_WERROR=ON
cmake --build "$build_dir" -j"$(nproc)"

bash scripts/test-session.sh "$build_dir"
