#!/usr/bin/env bash
# Takes the README's screenshots (docs/screenshots/*.png) of the main window's pages, signed in
# as the demo user against the local service, under Xvfb with the CJK fonts.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh
build_dir=${BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build_dir" -j"$(nproc)" --target lanque-screenshots

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" "$build_dir/bin/lanque-screenshots" docs/screenshots
