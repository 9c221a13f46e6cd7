#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only when some are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  qt6-image-formats-plugins
  libgtest-dev libgmp-dev libmpfr-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth poppler-utils
  openbox xdotool wmctrl x11-utils imagemagick locales qt6-translations-l10n libxcb1-dev
  strace valgrind
  clang libclang-rt-14-dev
  file desktop-file-utils libglib2.0-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
