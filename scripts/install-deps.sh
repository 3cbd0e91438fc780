#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those that
# are missing. Safe to run again and again.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libbenchmark-dev libtomlplusplus-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  libfluidsynth-dev timgm6mb-soundfont
  qt6-base-dev fonts-ipafont-gothic fonts-ipafont-mincho
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
