# Shared by the README's commands: installs what a fresh Debian machine lacks and builds.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

packages=(build-essential cmake pkg-config ccache juce-modules-source libgtest-dev
          libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev
          libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
          fonts-dejavu-core)

install_missing() {
    local missing=()
    for p in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_targets() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$build" -j"$(nproc)"
}

source "$root/tools/display.sh"
