// SPDX-License-Identifier: MIT
#include "ui/widgets/shownrun.h"

#include <algorithm>
#include <array>

namespace ui {

RunStyle RunStyleOf(int style) {
  // Okabe and Ito's colours, told apart with any colour vision.
  static const std::array<QColor, 8> kColors{QColor(0x00, 0x72, 0xB2), QColor(0xD5, 0x5E, 0x00),
                                             QColor(0x00, 0x9E, 0x73), QColor(0xCC, 0x79, 0xA7),
                                             QColor(0xE6, 0x9F, 0x00), QColor(0x56, 0xB4, 0xE9),
                                             QColor(0x00, 0x00, 0x00), QColor(0xF0, 0xE4, 0x42)};
  static const std::array<Qt::PenStyle, 4> kDashes{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                   Qt::DashDotDotLine};
  const size_t i = static_cast<size_t>(std::max(0, style));
  return {kColors[i % kColors.size()], static_cast<int>(i), kDashes[i % kDashes.size()]};
}

}  // namespace ui
