#!/usr/bin/env bash
# Builds the project (Debug) and runs every test. This is the README's test command.
# The keyring tests need a private session bus with an unlocked keyring and no DISPLAY, so the
# whole run happens inside dbus-run-session with a throw-away HOME (scripts/test-session.sh).
# Then the configuration without the windows (-DLANQUE_GUI=OFF: the libraries below the windows,
# the number engine and the command line, which must build without Qt Gui and Widgets) is built
# in a folder of its own and its tests run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANQUE_WERROR=ON "${launcher[@]}"
cmake --build "$build_dir" -j"$(nproc)"

bash scripts/test-session.sh "$build_dir"

nogui_dir=${NOGUI_BUILD_DIR:-build-nogui}
cmake -S . -B "$nogui_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANQUE_WERROR=ON -DLANQUE_GUI=OFF "${launcher[@]}"
cmake --build "$nogui_dir" -j"$(nproc)"
bash scripts/test-session.sh "$nogui_dir"
