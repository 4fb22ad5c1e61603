#include "obj3d/BackgroundCompiler.h"

#include <system_error>
#include <utility>

#include "platform/Parallel.h"

namespace tk3d {

namespace {

// Parts waiting at most; each holds up to 64k calls (2.5 MB).
constexpr size_t kMaxQueuedParts = 4;

}  // namespace

TBackgroundCompiler::TBackgroundCompiler(size_t maxSceneBytes, TInstancing instancing)
    : fCompiler(maxSceneBytes, instancing) {
    // With one part to run (or no threads at all, as in the browser) each
    // part is compiled as it comes.
    if (ParallelParts() < 2) return;
    try {
        fThread = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
    }
}

TBackgroundCompiler::~TBackgroundCompiler() { Close(); }

void TBackgroundCompiler::Add(TGLList& part) {
    if (fStopped) return;
    if (!fThread.joinable()) {
        Compile(part);
        part.Clear();
        return;
    }
    std::unique_lock lock(fMutex);
    const auto room = [this] { return fParts.size() < kMaxQueuedParts; };
    // The compiler is behind: the time it would take to catch up goes to
    // supplying the memory it will write.
    while (!room()) {
        lock.unlock();
        const bool supplied = fPages.SupplyOne();
        lock.lock();
        if (!supplied) break;
    }
    fPartTaken.wait(lock, room);
    fParts.push_back(std::move(part));
    part = TGLList();
    if (!fSpares.empty()) {
        part = std::move(fSpares.back());
        fSpares.pop_back();
    }
    fPartQueued.notify_one();
}

TCompiledScene TBackgroundCompiler::Finish() {
    Close();
    if (fError) std::rethrow_exception(fError);
    return fCompiler.Finish();
}

void TBackgroundCompiler::Close() {
    {
        std::lock_guard lock(fMutex);
        fClosed = true;
    }
    fPartQueued.notify_one();
    if (fThread.joinable()) fThread.join();
    fPages.Clear();
}

void TBackgroundCompiler::Work() {
    SetThreadPageSupply(&fPages);
    for (;;) {
        TGLList part;
        {
            std::unique_lock lock(fMutex);
            fPartQueued.wait(lock, [this] { return !fParts.empty() || fClosed; });
            if (fParts.empty()) return;
            part = std::move(fParts.front());
            fParts.pop_front();
        }
        fPartTaken.notify_one();
        // Once stopped, parts are taken and dropped, so that the recording
        // never waits for room that would not come.
        if (fStopped) continue;
        Compile(part);
        part.Clear();
        std::lock_guard lock(fMutex);
        if (fSpares.size() < kMaxQueuedParts) fSpares.push_back(std::move(part));
    }
}

void TBackgroundCompiler::Compile(TGLList& part) {
    try {
        fCompiler.Add(part);
        if (fCompiler.Full()) fStopped = true;
    } catch (...) {
        fError = std::current_exception();
        fStopped = true;
    }
}

}  // namespace tk3d
