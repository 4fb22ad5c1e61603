// Hostile input for texts, drawing objects, shapes, masts and wires: their
// seed files overwritten byte by byte must end in one of the reader's own
// errors or in a document that can be measured and drawn. (The cuts of
// these files run in the common truncation sweep.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "DrawableLayouts.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d {
namespace {

// Empty when the file gave a document or one of the system's errors.
std::string Unexpected(std::vector<uint8_t> bytes) {
    try {
        auto doc = LoadLayoutFromMemory(std::move(bytes), "drawables.tkl");
        DocumentExtent(*doc);
        GlobalSettings.SetShowHeights(true);
        GlobalSettings.SetShowCatenary(true);
        DocumentExtent(*doc);
        CompileDocument(*doc, true, 2048, size_t(64) << 20);
    } catch (const ETk3dError&) {
    } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    }
    return {};
}

TEST(DrawablesHostileInput, OverwrittenBytesEndCleanly) {
    setenv("TK3D_CONFIG_ROOT", "/nonexistent/tk3d-drawables-sweep", 1);
    for (const tk3dw::WNamedLayout& f : tk3dw::DrawableSeedLayouts()) {
        SCOPED_TRACE(f.name);
        int failures = 0;
        for (size_t at = 0; at < f.bytes.size() && failures < 5; ++at) {
            // Extremes of either sign and zero, in turn, to keep the sweep short.
            const uint8_t value = at % 3 == 0 ? 0xFF : (at % 3 == 1 ? 0x7F : 0x00);
            std::vector<uint8_t> bytes = f.bytes;
            if (bytes[at] == value) continue;
            bytes[at] = value;
            ResetGlobalState();
            if (const std::string u = Unexpected(std::move(bytes)); !u.empty()) {
                ++failures;
                ADD_FAILURE() << "byte " << at << " := " << int(value) << ": " << u;
            }
        }
    }
    unsetenv("TK3D_CONFIG_ROOT");
    ResetGlobalState();
}

}  // namespace
}  // namespace tk3d
