#!/usr/bin/env bash
# The benchmarks (not tests; CI does not run them): builds the client and the bench programs in
# Release in build-bench/, runs them against lanque-bench-service on loopback, prints one line
# per figure (the client's figure, the baseline's where there is one, the ratio, the goal) and
# exits with 1 when a goal is missed.
#
#   start    exec to the sign-in window on screen (--quit-when-shown), median of BENCH_RUNS
#            alternating runs of the client and the baseline window        goal <= 1.3x baseline
#   memory   peak RSS with the main window open and five numbers polling,
#            against the baseline window's peak RSS                       goal <= 1.5x baseline
#   cpu      share of one core over BENCH_CPU_SECONDS while five numbers poll   goal <= 0.5 %
#   stall    longest lateness of a 10 ms window-thread timer while a sign-in and a catalogue
#            load wait on a silent service (--stall-probe)                 goal <= 16 ms
#   latency  BENCH_SMS SMS made to arrive at random moments, until the row shows "短信已达到",
#            against one polling pass                   goal max <= 1 pass, median < 1/2 pass
#
# Environment: BENCH_RUNS (10), BENCH_CPU_SECONDS (60), BENCH_SMS (20), BENCH_BUILD_DIR
# (build-bench). BENCH_COMPARE names another build's lanque-client (say, of the commit before a
# change): its start joins the alternating runs and gets a line of its own. Start times move by
# more between runs than most changes move them, so compare builds within one run. The timings
# depend on what else the machine does: run it on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/client-session.sh
source scripts/client-session.sh

runs=${BENCH_RUNS:-10}
compare=${BENCH_COMPARE:-}
cpu_seconds=${BENCH_CPU_SECONDS:-60}
sms=${BENCH_SMS:-20}
build_dir=${BENCH_BUILD_DIR:-build-bench}

if [ "${1:-}" != "--measure" ]; then
    bash scripts/ensure-deps.sh
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANQUE_BENCH=ON "${launcher[@]}" >/dev/null
    cmake --build "$build_dir" -j"$(nproc)" --target lanque-client lanque-bench-baseline lanque-bench-service \
        lanque-bench-client lanque-bench-run

    in_client_session "$0" --measure
    exit $?
fi

bin=$build_dir/bin
out=$(mktemp -d)
trap 'stop_local_service; rm -rf "$out"' EXIT

start_local_service "$bin/lanque-bench-service" "$out/service"
export LANQUE_BENCH_USER=$service_user LANQUE_BENCH_PASSWORD=$service_password
site=$service_site
offset=$service_offset
client_options=(--hosts 127.0.0.1 --site-host "$site" --port-offset "$offset" --region-lookup "http://$site/region")

