#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rebuilds the welcome pictures and the icon in ui/form from make_pictures.cpp (Qt Gui only).
# Usage: ui/form/make_pictures.sh [output directory, default ui/form]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046  # pkg-config's flags are meant to split
c++ -std=c++20 -O2 -fPIC -Wall -Wextra -Wpedantic "$here/make_pictures.cpp" -o "$work/make_pictures" \
  $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make_pictures" "$out"
echo "pictures written to $out"
