#!/usr/bin/env bash
# Installs what the build needs on a Debian machine: the compiler, CMake and
# Ninja, and the libraries. As root it runs apt-get; otherwise it prints the
# exact command to run and stops.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config perl python3 openssl ccache
    clang libclang-rt-14-dev lld
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libboost-url1.81-dev libicu-dev libcurl4-openssl-dev
    qt6-base-dev qt6-declarative-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
    libgl-dev libglx-dev libegl-dev libvulkan-dev
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-layouts
    qml6-module-qtquick-templates qml6-module-qtquick-controls
    qml6-module-qtquick-shapes qml6-module-qt5compat-graphicaleffects
    qml6-module-qttest
    fonts-inter fonts-dejavu-core xvfb xauth x11-apps
    libsdbus-c++-dev libpulse-dev dbus-daemon mpv mpv-mpris pulseaudio pulseaudio-utils
    libxcb1-dev libxcb-keysyms1-dev libxcb-xkb-dev libxcb-xtest0-dev
    xdotool x11-utils x11-xserver-utils desktop-file-utils dpkg-dev trayer
)

if [[ "$(uname -s)" == "Darwin" ]]; then
    missing=()
    for formula in cmake ninja ccache googletest google-benchmark nlohmann-json boost icu4c curl qt; do
        brew list --formula "$formula" >/dev/null 2>&1 || missing+=("$formula")
    done
    if ((${#missing[@]})); then
        echo "bootstrap: missing Homebrew formulae; run:" >&2
        echo "  brew install ${missing[*]}" >&2
        exit 1
    fi
    exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "bootstrap: not a Debian system; install these equivalents by hand: ${packages[*]}" >&2
    exit 0
fi

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
((${#missing[@]})) || exit 0

if [[ "$(id -u)" -eq 0 ]]; then
    echo "bootstrap: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "bootstrap: missing Debian packages; run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
