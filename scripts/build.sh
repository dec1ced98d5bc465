#!/usr/bin/env bash
# Installs missing packages, then configures and builds one preset (default: release).
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-release}"
bash scripts/install-deps.sh
JOBS="${HOLDLINE_JOBS:-$(nproc)}"
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j "$JOBS"
