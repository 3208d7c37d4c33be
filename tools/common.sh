# Shared by the run and test scripts: installs what is missing from Debian's
# packages and finds the source tree.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_PACKAGES=(cmake make g++ pkg-config qtbase5-dev libcurl4-openssl-dev libxml2-dev
                qttranslations5-l10n python3 openssl ca-certificates)
# The same build with Qt 6 (TAVRIMO_QT_MAJOR=6): Core5Compat for QTextCodec,
# and Qt 6's own translations.
QT6_PACKAGES=(qt6-base-dev qt6-5compat-dev qt6-translations-l10n)

# ensure_packages PKG...: apt-get installs the packages not yet installed.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ensure_cjk_font: the interface is Chinese, and a machine without a CJK font
# draws its characters as boxes: installs one where fontconfig finds none.
ensure_cjk_font() {
    ensure_packages fontconfig
    if [ -z "$(fc-list :lang=zh 2>/dev/null)" ]; then
        ensure_packages fonts-noto-cjk
    fi
}

# The build's job count: every core, or TAVRIMO_JOBS on a shared machine.
jobs() { echo "${TAVRIMO_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
