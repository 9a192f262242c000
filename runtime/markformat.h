// SPDX-License-Identifier: MIT
// The chart's mark format "#,##0.###", and the one-character decimal separator that numbers
// are read and written with. Both the window and the pictures write marks through here.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// The exact value of the double rounded to three decimals, half away from zero on the exact
// binary value; every integer digit, grouped by threes with `group` (any bytes, e.g. the UTF-8
// of U+00A0); trailing zeros of the decimals dropped; a value that rounds to zero is "0",
// never "-0". From 10^18 on, and for infinities and NaN, FloatToStr's general form instead.
std::string FormatMark(double value, char decimal, std::string_view group);

// The separator for a locale whose decimal point is `localePoint` (UTF-8): that point when it
// is one ASCII character, else '.'.
char DecimalSeparatorFor(std::string_view localePoint);

}  // namespace runtime
