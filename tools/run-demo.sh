#!/usr/bin/env bash
# Installs what is missing, starts the bundled demo site on this machine, builds
# the program for that site and its CA, and opens the main window.
# DEMO_PORT picks another port for the site (default 8443).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}"
ensure_cjk_font

port=${DEMO_PORT:-8443}
build="$TOP/build/demo"
state="$build/site"
mkdir -p "$state"

# --live-texts: the first number on each listing page keeps receiving texts.
python3 "$TOP/demo-site/demo_site.py" --state-dir "$state" --port "$port" --live-texts &
site_pid=$!
trap 'kill "$site_pid" 2>/dev/null; wait "$site_pid" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
    [ -f "$state/ready.json" ] && break
    kill -0 "$site_pid" 2>/dev/null || { echo "The demo site did not start (is port $port free? set DEMO_PORT)"; exit 1; }
    sleep 0.1
done
[ -f "$state/ready.json" ] || { echo "The demo site did not come up"; exit 1; }
echo "Demo site: https://localhost:$port/"

cmake -S "$TOP" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIMO_BUILD_TESTS=OFF \
    -DTAVRIMO_SITE_BASE="https://localhost:$port" -DTAVRIMO_CA_BUNDLE="$state/ca.pem"
cmake --build "$build" -j "$(jobs)" --target tavrimo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: run this from a desktop session (or set DISPLAY)." >&2
    exit 1
fi
# The demo site is on this machine: reach it directly whatever proxy the
# session names (libcurl would send localhost through it too).
export no_proxy="localhost${no_proxy:+,$no_proxy}"
"$build/src/tavrimo" "$@"
