#!/usr/bin/env bash
# Whole-process figures of a release build: cold start of the desktop game to its first presented
# frame, CPU use of the idle title screen, and peak memory of the headless runner drawing the title.
# Needs xvfb-run for the desktop figures. Usage: bash bench/whole_process.sh [BUILD_DIR] [RUNS]
set -euo pipefail
BUILD="${1:-build/release}"
RUNS="${2:-5}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

if command -v xvfb-run >/dev/null 2>&1; then
  for _ in $(seq "$RUNS"); do
    xvfb-run -a -s "-screen 0 1280x720x24" "$BUILD/holdline" --data-dir "$DATA" \
      --quit-after-first-frame 2>&1 | sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p'
  done | median | xargs -I{} printf 'cold start to first frame: {} ms (median of %s)\n' "$RUNS"

  for _ in $(seq 3); do
    xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f '%P' "$BUILD/holdline" \
      --data-dir "$DATA" --quit-after 5 2>&1 >/dev/null | tail -1 | tr -d '%'
  done | median | xargs printf 'idle title screen: %s %% of one core over 5 s (median of 3)\n'
else
  echo "xvfb-run not found: desktop figures skipped (apt-get install xvfb xauth)"
fi

for _ in $(seq "$RUNS"); do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -f '%M' "$BUILD/holdline-sim" \
    --scene FirstMenu --seconds 1 --screenshot "$DATA/title.png" 2>&1 >/dev/null | tail -1
done | median | awk '{printf "headless title, drawn: %.1f MB peak resident (median)\n", $1 / 1024}'
