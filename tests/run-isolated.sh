#!/usr/bin/env bash
# Runs one test program with a fresh HOME, XDG data folder and runtime folder, so that no test
# reads or writes the developer's own files and tests can run in parallel.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$@"
