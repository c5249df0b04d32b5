#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UndefinedBehavior-
# Sanitizer on) in build-fuzz/ and runs each for SECONDS seconds (60 unless given) on its seed
# corpus in fuzz/corpus/<target>. New inputs the fuzzer finds go to build-fuzz/corpus/<target>;
# a crash leaves its input in build-fuzz/findings/ and fails the run. For a long run:
#   bash scripts/fuzz.sh 3600            one hour per target
#   JOBS=2 bash scripts/fuzz.sh 14400    four hours per target, two workers each
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${JOBS:-1}
build_dir=${BUILD_DIR:-build-fuzz}

bash scripts/ensure-deps.sh
# clang and its fuzzer runtime come from their own package list: the normal build never needs them.
bash scripts/ensure-deps.sh fuzz-packages.txt

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Everything the targets link is built with the sanitizers and coverage for the fuzzer, at -O1:
# unoptimised, every inline accessor of Qt's and the standard library's headers was a function of
# its own with its own coverage, and the fuzzer spent most of each run accounting for them.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -O1"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DLANQUE_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags"
cmake --build "$build_dir" -j"$(nproc)" --target fuzzers

# Runs of ten minutes and more keep three frames of each allocation's stack instead of thirty: by
# the end of an hour AddressSanitizer's store of those stacks (StackDepot) took 30 to 50 % of the
# time of the json, gbk and pattern targets. A finding keeps its input, and replayed alone (the
# command printed with it) it is reported with the full stacks.
allocation_frames=""
if [ "$seconds" -ge 600 ]; then
    allocation_frames=":malloc_context_size=3"
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1$allocation_frames"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
build_dir=$(cd "$build_dir" && pwd)
seeds_root="$PWD/fuzz/corpus"
mkdir -p "$build_dir/findings"
parallel=()
if [ "$jobs" -gt 1 ]; then
    parallel=(-jobs="$jobs" -workers="$jobs")
fi
status=0
summary=()
# libFuzzer writes the logs of its workers into the current folder.
cd "$build_dir"
for seeds in "$seeds_root"/*/; do
    target=$(basename "$seeds")
    corpus="$build_dir/corpus/$target"
    mkdir -p "$corpus"
    log="$build_dir/$target.log"
    echo "== $target: $seconds s"
    if ! "$build_dir/bin/$target" "$corpus" "$seeds" -max_total_time="$seconds" "${parallel[@]}" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build_dir/findings/$target-" >"$log" 2>&1; then
        status=1
        echo "   FAILED: see $log and $build_dir/findings/"
        echo "   replay with full stacks: ASAN_OPTIONS=detect_leaks=1 $build_dir/bin/$target $build_dir/findings/$target-*"
    fi
    runs=$(cat "$log" fuzz-*.log 2>/dev/null | awk '/stat::number_of_executed_units/ {s += $2} END {print s + 0}' || true)
    summary+=("$target: $runs executions")
    rm -f fuzz-*.log
done
printf '%s\n' "${summary[@]}"
exit $status
