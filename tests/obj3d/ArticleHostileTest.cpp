// Hostile input for the readers of 3D primitives: the article seed files
// overwritten byte by byte must end in one of the reader's own errors or in
// a document that can be measured and drawn. (The cut sweep runs them with
// every other fixture.)
#include <gtest/gtest.h>

#include <optional>

#include "ArticleLayout.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d {
namespace {

// Anything but the system's own errors escaping a load and a compile.
std::string Unexpected(std::vector<uint8_t> bytes) {
    try {
        auto doc = LoadLayoutFromMemory(std::move(bytes), "articles.tkl");
        DocumentExtent(*doc);
        CompileDocument(*doc, true, 2048, size_t(64) << 20);
    } catch (const ETk3dError&) {
    } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    }
    return {};
}

TEST(ArticleHostileInput, OverwrittenBytesEndCleanly) {
    for (const tk3dw::WNamedLayout& f : tk3dw::ArticleSeedLayouts()) {
        SCOPED_TRACE(f.name);
        int failures = 0;
        for (size_t at = 0; at < f.bytes.size() && failures < 5; ++at) {
            // Extremes of either sign, alternating to keep the sweep short.
            const uint8_t value = at % 2 ? 0xFF : 0x7F;
            std::vector<uint8_t> bytes = f.bytes;
            if (bytes[at] == value) continue;
            bytes[at] = value;
            ResetGlobalState();
            const std::string u = Unexpected(std::move(bytes));
            if (!u.empty()) {
                ++failures;
                ADD_FAILURE() << "byte " << at << " := " << int(value) << ": " << u;
            }
        }
    }
    ResetGlobalState();
}

}  // namespace
}  // namespace tk3d
