#!/usr/bin/env bash
# Installs missing packages, builds the tests and runs them all. Exit code is non-zero on any failure.
# HOLDLINE_SANITIZE=1 runs the suite in the AddressSanitizer + UBSan build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
export HOLDLINE_WITH_XVFB=1
PRESET=release
[ "${HOLDLINE_SANITIZE:-0}" = 1 ] && PRESET=asan
bash scripts/build.sh "$PRESET"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --preset "$PRESET" -j "${HOLDLINE_JOBS:-$(nproc)}"