# value NAME FILE: the value of the line "NAME value" of a program's output.
value() { awk -v name="$1" '$1 == name { print $2; exit }' "$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# run FILE PROGRAM ARGS...: runs a program under lanque-bench-run; fails the benchmark when it
# does not end well.
run() {
    local file=$1
    shift
    "$bin/lanque-bench-run" --line shown -- "$@" >"$file"
    if [ "$(value exit "$file")" != 0 ]; then
        echo "bench: $* failed:" >&2
        cat "$file" >&2
        exit 1
    fi
}

missed=0
# report NAME TEXT VERDICT(1 = met)
report() {
    local verdict=ok
    if [ "$3" != 1 ]; then
        verdict=MISSED
        missed=1
    fi
    printf '%-8s %s  %s\n' "$1" "$2" "$verdict"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
holds() { awk "BEGIN { print ($1) ? 1 : 0 }"; }

echo "bench: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"

# The scenarios sign in, so the start below is that of a returning user: remembered user,
# password from the secret store, version check, server list and probe sign-in.
run "$out/stall" "$bin/lanque-bench-client" stall --stall-probe "${client_options[@]}"
# The same probe in the idle baseline window for as long: how late the machine alone makes it.
run "$out/stall-baseline" "$bin/lanque-bench-baseline" --stall-probe
run "$out/poll" "$bin/lanque-bench-client" poll "$cpu_seconds" "${client_options[@]}"
run "$out/latency" "$bin/lanque-bench-client" latency "$sms" "${client_options[@]}"

# One unmeasured start of each first, so that both start from a warm file cache.
run "$out/warm" "$bin/lanque-client" --quit-when-shown "${client_options[@]}"
run "$out/warm" "$bin/lanque-bench-baseline" --quit-when-shown
if [ -n "$compare" ]; then
    run "$out/warm" "$compare" --quit-when-shown "${client_options[@]}"
fi
: >"$out/compare-ms"
: >"$out/client-ms"
: >"$out/baseline-ms"
: >"$out/baseline-kb"
for _ in $(seq "$runs"); do
    run "$out/one" "$bin/lanque-client" --quit-when-shown "${client_options[@]}"
    value line-ms "$out/one" >>"$out/client-ms"
    run "$out/one" "$bin/lanque-bench-baseline" --quit-when-shown
    value line-ms "$out/one" >>"$out/baseline-ms"
    value peak-rss-kb "$out/one" >>"$out/baseline-kb"
    if [ -n "$compare" ]; then
        run "$out/one" "$compare" --quit-when-shown "${client_options[@]}"
        value line-ms "$out/one" >>"$out/compare-ms"
    fi
done

client_ms=$(median <"$out/client-ms")
baseline_ms=$(median <"$out/baseline-ms")
r=$(ratio "$client_ms" "$baseline_ms")
report start "client ${client_ms} ms, baseline ${baseline_ms} ms, ratio ${r}x, goal <= 1.3x (median of $runs)" \
    "$(holds "$r <= 1.3")"
if [ -n "$compare" ]; then
    compare_ms=$(median <"$out/compare-ms")
    printf '%-8s %s\n' compared "$compare ${compare_ms} ms, ratio $(ratio "$compare_ms" "$baseline_ms")x (median of $runs, in the same alternation)"
fi

client_kb=$(value peak-rss-kb "$out/poll")
baseline_kb=$(median <"$out/baseline-kb")
r=$(ratio "$client_kb" "$baseline_kb")
report memory "client ${client_kb} kB (five numbers polling), baseline ${baseline_kb} kB, ratio ${r}x, goal <= 1.5x" \
    "$(holds "$r <= 1.5")"

cpu=$(value cpu-percent "$out/poll")
report cpu "client ${cpu} % of one core over ${cpu_seconds} s (five numbers polling), goal <= 0.5 %" \
    "$(holds "$cpu <= 0.5")"

signin=$(value stall-signin-ms "$out/stall")
catalogue=$(value stall-catalogue-ms "$out/stall")
stall=$((signin > catalogue ? signin : catalogue))
# The window thread's own processor time during each wait: a thread that was kept busy shows here,
# one the machine did not run (as late as the idle baseline window) does not.
busy=$(awk '$1 == "window-thread-cpu-ms" { print $2 " / " $3; exit }' "$out/stall")
report stall "client ${stall} ms (sign-in ${signin}, catalogue ${catalogue}; window thread busy ${busy} ms in the two waits), idle baseline window $(value stall-ms "$out/stall-baseline") ms, original design 15000 ms, ratio $(ratio "$stall" 15000), goal <= 16 ms" \
    "$(holds "$stall <= 16")"

pass=$(value pass-ms "$out/latency")
lat_median=$(value latency-median-ms "$out/latency")
lat_max=$(value latency-max-ms "$out/latency")
report latency "median ${lat_median} ms, max ${lat_max} ms of $sms, one pass ${pass} ms, ratio $(ratio "$lat_median" "$pass") / $(ratio "$lat_max" "$pass") of a pass, goal median < 0.5, max <= 1" \
    "$(holds "$lat_median < $pass / 2 && $lat_max <= $pass")"

exit "$missed"
