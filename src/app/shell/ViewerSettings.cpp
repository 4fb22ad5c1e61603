/*
 * Reads and writes the viewer's settings under the current user's root of the registry store. Read
 * takes the folder from the viewer's key first and from the planner's settings key only when that
 * is empty. Every other field keeps its default when the viewer's key cannot be opened. Write
 * stores all four values and reports false if the key or any write fails.
 */
#include "shell/ViewerSettings.h"

#include <iostream>

#include "platform/Registry.h"
#include "shell/WindowPlacement.h"

namespace tk3d {

namespace {

constexpr const char* kPlannerSettingsKey = "Software\\Kestrow\\Trakona\\11.0\\Settings";

QString ReadFolder(TRegistry& reg, const char* key) {
    QString folder;
    if (reg.OpenKeyReadOnly(key)) {
        // A missing value leaves the folder empty, which Read treats as "none".
        if (std::optional<std::string> v = reg.ReadString("DefFileDir")) folder = QString::fromStdString(*v);
        reg.CloseKey();
    }
    return folder;
}

}  // namespace

TViewerSettings TViewerSettings::Read() {
    TViewerSettings s;
    TRegistry reg(TRegRoot::CurrentUser);
    s.DefFileDir = ReadFolder(reg, kViewerKey);
    if (reg.OpenKeyReadOnly(kViewerKey)) {
        if (std::optional<TRegBinary> v = reg.ReadBinary("Placement");
            v && v->size() == TWindowPlacement::kSize)
            s.Placement = QByteArray(reinterpret_cast<const char*>(v->data()), qsizetype(v->size()));
        // Only a stored 1 turns shading on; a missing value or any other number leaves it off.
        s.Shaded = reg.ReadInteger("Shaded").value_or(0) == 1;
        s.WalkScale = QString::fromStdString(reg.ReadString("WalkScale").value_or(""));
        reg.CloseKey();
    }
    if (s.DefFileDir.isEmpty()) s.DefFileDir = ReadFolder(reg, kPlannerSettingsKey);
    return s;
}

bool TViewerSettings::Write() const {
    TRegistry reg(TRegRoot::CurrentUser);
    if (!reg.OpenKey(kViewerKey, true)) return false;
    const TRegBinary placement(Placement.begin(), Placement.end());
    // The && chain stops at the first failed write, so later values are not written; the key is
    // still closed below.
    const bool ok = reg.WriteString("DefFileDir", DefFileDir.toStdString()) &&
                    reg.WriteBinary("Placement", placement) && reg.WriteInteger("Shaded", Shaded ? 1 : 0) &&
                    reg.WriteString("WalkScale", WalkScale.toStdString());
    reg.CloseKey();
    return ok;
}

void ReportSettingsNotSaved() {
    std::cerr << "tk3d: the settings could not be saved to " << RegistryFilePath(TRegRoot::CurrentUser)
              << std::endl;
}

}  // namespace tk3d
