#!/usr/bin/env bash
# Builds the benchmarks (Release, in build/bench), starts the demo site on
# loopback, runs every benchmark beside its floor and prints the table.
# Installs what is missing first. BENCH_REPEATS (default 7) scales the repetitions.
# Every row carries the goal it is held to and whether it met it; the figures
# inform, they fail nothing (only a benchmark that could not run exits non-zero).
source "$(dirname "${BASH_SOURCE[0]}")/../tools/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}" curl fontconfig
# The window's text is Chinese: measure it with the font it is shown in.
if [ -z "$(fc-list :lang=zh 2>/dev/null)" ]; then
    ensure_packages fonts-noto-cjk
fi

build="$TOP/build/bench"
repeats=${BENCH_REPEATS:-7}
cmake -S "$TOP" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVRIMO_BUILD_TESTS=OFF \
    -DTAVRIMO_BUILD_BENCH=ON -DTAVRIMO_WERROR=ON >/dev/null
cmake --build "$build" -j "$(jobs)" >/dev/null

run="$build/run"
rm -rf "$run"
mkdir -p "$run/site" "$run/farsite" "$run/bigsite" "$run/rowsite"
site_pids=()
stop_sites() {
    local pid
    for pid in "${site_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_sites EXIT

# start_site NAME DIR ARGS...: starts a demo site and sets NAME to its port.
# Not run in a subshell, so that the exit trap knows every site to stop.
start_site() {
    local name=$1 dir=$2
    shift 2
    python3 "$TOP/demo-site/demo_site.py" --state-dir "$dir" --port 0 "$@" >"$dir/server.out" 2>&1 &
    site_pids+=($!)
    for _ in $(seq 300); do
        if [ -f "$dir/ready.json" ]; then
            printf -v "$name" '%s' "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["port"])' "$dir/ready.json")"
            return 0
        fi
        kill -0 "${site_pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "the demo site in $dir did not come up" >&2
    exit 1
}
# About 20 ms per response, 40 cards a page: what the collection and read see.
start_site port "$run/site" --latency-ms 20 --cards 40
# A site far away: 200 ms a response, where pages side by side pay off.
start_site far_port "$run/farsite" --latency-ms 200 --cards 40
# Only for the bytes of a 2,000-card page.
start_site big_port "$run/bigsite" --cards 2000
# 500 cards a page, the usual latency: 20 pages make 10,000 rows.
start_site rows_port "$run/rowsite" --latency-ms 20 --cards 500
base="https://localhost:$port"
ca="$run/site/ca.pem"
curl --silent --show-error --fail --cacert "$ca" -o "$run/page-40.html" \
    "$base/china-phone-number/page/0.html"
curl --silent --show-error --fail --cacert "$run/bigsite/ca.pem" -o "$run/page-2000.html" \
    "https://localhost:$big_port/china-phone-number/page/0.html"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
export LC_ALL=C.UTF-8
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$run/xdg"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
fi
results="$run/results.tsv"
: >"$results"
common=(--base "$base" --ca "$ca" --results "$results")
# The program's trace lines go to a file, as they would to a log.
# bench [--pinned] NAME ARGS...: --pinned keeps the benchmark and the
# processes it starts on one core, so that none of its blocks moves mid-way.
bench() {
    local pin=()
    if [ "$1" = --pinned ]; then
        shift
        if command -v taskset >/dev/null; then
            pin=(taskset -c "$(($(nproc) - 1))")
        fi
    fi
    local name=$1
    shift
    echo "== $name" >&2
    # The offscreen platform's complaint about size hints says nothing here.
    timeout 900 "${pin[@]}" "$build/bench/$name" "${common[@]}" "$@" 2>&1 >>"$run/trace.log" |
        grep -v propagateSizeHints >&2
    return "${PIPESTATUS[0]}"
}
status=0
bench bench_collection --repeats $((repeats + 4)) || status=1
bench bench_sidebyside --repeats "$repeats" --base "https://localhost:$far_port" \
    --ca "$run/farsite/ca.pem" || status=1
bench bench_rows --repeats "$repeats" --base "https://localhost:$rows_port" \
    --ca "$run/rowsite/ca.pem" || status=1
bench bench_filter --repeats "$repeats" --base "https://localhost:$rows_port" \
    --ca "$run/rowsite/ca.pem" || status=1
# A message read: at most 1.10x of curl fetching the same page warm.
bench bench_read --repeats $((repeats * 2 + 1)) || status=1
# Watching: at most 5 ms of GUI stall added to the same runs without readers.
bench bench_watch || status=1
# A site whose TLS never answers: the run gives up within 30 s.
bench bench_silentsite || status=1
# Against bare libxml2 in a process without our allocator hooks: at least
# 0.70x at 40 and at 2,000 cards, the parse's safeguards costing at most 5 %.
bench --pinned bench_extract --repeats $((repeats + 6)) "$run/page-40.html" "$run/page-2000.html" || status=1
# The search for a number that works: 200 numbers' texts on the far site, at
# most 1.15x of curl fetching the same 200 pages four at a time (10 s at
# best); the longest GUI stall during it and during the filter bar's search
# of 800 rows, at most 50 ms; the memory per number searched, stated.
bench bench_search --repeats "$repeats" --base "https://localhost:$far_port" \
    --ca "$run/farsite/ca.pem" || status=1
bench bench_table --repeats $((repeats * 2 + 1)) || status=1
bench bench_startup --repeats $((repeats * 2 + 1)) || status=1

echo
echo "Medians of the repetitions; floor measured beside the program in the same run."
echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores," \
    "$(free -g | awk '/^Mem:/ {print $2}') GiB memory; Qt platform ${QT_QPA_PLATFORM:-native}"
echo
awk -F '\t' 'BEGIN { print "what\tprogram\tfloor\tratio\tgoal\tresult" } { print }' "$results" |
    python3 -c '
import sys
rows = [line.rstrip("\n").split("\t") for line in sys.stdin]
widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
for n, r in enumerate(rows):
    print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
    if n == 0:
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
'
exit $status
