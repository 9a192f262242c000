// SPDX-License-Identifier: MIT
// What the fuzz targets share: a failed property prints its input readably and aborts, so
// that libFuzzer keeps the input as a crash.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzcheck {

// The text with every byte outside printable ASCII written as \xNN.
inline std::string Escaped(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    }
  }
  return out;
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "property violated: %s\n", what.c_str());
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// Whether b is a or one of its two neighbouring doubles.
inline bool WithinOneUlp(double a, double b) {
  return b == a || b == std::nextafter(a, -INFINITY) || b == std::nextafter(a, INFINITY);
}

inline std::string Show(long double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
  return buffer;
}

}  // namespace fuzzcheck
