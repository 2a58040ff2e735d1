#!/usr/bin/env bash
# Configures and builds the given targets (all when none are given) in ./build, or in
# the folder VO_BUILD_DIR names with the build type VO_BUILD_TYPE and the further CMake
# options in VO_CMAKE_ARGS (the sanitizer build uses them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh

# Relative paths in ccache's keys let clones in other folders share one cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

# VO_JOBS caps the parallel compiles (several builds sharing one machine).
jobs="${VO_JOBS:-$(nproc)}"
dir="${VO_BUILD_DIR:-build}"
read -r -a extra <<< "${VO_CMAKE_ARGS:-}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${VO_BUILD_TYPE:-Release}" "${extra[@]}"
if [ $# -gt 0 ]; then
  cmake --build "$dir" --parallel "$jobs" --target "$@"
else
  cmake --build "$dir" --parallel "$jobs"
fi
