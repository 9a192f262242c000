// SPDX-License-Identifier: MIT
// FloatToStr on arbitrary double bit patterns (denormals, the largest, -0.0 among them), with
// ',' and with '.' as the separator. The text must follow the fixed/scientific grammar, carry
// exactly the digits of the value rounded half-up to 15 significant digits, pick fixed
// notation exactly for decimal exponents -3 ... 15, and read back by StrToDouble to within
// one unit in the last place of that rounded value. NaN and infinities never reach
// FloatToStr in the program (every stored value is finite), so they are skipped.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"

namespace {

using fuzzcheck::Check;
using fuzzcheck::Fail;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value rounded to 15 significant digits as 0.d1d2...dn x 10^exponent, d1 != 0, dn != 0,
// taken from the exact decimal expansion that glibc prints (a double has at most 767
// significant digits) and rounded half-up on it.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Rounded(double magnitude) {
  static char buffer[1100];
  std::snprintf(buffer, sizeof buffer, "%.1000e", magnitude);
  std::string all(1, buffer[0]);
  const char* p = buffer + 2;
  while (IsDigit(*p)) all += *p++;
  Check(*p == 'e', "unexpected printf output");
  Decimal d;
  d.exponent = std::atoi(p + 1) + 1;
  d.digits = all.substr(0, 15);
  if (all[15] >= '5') {
    // Add one unit in the 15th digit.
    int k = 14;
    while (k >= 0 && d.digits[k] == '9') d.digits[k--] = '0';
    if (k < 0) {
      d.digits = "1" + d.digits.substr(0, 14);
      ++d.exponent;
    } else {
      ++d.digits[k];
    }
  }
  while (d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The text that FloatToStr must give for the rounded value, built from the rules directly.
std::string Expected(double value, const Decimal& d, char separator) {
  std::string out = value < 0 ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e >= -3 && e <= 15) {
    if (e > 0) {
      out += d.digits.substr(0, std::min(n, e));
      if (n < e) out += std::string(e - n, '0');
      if (n > e) out += separator + d.digits.substr(e);
    } else {
      out += "0" + std::string(1, separator) + std::string(-e, '0') + d.digits;
    }
  } else {
    out += d.digits[0];
    if (n > 1) out += separator + d.digits.substr(1);
    out += "E" + std::to_string(e - 1);
  }
  return out;
}

// The grammar on its own: "0", or an optional "-" and either fixed notation (digits without a
// leading zero unless "0" stands alone before the separator, an optional separator with digits
// that do not end in zero) or scientific (one non-zero digit, optional separator and digits,
// "E", an optional "-", an exponent without leading zeros); at most 15 significant digits.
bool FollowsGrammar(const std::string& text, char separator) {
  if (text == "0") return true;
  size_t i = 0;
  if (text[i] == '-') ++i;
  const size_t mantissaStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  std::string whole = text.substr(mantissaStart, i - mantissaStart);
  if (whole.empty() || (whole.size() > 1 && whole[0] == '0')) return false;
  std::string fraction;
  if (i < text.size() && text[i] == separator) {
    const size_t start = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fraction = text.substr(start, i - start);
    if (fraction.empty() || fraction.back() == '0') return false;
  }
  std::string digits = whole + fraction;
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty() || digits.size() > 15) return false;
  if (i == text.size()) return true;
  // Scientific: a single non-zero digit before the separator.
  if (whole.size() != 1 || whole[0] == '0' || text[i] != 'E') return false;
  ++i;
  if (i < text.size() && text[i] == '-') ++i;
  const size_t exponentStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == exponentStart || i != text.size()) return false;
  return text[exponentStart] != '0';
}

void CheckSeparator(double value, char separator) {
  char bits[32];
  uint64_t raw;
  std::memcpy(&raw, &value, sizeof raw);
  std::snprintf(bits, sizeof bits, "0x%016llx", static_cast<unsigned long long>(raw));
  const std::string where = std::string("value ") + bits + " (" + fuzzcheck::Show(value) +
                            ") with separator '" + separator + "'";

  std::string text;
  try {
    text = runtime::FloatToStr(value, separator);
  } catch (const std::exception& e) {
    Fail(where + ": FloatToStr threw \"" + e.what() + "\"");
  }
  Check(FollowsGrammar(text, separator), where + ": \"" + text + "\" breaks the grammar");
  if (value == 0.0) {
    Check(text == "0", where + ": zero written \"" + text + "\"");
    return;
  }
  const Decimal rounded = Rounded(std::fabs(value));
  const std::string expected = Expected(value, rounded, separator);
  Check(text == expected, where + ": \"" + text + "\", expected \"" + expected + "\"");

  // The rounded value itself, for the C library: may lie beyond the largest double.
  const std::string plain = std::string(value < 0 ? "-0." : "0.") + rounded.digits + "e" +
                            std::to_string(rounded.exponent);
  const double reference = std::strtod(plain.c_str(), nullptr);
  try {
    const double back = runtime::StrToDouble(text, separator);
    Check(fuzzcheck::WithinOneUlp(reference, back) ||
              (std::isinf(reference) && std::fabs(back) == DBL_MAX),
          where + ": \"" + text + "\" reads back as " + fuzzcheck::Show(back));
  } catch (const runtime::EOverflow&) {
    // The largest doubles round up to 15 digits beyond the double range.
    Check(std::fabs(reference) >= DBL_MAX, where + ": \"" + text + "\" overflows on reading");
  } catch (const std::exception& e) {
    Fail(where + ": \"" + text + "\" does not read back: " + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t raw = 0;
  std::memcpy(&raw, data, std::min(size, sizeof raw));
  double value;
  std::memcpy(&value, &raw, sizeof value);
  if (!std::isfinite(value)) return 0;
  CheckSeparator(value, ',');
  CheckSeparator(value, '.');
  return 0;
}
