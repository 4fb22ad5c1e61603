// The viewer's own values in the registry store: the last folder of the
// Open dialog, the window placement and the shaded-view toggle, read at start
// and written at close.
// Without a folder of its own the viewer offers the planner's.
#pragma once
#include <QByteArray>
#include <QString>

namespace tk3d {

// The viewer's key in the registry store.
inline constexpr const char* kViewerKey = "Software\\Kestrow\\Trakona\\11.0\\Viewer";

struct TViewerSettings {
    QString DefFileDir;
    // Exactly 44 bytes, or empty when none was stored (or another size).
    QByteArray Placement;
    // The shaded view (toolbar toggle); off unless stored on.
    bool Shaded = false;
    // The walk's scale as chosen ("H0", "1:100"); empty: the one the
    // layout's gauge tells.
    QString WalkScale;

    static TViewerSettings Read();
    // Creates the key when needed; false when the store cannot be written.
    bool Write() const;
};

// Says on stderr that settings were lost: the user would otherwise only find
// the window's place or the folder forgotten at the next start.
void ReportSettingsNotSaved();

}  // namespace tk3d
