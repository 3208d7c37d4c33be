#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev desktop-file-utils file appstream nghttp2-server

build="$TOP/build/ci"
cmake -S "$TOP" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIMO_WERROR=ON
cmake --build "$build" -j "$(jobs)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 2
