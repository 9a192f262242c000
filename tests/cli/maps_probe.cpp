// SPDX-License-Identifier: MIT
// Preloaded into minimizer-cli by the program tests: when the program ends, copies the
// libraries it has mapped (/proc/self/maps) to the file that MAPS_PROBE_OUT names.
#include <cstdlib>
#include <fstream>

namespace {

__attribute__((destructor)) void CopyMaps() {
  const char* target = std::getenv("MAPS_PROBE_OUT");
  if (!target) return;
  std::ifstream maps("/proc/self/maps");
  std::ofstream out(target);
  out << maps.rdbuf();
}

}  // namespace
