#!/usr/bin/env bash
# Installs the Debian packages the build, the tools and the tests need, and nothing else
# (clang and its libFuzzer runtime only build the fuzz targets of `make fuzz`).
# Does nothing when every package is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev
  libbox2d-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libcairo2-dev libfreetype-dev fonts-quicksand libvorbis-dev
  libharfbuzz-dev
  wamerican wamerican-large
  scowl
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth xdotool strace
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "Talvoro needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
