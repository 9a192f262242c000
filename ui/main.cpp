// SPDX-License-Identifier: MIT
// The program `minimizer`: the application object with its title, the one window, the
// message loop. An exception that escapes start-up is shown once; the exit code is 0.
#include <QApplication>

#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/guard.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  ui::Guard(nullptr, [] {
    QApplication::setApplicationName(QString::fromUtf8(ui::kApplicationTitle));
    ui::InstallQtTranslations();
    // The desktop entry's name (packaging/): a Wayland desktop finds the entry, and so the
    // name and icon it shows for the window, by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.minimizer"));
    TForm1 window;
    Form1 = &window;
    window.show();
    QApplication::exec();
  });
  Form1 = nullptr;
  return 0;
}
