// SPDX-License-Identifier: MIT
#include "ui/widgets/shownrun.h"

#include "plot/compare.h"

namespace ui {

// Colour, marker and dash all follow from the one style number.
RunStyle RunStyleOf(int style) {
  return {plot::RuleColor(style), plot::RuleShape(style), plot::RuleDash(style)};
}

}  // namespace ui
