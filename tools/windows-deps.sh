# The Windows build's libraries, made from Debian's own source packages with
# Debian's MinGW-w64 and kept in a cache outside the checkout: the toolkit
# (qtbase, static), zlib, nghttp2 (HTTP/2), libxml2 and libcurl (Schannel,
# Windows' own TLS). A library is built once per source version; later runs
# find its stamp and reuse it. Sourced by tools/build-windows.sh.

# Where the cache lives: TAVRIMO_WINDOWS_CACHE, or the user's cache folder.
WINDOWS_CACHE=${TAVRIMO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrimo-windows}
WINDOWS_PREFIX="$WINDOWS_CACHE/prefix"
WINDOWS_HOST=x86_64-w64-mingw32
WINDOWS_TOOLCHAIN="$TOP/cmake/mingw-w64.cmake"
# The host's g++ too: the toolkit's own tools (qmake, moc, rcc) run here.
WINDOWS_PACKAGES=(cmake make g++ patch perl python3 dpkg-dev ca-certificates qttranslations5-l10n
                  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine64)

# apt_sources: the machine's own apt sources, as source packages, in an apt
# state of the cache's own, so that the machine's apt setup is left alone.
apt_sources() {
    local state="$WINDOWS_CACHE/apt"
    local parts="$state/sources.list.d"
    mkdir -p "$parts" "$state/lists/partial"
    rm -f "$parts"/*
    local file n=0
    shopt -s nullglob
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        n=$((n + 1))
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$parts/src$n.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        n=$((n + 1))
        sed 's/^Types:.*/Types: deb-src/' "$file" >"$parts/src$n.sources"
    done
    shopt -u nullglob
    APT_OPTIONS=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$parts"
                 -o "Dir::State::Lists=$state/lists" -o APT::Sandbox::User=root)
    if [ ! -f "$state/updated" ] || [ -n "$(find "$state/updated" -mmin +1440)" ]; then
        apt-get "${APT_OPTIONS[@]}" update -qq
        touch "$state/updated"
    fi
}

# fetch_source PACKAGE: unpacks Debian's source of PACKAGE (patches applied)
# under the cache and sets SOURCE_DIR and SOURCE_VERSION.
fetch_source() {
    local package=$1
    SOURCE_VERSION=$(apt-cache "${APT_OPTIONS[@]}" showsrc "$package" |
        sed -n 's/^Version: //p' | sort -V | tail -1)
    [ -n "$SOURCE_VERSION" ] || { echo "no source package $package" >&2; return 1; }
    local dir="$WINDOWS_CACHE/src/$package-$SOURCE_VERSION"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        (cd "$dir" && apt-get "${APT_OPTIONS[@]}" source -qq "$package=$SOURCE_VERSION" >/dev/null)
        touch "$dir/.unpacked"
    fi
    SOURCE_DIR=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
}

# built NAME: whether NAME at SOURCE_VERSION is in the prefix already.
built() { [ -f "$WINDOWS_PREFIX/.stamps/$1-$SOURCE_VERSION" ]; }
mark_built() {
    mkdir -p "$WINDOWS_PREFIX/.stamps"
    rm -f "$WINDOWS_PREFIX/.stamps/$1"-*
    touch "$WINDOWS_PREFIX/.stamps/$1-$SOURCE_VERSION"
}

# step NAME COMMAND...: runs a build step with its output in the cache's log,
# timed; shows the log's end when it fails.
step() {
    local name=$1
    shift
    local log="$WINDOWS_CACHE/logs/$name.log"
    mkdir -p "$WINDOWS_CACHE/logs"
    local start=$SECONDS
    echo "== $name"
    if ! "$@" >"$log" 2>&1; then
        tail -40 "$log" >&2
        echo "== $name FAILED (log: $log)" >&2
        return 1
    fi
    echo "== $name took $((SECONDS - start)) s"
}

cmake_library() {
    local source=$1 build=$2
    shift 2
    rm -rf "$build"
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WINDOWS_PREFIX" \
        -DTAVRIMO_WINDOWS_PREFIX="$WINDOWS_PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR= "$@" &&
        cmake --build "$build" -j "$(jobs)" && cmake --install "$build"
}

build_zlib() {
    fetch_source zlib
    built zlib && return 0
    local build="$WINDOWS_CACHE/build/zlib"
    rm -rf "$build" && mkdir -p "$(dirname "$build")" && cp -r "$SOURCE_DIR" "$build"
    step zlib bash -c "cd '$build' && CHOST=$WINDOWS_HOST ./configure --static --prefix='$WINDOWS_PREFIX' &&
        make -j$(jobs) libz.a && make install" || return 1
    mark_built zlib
}

