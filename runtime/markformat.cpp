// SPDX-License-Identifier: MIT
#include "runtime/markformat.h"

#include <array>
#include <charconv>
#include <cmath>

#include "runtime/conversions.h"

namespace runtime {

namespace {

// The exact decimal expansion of |value| is needed only to 40 decimals: below 10^18 no double
// lies closer than 10^-22 to a tie of the third decimal without being that tie, so the
// expansion rounded at the 40th decimal decides the rounding as the exact one does.
constexpr int kExactDecimals = 40;
constexpr int kMarkDecimals = 3;
constexpr double kGeneralFrom = 1e18;

}  // namespace

std::string FormatMark(double value, char decimal, std::string_view group) {
  if (!std::isfinite(value) || std::fabs(value) >= kGeneralFrom) {
    return FloatToStr(value, decimal);
  }
  std::array<char, 128> buffer;
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                 std::chars_format::fixed, kExactDecimals)
                       .ptr;
  const std::string exact(buffer.data(), end);
  const size_t point = exact.find('.');
  // Whole digits and the first three decimals, then half away from zero on the fourth.
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, kMarkDecimals);
  if (exact[point + 1 + kMarkDecimals] >= '5') {
    size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[k - 1];
    }
  }
  std::string whole = digits.substr(0, digits.size() - kMarkDecimals);
  std::string fraction = digits.substr(digits.size() - kMarkDecimals);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  std::string text;
  const bool zero = whole == "0" && fraction.empty();
  if (value < 0 && !zero) text += '-';
  const size_t n = whole.size();
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && (n - k) % 3 == 0) text += group;
    text += whole[k];
  }
  if (!fraction.empty()) {
    text += decimal;
    text += fraction;
  }
  return text;
}

char DecimalSeparatorFor(std::string_view localePoint) {
  if (localePoint.size() == 1 && static_cast<unsigned char>(localePoint[0]) < 0x80) {
    return localePoint[0];
  }
  return '.';
}

}  // namespace runtime
