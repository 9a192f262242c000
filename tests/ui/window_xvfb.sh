#!/usr/bin/env bash
# Starts the real program under an X server of its own, finds its window by the caption,
# checks the client area (470 x 467) and takes a screenshot.
# Usage: window_xvfb.sh <minimizer> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
caption="                                 Минимизация функции"

xvfb_pid=
app_pid=
number_file=$(mktemp)
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$number_file"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts connections, so
# tests that run at the same time never share one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$number_file" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$number_file")"
echo "display $DISPLAY"

QT_QPA_PLATFORM=xcb "$program" &
app_pid=$!

# xdotool's patterns do not take the Cyrillic letters: find the windows whose name begins with
# the 33 blanks, then compare the whole caption.
find_window() {
  local w
  for w in $(xdotool search --name '^ {33}[^ ]' 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w")" = "$caption" ]; then
      echo "$w"
      return
    fi
  done
}
window=
for _ in $(seq 100); do
  window=$(find_window)
  [ -n "$window" ] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window captioned '$caption'" >&2; exit 1; }

sleep 0.5  # let it paint
geometry=$(xdotool getwindowgeometry "$window")
size=$(echo "$geometry" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')
echo "$geometry"
import -window root "$shot"
echo "screenshot: $shot"
if [ "$size" != "470x467" ]; then
  echo "client area $size, expected 470x467" >&2
  exit 1
fi
