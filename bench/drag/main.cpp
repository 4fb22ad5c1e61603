// tk3d-drag-bench: opens a layout in the main window (needs an X server;
// xvfb-run will do), waits for its first frame, then drags the view with
// the left button as a user would, one mouse move every few milliseconds,
// and reports the frames drawn while dragging (coarse or full, and the time
// between them) and how long after the last move the full frame was shown.
//
//   xvfb-run -a tk3d-drag-bench FILE.tkl [moves=60] [interval-ms=16]
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/AllocatorTuning.h"
#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "shell/SurfaceFormat.h"

namespace {

using tk3d::TGLView;

void Send(TGLView& view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
}

// Runs the event loop until `done` holds or the time is up.
template <class F>
bool WaitFor(F done, int milliseconds) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    tk3d::TuneAllocatorForDocuments();
    QSurfaceFormat::setDefaultFormat(tk3d::ViewSurfaceFormat());
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: tk3d-drag-bench FILE.tkl [moves=60] [interval-ms=16]\n");
        return 2;
    }
    const int moves = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    const int interval = argc > 3 ? std::max(1, std::atoi(argv[3])) : 16;

    QElapsedTimer clock;
    clock.start();
    tk3d::TTKL3DForm form({QString::fromLocal8Bit(argv[1])});
    form.resize(1200, 900);
    form.show();
    TGLView& view = *form.View();
    struct TFrame {
        double At;
        bool Coarse;
    };
    std::vector<TFrame> frames;
    int coarseSeen = 0;
    QObject::connect(&view, &TGLView::frameSwapped, [&] {
        frames.push_back({double(clock.nsecsElapsed()) * 1e-6, view.CoarsePaints() != coarseSeen});
        coarseSeen = view.CoarsePaints();
    });
    if (!WaitFor([&] { return form.Document() && view.HasScene() && !frames.empty(); }, 120000)) {
        std::fprintf(stderr, "the layout did not show within two minutes\n");
        return 1;
    }
    std::printf("open: first frame %.0f ms after the window was made\n", frames.back().At);
    WaitFor([] { return false; }, 1000);  // a second full frame time is known by now

    frames.clear();
    const double start = double(clock.nsecsElapsed()) * 1e-6;
    const QPoint from(300, 300);
    Send(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= moves; ++i) {
        WaitFor([] { return false; }, interval);
        Send(view, QEvent::MouseMove, from + QPoint(3 * i, i), Qt::LeftButton);
    }
    Send(view, QEvent::MouseButtonRelease, from + QPoint(3 * moves, moves), Qt::NoButton);
    const double lastMove = double(clock.nsecsElapsed()) * 1e-6;
    WaitFor([] { return false; }, 3000);

    std::vector<double> gaps;
    int coarse = 0, full = 0;
    double previous = start, fullAfter = -1;
    for (const TFrame& f : frames) {
        if (f.At <= lastMove) {
            gaps.push_back(f.At - previous);
            (f.Coarse ? coarse : full) += 1;
        } else if (!f.Coarse && fullAfter < 0) {
            fullAfter = f.At - lastMove;
        }
        previous = f.At;
    }
    std::printf("drag: %d moves in %.0f ms, %d coarse and %d full frames, %.0f ms between frames "
                "(median), %.0f ms at most\n",
                moves, lastMove - start, coarse, full, Median(gaps),
                gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()));
    std::printf("after the last move: full frame shown after %.0f ms; moving frames were drawn at coarse level %d "
                "of 3\n",
                fullAfter, int(view.CoarseDetail()));
    return 0;
}
