#!/usr/bin/env bash
# Builds the Windows program with its tests (tools/build-windows.sh) and runs
# the tests under Wine, on the offscreen platform, against the tests' own
# local sites, as on Linux. The tests labelled "bus" (a notification service
# on a session bus of their own) are not built for Windows, which has no such
# bus. Wine's prefix is the cache's own. Exits non-zero on any failure.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$TOP/tools/windows-deps.sh"
# What the tests run beside them: the demo site and proxy (Python, OpenSSL),
# the HTTP/2 server; the CJK font, for the tests that measure text.
ensure_packages "${WINDOWS_PACKAGES[@]}" python3 openssl nghttp2-server
ensure_cjk_font

"$TOP/tools/build-windows.sh" -DTAVRIMO_BUILD_TESTS=ON

export WINEPREFIX="$WINDOWS_CACHE/wine" WINEDEBUG=-all
# Wine's programs end with its server; a host program that a test left
# behind (a site whose test timed out) by its folder in the prefix.
trap 'wineserver -k 2>/dev/null; pkill -f "$WINEPREFIX/dosdevices/" 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    step wine-prefix wineboot -i
    # No display: Wine's desktop without a graphics driver, so that the
    # tests' hidden windows (the event loop's) find one.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
    wineserver -w
fi
# Windows 8.1, the first with ALPN (HTTP/2 and a connection's protocol known
# once it stands). Not 10: Wine's TLS for Windows 10 lets through the old
# protocol versions that the program turns down, as Windows does not.
wine winecfg -v win81
start=$SECONDS
echo "== tests under Wine"
status=0
build=${TAVRIMO_WINDOWS_BUILD:-$TOP/build/windows}
# Wine's own timing is less even than Linux's (a test's site answering a
# little late under load, once in some runs): a test that failed runs once
# more, alone, and the run says which did. A test that fails twice fails.
if ! (cd "$build" && ctest --output-on-failure -j 4 -LE bus); then
    echo "== under Wine, failed once: $(cut -d: -f2 "$build/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')"
    (cd "$build" && ctest --output-on-failure --rerun-failed) || status=1
fi
echo "== tests under Wine took $((SECONDS - start)) s"
exit $status
