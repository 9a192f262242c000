// SPDX-License-Identifier: MIT
#include "ui/writeerror.h"

#include <QFile>
#include <cerrno>

namespace ui {

namespace {

// The errors a file write can meet; any other is named by its number.
QString SystemReason(int error) {
  // The codes are errno values, and codes that differ only in detail share one text.
  switch (error) {
    case EACCES:
    case EPERM:
      return QStringLiteral("отказано в доступе");
    case EROFS:
      return QStringLiteral("файловая система доступна только для чтения");
    case ENOSPC:
      return QStringLiteral("на устройстве не осталось места");
    case EDQUOT:
      return QStringLiteral("превышена дисковая квота");
    case EFBIG:
      return QStringLiteral("файл слишком велик");
    case EISDIR:
      return QStringLiteral("это каталог");
    case ENOTDIR:
      return QStringLiteral("часть пути не является каталогом");
    case ENOENT:
      return QStringLiteral("нет такого файла или каталога");
    case ELOOP:
      return QStringLiteral("слишком много уровней символьных ссылок");
    case ENAMETOOLONG:
      return QStringLiteral("слишком длинное имя файла");
    case EIO:
      return QStringLiteral("ошибка ввода-вывода");
    case ETXTBSY:
    case EBUSY:
      return QStringLiteral("файл занят");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("открыто слишком много файлов");
    case ENOMEM:
      return QStringLiteral("недостаточно памяти");
    default:
      // The number keeps an unlisted error identifiable; an error of 0 also ends here, as "№ 0".
      return QStringLiteral("системная ошибка № %1").arg(error);
  }
}

QString Reason(const runtime::EWriteError& error) {
  // The refusal is looked at first, and error() is read only when no refusal gives the reason.
  // Without a default label, a compiler can warn about an enumerator that has no case here.
  switch (error.refusal()) {
    case runtime::EWriteError::Refusal::NotRegular:
      return QStringLiteral("это не обычный файл");
    case runtime::EWriteError::Refusal::DanglingLink:
      return QStringLiteral("символьная ссылка указывает на несуществующий файл");
    case runtime::EWriteError::Refusal::None:
      break;
  }
  return SystemReason(error.error());
}

}  // namespace

QString WriteErrorText(const runtime::EWriteError& error) {
  // Both values go into one arg() call, which replaces the two markers in a single pass. With
  // chained calls, a file named "a%2.txt" would have the reason inserted into its name, since the
  // second call would find the %2 that came with it.
  return QStringLiteral("Не удалось записать «%1»: %2")
      .arg(QFile::decodeName(QByteArray::fromStdString(error.name())), Reason(error));
}

}  // namespace ui
