// Long work of the main window off the user-interface thread: opening a large
// layout file (reading, then compiling its scene) and compiling the scene of
// a large document again, each behind a progress window whose bar follows
// the phase (bytes read, objects drawn).
#pragma once
#include <QObject>
#include <QProgressDialog>
#include <QString>
#include <functional>
#include <memory>

#include "obj3d/BackgroundLoad.h"

class QTimer;

namespace tk3d {

// Files from this size on load on a worker thread; documents read from them
// compile there too.
inline constexpr qint64 kProgressFileSize = qint64(4) << 20;
// Work that takes longer than this (half a second) shows its progress
// window; tests make it shorter.
int ProgressDelayMs();
void SetProgressDelayMs(int ms);

// Shows a TWorkProgress: the phase's text and a bar of thousandths. With a
// cancel button, it cancels the work.
class TProgressWindow : public QProgressDialog {
    Q_OBJECT
public:
    // fileName: the file being read (its name stands in the reading text);
    // empty when only a scene compiles.
    TProgressWindow(TWorkProgress& progress, const QString& fileName, bool cancellable, QWidget* parent);

private:
    void Poll();

    TWorkProgress& fProgress;
    QString fFileName;
    QTimer* fTimer;
};

// A layout file opening in the background for a window: the window stays
// responsive, and `finished` runs on the window's thread once the document
// and its scene are ready, failed, or were cancelled (never after the job
// was deleted). The progress window appears when the work takes longer
// than ProgressDelayMs().
class TLoadJob : public QObject {
    Q_OBJECT
public:
    TLoadJob(const QString& fileName, TBackgroundLoad::TRequest request, QWidget* window,
             std::function<void()> finished);
    // Cancels and waits for the worker.

    const QString& FileName() const { return fFileName; }
    void Cancel();
    // Once finished: what the worker made; the progress window closes. The
    // job is then deleted later (it is the one that delivered `finished`).
    TBackgroundLoad::TResult Finish();
    // The progress window once shown, else null.
    TProgressWindow* Window() const { return fWindow.get(); }

private:
    void ShowWindow(QWidget* parent);

    QString fFileName;
    bool fFinished = false;
    std::unique_ptr<TProgressWindow> fWindow;
    TBackgroundLoad fLoad;
};

// Whether a document is large enough for CompileWithProgress to use a
// worker.
bool CompilesInBackground(const TRailList& document);

// Compiles the scene of a document for a view (see CompileViewScene). A
// document read from a large file compiles on a worker while the window
// goes on painting and holds the user's input; a progress window appears
// when that takes longer than ProgressDelayMs().
TViewScene CompileWithProgress(TRailList& document, const TViewParams& view, bool landscape,
                               size_t maxSceneBytes, QWidget* parent);

}  // namespace tk3d
