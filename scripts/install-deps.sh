#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run the demo (the list is
# scripts/packages.txt; another list, such as scripts/fuzz-packages.txt, may be given). Run as
# root or through sudo. Safe to run again: a provisioned machine makes it a no-op.
set -euo pipefail
cd "$(dirname "$0")"
list=${1:-packages.txt}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

mapfile -t packages < <(grep -v '^\s*#' "$list" | grep -v '^\s*$')
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${packages[@]}"
