#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rebuilds the welcome pictures and the icon in ui/form, and the desktop icons in
# packaging/icons, from make_pictures.cpp (the engine's runs drawn by the plot library).
# Usage: ui/form/make_pictures.sh [ui/form output directory [icons output directory]]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$here}
icons=${2:-$root/packaging/icons}
mkdir -p "$icons"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINIMIZER_QT=ON >/dev/null
cmake --build "$root/build" --target make_pictures -j 4
QT_QPA_PLATFORM=offscreen "$root/build/ui/make_pictures" "$out" "$icons"
echo "pictures written to $out and $icons"
