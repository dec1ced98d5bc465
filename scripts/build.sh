#!/usr/bin/env bash
# Installs missing packages, then configures and builds one preset (default: release).
# Usage: build.sh [PRESET] [TARGET...]   (no target: everything, tests and benchmarks included)
# HOLDLINE_QUIET=1 keeps the compiler's output in build/PRESET/build.log and shows one progress
# line instead; on a failure the end of the log is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-release}"
shift || true
TARGETS=()
for t in "$@"; do TARGETS+=(--target "$t"); done
bash scripts/install-deps.sh
JOBS="${HOLDLINE_JOBS:-$(nproc)}"
LOG="build/$PRESET/build.log"

if [ "${HOLDLINE_QUIET:-0}" != 1 ]; then
  cmake --preset "$PRESET" >/dev/null
  cmake --build --preset "$PRESET" -j "$JOBS" "${TARGETS[@]}"
  exit 0
fi

mkdir -p "build/$PRESET"
if ! cmake --preset "$PRESET" >"$LOG" 2>&1; then
  echo "configuring failed; the end of $LOG:" >&2
  tail -n 30 "$LOG" >&2
  exit 1
fi
# On a terminal: the percentage of the Makefile generator's "[ 42%]" lines, on one line that
# rewrites itself. Elsewhere a single line.
TTY=0
[ -t 1 ] && TTY=1
[ "$TTY" = 1 ] || echo "building Holdline (log: $LOG)"
set +e
cmake --build --preset "$PRESET" -j "$JOBS" "${TARGETS[@]}" 2>&1 | tee -a "$LOG" |
  awk -v tty="$TTY" '
    match($0, /^\[ *[0-9]+%\]/) && tty == 1 {
      pct = substr($0, RSTART + 1, RLENGTH - 2); gsub(/ /, "", pct)
      printf "\rbuilding Holdline: %s", pct; fflush()
    }
    END { if (tty == 1) printf "\r\033[K" }'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "the build failed; the end of $LOG:" >&2
  grep -E "error|Error" "$LOG" | head -n 20 >&2 || true
  tail -n 20 "$LOG" >&2
  exit "$status"
fi
