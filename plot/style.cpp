// SPDX-License-Identifier: MIT
#include "plot/style.h"

namespace plot {

// Sets the size in pixels, so text doesn't grow with the device's resolution.
QFont PictureFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace plot
