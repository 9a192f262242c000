// SPDX-License-Identifier: MIT
// Axis ticks and the texts of numbers in pictures, no drawing. Every axis of every picture
// writes its ticks by one rule (TickFormatOf), as text (TickText) or as a Qt value axis's
// label format (LabelFormat); every other number of a picture (a legend's point, a level's
// value) is rounded to significant digits by one rule (SignificantText). The decimal
// separator is the caller's: a window passes its locale's, a file written by minimizer-cli '.'.
#pragma once

#include <QLocale>
#include <QString>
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

// The decimal exponent of a tick step (or of a power of ten computed in floating point):
// floor(log10(step)), with 1e-9 of slack so that a step such as 1e-3, which lies just below
// its power, counts as that power.
int StepExponent(long double step);

// How an axis writes its ticks, as printf and a Qt value axis do: 'f' fixed with `precision`
// decimals ("0.25", "-1.0"), or 'g' the general form with `precision` significant digits
// ("1.5e+07", "9.9e-324").
struct TickFormat {
  char kind = 'f';
  int precision = 0;
  bool operator==(const TickFormat&) const = default;
};

// The one rule: fixed with the step's decimals while that is short (at most 6 decimals, 5
// whole digits of the largest tick and 8 digits in all), else the general form with the
// digits that tell the ticks apart (2 to 15). `largest` is the largest tick's magnitude.
TickFormat TickFormatOf(long double step, long double largest);
TickFormat TickFormatOf(const Ticks& ticks);

// A tick's text in `format` with `decimal` for the decimal point; never "-0.0". The same
// characters as TickLabel in the C locale.
std::string TickText(double value, TickFormat format, char decimal);
// As a Qt value axis writes the tick in its locale, and that axis' label format ("%.2f").
QString TickLabel(double value, TickFormat format, const QLocale& locale);
QString LabelFormat(TickFormat format);

// `value` rounded to `digits` significant digits (1 ... 17) with no trailing zeros: fixed
// notation ("0.25", "-3.9999998", "120000") while that needs no digit beyond the significant
// ones, is at most 15 digits long and the value is at least 1e-4; otherwise the program's
// exponent form ("1.35561E12", "1.23457E6", "2.5E-7"). Zero is "0".
std::string SignificantText(double value, int digits, char decimal);

}  // namespace plot
