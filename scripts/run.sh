#!/usr/bin/env bash
# Fresh Debian 12: installs what is missing, builds, starts Quorvaline.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/deps.sh"
quor_install

build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_TESTS=OFF -DQUOR_BENCH=OFF
cmake --build "$build" --target Quorvaline

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat <<MSG
No display is set. To run Quorvaline under a virtual X server:
  sudo apt-get install -y xvfb
  xvfb-run -a -s "-screen 0 1600x900x24" $build/Quorvaline/Quorvaline
MSG
  exit 1
fi
exec "$build/Quorvaline/Quorvaline" "$@"
