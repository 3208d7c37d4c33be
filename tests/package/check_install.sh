#!/usr/bin/env bash
# Installs a built tree with cmake --install into a temporary prefix and checks
# the desktop files there: the desktop entry, the icon and the AppStream
# metainfo, which must pass appstreamcli's validation and launch the desktop
# entry. Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }
share="$work/prefix/share"
metainfo="$share/metainfo/org.tavrimo.tavrimo.metainfo.xml"
for file in "$work/prefix/bin/tavrimo" "$share/applications/tavrimo.desktop" \
            "$share/icons/hicolor/64x64/apps/tavrimo.png" "$metainfo"; do
    [ -f "$file" ] || fail "missing ${file#$work/prefix/}"
done
appstreamcli validate --no-net "$metainfo" || fail "AppStream metainfo"
# The component is the one the desktop entry starts.
grep -q '<launchable type="desktop-id">tavrimo.desktop</launchable>' "$metainfo" \
    || fail "the metainfo does not launch tavrimo.desktop"
grep -q '<summary>' "$metainfo" || fail "no English summary"
grep -q '<summary xml:lang="zh_CN">' "$metainfo" || fail "no Chinese summary"
echo "install checks passed"
