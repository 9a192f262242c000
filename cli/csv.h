// SPDX-License-Identifier: MIT
// The numbers of the CSV output: each one a text that the program's own number reader (with
// '.' as the separator) reads back to the same double, so that every printed setting of a run
// reproduces it.
#pragma once

#include <array>
#include <string>

namespace cli {

// The shortest text that reads back to value through runtime::StrToDouble, or 17 significant
// digits when the shortest text of the nearest-double rule reads as a neighbour there; inf and
// nan as themselves. Appended to text.
void AppendRoundTrip(std::string& text, double value);
std::string RoundTrip(double value);

// A point's CSV fields "x1,x2,value", each round-trip; a coordinate not in use (of `vars`)
// is an empty field.
void AppendPointFields(std::string& text, const std::array<double, 3>& point, int vars);

}  // namespace cli
