#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# A machine that already has all of them is left alone (no network use).
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-dev
  libfltk1.3-dev libfltk-images1.3
  libx11-dev libxtst-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-arphic-uming fonts-wqy-microhei
  xvfb xdotool x11-apps imagemagick xclip
  python3
  xboard fairymax sjaakii fairy-stockfish openbox icewm chromium
  dpkg-dev desktop-file-utils shared-mime-info libglib2.0-bin man-db groff-base x11-utils
  lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
