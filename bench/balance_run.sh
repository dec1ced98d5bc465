#!/usr/bin/env bash
# Wall time of the balance run over all eighty levels (normal and hard, the bot and no input, on
# the default seeds), with the number of cores and of parallel children.
# Usage: bash bench/balance_run.sh [BUILD_DIR] [SEEDS]
set -euo pipefail
BUILD="${1:-build/release}"
SEEDS="${2:-5}"
OUT="$(mktemp)"
trap 'rm -f "$OUT"' EXIT
start=$(date +%s.%N)
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$BUILD/holdline-sim" --balance --hard --seeds "$SEEDS" \
  --out "$OUT" || status=$?
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v n="$(nproc)" -v seeds="$SEEDS" -v rc="$status" 'BEGIN {
  printf "balance run, 80 levels x %d seeds x 2 players: %.1f s wall on %d cores (exit %d)\n",
         seeds, e - s, n, rc }'
