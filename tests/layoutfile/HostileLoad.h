// Loading a damaged or hostile file as the viewer does, for the sweeps of
// the object tests: it must end in one of the system's own errors or in a
// document that can be measured and drawn.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d::hostiletest {

struct TOutcome {
    std::optional<std::string> error;  // none for a document
    std::string unexpected;            // anything but the system's errors
};

// Loads, measures, and compiles with ties and ballast shown.
inline TOutcome LoadAndDraw(std::vector<uint8_t> bytes, size_t maxSceneBytes = kMaxSceneBytes) {
    TOutcome out;
    try {
        auto doc = LoadLayoutFromMemory(std::move(bytes), "hostile.tkl");
        DocumentExtent(*doc);
        GlobalSettings.SetShowTies(true);
        GlobalSettings.SetShowBallast(true);
        CompileDocument(*doc, true, 2048, maxSceneBytes);
    } catch (const ETk3dError& e) {
        out.error = e.what();
    } catch (const std::exception& e) {
        out.unexpected = std::string(typeid(e).name()) + ": " + e.what();
    }
    return out;
}

// Overwrites every byte of the file in turn with an extreme of either sign
// (alternating, to keep the sweep short) and loads it: anything but a
// document or one of the system's errors fails the test (five at most).
inline void SweepOverwrittenBytes(const std::vector<uint8_t>& file, size_t maxSceneBytes = kMaxSceneBytes) {
    int failures = 0;
    for (size_t at = 0; at < file.size() && failures < 5; ++at) {
        const uint8_t value = at % 2 ? 0xFF : 0x7F;
        if (file[at] == value) continue;
        std::vector<uint8_t> bytes = file;
        bytes[at] = value;
        ResetGlobalState();
        const TOutcome o = LoadAndDraw(std::move(bytes), maxSceneBytes);
        if (!o.unexpected.empty()) {
            ++failures;
            ADD_FAILURE() << "byte " << at << " := " << int(value) << ": " << o.unexpected;
        }
    }
}

}  // namespace tk3d::hostiletest
