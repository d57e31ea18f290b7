#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: packages already installed are skipped. Run as root (or with sudo).
set -euo pipefail

PACKAGES=(
  # build tools
  build-essential cmake ninja-build pkg-config ccache git
  # the audio framework (modules, CMake config and juceaide) and what it links
  juce-modules-source
  libasound2-dev libfreetype-dev libx11-dev libxext-dev libxrandr-dev
  libxinerama-dev libxcursor-dev libjpeg-dev libpng-dev zlib1g-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing and sanitizer runtimes (libtsan2: GCC's thread sanitizer)
  clang libclang-rt-dev libtsan2
  # fonts (without any font, text renders blank): Liberation Sans is the editor's face, with
  # the widths of Arial and Helvetica that its layout is measured for
  fonts-dejavu-core fonts-liberation
  # headless application tests
  xvfb xauth x11-utils imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
