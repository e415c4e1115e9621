/*
 * Opens a local folder through the desktop's URL handler, as a file URL.
 */
#include "platform/qt/desktop/QtDesktopFolder.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace tq {

bool ShowFolderOnDesktop(const std::string& folder) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

}  // namespace tq
