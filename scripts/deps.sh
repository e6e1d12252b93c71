#!/usr/bin/env bash
# Installs the Debian packages the build needs, when missing. Sourced by run.sh and test.sh.
# Extra packages may be passed as arguments.
set -euo pipefail

QUOR_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev libxkbcommon-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libcurl4-openssl-dev
  fonts-wqy-zenhei fonts-arphic-uming
  qt6-translations-l10n
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)

quor_install() {
  local missing=()
  local p
  for p in "${QUOR_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
