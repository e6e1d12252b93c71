#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them (or lists them).
#   scripts/fuzz.sh              list the targets
#   scripts/fuzz.sh ini [secs]   fuzz the INI reader for secs seconds (default 60)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/deps.sh"
quor_install clang libclang-rt-14-dev

build="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_FUZZ=ON
if [ $# -eq 0 ]; then
  ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_]*\)_fuzz: phony$/\1/p' | grep -v '^cmake_' | sort -u
  exit 0
fi
name="$1"; secs="${2:-60}"
cmake --build "$build" --target "${name}_fuzz"
corpus="$here/fuzz/corpus/$name"
work="$build/corpus-$name"
mkdir -p "$work"
bin="$(find "$build" -name "${name}_fuzz" -type f -executable | head -n1)"
"$bin" -max_total_time="$secs" -rss_limit_mb=4096 "$work" "$corpus"
