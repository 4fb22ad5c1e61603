#include "shell/LoadProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "layoutfile/RailList.h"
#include "objects/BusyCursor.h"

namespace tk3d {

namespace {

QString Text(const char* source) { return QCoreApplication::translate("tk3d::LoadProgress", source); }

// How often the bar follows the work.
constexpr int kPollMs = 50;

int gProgressDelayMs = 500;

}  // namespace

int ProgressDelayMs() { return gProgressDelayMs; }
void SetProgressDelayMs(int ms) { gProgressDelayMs = ms; }

TProgressWindow::TProgressWindow(TWorkProgress& progress, const QString& fileName, bool cancellable,
                                 QWidget* parent)
    : QProgressDialog(parent), fProgress(progress), fFileName(fileName), fTimer(new QTimer(this)) {
    setObjectName("ProgressWindow");
    setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    setRange(0, 1000);
    // Wide enough for either phase's text, so that it keeps its size.
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    // The bar runs to its end once per phase: it must not close itself there.
    setAutoReset(false);
    setAutoClose(false);
    // Shown by its owner, not by the dialog's own timer.
    setMinimumDuration(INT_MAX);
    if (cancellable) {
        setCancelButtonText(Text(QT_TRANSLATE_NOOP("tk3d::LoadProgress", "&Abbrechen")));
        connect(this, &QProgressDialog::canceled, this, [this] { fProgress.Cancel(); });
    } else {
        setCancelButton(nullptr);
    }
    Poll();
    connect(fTimer, &QTimer::timeout, this, &TProgressWindow::Poll);
    fTimer->start(kPollMs);
}

void TProgressWindow::Poll() {
    const TWorkProgress::TState state = fProgress.State();
    const QString text =
        state.Phase == TWorkPhase::Reading && !fFileName.isEmpty()
            ? Text(QT_TRANSLATE_NOOP("tk3d::LoadProgress", "Datei %1 wird geladen ..."))
                  .arg(QFileInfo(fFileName).fileName())
            : Text(QT_TRANSLATE_NOOP("tk3d::LoadProgress", "Die 3D-Ansicht wird aufgebaut ..."));
    if (labelText() != text) setLabelText(text);
    setValue(state.Permille);
}

TLoadJob::TLoadJob(const QString& fileName, TBackgroundLoad::TRequest request, QWidget* window,
                   std::function<void()> finished)
    : QObject(window), fFileName(fileName), fLoad(std::move(request), [this, finished = std::move(finished)] {
          // On the worker: posted to the job, so that a job deleted in the
          // meantime drops it.
          QMetaObject::invokeMethod(this, finished, Qt::QueuedConnection);
      }) {
    QTimer::singleShot(ProgressDelayMs(), this, [this, window] { ShowWindow(window); });
}

void TLoadJob::Cancel() { fLoad.Cancel(); }

TBackgroundLoad::TResult TLoadJob::Finish() {
    fFinished = true;
    fWindow.reset();
    TBackgroundLoad::TResult result = fLoad.Take();
    // Cancel pressed after the worker's last look still means no document.
    if (fLoad.Progress().Cancelled()) {
        result = {};
        result.Cancelled = true;
    }
    return result;
}

void TLoadJob::ShowWindow(QWidget* parent) {
    if (fFinished || fLoad.Progress().Cancelled()) return;
    // The window is not modal: help and quitting stay at hand while the file
    // loads; the main window holds what would disturb the load.
    fWindow = std::make_unique<TProgressWindow>(fLoad.Progress(), fFileName, true, parent);
    fWindow->show();
}

bool CompilesInBackground(const TRailList& document) {
    return int64_t(document.FileBytes) >= kProgressFileSize;
}

TViewScene CompileWithProgress(TRailList& document, const TViewParams& view, bool landscape,
                               size_t maxSceneBytes, QWidget* parent) {
    TBusyScope busy;
    if (!CompilesInBackground(document)) return CompileViewScene(document, view, landscape, maxSceneBytes);

    TWorkProgress progress;
    TViewScene scene;
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            scene = CompileViewScene(document, view, landscape, maxSceneBytes, &progress);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    bool quick;
    {
        std::unique_lock lock(mutex);
        quick = finished.wait_for(lock, std::chrono::milliseconds(ProgressDelayMs()), [&] { return done; });
    }
    if (!quick) {
        // The document and the process-wide state belong to the worker
        // until it ends: the user's input waits, painting goes on.
        TProgressWindow window(progress, QString(), false, parent);
        window.show();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
    return scene;
}

}  // namespace tk3d
