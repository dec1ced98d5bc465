#!/usr/bin/env bash
# Builds the game if needed (only the game, quietly) and starts it. Extra arguments go to the game
# (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # The advice below must work as given.
  HOLDLINE_WITH_XVFB=1 bash scripts/install-deps.sh >/dev/null 2>&1 ||
    echo "(installing Xvfb failed: apt-get install xvfb xauth)" >&2
  echo "No display to open the game window on; run it under a virtual screen: xvfb-run -a bash scripts/play.sh${*:+ $*}" >&2
  exit 1
fi
HOLDLINE_QUIET=1 bash scripts/build.sh release holdline
exec ./build/release/holdline "$@"
