#include "obj3d/BackgroundLoad.h"

#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"

namespace tk3d {

TBackgroundLoad::TBackgroundLoad(TRequest request, std::function<void()> done)
    : fDone(std::move(done)), fThread([this, request = std::move(request)] { Run(request); }) {}

TBackgroundLoad::~TBackgroundLoad() {
    Cancel();
    if (fThread.joinable()) fThread.join();
}

TBackgroundLoad::TResult TBackgroundLoad::Take() {
    if (fThread.joinable()) fThread.join();
    return std::move(fResult);
}

void TBackgroundLoad::Run(const TRequest& request) {
    try {
        std::unique_ptr<TRailList> document = LoadLayout(request.FileName, nullptr, &fProgress);
        fResult.View =
            CompileViewScene(*document, request.View, request.Landscape, request.MaxSceneBytes, &fProgress);
        fResult.Document = std::move(document);
    } catch (const TWorkCancelled&) {
        // A document read in part is freed here, on this thread.
        fResult.Cancelled = true;
    } catch (...) {
        fResult.LoadError = std::current_exception();
    }
    // A cancel that came after the work had finished still wins: the owner
    // asked for nothing.
    if (fProgress.Cancelled()) {
        fResult = TResult();
        fResult.Cancelled = true;
    }
    if (fDone) fDone();
}

}  // namespace tk3d
