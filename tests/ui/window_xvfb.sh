#!/usr/bin/env bash
# Starts the real program under an X server of its own, finds its window by the caption,
# checks the client area (470 x 467) and takes a screenshot.
# Usage: window_xvfb.sh <minimizer> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
caption="                                 Минимизация функции"

# A display number that no server holds: neither its lock file nor its socket exists.
display=
for n in $(seq 91 140); do
  if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }

xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not answer" >&2; exit 1; }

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
