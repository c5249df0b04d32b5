#!/usr/bin/env bash
# Formats every C++ file of the project with clang-format (.clang-format at the root), or, with
# --check, lists the files that are not formatted and fails. CI runs the check.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run --Werror "${files[@]}"
    echo "format: ${#files[@]} files formatted"
else
    clang-format -i "${files[@]}"
fi
