#!/usr/bin/env bash
# Makes the pictures in docs/screenshots/ that the README shows (the AppStream
# metainfo lists them once the project publishes them at an address of its
# own): starts the demo site on a free port, builds the program for
# it (build/screenshots) with the picture taker tools/screenshots/, and runs
# that offscreen. Installs what is missing first, the CJK font included, so
# that the pictures come out the same on every machine.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}" fonts-noto-cjk

build="$TOP/build/screenshots"
state="$build/site"
out="$TOP/docs/screenshots"
mkdir -p "$state" "$out"
rm -f "$state/ready.json"

# Without --live-texts the pages are the same from run to run.
python3 "$TOP/demo-site/demo_site.py" --state-dir "$state" --port 0 >"$build/site.log" 2>&1 &
site_pid=$!
trap 'kill "$site_pid" 2>/dev/null; wait "$site_pid" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
    [ -f "$state/ready.json" ] && break
    kill -0 "$site_pid" 2>/dev/null || { cat "$build/site.log"; echo "The demo site did not start"; exit 1; }
    sleep 0.1
done
[ -f "$state/ready.json" ] || { echo "The demo site did not come up"; exit 1; }
port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["port"])' "$state/ready.json")

cmake -S "$TOP" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIMO_BUILD_TESTS=OFF \
    -DTAVRIMO_SCREENSHOTS=ON -DTAVRIMO_SITE_BASE="https://localhost:$port" \
    -DTAVRIMO_CA_BUNDLE="$state/ca.pem" >"$build/configure.log" ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$(jobs)" --target tavrimo_screenshots

# The site is on this machine, whatever proxy the session names; no test of
# notices here, so no session bus either.
export no_proxy="localhost${no_proxy:+,$no_proxy}"
QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tavrimo-bus \
    "$build/tools/screenshots/tavrimo_screenshots" "$out" >"$build/screenshots.log" 2>&1 ||
    { tail -n 40 "$build/screenshots.log"; echo "No pictures were taken"; exit 1; }
grep '^wrote ' "$build/screenshots.log"
