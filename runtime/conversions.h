// SPDX-License-Identifier: MIT
// Number <-> text by the program's own rules (not the C library's): blanks only around a
// number, the locale's decimal separator, exponent digits read while below 500, and
// FloatToStr's 15 significant digits rounded half-up on the exact decimal value.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// Throws EConvertError for text that is not a number (including a parse that overflows
// the extended range). Underflow gives a denormal or zero without notice.
long double StrToFloat(std::string_view text, char decimalSeparator);

// StrToFloat, then the checked store into a double: beyond the double range throws EOverflow.
double StrToDouble(std::string_view text, char decimalSeparator);

// At most 15 significant digits, fixed notation for decimal exponents -3 ... 15 of the
// form 0.d1d2... x 10^E, scientific ("1,5E20", "1E-5") outside.
std::string FloatToStr(double value, char decimalSeparator);

std::string IntToStr(long long value);

}  // namespace runtime
