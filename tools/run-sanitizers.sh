#!/usr/bin/env bash
# Builds the tests with clang under AddressSanitizer with UndefinedBehaviorSanitizer
# (build/asan: every test, leak checking on) and under ThreadSanitizer (build/tsan:
# the tests labelled threaded), and runs them. Exits non-zero on any failure or report.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev llvm-14 nghttp2-server dbus-daemon

# Sanitized code runs several times slower: every test gets three times its limit.
configure() {
    cmake -S "$TOP" -B "$1" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTAVRIMO_WERROR=ON -DTAVRIMO_SANITIZE="$2" -DTAVRIMO_TEST_TIMEOUT_SCALE=3
}

export QT_QPA_PLATFORM=offscreen
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export TSAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
# Full stacks on every allocation: Qt has no frame pointers, and the leak
# suppressions name a library that must appear in the allocation's stack.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$TOP/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A report makes the test program exit with 66, which fails the test.
export TSAN_OPTIONS="suppressions=$TOP/tests/tsan.supp second_deadlock_stack=1"

status=0

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure "$TOP/build/asan" address
cmake --build "$TOP/build/asan" -j "$(jobs)"
# The package check builds a .deb, which says nothing about sanitized code.
(cd "$TOP/build/asan" && ctest --output-on-failure -j 2 -E '^package_') || status=1

echo "== ThreadSanitizer"
# The tests labelled "threaded" (THREADED in tests/CMakeLists.txt).
configure "$TOP/build/tsan" thread
cmake --build "$TOP/build/tsan" -j "$(jobs)" --target tavrimo_threaded_tests
(cd "$TOP/build/tsan" && ctest --output-on-failure -L '^threaded$') || status=1

exit $status
