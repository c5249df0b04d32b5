#!/usr/bin/env bash
# Builds the project (Debug) and runs every test. This is the README's test command.
# The keyring tests need a private session bus with an unlocked keyring and no DISPLAY, so the
# whole run happens inside dbus-run-session with a throw-away HOME.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANQUE_WERROR=ON
cmake --build "$build_dir" -j"$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
unset DISPLAY WAYLAND_DISPLAY
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen

dbus-run-session -- sh -c '
    printf pass | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    ctest --test-dir "$0" --output-on-failure -j2
' "$build_dir"
