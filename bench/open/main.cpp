// tk3d-open-bench: opens a layout in the main window as a user would
// (needs an X server; xvfb-run will do) and reports when the first picture
// and the full picture came, and how long the window stopped answering on
// the way: a timer that should fire every 10 ms records the gaps between
// its turns from the moment the compiled scene arrived (the progress
// window's 100 %) to the full picture.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" tk3d-open-bench FILE.tkl [WxH=1600x1200]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

#include "platform/AllocatorTuning.h"
#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "shell/SurfaceFormat.h"

namespace {

using tk3d::TGLView;

constexpr int kTickMs = 10;
constexpr int kGiveUpMs = 300000;

double Ms(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) * 1e-6; }

// The process's highest resident size so far.
double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024 / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    tk3d::TuneAllocatorForDocuments();
    QSurfaceFormat::setDefaultFormat(tk3d::ViewSurfaceFormat());
    QApplication app(argc, argv);
    int width = 1600, height = 1200;
    if (argc < 2 || (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2)) {
        std::fprintf(stderr, "Usage: tk3d-open-bench FILE.tkl [WxH=1600x1200]\n");
        return 2;
    }

    tk3d::TTKL3DForm form({QString::fromLocal8Bit(argv[1])});
    form.resize(width, height);
    form.show();
    TGLView& view = *form.View();

    double arrived = -1, firstPicture = -1, fullPicture = -1;
    double lastTurn = 0, longestGap = 0, longestAt = 0;
    QObject::connect(&view, &TGLView::SceneArrived, [&] {
        if (arrived >= 0) return;
        arrived = lastTurn = Ms(clock);
    });
    // A picture counts once it was handed to the screen.
    QObject::connect(&view, &QOpenGLWidget::frameSwapped, [&] {
        if (arrived < 0 || !view.ShowsScene()) return;
        const double now = Ms(clock);
        if (firstPicture < 0) firstPicture = now;
        if (view.ShowsFullPicture() && fullPicture < 0) {
            fullPicture = now;
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    QTimer ticks;
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (arrived < 0 || fullPicture >= 0) return;
        const double now = Ms(clock);
        if (now - lastTurn > longestGap) {
            longestGap = now - lastTurn;
            longestAt = lastTurn;
        }
        lastTurn = now;
    });
    ticks.start();
    QTimer::singleShot(kGiveUpMs, &app, &QCoreApplication::quit);
    app.exec();

    if (fullPicture < 0) {
        std::fprintf(stderr, "the full picture did not come within %d s\n", kGiveUpMs / 1000);
        return 1;
    }
    // The stretch that ended the wait counts too.
    if (fullPicture - lastTurn > longestGap) {
        longestGap = fullPicture - lastTurn;
        longestAt = lastTurn;
    }
    std::printf("scene arrived %.0f ms, first picture %.0f ms, full picture %.0f ms after start; "
                "longest unanswered stretch in between %.0f ms (from %.0f ms); peak memory %.0f MB\n",
                arrived, firstPicture, fullPicture, longestGap, longestAt, PeakMb());
    return 0;
}
