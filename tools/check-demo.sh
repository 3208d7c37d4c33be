#!/usr/bin/env bash
# Runs the README's demo command, tools/run-demo.sh, on Qt's offscreen
# platform and checks that the program's window comes up once the build is
# done and stays up DEMO_CHECK_SECONDS (20); then closes the program, which
# stops the demo site. Waits at most DEMO_BUILD_SECONDS (1800) for the build.
# Exits non-zero when the program does not start, ends early or leaves the
# site running. Made for tools/fresh-debian.sh tools/check-demo.sh.
set -uo pipefail
TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
up_for=${DEMO_CHECK_SECONDS:-20}
build_limit=${DEMO_BUILD_SECONDS:-1800}
log=$(mktemp)

# child_named PID NAME: the process id of PID's child whose name matches the
# pattern NAME, if any.
child_named() {
    local stat fields
    for stat in /proc/[0-9]*/stat; do
        { read -r -a fields <"$stat"; } 2>/dev/null || continue
        # pid (comm) state ppid ...: no name of ours holds a space.
        # shellcheck disable=SC2027 # NAME is a pattern: unquoted on purpose
        if [[ ${fields[1]} == "("$2")" ]] && [ "${fields[3]}" = "$1" ]; then
            echo "${fields[0]}"
            return 0
        fi
    done
    return 1
}

QT_QPA_PLATFORM=offscreen "$TOP/tools/run-demo.sh" </dev/null >"$log" 2>&1 &
demo=$!
stop_demo() {
    kill -TERM "$demo" 2>/dev/null
    wait "$demo" 2>/dev/null
}
trap stop_demo EXIT

fail() {
    echo "== demo check FAILED: $*"
    echo "-- tools/run-demo.sh said:"
    cat "$log"
    exit 1
}

start=$SECONDS
program=
until program=$(child_named "$demo" tavrimo); do
    kill -0 "$demo" 2>/dev/null || fail "tools/run-demo.sh ended before the program started"
    [ $((SECONDS - start)) -lt "$build_limit" ] || fail "no program after $build_limit s"
    sleep 1
done
# python3, or the interpreter a wrapper of that name starts.
site=$(child_named "$demo" 'python3*') || fail "the program started without the demo site"
echo "== the program is up after $((SECONDS - start)) s (install and build)"

sleep "$up_for"
kill -0 "$program" 2>/dev/null || fail "the program ended within $up_for s"
grep -q '^Demo site: https://localhost:' "$log" || fail "the site's address was not shown"
echo "== the program stayed up $up_for s"

# Closing the program ends the demo command, which stops its site.
kill -TERM "$program"
for _ in $(seq 100); do
    kill -0 "$demo" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$demo" 2>/dev/null && fail "tools/run-demo.sh went on after the program ended"
wait "$demo" 2>/dev/null
trap - EXIT
if kill -0 "$site" 2>/dev/null; then
    kill -TERM "$site"
    fail "the demo site outlived the demo command"
fi
echo "== demo check passed: up $up_for s, then closed with its site"
rm -f "$log"
