#!/bin/sh
# Makes the quick-start wizard's shipped pictures in data/ (the template pictures M1.jpg to M8.jpg
# and the preview's sj.bmp and bp.bmp; the scan variants come from make-saomiao.py): builds the Qt tool
# scripts/make-wizard-data.cpp (in build-data/, or in the configured build folder given as $BUILD)
# and runs it. Needs what scripts/test.sh installs.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-data}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOR_TESTS=OFF -DQUOR_BENCH=OFF >/dev/null
fi
ninja -C "$build" -j3 make_wizard_data
QT_QPA_PLATFORM=offscreen "$build/src/wizard/make_wizard_data" "$root/data"
