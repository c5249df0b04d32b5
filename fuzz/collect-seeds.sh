#!/usr/bin/env bash
# Collects the seed corpora of fuzz/corpus/ from the local service's real replies: starts
# build/bin/lanque-service on a free offset, signs in as the demo user, takes a number, makes
# its SMS arrive and saves what each endpoint answers. Run again when a reply layout changes.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
offset=${OFFSET:-23000}
out=fuzz/corpus
"$build_dir/bin/lanque-service" --port-offset "$offset" --sms-delay 1 >/dev/null 2>&1 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT
site="127.0.0.1:$((8080 + offset))"
for _ in $(seq 1 100); do
    curl -fsS -o /dev/null "http://$site/xjkhd.txt" 2>/dev/null && break
    sleep 0.1
done

user="username=demo2026&password=lanque2026"
get() { # base-port path-and-keys output
    curl -sS -o "$3" "http://127.0.0.1:$(($1 + offset))$2" || true
}
mkdir -p "$out/fuzz_replies" "$out/fuzz_json" "$out/fuzz_pattern" "$out/fuzz_gbk" "$out/fuzz_update"
r="$out/fuzz_replies"
get 82 "/XL/" "$r/server-list"
get 82 "/sign/$user" "$r/sign-in"
get 82 "/sign/username=demo2026&password=wrong" "$r/sign-in-refused"
get 82 "/xm_td1/" "$r/notice"
get 82 "/tglj/$user" "$r/referral-summary"
get 83 "/liebiao_xm/$user&lx=0&ss=" "$r/catalogue"
get 83 "/liebiao_xm/$user&lx=1&ss=%E5%BE%AE" "$r/catalogue-search"
get 83 "/xiangmu_ysc/$user" "$r/favourites"
get 83 "/xiangmu__hmcx/$user&id=2001" "$r/send-to-numbers"
get 8201 "/yh_gx/$user" "$r/account"
get 8201 "/yh_zs_lb/$user" "$r/dockings"
get 8201 "/yh_zs_gk_lb/$user" "$r/public-dockings"
get 130 "/yh_mx/$user" "$r/sms-records"
get 130 "/tx_mx/$user" "$r/withdrawal-records"
get 130 "/cz_mx/$user" "$r/recharge-records"
get 130 "/tj_mx/$user" "$r/referral-records"
get 19001 "/cxjl/$user" "$r/channel-sms-records"
get 8001 "/yh_qh/$user&id=1001&operator=&region=&card=&loop=1&filter=" "$r/take"
get 8001 "/yh_qh/$user&id=99999&operator=&region=&card=&loop=1&filter=" "$r/take-refused"
order=$(cut -d'|' -f2 "$r/take")
get 8101 "/yh_qm/$user&order=$order" "$r/poll-waiting"
sleep 2
get 8101 "/yh_qm/$user&order=$order" "$r/poll-sms"
get 8080 "/region?tel=13800138000" "$r/region-lookup"
get 8080 "/xjkhd.txt" "$r/version"
get 8080 "/api.txt" "$r/api-text"
get 8080 "/xxb/xl.txt" "$r/backup-host"
cp "$r/poll-sms" "$r/region-lookup" "$out/fuzz_pattern/"

j="$out/fuzz_json"
rm -f "$j"/*
get 18906 "/jm_ssxm/$user&ss=" "$j/channel2-search.body"
get 18907 "/jm_ssxm/$user&ss=%E5%BE%AE" "$j/channel6-search.body"
get 18906 "/jm_zsssxm/$user" "$j/exclusive-list.body"
for path in "list" "list[0].project_id" "da.list[1]" "[0]" "list[2].price" "code"; do
    name=$(printf '%s' "$path" | tr -c 'A-Za-z0-9' '_')
    { printf '%s\n' "$path"; cat "$j/channel2-search.body"; } >"$j/$name"
done
for body in "$j"/*.body; do { echo; cat "$body"; } >"${body%.body}"; rm "$body"; done
# fuzz_json reads the first byte as the choice of reads ('r') or edits ('e'): every seed both ways.
for seed in "$j"/*; do
    { printf 'e'; cat "$seed"; } >"$seed-edits"
    { printf 'r'; cat "$seed"; } >"$seed.tmp"
    mv "$seed.tmp" "$seed"
done
cp "$r/catalogue" "$r/sign-in" "$r/dockings" "$out/fuzz_gbk/"
get 8080 "/xjkhd.zip" "$out/fuzz_update/package.zip"
get 8080 "/xjkhd.zip.sig" "$out/fuzz_update/package.sig"
# fuzz_replies reads the first byte as the choice of readers (see fuzz/fuzz_replies.cpp): each
# reply gets the letter of the readers it is meant for.
readers() { # letter file...
    local letter=$1 file
    shift
    for file in "$@"; do
        { printf '%s' "$letter"; cat "$r/$file"; } >"$r/$file.tmp"
        mv "$r/$file.tmp" "$r/$file"
    done
}
readers a api-text backup-host
readers b catalogue catalogue-search favourites send-to-numbers
readers c dockings public-dockings
readers d sms-records withdrawal-records recharge-records referral-records referral-summary channel-sms-records
readers e server-list sign-in sign-in-refused notice account
readers f take take-refused poll-waiting poll-sms
readers g version region-lookup
echo "seeds in $out"
