// SPDX-License-Identifier: MIT
// The yardstick of bench/cli: a C++ program that links only the C++ library and writes one
// line, the least that any run of minimizer-cli must cost.
#include <iostream>

int main() { std::cout << "point,x1,x2,value\n"; }
