#!/usr/bin/env bash
# Runs ctest on a build folder in the session the tests expect: a throw-away HOME, a private
# runtime folder, offscreen windows, no DISPLAY, and a private session bus with an unlocked
# keyring for the keyring tests. Used by scripts/test.sh and scripts/sanitize.sh.
#   bash scripts/test-session.sh BUILD_DIR [ctest arguments]
set -euo pipefail
build_dir=$1
shift

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
unset DISPLAY WAYLAND_DISPLAY
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen

dbus-run-session -- sh -c '
    printf pass | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure -j2 "$@"
' sh "$build_dir" "$@"
