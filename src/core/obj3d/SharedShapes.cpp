#include "obj3d/SharedShapes.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "obj3d/GL.h"

namespace tk3d {

struct GL::TSharedShapes {
    std::unordered_map<std::string, std::shared_ptr<const TGLList>> Lists;
    size_t Calls = 0;
};

namespace {

std::atomic<bool> gSharing{true};

// A shape kept for reuse may hold this many calls, and one recording keeps
// this many in all: varied hostile shapes must not pile up beside the scene.
constexpr size_t kMaxSharedCalls = 40000;
constexpr size_t kMaxKeptCalls = size_t(2) << 20;

std::mutex gDataLock;
std::unordered_map<std::string, std::weak_ptr<const void>> gData;
size_t gDataPurgeAt = 1024;

}  // namespace

std::shared_ptr<const void> SharedData(const std::string& key,
                                       const std::function<std::shared_ptr<const void>()>& build) {
    if (!gSharing) return build();
    {
        std::lock_guard lock(gDataLock);
        if (auto found = gData.find(key); found != gData.end())
            if (auto data = found->second.lock()) return data;
    }
    std::shared_ptr<const void> data = build();
    std::lock_guard lock(gDataLock);
    gData[key] = data;
    // Entries whose data is gone are dropped now and then.
    if (gData.size() >= gDataPurgeAt) {
        std::erase_if(gData, [](const auto& entry) { return entry.second.expired(); });
        gDataPurgeAt = std::max<size_t>(1024, 2 * gData.size());
    }
    return data;
}

void SetShapeSharing(bool on) { gSharing = on; }

void DrawShared(GL& gl, const std::string& key, const std::function<void(GL&)>& record) {
    if (gl.Stopped()) return;
    if (!gSharing) {
        record(gl);
        return;
    }
    if (!gl.SharedShapes) gl.SharedShapes = std::make_shared<GL::TSharedShapes>();
    GL::TSharedShapes& shared = *gl.SharedShapes;
    auto found = shared.Lists.find(key);
    if (found == shared.Lists.end()) {
        if (shared.Calls >= kMaxKeptCalls) {
            record(gl);
            return;
        }
        GL inner;
        inner.MaxTextureSize = gl.MaxTextureSize;
        record(inner);
        auto list = std::make_shared<const TGLList>(inner.TakeList());
        const size_t calls = list->Calls().size();
        // A shape too large to keep is remembered as such (null) and
        // recorded in place from now on.
        if (calls > kMaxSharedCalls) list = nullptr;
        else shared.Calls += calls;
        found = shared.Lists.emplace(key, std::move(list)).first;
    }
    if (found->second)
        gl.CallList(found->second);
    else
        record(gl);
}

}  // namespace tk3d
