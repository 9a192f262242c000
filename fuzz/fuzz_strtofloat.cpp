// SPDX-License-Identifier: MIT
// StrToFloat and StrToDouble on arbitrary bytes, with ',' and with '.' as the separator:
// a finite value or EConvertError (message holding the text exactly) or, for the store into
// a double, EOverflow; nothing else. The grammar is checked against a reading of our own, and
// a decimal of at most 15 significant digits must come within one unit in the last place of
// the C library's correctly rounded double.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "check.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"

namespace {

using fuzzcheck::Check;
using fuzzcheck::Escaped;
using fuzzcheck::Fail;

// The text read by the number rules, written afresh: blanks, sign, digits, separator and
// digits, exponent digits while the exponent is below 500, blanks, nothing else.
struct Reading {
  bool accepted = false;
  std::string normalized;  // "-ddd.ddde-nnn" for strtod in the C locale
  int significant = 0;     // significant digits of the mantissa
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Reading Read(std::string_view text, char separator) {
  Reading r;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string sign;
  if (i < n && (text[i] == '+' || text[i] == '-')) sign = text[i++];
  std::string whole, fraction;
  while (i < n && IsDigit(text[i])) whole += text[i++];
  bool haveSeparator = false;
  if (i < n && text[i] == separator) {
    haveSeparator = true;
    ++i;
    while (i < n && IsDigit(text[i])) fraction += text[i++];
  }
  if (whole.empty() && !haveSeparator) return r;
  std::string exponent = "0";
  bool negativeExponent = false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    long value = 0;
    while (i < n && IsDigit(text[i]) && value < 500) value = value * 10 + (text[i++] - '0');
    exponent = std::to_string(value);
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return r;

  r.accepted = true;
  r.normalized = sign + (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) +
                 (negativeExponent ? "e-" : "e") + exponent;
  const std::string digits = whole + fraction;
  const size_t first = digits.find_first_not_of('0');
  if (first != std::string::npos) {
    const size_t last = digits.find_last_not_of('0');
    r.significant = static_cast<int>(last - first + 1);
  }
  return r;
}

std::string ExpectedMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

void CheckSeparator(std::string_view text, char separator) {
  const Reading reading = Read(text, separator);
  const std::string where =
      "text \"" + Escaped(text) + "\" with separator '" + std::string(1, separator) + "'";
  // Beyond the extended range counts as text that is not a number.
  const bool extendedOverflow =
      reading.accepted && std::isinf(std::strtold(reading.normalized.c_str(), nullptr));

  bool readAsNumber = false;
  try {
    const long double value = runtime::StrToFloat(text, separator);
    Check(std::isfinite(value), where + ": StrToFloat gave " + fuzzcheck::Show(value));
    Check(reading.accepted, where + ": accepted text that is not a number");
    Check(!extendedOverflow, where + ": accepted a value beyond the extended range");
    readAsNumber = true;
  } catch (const runtime::EConvertError& e) {
    Check(!reading.accepted || extendedOverflow, where + ": refused a number");
    Check(e.message() == ExpectedMessage(text),
          where + ": message \"" + Escaped(e.message()) + "\"");
  } catch (const std::exception& e) {
    Fail(where + ": StrToFloat threw \"" + Escaped(e.what()) + "\"");
  }

  try {
    const double value = runtime::StrToDouble(text, separator);
    Check(readAsNumber, where + ": StrToDouble accepted what StrToFloat refused");
    Check(std::isfinite(value), where + ": StrToDouble gave a non-finite value");
    if (reading.significant <= 15) {
      const double reference = std::strtod(reading.normalized.c_str(), nullptr);
      const bool nearLargest = std::isinf(reference) && std::fabs(value) == DBL_MAX;
      Check(nearLargest || fuzzcheck::WithinOneUlp(reference, value),
            where + ": read " + fuzzcheck::Show(value) + ", correctly rounded " +
                fuzzcheck::Show(reference));
    }
  } catch (const runtime::EConvertError& e) {
    Check(!readAsNumber, where + ": StrToDouble refused what StrToFloat read");
    Check(e.message() == ExpectedMessage(text),
          where + ": message \"" + Escaped(e.message()) + "\"");
  } catch (const runtime::EOverflow&) {
    Check(readAsNumber, where + ": EOverflow for text that is not a number");
    const double reference = std::strtod(reading.normalized.c_str(), nullptr);
    Check(std::fabs(reference) >= DBL_MAX, where + ": EOverflow although the correctly rounded " +
                                               "value " + fuzzcheck::Show(reference) + " fits");
  } catch (const std::exception& e) {
    Fail(where + ": StrToDouble threw \"" + Escaped(e.what()) + "\"");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckSeparator(text, ',');
  CheckSeparator(text, '.');
  return 0;
}
