// SPDX-License-Identifier: MIT
#include "cli/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "cli/input.h"
#include "runtime/conversions.h"

namespace cli {

namespace {

bool ReadsBackAs(const char* begin, const char* end, double value) {
  const double read = runtime::StrToDouble(std::string_view(begin, end - begin), kSeparator);
  return std::memcmp(&read, &value, sizeof value) == 0;
}

}  // namespace

void AppendRoundTrip(std::string& text, double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // From 1e16 on the shortest text may be a whole number written out in full
  // ("123456789012345683968"), digits beyond those that tell the double apart: then the
  // exponent form, which has only those.
  if (std::fabs(value) >= 1e16 && std::find(buffer, result.ptr, 'e') == result.ptr) {
    char exponent[32];
    const auto end =
        std::to_chars(exponent, exponent + sizeof exponent, value, std::chars_format::scientific)
            .ptr;
    const auto mantissa = std::find(exponent, end, 'e');
    const auto digits =
        std::count_if(exponent, mantissa, [](char c) { return c >= '0' && c <= '9'; });
    const auto last =
        std::find_if(std::make_reverse_iterator(result.ptr), std::make_reverse_iterator(buffer),
                     [](char c) { return c != '0'; });
    if (digits < std::make_reverse_iterator(buffer) - last - (buffer[0] == '-')) {
      result.ptr = std::copy(exponent, end, buffer);
    }
  }
  // The reader rounds the decimal value to extended precision and then to double, which can
  // land on a neighbour of the double that the shortest text names; 17 digits never do.
  if (std::isfinite(value) && !ReadsBackAs(buffer, result.ptr, value)) {
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  }
  text.append(buffer, result.ptr);
}

std::string RoundTrip(double value) {
  std::string text;
  AppendRoundTrip(text, value);
  return text;
}

void AppendPointFields(std::string& text, const std::array<double, 3>& point, int vars) {
  if (vars > 0) AppendRoundTrip(text, point[0]);
  text += ',';
  if (vars > 1) AppendRoundTrip(text, point[1]);
  text += ',';
  AppendRoundTrip(text, point[2]);
}

}  // namespace cli
