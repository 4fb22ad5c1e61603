/*
 * Keeps the recent-files list in the current user's registry under the viewer key, one string
 * value per place. WithRecentFile is the only step that adds a file; callers then write the list
 * back with WriteRecentFiles. FillRecentFiles turns the list into menu entries that call back with
 * the chosen path.
 */
#include "shell/RecentFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

#include "platform/Registry.h"
#include "shell/ViewerSettings.h"

namespace tk3d {

namespace {

// The places count from zero, the value names from one: place 0 is "Recent1".
std::string ValueName(int i) { return "Recent" + std::to_string(i + 1); }

}  // namespace

QStringList ReadRecentFiles() {
    QStringList files;
    TRegistry reg(TRegRoot::CurrentUser);
    // A missing key reads as an empty list.
    if (!reg.OpenKeyReadOnly(kViewerKey)) return files;
    for (int i = 0; i < kMaxRecentFiles; ++i)
        if (std::optional<std::string> v = reg.ReadString(ValueName(i)); v && !v->empty()) {
            const QString file = QString::fromStdString(*v);
            if (!files.contains(file)) files << file;
        }
    return files;
}

bool WriteRecentFiles(const QStringList& files) {
    TRegistry reg(TRegRoot::CurrentUser);
    if (!reg.OpenKey(kViewerKey, true)) return false;
    bool ok = true;
    // Unused places are emptied, so that a shorter list does not end in
    // the older one's tail.
    for (int i = 0; i < kMaxRecentFiles; ++i)
        ok = reg.WriteString(ValueName(i), i < files.size() ? files[i].toStdString() : std::string()) && ok;
    return ok;
}

QStringList WithRecentFile(QStringList files, const QString& file) {
    // The absolute path makes a file named in different ways match one entry; so [a, b, c] with b
    // becomes [b, a, c].
    const QString path = QFileInfo(file).absoluteFilePath();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecentFiles) files.removeLast();
    return files;
}

void FillRecentFiles(QMenu& menu, const QStringList& files, const std::function<void(const QString&)>& open) {
    // clear deletes the earlier actions, so a refill does not add to the old entries.
    menu.clear();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        QString name = QFileInfo(file).fileName();
        // The "&" in a file name is doubled so that it shows instead of marking a shortcut;
        // "a&b.tkl" in third place gives "&3 a&&b.tkl".
        QAction* action = menu.addAction(QString("&%1 %2").arg(i + 1).arg(name.replace("&", "&&")));
        action->setToolTip(file);
        action->setStatusTip(file);
        // A file that is gone, or on a drive not there now, stays listed.
        action->setEnabled(QFileInfo(file).isFile());
        // The lambda holds its own copy of the path and of the callback.
        QObject::connect(action, &QAction::triggered, &menu, [open, file] { open(file); });
    }
    menu.setToolTipsVisible(true);
    // An empty list shows one disabled entry, so the menu never opens blank.
    if (files.isEmpty())
        menu.addAction(QCoreApplication::translate("tk3d::RecentFiles", "Keine zuletzt geöffneten Dateien"))
            ->setEnabled(false);
}

}  // namespace tk3d
