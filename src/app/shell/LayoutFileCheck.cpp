#include "shell/LayoutFileCheck.h"

#include <QFile>
#include <QFileInfo>

#include "layoutfile/Errors.h"
#include "layoutfile/FileHeader.h"

namespace tk3d {

void CheckStartsLikeLayout(const QString& fileName) {
    const std::string name = QFile::encodeName(fileName).toStdString();
    // A folder opens on Linux but has no bytes: it is no layout.
    if (QFileInfo(fileName).isDir()) throw EInvalidFile(name);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw EFileOpenError(name);
    const QByteArray head = file.read(kHeaderProbeSize);
    if (!StartsLikeLayout(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size())))
        throw EInvalidFile(name);
}

}  // namespace tk3d
