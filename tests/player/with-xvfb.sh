#!/usr/bin/env bash
# Runs a command on a private virtual X display of its own, so the player's tests need no
# running display and can run side by side. Xvfb picks a free display number itself
# (-displayfd), so parallel runs never race for one. -noreset keeps the server up between
# clients: by default it resets when the last one leaves, and a player starting meanwhile would
# find no display.
# Usage: with-xvfb.sh COMMAND [ARGUMENTS...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# In the sanitizer build: X11, SDL's video and the font libraries keep some memory for the
# process's lifetime; lsan.supp names only those libraries, never our code.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq 1 200); do
  if [ -s "$work/display" ]; then
    break
  fi
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "with-xvfb: Xvfb gave no display within 10 s" >&2
  exit 1
fi

DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
# The X display or nothing: SDL would otherwise fall back to its off-screen driver unnoticed.
export SDL_VIDEODRIVER=x11
"$@"
