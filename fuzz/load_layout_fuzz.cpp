// Feeds arbitrary bytes to the layout reader: it must answer with its own
// error message or a document, never crash, hang or leak. A document that
// loads is measured and compiled into a scene as the viewer would, so that
// geometry generation from hostile numbers is covered as well.
#include <fontconfig/fontconfig.h>
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocationBound.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

// A scene limit well below the viewer's: reaching the limit is what must
// work, and a full-size scene under ASan would pass the run's memory limit
// (-rss_limit_mb=2048) and its time limit per input.
constexpr size_t kSceneBytes = size_t(128) << 20;

// Bytes allocated while a layout loads, on every thread: a load that
// allocates out of proportion to its input (re-reading bytes, building far
// more than it stores) is a finding even when it stays within the memory
// limit of the run.
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gAllocated{0};

void CountAllocation(const volatile void*, size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocated.fetch_add(int64_t(size), std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
    // 16-bit files consult the planner's settings: keep the user's own
    // stores out of the run so that every input behaves the same anywhere.
    setenv("TK3D_CONFIG_ROOT", "/nonexistent/tk3d-fuzz", 1);
    // Fontconfig keeps its configuration until FcFini; release it before
    // the leak check at exit so that only real leaks are reported.
    std::atexit([] { FcFini(); });
    return 0;
}

void CheckAllocations(size_t size) {
    const int64_t bound = tk3dw::LoadAllocationBound(int64_t(size));
    if (gAllocated > bound) {
        std::fprintf(stderr, "load allocated %lld bytes for %zu input bytes (bound %lld)\n",
                     static_cast<long long>(gAllocated.load()), size, static_cast<long long>(bound));
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tk3d::ResetGlobalState();
    std::unique_ptr<tk3d::TRailList> doc;
    std::vector<uint8_t> bytes(data, data + size);
    gAllocated = 0;
    gCounting = true;
    try {
        doc = tk3d::LoadLayoutFromMemory(std::move(bytes), "fuzz.tkl");
    } catch (const tk3d::ETk3dError&) {
    }
    gCounting = false;
    CheckAllocations(size);
    if (!doc) return 0;
    try {
        // Measured as the file's settings say, then measured and compiled
        // with terrain and every display switch on, as the user may turn them
        // on (16-bit files have no settings at all): the most a file can make
        // the viewer generate.
        tk3d::DocumentExtent(*doc);
        tk3d::TGlobalSettings& s = tk3d::GlobalSettings;
        s.SetShowTies(true);
        s.SetShowBallast(true);
        s.SetShowArtNr(true);
        s.SetShowDescription(true);
        s.SetShowHeights(true);
        tk3d::DocumentExtent(*doc);
        tk3d::CompileDocument(*doc, true, 2048, kSceneBytes);
    } catch (const tk3d::ETk3dError&) {
    }
    return 0;
}
