#!/usr/bin/env bash
# Installs what is missing, builds with Qt 5 (build/ci) and with Qt 6
# (build/qt6), and runs every test in both. Arguments narrow it to the Qt
# versions named: tools/run-tests.sh 5, tools/run-tests.sh 6.
# Exits non-zero on any failure; a failure in one build does not stop the other.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

majors=("$@")
[ ${#majors[@]} -gt 0 ] || majors=(5 6)
# What the tests need beside the build: CPack's .deb and its checks, the
# AppStream validator, the HTTP/2 server, and dbus-daemon for the tests' own
# session bus; and a CJK font, as the program is shown in.
packages=("${BUILD_PACKAGES[@]}" dpkg-dev desktop-file-utils file appstream nghttp2-server
          dbus-daemon lintian)
for major in "${majors[@]}"; do
    case $major in
        5) ;;
        6) packages+=("${QT6_PACKAGES[@]}") ;;
        *) echo "usage: $0 [5] [6]" >&2; exit 2 ;;
    esac
done
ensure_packages "${packages[@]}"
ensure_cjk_font

status=0
for major in "${majors[@]}"; do
    build="$TOP/build/ci"
    # The benchmarks are built, not run (bench/run.sh runs them): a change
    # that breaks one fails here rather than on the next bench run.
    flags=(-DTAVRIMO_BUILD_BENCH=ON)
    if [ "$major" != 5 ]; then
        build="$TOP/build/qt$major"
        # Optimised as the Qt 5 build, without debug information: a failure
        # names its line without it, and the build takes a fifth less time.
        flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
    fi
    echo "== Qt $major ($build)"
    start=$SECONDS
    {
        cmake -S "$TOP" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIMO_WERROR=ON \
            -DTAVRIMO_QT_MAJOR="$major" "${flags[@]}" &&
            cmake --build "$build" -j "$(jobs)" &&
            (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 2)
    } || status=1
    echo "== Qt $major took $((SECONDS - start)) s"
done
exit $status