build_nghttp2() {
    fetch_source nghttp2
    built nghttp2 && return 0
    # Its clock: Windows' tick count. (Where MinGW offers clock_gettime too,
    # nghttp2 1.52 takes that and leaves a function of its fallback undefined.)
    step nghttp2 cmake_library "$SOURCE_DIR" "$WINDOWS_CACHE/build/nghttp2" \
        -DENABLE_LIB_ONLY=ON -DENABLE_STATIC_LIB=ON -DENABLE_SHARED_LIB=OFF -DHAVE_CLOCK_GETTIME=0 || return 1
    mark_built nghttp2
}

build_libxml2() {
    fetch_source libxml2
    built libxml2 && return 0
    # Pages reach the parser as UTF-8 (net/bodytext decodes them), so
    # libxml2 needs neither iconv nor ICU.
    step libxml2 cmake_library "$SOURCE_DIR" "$WINDOWS_CACHE/build/libxml2" \
        -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_LZMA=OFF \
        -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_TESTS=OFF \
        -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF \
        -DLIBXML2_WITH_MODULES=OFF || return 1
    mark_built libxml2
}

# patched_version NAME: our own changes to NAME (tools/windows/NAME-*.patch)
# are part of its version, so that a changed patch builds it again.
patched_version() {
    local patches=("$TOP"/tools/windows/"$1"-*.patch)
    SOURCE_VERSION="$SOURCE_VERSION+$(cat "${patches[@]}" | sha256sum | cut -c1-12)"
}

# patch_source NAME: a clean copy of the source in the cache's build folder,
# with those changes applied, so that every patch applies to Debian's.
patch_source() {
    local source="$WINDOWS_CACHE/build/$1-source" patch
    rm -rf "$source" && cp -r "$SOURCE_DIR" "$source" || return 1
    SOURCE_DIR=$source
    for patch in "$TOP"/tools/windows/"$1"-*.patch; do
        patch -d "$SOURCE_DIR" -p1 --quiet <"$patch" || return 1
    done
}

build_curl() {
    fetch_source curl
    patched_version curl
    built curl && return 0
    patch_source curl || return 1
    # HAS_ALPN: curl 7.88 asks Windows for ALPN only when built with MSVC,
    # though MinGW's headers have it. Without it there is no HTTP/2, and a
    # transfer that may share a connection waits until the site has answered
    # on the first.
    step curl cmake_library "$SOURCE_DIR" "$WINDOWS_CACHE/build/curl" \
        -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=ON -DUSE_NGHTTP2=ON \
        -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
        -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF -DCURL_DISABLE_LDAP=ON -DBUILD_CURL_EXE=OFF \
        -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DCURL_STATICLIB=ON \
        -DCMAKE_C_FLAGS="-DNGHTTP2_STATICLIB -DHAS_ALPN=1" \
        -DZLIB_LIBRARY="$WINDOWS_PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$WINDOWS_PREFIX/include" || return 1
    rm -rf "$SOURCE_DIR"
    mark_built curl
}

build_qtbase() {
    fetch_source qtbase-opensource-src
    patched_version qtbase
    built qtbase && return 0
    local build="$WINDOWS_CACHE/build/qtbase"
    rm -rf "$build" "$WINDOWS_PREFIX/qt5"
    mkdir -p "$build"
    patch_source qtbase || return 1
    # Debian's source lacks wintab.h, hence no tablet events.
    step qtbase-configure bash -c "cd '$build' && '$SOURCE_DIR/configure' -prefix '$WINDOWS_PREFIX/qt5' \
        -opensource -confirm-license -xplatform win32-g++ -device-option CROSS_COMPILE=$WINDOWS_HOST- \
        -static -release -no-dbus -no-opengl -no-icu -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre \
        -qt-freetype -qt-harfbuzz -schannel -no-openssl -no-sql-sqlite -no-sql-odbc \
        -nomake examples -nomake tests -no-feature-tabletevent" || return 1
    step qtbase-build make -C "$build" -j "$(jobs)" || return 1
    step qtbase-install make -C "$build" install || return 1
    rm -rf "$SOURCE_DIR" "$build" # gigabytes of objects no later run needs
    # Qt names some of MinGW's system libraries as Windows spells them
    # (Secur32, Crypt32), which only a case-blind file system finds.
    find "$WINDOWS_PREFIX/qt5" -name '*.prl' -exec sed -i -E 's/-l([A-Z][A-Za-z0-9_]*)/-l\L\1/g' {} +
    mark_built qtbase
}

# build_windows_libraries: everything above, each only when not in the cache.
build_windows_libraries() {
    ensure_packages "${WINDOWS_PACKAGES[@]}"
    apt_sources
    build_zlib && build_nghttp2 && build_libxml2 && build_curl && build_qtbase
}
