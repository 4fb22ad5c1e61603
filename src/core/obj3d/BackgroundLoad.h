// Opens a layout file and compiles its scene on a thread of its own, so that
// a window stays responsive while a large layout loads. The owner watches
// Progress, may Cancel, and takes the result once the thread has called its
// `done` (on the worker thread: a window posts it on to its own thread).
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "obj3d/DocumentScene.h"
#include "objects/WorkProgress.h"

namespace tk3d {

class TRailList;

class TBackgroundLoad {
public:
    struct TRequest {
        std::string FileName;
        // The view the scene is compiled for, as it was when the load began.
        TViewParams View;
        bool Landscape = true;
        size_t MaxSceneBytes = kMaxSceneBytes;
    };
    struct TResult {
        // None when the file failed or the load was cancelled.
        std::unique_ptr<TRailList> Document;
        std::exception_ptr LoadError;
        TViewScene View;
        bool Cancelled = false;
    };

    // While the thread runs, it owns the process-wide layout state
    // (settings, layers, ViewScale): the owner leaves it alone.
    TBackgroundLoad(TRequest request, std::function<void()> done);
    // Cancels and waits for the thread.
    ~TBackgroundLoad();
    TBackgroundLoad(const TBackgroundLoad&) = delete;
    TBackgroundLoad& operator=(const TBackgroundLoad&) = delete;

    TWorkProgress& Progress() { return fProgress; }
    void Cancel() { fProgress.Cancel(); }
    // Waits for the thread and hands over what it made.
    TResult Take();

private:
    void Run(const TRequest& request);

    TWorkProgress fProgress;
    std::function<void()> fDone;
    TResult fResult;
    std::thread fThread;
};

}  // namespace tk3d
