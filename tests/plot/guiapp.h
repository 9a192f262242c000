// SPDX-License-Identifier: MIT
// Text needs a QGuiApplication; the offscreen platform needs no display. A picture test's
// suite makes one in its SetUpTestSuite, once for the whole binary.
#pragma once

#include <QGuiApplication>

inline void EnsureGuiApplication() {
  static int argc = 3;
  static char name[] = "plot-test", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}
