#!/usr/bin/env bash
# The benchmarks (not tests; CI does not run them): builds the client and the bench programs in
# Release in build-bench/, runs them against lanque-bench-service on loopback, prints one line
# per figure (the client's figure, what it is held against, the goal) and exits with 1 when a
# goal is missed. Each figure is a ratio of things measured side by side in this one run.
#
#   first window          exec to the sign-in window on screen (--quit-when-shown), returning
#                         user, median of BENCH_RUNS alternating runs of the client and the
#                         baseline window                                   goal <= 1.2x baseline
#   ... far service       the same, the site and the service answering after 300 ms  <= 1.2x
#   ... silent service    the same, the site and the service taking connections and never
#                         answering                                         goal <= 1.2x baseline
#   ready, far service    exec to the start-up's probe sign-in answered (the user can sign in),
#                         site and service at 300 ms (three requests in a row)
#                                                      goal <= 1.1x (baseline + 3 x 300 ms)
#   memory                peak RSS with the main window open and five numbers polling, against
#                         the baseline window's peak RSS                    goal <= 1.7x baseline
#   CPU                   share of one core over BENCH_CPU_SECONDS while five numbers poll
#                                                                           goal <= 0.3 %
#   many numbers          50 numbers held and polling against 5: CPU share <= 3x, peak RSS
#                         <= +3 MB, longest lateness of a 10 ms window-thread timer over one
#                         whole polling pass <= 16 ms
#   stall                 longest lateness of a 10 ms window-thread timer while a sign-in and a
#                         catalogue load wait on a silent service (--stall-probe)  goal <= 16 ms
#   code latency          BENCH_SMS SMS made to arrive at random moments, until the row shows
#                         "短信已达到", against one polling pass
#                                                       goal max <= 1 pass, median < 1/2 pass
#
# Environment: BENCH_RUNS (10), BENCH_CPU_SECONDS (60), BENCH_SMS (20), BENCH_MANY (50; 0 leaves
# the many-numbers figure out), BENCH_BUILD_DIR (build-bench). BENCH_COMPARE names another build's lanque-client (say, of the commit before a
# change): its first window joins the alternating runs and gets a line of its own. Start times
# move by more between runs than most changes move them, so compare builds within one run. The
# timings depend on what else the machine does: the load average is printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/client-session.sh
source scripts/client-session.sh

runs=${BENCH_RUNS:-10}
compare=${BENCH_COMPARE:-}
cpu_seconds=${BENCH_CPU_SECONDS:-60}
sms=${BENCH_SMS:-20}
build_dir=${BENCH_BUILD_DIR:-build-bench}
many=${BENCH_MANY:-50}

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

# Three services side by side: one on loopback as it is, one far away (every reply held), one
# that takes connections and never answers.
far_ms=300
options_of() {
    echo "--hosts 127.0.0.1 --site-host $service_site --port-offset $service_offset --region-lookup http://$service_site/region"
}
start_local_service "$bin/lanque-bench-service" "$out/service"
export LANQUE_BENCH_USER=$service_user LANQUE_BENCH_PASSWORD=$service_password
read -r -a client_options <<<"$(options_of)"
start_local_service "$bin/lanque-bench-service" "$out/service-far" --latency "$far_ms"
read -r -a far_options <<<"$(options_of)"
start_local_service "$bin/lanque-bench-service" "$out/service-silent" --silent
read -r -a silent_options <<<"$(options_of)"

