/*
 * Creates and removes the process-wide state the application tests rely on, and writes the layout
 * files they open. The constructor points the configuration root at a private temporary folder,
 * sets the program path to the built viewer, selects the built-in texts, resolves the help file,
 * resets the global state and routes message boxes into Messages. The destructor undoes these
 * steps, clearing the hook first. WriteLayout builds objects and a settings record through the
 * tk3dw writers.
 */
#include "support/AppFixtures.h"

#include <QFile>

#include "RandomLayout.h"
#include "WriteObjects.h"
#include "WriteSettings.h"
#include "layoutfile/GlobalState.h"
#include "shell/Help.h"
#include "shell/Language.h"

namespace tk3dtest {

TAppEnvironment::TAppEnvironment() {
    qputenv("TK3D_CONFIG_ROOT", fConfig.path().toLocal8Bit());
    tk3d::SetProgramPath(QString(TK3D_APP_DIR) + "/tk3d");
    tk3d::UseBuiltInTexts();
    tk3d::ResolveHelpFile();
    tk3d::ResetGlobalState();
    // The hook captures this, so an environment must outlive any message it may receive. The
    // destructor removes the hook before anything else.
    tk3d::SetMessageHook([this](tk3d::TMessageIcon icon, const QString& caption, const QString& text) {
        Messages.push_back({icon, caption, text});
    });
}

TAppEnvironment::~TAppEnvironment() {
    tk3d::SetMessageHook(nullptr);
    tk3d::UseBuiltInTexts();
    tk3d::SetProgramPath(QString());
    tk3d::ResetGlobalState();
    qunsetenv("TK3D_CONFIG_ROOT");
}

// Objects are numbered from 2. Object i sits at x + i × width, and its single line runs from its
// origin to (0.8 × width, height).
QString WriteLayout(const QString& path, const TLayoutSpec& spec) {
    using namespace tk3dw;
    WDocument doc;
    for (size_t i = 0; i < spec.layers.size(); ++i) {
        WRailObject o;
        o.layer = spec.layers[i];
        o.number = int32_t(i + 2);
        o.x = spec.x + double(i) * spec.width;
        o.y = spec.y;
        WLine line;
        line.x1 = 0;
        line.y1 = 0;
        line.x2 = spec.width * 0.8;
        line.y2 = spec.height;
        o.lines.push_back(line);
        doc.objects.push_back(RailObjectWriter(o));
    }
    WRecord record = DefaultRecord();
    // Bytes 52 to 83 form a layer bit mask, 256 bits in all. It is all set when visible is empty.
    // Otherwise it is cleared, and each listed layer sets bit layer % 8 of byte 52 + layer / 8.
    // For example, layer 10 sets bit 2 of byte 53.
    for (int b = 0; b < 32; ++b) record.Byte(52 + b, spec.visible.empty() ? 0xFF : 0);
    for (int layer : spec.visible) record.bytes[size_t(52 + layer / 8)] |= uint8_t(1u << (layer % 8));
    for (int offset : spec.flags) record.Byte(offset, 1);
    TLayoutWriter w;
    WriteVersionedHeader(w, 608);
    WriteCurrentSettings(w, record, spec.layerNames);
    WriteDocument(w, doc);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(w.bytes.data()), qsizetype(w.bytes.size()));
    return path;
}

QString WriteInvalidFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("This is no layout file at all.\n");
    return path;
}

// A random layout of 25000 pieces. It returns an empty path when the file cannot be opened.
QString WriteLargeLayout(const TAppEnvironment& env) {
    tk3d::gen::TRandomLayoutParams params;
    params.Pieces = 25000;
    const std::vector<uint8_t> bytes = tk3d::gen::RandomLayoutFile(params);
    const QString path = env.TempPath("large.tkl");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

}  // namespace tk3dtest
