// SPDX-License-Identifier: MIT
#include "runtime/conversions.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/exceptions.h"
#include "runtime/fpu.h"

namespace runtime {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C library's conversion in the "C" locale, whatever the process locale is.
locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

}  // namespace

long double StrToFloat(std::string_view text, char decimalSeparator) {
  // Checks the grammar and rewrites the number in the C library's own syntax; the digits are
  // then converted to the nearest extended value in one rounding.
  std::string plain;
  plain.reserve(text.size() + 8);
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  bool haveMantissa = false;
  while (i < n && IsDigit(text[i])) {
    plain += text[i++];
    haveMantissa = true;
  }
  if (i < n && text[i] == decimalSeparator) {
    ++i;
    haveMantissa = true;
    plain += '.';
    while (i < n && IsDigit(text[i])) plain += text[i++];
  }
  if (!haveMantissa) throw EConvertError(text);
  if (plain.back() == '.' || plain.back() == '+' || plain.back() == '-') plain += '0';
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int exponent = 0;
    while (i < n && IsDigit(text[i]) && exponent < 500)
      exponent = exponent * 10 + (text[i++] - '0');
    plain += negative ? "e-" : "e";
    plain += std::to_string(exponent);
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) throw EConvertError(text);

  errno = 0;
  const long double value = strtold_l(plain.c_str(), nullptr, ClassicLocale());
  if (std::isinf(value) || std::isnan(value)) throw EConvertError(text);
  return value;
}

double StrToDouble(std::string_view text, char decimalSeparator) {
  return StoreDouble(StrToFloat(text, decimalSeparator));
}

namespace {

// The significant digits of |value| rounded half-up to at most 15, trailing zeros dropped,
// and the exponent E of the form 0.d1d2... x 10^E.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal RoundTo15(double magnitude) {
  // glibc prints the exact decimal value when asked for enough digits; 40 are enough to decide
  // the rounding unless the dropped part is a run of nines or zeros, then print all of them.
  // printf writes the decimal point of the C library's locale, which a Qt program takes from
  // the user's environment (two bytes in some); the digits are read from the "C" form.
  const locale_t userLocale = uselocale(ClassicLocale());
  char buffer[800];
  int precision = 40;
  std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
  auto ambiguous = [&] {
    const char* tail = buffer + 2 + 15;  // digits 17 ... 41
    bool nines = true, zeros = true;
    for (int k = 0; k < precision - 15; ++k) {
      nines = nines && tail[k] == '9';
      zeros = zeros && tail[k] == '0';
    }
    return nines || zeros;
  };
  if (ambiguous()) {
    precision = 770;
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
  }
  uselocale(userLocale);
  // buffer: d.ddddd...e[+-]XX
  std::string all;
  all += buffer[0];
  all.append(buffer + 2, precision);
  const char* exponentText = buffer + 2 + precision + 1;
  int exponent = std::atoi(exponentText) + 1;

  std::string digits = all.substr(0, 15);
  if (all[15] >= '5') {
    int k = 14;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[k];
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

}  // namespace

std::string FloatToStr(double value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0.0) return "0";
  std::string out;
  if (value < 0) out += '-';
  const Decimal decimal = RoundTo15(std::fabs(value));
  const std::string& d = decimal.digits;
  const int e = decimal.exponent;
  const int count = static_cast<int>(d.size());
  if (e >= -3 && e <= 15) {
    if (e > 0) {
      if (count <= e) {
        out += d;
        out.append(e - count, '0');
      } else {
        out.append(d, 0, e);
        out += decimalSeparator;
        out.append(d, e, std::string::npos);
      }
    } else {
      out += '0';
      out += decimalSeparator;
      out.append(-e, '0');
      out += d;
    }
  } else {
    out += d[0];
    if (count > 1) {
      out += decimalSeparator;
      out.append(d, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(e - 1);
  }
  return out;
}

std::string IntToStr(long long value) { return std::to_string(value); }

}  // namespace runtime
