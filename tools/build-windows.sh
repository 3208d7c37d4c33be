#!/usr/bin/env bash
# Builds the Windows program, build/windows/src/tavrimo.exe: one static
# executable that needs no DLL beside it. Installs what is missing (MinGW-w64,
# Wine), builds the libraries it links from Debian's source packages into
# the cache (tools/windows-deps.sh; TAVRIMO_WINDOWS_CACHE, by default
# ~/.cache/tavrimo-windows) unless they are there already, then the program.
# Arguments go to CMake: -DTAVRIMO_SITE_BASE=... -DTAVRIMO_CA_BUNDLE=...,
# -DTAVRIMO_BUILD_TESTS=ON (tools/test-windows.sh). TAVRIMO_WINDOWS_BUILD
# names another build folder, for a build made for another site.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$TOP/tools/windows-deps.sh"

build_windows_libraries
build=${TAVRIMO_WINDOWS_BUILD:-$TOP/build/windows}
start=$SECONDS
echo "== tavrimo.exe ($build)"
cmake -S "$TOP" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" \
    -DTAVRIMO_WINDOWS_PREFIX="$WINDOWS_PREFIX" -DCMAKE_BUILD_TYPE=Release -DTAVRIMO_WERROR=ON \
    -DTAVRIMO_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$build" -j "$(jobs)"
echo "== tavrimo.exe took $((SECONDS - start)) s: $build/src/tavrimo.exe"
