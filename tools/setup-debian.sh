#!/usr/bin/env bash
# Installs what Quillsong needs to build, run and test on Debian 12 (as root or through sudo).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libcurl4-openssl-dev
          libblkid-dev libfontconfig-dev libxcb1-dev libxcb-xtest0-dev libgtest-dev fonts-liberation2
          fonts-dejavu-core xvfb xauth xdotool x11-utils mtools dosfstools e2fsprogs ca-certificates
          imagemagick zlib1g-dev libssl-dev fusefat)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
