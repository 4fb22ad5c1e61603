#include "objects/BusyCursor.h"

#include <mutex>

namespace tk3d {

namespace {

struct THook {
    std::mutex lock;
    TBusyHook hook;
};

THook& Hook() {
    static THook hook;
    return hook;
}

// Each thread nests its own busy scopes: terrains are triangulated on the
// threads that read a layout while the interface thread may be busy with a
// command of its own, and one thread's scope must not end another's.
thread_local int tDepth = 0;

void Notify(bool busy) {
    THook& h = Hook();
    std::lock_guard guard(h.lock);
    if (h.hook) h.hook(busy);
}

}  // namespace

void SetBusyHook(TBusyHook hook) {
    THook& h = Hook();
    std::lock_guard guard(h.lock);
    h.hook = std::move(hook);
}

void BeginBusy() {
    if (tDepth++ == 0) Notify(true);
}

void EndBusy() {
    if (tDepth == 0) return;
    if (--tDepth == 0) Notify(false);
}

int BusyDepth() { return tDepth; }

}  // namespace tk3d
