// SPDX-License-Identifier: MIT
// The window's words for a file that cannot be written: the writer tells its reasons in
// English, the window speaks Russian, whatever the user's locale.
#pragma once

#include <QString>

#include "runtime/filewrite.h"

namespace ui {

// "Не удалось записать «NAME»: REASON", the reason in Russian; the name as the file system
// has it (its bytes decoded as file names are).
QString WriteErrorText(const runtime::EWriteError& error);

}  // namespace ui
