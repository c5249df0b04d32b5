#!/usr/bin/env bash
# Installs the project's packages (scripts/packages.txt, or the list given, such as
# scripts/fuzz-packages.txt) when any of them is missing, so that the demo and the tests work on a
# fresh Debian machine with one command. Says so before it asks for root through sudo; does
# nothing when everything is there.
set -euo pipefail
cd "$(dirname "$0")"
list=${1:-packages.txt}

missing=()
while read -r package; do
    case "$package" in '' | \#*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done < "$list"

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Run 'bash scripts/install-deps.sh' as root first (sudo is not available)." >&2
        exit 1
    fi
    echo "Installing them with scripts/install-deps.sh through sudo (it may ask for your password)."
else
    echo "Installing them with scripts/install-deps.sh."
fi
bash install-deps.sh "$list"
