#!/usr/bin/env bash
# Makes the Debian package of the client and its command line `lanque` from a Release build of its own (build-release/):
# build-release/lanque-client_<version>_<arch>.deb. The build configuration values (README) are
# passed through, e.g. `bash scripts/package.sh -DLANQUE_HOST_A=... -DLANQUE_PORT_OFFSET=0`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-deps.sh
build_dir=${BUILD_DIR:-build-release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr "$@"
cmake --build "$build_dir" -j"$(nproc)" --target lanque-client lanque
(cd "$build_dir" && cpack -G DEB)
ls "$build_dir"/lanque-client_*.deb
