#!/usr/bin/env bash
# Builds the game if needed and starts it. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
exec ./build/release/holdline "$@"
