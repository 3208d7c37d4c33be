#!/usr/bin/env bash
# Builds the libFuzzer targets (build/fuzz), replays the seed corpus and every
# kept regression input, then fuzzes each target for FUZZ_SECONDS (default 60),
# the two side by side. Exits non-zero on a crash, a hang or a leak.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev llvm-14

seconds=${FUZZ_SECONDS:-60}
build="$TOP/build/fuzz"
cmake -S "$TOP" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIMO_WERROR=ON -DTAVRIMO_SANITIZE=address -DTAVRIMO_FUZZ=ON -DTAVRIMO_BUILD_TESTS=OFF
cmake --build "$build" -j "$(jobs)" --target fuzz_listing fuzz_message

export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every parse stops at 5 s (DefaultParseLimit in src/html/htmlparse.h): an input
# that takes longer than 6 s has escaped that limit. Inputs may grow to 256 KiB,
# where the shapes of markup that cost the parser the most cost it seconds, and
# from the start: libFuzzer's usual slow growth would keep a minute's run near
# the seeds' 4.5 KB.
limits=(-timeout=6 -rss_limit_mb=2048 -max_len=262144 -len_control=0)
targets=(listing message)
status=0

for target in "${targets[@]}"; do
    echo "== fuzz_$target: replaying the seeds and kept inputs"
    inputs=("$TOP/fuzz/corpus/$target")
    [ -d "$TOP/fuzz/regressions/$target" ] && inputs+=("$TOP/fuzz/regressions/$target")
    "$build/fuzz/fuzz_$target" "${limits[@]}" -runs=0 "${inputs[@]}" || status=1
done

# A scratch corpus per run: new inputs never land in the source tree.
pids=()
for target in "${targets[@]}"; do
    work="$build/run/$target"
    rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
    cp "$TOP/fuzz/corpus/$target/"* "$work/corpus/"
    "$build/fuzz/fuzz_$target" "${limits[@]}" -max_total_time="$seconds" \
        -dict="$TOP/fuzz/$target.dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
        "$work/corpus" >"$work/log" 2>&1 &
    pids+=($!)
done
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    work="$build/run/$target"
    if wait "${pids[$i]}"; then
        echo "== fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$work/log") (no crash, hang or leak)"
    else
        status=1
        echo "== fuzz_$target FAILED; the input is in $work/artifacts/ (keep it in fuzz/regressions/$target/)"
        tail -n 60 "$work/log"
    fi
done
exit $status
