// SPDX-License-Identifier: MIT
#include "engine/run.h"

#include <algorithm>

namespace engine {

int Run::IterationCount() const {
  return std::clamp(iterations.count, 0, static_cast<int>(points.size()));
}

XY Run::Plane(const Vector& x) const {
  // A coordinate beyond varCount becomes 0, whatever x holds there.
  return {varCount > 0 ? x[0] : 0.0, varCount > 1 ? x[1] : 0.0};
}

std::optional<XY> Run::FirstRejected() const {
  if (!iterations.firstRejected) return std::nullopt;
  return Plane(*iterations.firstRejected);
}

// Gives last() when no trial was rejected, so the index alone does not show a rejection;
// FirstRejected does.
int Run::RejectedFrom() const {
  if (!iterations.firstRejected) return last();
  int from = last();
  for (int i = 0; i < iterations.count; ++i) {
    if (iterations.records[i].halvings > 0) {
      // Move m starts from point m - 1: a first halving in move 3 gives point 2.
      from = iterations.records[i].move - 1;
      break;
    }
  }
  return std::clamp(from, 0, last());
}

std::string Run::FunctionText() const { return function.text(); }

}  // namespace engine
