#!/usr/bin/env bash
# Fresh Debian 12: installs what is missing, builds with the sanitizers, runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/deps.sh"
# Test-only packages:
# - an X server with a window manager, and the tools that read its stacking order, for the test
#   that dialogs come up above the windows that stay on top;
# - an FTP server for the online update check;
# - the lunar calendar's oracle (liblunar-date through GObject introspection, and python3-ephem),
#   run by Debian's /usr/bin/python3.
quor_install xvfb openbox xdotool x11-utils python3-pyftpdlib python3-gi gir1.2-lunardate-3.0 python3-ephem

build="$here/build-test"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOR_SANITIZE=ON
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
