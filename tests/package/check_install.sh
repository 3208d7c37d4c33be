#!/usr/bin/env bash
# Installs a built tree with cmake --install into a temporary prefix and checks
# the desktop files there: the desktop entry, the icon and the AppStream
# metainfo (tests/package/metainfo.sh), Debian's copyright and changelog, the
# manual page, and nothing else: the same files whichever Qt the tree was built with.
# Usage: check_install.sh BUILD_DIR [QT_MAJOR]
set -euo pipefail
build=$1
qt=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/metainfo.sh"

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }
share="$work/prefix/share"
metainfo="$share/metainfo/org.tavrimo.tavrimo.metainfo.xml"
for file in "$work/prefix/bin/tavrimo" "$share/applications/tavrimo.desktop" \
            "$share/icons/hicolor/64x64/apps/tavrimo.png" "$metainfo"; do
    [ -f "$file" ] || fail "missing ${file#$work/prefix/}"
done
installed=$(cd "$work/prefix" && find . ! -type d | sed 's|^\./||' | sort)
expected=$(printf '%s\n' bin/tavrimo share/applications/tavrimo.desktop \
    share/icons/hicolor/64x64/apps/tavrimo.png share/metainfo/org.tavrimo.tavrimo.metainfo.xml \
    share/doc/tavrimo/copyright share/doc/tavrimo/changelog.gz share/man/man1/tavrimo.1.gz | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:"$'\n'"$installed"
# The program installed is the one built with the Qt the tree was configured for.
if [ -n "$qt" ]; then
    other=$([ "$qt" = 5 ] && echo 6 || echo 5)
    libraries=$(ldd "$work/prefix/bin/tavrimo")
    grep -q "libQt${qt}Widgets\.so" <<< "$libraries" || fail "the program does not link Qt $qt"
    if grep -q "libQt${other}" <<< "$libraries"; then
        fail "the program links Qt $other too"
    fi
fi
check_metainfo "$metainfo"
grep -q '<summary>' "$metainfo" || fail "no English summary"
grep -q '<summary xml:lang="zh_CN">' "$metainfo" || fail "no Chinese summary"
echo "install checks passed"