# value NAME FILE: the value of the line "NAME value" of a program's output.
value() { awk -v name="$1" '$1 == name { print $2; exit }' "$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# run_until LINE FILE PROGRAM ARGS...: runs a program under lanque-bench-run, timing it until the
# line LINE; fails the benchmark when it does not end well.
run_until() {
    local line=$1 file=$2
    shift 2
    "$bin/lanque-bench-run" --line "$line" -- "$@" >"$file"
    if [ "$(value exit "$file")" != 0 ]; then
        echo "bench: $* failed:" >&2
        cat "$file" >&2
        exit 1
    fi
}
run() { run_until shown "$@"; }

missed=0
# report NAME TEXT VERDICT(1 = met)
report() {
    local verdict=ok
    if [ "$3" != 1 ]; then
        verdict=MISSED
        missed=1
    fi
    printf '%-22s %s  %s\n' "$1" "$2" "$verdict"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
holds() { awk "BEGIN { print ($1) ? 1 : 0 }"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "bench: $(nproc) cores, load average $(load) before the runs"

# The scenarios sign in, so the starts below are those of a returning user: remembered user,
# password from the secret store, version check, server list and probe sign-in.
run "$out/stall" "$bin/lanque-bench-client" stall --stall-probe "${client_options[@]}"
# The same probe in the idle baseline window for as long: how late the machine alone makes it.
run "$out/stall-baseline" "$bin/lanque-bench-baseline" --stall-probe
run "$out/poll" "$bin/lanque-bench-client" poll "$cpu_seconds" 5 "${client_options[@]}"
# The take page releases its list before each batch of at most five, so the driver takes the
# numbers beyond five one request at a time into the same list (bench/client/Driver.cpp).
if [ "$many" -gt 0 ]; then
    run "$out/poll-many" "$bin/lanque-bench-client" poll "$cpu_seconds" "$many" "${client_options[@]}"
fi
run "$out/latency" "$bin/lanque-bench-client" latency "$sms" "${client_options[@]}"

# One unmeasured run of each first, so that all start from a warm file cache.
run "$out/warm" "$bin/lanque-client" --quit-when-shown "${client_options[@]}"
run "$out/warm" "$bin/lanque-client" --quit-when-shown "${far_options[@]}"
run "$out/warm" "$bin/lanque-client" --quit-when-shown "${silent_options[@]}"
run "$out/warm" "$bin/lanque-bench-baseline" --quit-when-shown
run_until ready "$out/warm" "$bin/lanque-bench-client" ready "${far_options[@]}"
if [ -n "$compare" ]; then
    run "$out/warm" "$compare" --quit-when-shown "${client_options[@]}"
fi
for name in client far silent ready baseline baseline-kb compare; do
    : >"$out/$name-ms"
done
for _ in $(seq "$runs"); do
    run "$out/one" "$bin/lanque-client" --quit-when-shown "${client_options[@]}"
    value line-ms "$out/one" >>"$out/client-ms"
    run "$out/one" "$bin/lanque-bench-baseline" --quit-when-shown
    value line-ms "$out/one" >>"$out/baseline-ms"
    value peak-rss-kb "$out/one" >>"$out/baseline-kb-ms"
    run "$out/one" "$bin/lanque-client" --quit-when-shown "${far_options[@]}"
    value line-ms "$out/one" >>"$out/far-ms"
    run "$out/one" "$bin/lanque-client" --quit-when-shown "${silent_options[@]}"
    value line-ms "$out/one" >>"$out/silent-ms"
    run_until ready "$out/one" "$bin/lanque-bench-client" ready "${far_options[@]}"
    value line-ms "$out/one" >>"$out/ready-ms"
    if [ -n "$compare" ]; then
        run "$out/one" "$compare" --quit-when-shown "${client_options[@]}"
        value line-ms "$out/one" >>"$out/compare-ms"
    fi
done
echo "bench: load average $(load) after the runs"

baseline_ms=$(median <"$out/baseline-ms")
for kind in client far silent; do
    ms=$(median <"$out/$kind-ms")
    r=$(ratio "$ms" "$baseline_ms")
    case $kind in
        client) name="first window" ;;
        far) name="  far service" ;;
        silent) name="  silent service" ;;
    esac
    report "$name" "client ${ms} ms, baseline ${baseline_ms} ms, ratio ${r}x, goal <= 1.2x (median of $runs)" \
        "$(holds "$r <= 1.2")"
done
if [ -n "$compare" ]; then
    compare_ms=$(median <"$out/compare-ms")
    printf '%-22s %s\n' compared "$compare ${compare_ms} ms, ratio $(ratio "$compare_ms" "$baseline_ms")x (median of $runs, in the same alternation)"
fi
ready_ms=$(median <"$out/ready-ms")
ready_bound=$(awk -v b="$baseline_ms" -v f="$far_ms" 'BEGIN { printf "%.1f", b + 3 * f }')
r=$(ratio "$ready_ms" "$ready_bound")
report "ready, far service" "client ${ready_ms} ms, baseline + 3 x ${far_ms} ms = ${ready_bound} ms, ratio ${r}x, goal <= 1.1x (median of $runs)" \
    "$(holds "$r <= 1.1")"

client_kb=$(value peak-rss-kb "$out/poll")
baseline_kb=$(median <"$out/baseline-kb-ms")
r=$(ratio "$client_kb" "$baseline_kb")
report memory "client ${client_kb} kB (five numbers polling), baseline ${baseline_kb} kB, ratio ${r}x, goal <= 1.7x" \
    "$(holds "$r <= 1.7")"

cpu=$(value cpu-percent "$out/poll")
report CPU "client ${cpu} % of one core over ${cpu_seconds} s (five numbers polling), goal <= 0.3 %" \
    "$(holds "$cpu <= 0.3")"

if [ "$many" -le 0 ]; then
    report "many numbers" "not measured (BENCH_MANY=0)" 0
else
many_cpu=$(value cpu-percent "$out/poll-many")
many_kb=$(value peak-rss-kb "$out/poll-many")
many_stall=$(value stall-ms "$out/poll-many")
r=$(ratio "$many_cpu" "$cpu")
more_kb=$((many_kb - client_kb))
report "many numbers" "$many against 5: CPU ${many_cpu} / ${cpu} % = ${r}x (goal <= 3x), RSS ${many_kb} / ${client_kb} kB = +$((more_kb / 1024)).$(((more_kb % 1024) * 10 / 1024)) MB (goal <= +3 MB), stall over a pass ${many_stall} ms (with 5: $(value stall-ms "$out/poll") ms; goal <= 16 ms)" \
    "$(holds "$r <= 3 && $more_kb <= 3072 && $many_stall <= 16")"
fi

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
report "code latency" "median ${lat_median} ms, max ${lat_max} ms of $sms, one pass ${pass} ms, ratio $(ratio "$lat_median" "$pass") / $(ratio "$lat_max" "$pass") of a pass, goal median < 0.5, max <= 1" \
    "$(holds "$lat_median < $pass / 2 && $lat_max <= $pass")"

exit "$missed"
