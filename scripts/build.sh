#!/usr/bin/env bash
# Configures and builds the given targets (all when none are given) in ./build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh

# Relative paths in ccache's keys let clones in other folders share one cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

# VO_JOBS caps the parallel compiles (several builds sharing one machine).
jobs="${VO_JOBS:-$(nproc)}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
if [ $# -gt 0 ]; then
  cmake --build build --parallel "$jobs" --target "$@"
else
  cmake --build build --parallel "$jobs"
fi
