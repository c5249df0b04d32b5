#!/usr/bin/env bash
# Runs the tests under a sanitizer, each kind in its own build folder:
#   bash scripts/sanitize.sh address   the whole suite under AddressSanitizer + UndefinedBehavior-
#                                      Sanitizer, leak checking on (build-asan/)
#   bash scripts/sanitize.sh thread    the window tests under ThreadSanitizer (build-tsan/)
# Any report fails the run. The suppression files in scripts/sanitize/ hold only what is proven to
# lie inside Qt or a system library, each with its reason. Extra arguments go to ctest (-R name).
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:-}
shift || true
case "$kind" in
address)
    build_dir=${BUILD_DIR:-build-asan}
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    labels=()
    ;;
thread)
    build_dir=${BUILD_DIR:-build-tsan}
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    labels=(-L gui)
    ;;
*)
    echo "usage: bash scripts/sanitize.sh address|thread [ctest arguments]" >&2
    exit 2
    ;;
esac

bash scripts/ensure-deps.sh

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANQUE_WERROR=ON "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
cmake --build "$build_dir" -j"$(nproc)"

supp="$PWD/scripts/sanitize"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
# Qt, GLib and the other system libraries are not built with ThreadSanitizer: their own
# locks (Qt's futex-based QMutex) are invisible to it, so the memory their code allocates, frees
# or copies through the intercepted C functions looks unordered between their threads.
# ignore_noninstrumented_modules drops exactly those accesses (made from a library that is not
# instrumented); every access our code makes is still checked. die_after_fork=0: the window tests
# start programs (QProcess) from a process that already runs threads, which is sound as the child
# only calls exec.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=$supp/tsan.supp"

run=()
if [ "$kind" = thread ] && command -v setarch >/dev/null; then
    # ThreadSanitizer needs the memory layout it was built for; kernels that randomise mappings
    # more widely than that make it stop with "FATAL: ThreadSanitizer: unexpected memory mapping".
    # The standard remedy: run the tests with address-space randomisation off (inherited by the
    # test programs and the client they start).
    run=(setarch "$(uname -m)" -R)
fi
"${run[@]}" bash scripts/test-session.sh "$build_dir" "${labels[@]}" "$@"
