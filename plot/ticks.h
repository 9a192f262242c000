// SPDX-License-Identifier: MIT
// Axis ticks and the texts of numbers in pictures, no drawing. One picture writes its numbers
// in one style: a tick in fixed notation with the step's decimals ("0.25", "-1.0") or, when
// that would be long, in the exponent form that the program's FloatToStr uses ("1.25E-6",
// "-8E15"); the coordinate axes of a map share one style.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace plot {

// Multiples of 1, 2 or 5 times a power of ten inside [low, high], about `target` of them
// (never more than 4·target + 4) and at least `least` apart; none for an empty range or one
// that is not finite.
struct Ticks {
  double step = 0;
  std::vector<double> values;
};
Ticks NiceTicks(double low, double high, int target, double least = 0);

// Fixed while every tick of every axis fits in 15 digits with at most 4 decimals and below
// 10^15 (the step from 10^-4 to below 10^6); the exponent form otherwise.
enum class TickStyle { Fixed, Exponent };
TickStyle ChooseTickStyle(std::initializer_list<const Ticks*> axes);

// A tick's text with the digits down to the step's: fixed "1.0", "0.9995" (never "-0.0");
// exponent "1.25E-300", "-8E15" (at most 15 significant digits, trailing zeros dropped as
// FloatToStr drops them; zero is "0").
std::string TickText(double value, double step, TickStyle style);

// A coordinate or value for a legend: rounded to `digits` significant digits and written as
// FloatToStr writes it, with '.' ("0.123457", "1.5E20", "1E-5").
std::string FormatShort(double value, int digits = 6);

// A number's text from the two above with `decimal` in place of its '.': a window writes its
// numbers in the user's decimal separator, a picture file keeps '.'.
std::string WithDecimal(std::string text, char decimal);

}  // namespace plot
