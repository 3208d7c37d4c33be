#!/usr/bin/env bash
# Builds the .deb from a built tree and checks what a user would get from it:
# the files in their places, runtime dependencies only, a valid desktop entry
# and metainfo, Debian's copyright and changelog, no error from lintian, and a
# binary that starts. Usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/metainfo.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack did not build the package"; }
deb=$(ls "$work"/out/tavrimo_*_amd64.deb)
echo "package: $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = tavrimo ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt5core5a libqt5gui5 libqt5widgets5 libqt5dbus5 libcurl4 libxml2 libc6 qttranslations5-l10n; do
    grep -q "\b$lib\b" <<< "$depends" || fail "Depends lacks $lib"
done
grep -q -- '-dev\b' <<< "$depends" && fail "Depends names a -dev package"
grep -q 'libcurl3-gnutls\|libcurl4-gnutls' <<< "$depends" && fail "Depends names the GnuTLS libcurl"
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'fonts-noto-cjk' <<< "$recommends" || fail "Recommends lacks a CJK font"

dpkg-deb -x "$deb" "$work/root"
metainfo=usr/share/metainfo/org.tavrimo.tavrimo.metainfo.xml
for file in usr/bin/tavrimo usr/share/applications/tavrimo.desktop \
            usr/share/icons/hicolor/64x64/apps/tavrimo.png "$metainfo" \
            usr/share/doc/tavrimo/copyright usr/share/doc/tavrimo/changelog.gz \
            usr/share/man/man1/tavrimo.1.gz; do
    [ -f "$work/root/$file" ] || fail "missing /$file"
done
[ -x "$work/root/usr/bin/tavrimo" ] || fail "the binary is not executable"
desktop-file-validate "$work/root/usr/share/applications/tavrimo.desktop" || fail "desktop entry"
grep -qx 'Exec=tavrimo' "$work/root/usr/share/applications/tavrimo.desktop" || fail "Exec"
grep -qx 'Icon=tavrimo' "$work/root/usr/share/applications/tavrimo.desktop" || fail "Icon"
check_metainfo "$work/root/$metainfo"
doc="$work/root/usr/share/doc/tavrimo"
head -n 1 "$doc/copyright" \
    | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not in the machine-readable format"
# The changelog's newest entry is this package's version.
version=$(dpkg-deb -f "$deb" Version)
[ "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version" ] \
    || fail "the changelog's newest entry is not version $version"
# Lintian's errors fail (and lintian failing to run); its warnings are shown.
lintian_status=0
lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or did not run ($lintian_status)"
if grep -q '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; fi
file "$work/root/usr/share/icons/hicolor/64x64/apps/tavrimo.png" | grep -q 'PNG image data, 64 x 64' \
    || fail "the icon is not a 64 x 64 PNG"
if ldd "$work/root/usr/bin/tavrimo" | grep -q 'not found'; then
    ldd "$work/root/usr/bin/tavrimo"; fail "unresolved libraries"
fi

# The packaged binary starts and keeps running until it is stopped.
set +e
QT_QPA_PLATFORM=offscreen timeout 3 "$work/root/usr/bin/tavrimo" > "$work/run.log" 2>&1
status=$?
set -e
[ "$status" -eq 124 ] || { cat "$work/run.log"; fail "the binary exited with $status"; }
echo "package checks passed"
