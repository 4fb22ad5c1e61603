// The files opened last, newest first, kept in the viewer's key as the
// string values "Recent1" to "Recent8" and offered under the Open button.
#pragma once
#include <QStringList>
#include <functional>

class QMenu;

namespace tk3d {

inline constexpr int kMaxRecentFiles = 8;

// The stored list; empty and repeated entries are left out.
QStringList ReadRecentFiles();
// False when the store cannot be written.
bool WriteRecentFiles(const QStringList& files);
// The list with file in front, once, cut to kMaxRecentFiles.
QStringList WithRecentFile(QStringList files, const QString& file);
// Fills the menu with one entry per file ("&1 name.tkl"), which calls open;
// a file that is not there now is listed but cannot be chosen.
void FillRecentFiles(QMenu& menu, const QStringList& files, const std::function<void(const QString&)>& open);

}  // namespace tk3d
