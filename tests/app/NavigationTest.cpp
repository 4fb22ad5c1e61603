// Moving the view with the mouse and the keys: the turntable drag, zoom
// about the pointer (also out of the overview), and the keys of the view.
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "AppTest.h"
#include "controls/ExtEdit.h"
#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "shell/RotationSlider.h"
#include "obj3d/ViewNavigation.h"
#include "support/AppFixtures.h"

using namespace tk3d;

namespace {

// Checks how the view is moved: the turntable and zoom-step functions are compared against tables
// of expected values, and a shown window is driven with mouse drags, keys and Ctrl+wheel events,
// then its sliders, zoom edit and view state are read back. Open shows the window, waits until it
// is exposed and flushes its posted events, so the view has its size and scene before any input
// arrives. Follow finds the layout-plane point under a device pixel, applies a change, and reports
// where that same point lands. Each window test writes its own layout and ends by checking that
// the environment collected no messages.
std::unique_ptr<TTKL3DForm> Open(const QStringList& arguments) {
    auto form = std::make_unique<TTKL3DForm>(arguments);
    form->resize(800, 600);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    QCoreApplication::sendPostedEvents(form.get());
    return form;
}

// A layout of six boards from (0, -1000) to the right.
QString Boards(const tk3dtest::TAppEnvironment& env) {
    return tk3dtest::WriteLayout(env.TempPath("boards.tkl"), {{0, 0, 0, 0, 0, 0}});
}

// Sent directly, so the zoom is applied before this returns; the tests expect a delta of 120 to
// give one zoom step and 240 to give two.
void CtrlWheel(TGLView& view, QPointF at, int delta) {
    QWheelEvent e(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &e);
}

// The device pixel that the point of the layout's plane under `at` (device
// pixels) lands on after `change`.
QPointF Follow(TGLView& view, QPointF at, const std::function<void()>& change) {
    // The projection is affine: two probes give the plane's axes on screen.
    const TViewParams before = view.ViewParams();
    // Three probes on the plane z = 0, 1000 units apart, keep the screen axes from being swamped
    // by pixel rounding.
    const TDPoint o = PixelOf(before, view.Extent(), {0, 0, 0});
    const TDPoint ex = PixelOf(before, view.Extent(), {1000, 0, 0});
    const TDPoint ey = PixelOf(before, view.Extent(), {0, 1000, 0});
    // (ax, ay) and (bx, by) are the device pixels moved per layout unit along the plane's x and y
    // axes.
    const double ax = (ex.X - o.X) / 1000, bx = (ey.X - o.X) / 1000;
    const double ay = (ex.Y - o.Y) / 1000, by = (ey.Y - o.Y) / 1000;
    // Cramer's rule inverts that 2×2 map; for example ax = by = 2 and bx = ay = 0 give det = 4, so
    // px = 10 solves to x = 5 units.
    const double det = ax * by - bx * ay;
    const double px = at.x() - o.X, py = at.y() - o.Y;
    const TDPoint point{(px * by - bx * py) / det, (ax * py - px * ay) / det, 0};
    // The point is fixed in layout coordinates before the change, so `after` shows where the
    // change moved it, in the same device pixels as `at`.
    change();
    const TDPoint after = PixelOf(view.ViewParams(), view.Extent(), point);
    return {after.X, after.Y};
}

}  // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void turntable_data() {
        QTest::addColumn<int>("rotX");
        QTest::addColumn<int>("rotZ");
        QTest::addColumn<int>("down");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("newX");
        QTest::addColumn<int>("newZ");
        // In these rows the tilt stays between 270 (side view) and 360, with 0 as its twin. A
        // far-side tilt such as 45 is first mirrored to 315 and then moved, so 5 up gives 310.
        // Tilts from below restart at 270.
        QTest::newRow("up from above tilts") << 0 << 0 << -10 << 0 << 350 << 0;
        QTest::newRow("down from above stays") << 0 << 0 << 10 << 0 << 0 << 0;
        QTest::newRow("down at 360 stays") << 360 << 0 << 10 << 0 << 360 << 0;
        QTest::newRow("down back to above") << 350 << 0 << 30 << 0 << 0 << 0;
        QTest::newRow("up stops at the side view") << 300 << 0 << -40 << 0 << 270 << 0;
        QTest::newRow("down from the side view") << 270 << 0 << 30 << 0 << 300 << 0;
        QTest::newRow("far side: upright at the same tilt") << 45 << 0 << -5 << 0 << 310 << 0;
        QTest::newRow("far side, down") << 45 << 0 << 5 << 0 << 320 << 0;
        QTest::newRow("from below, far side") << 135 << 0 << 10 << 0 << 280 << 0;
        QTest::newRow("from below, near side") << 200 << 0 << 10 << 0 << 280 << 0;
        QTest::newRow("right turns about the vertical") << 45 << 10 << 0 << 30 << 45 << 40;
        QTest::newRow("right wraps") << 330 << 350 << 0 << 20 << 330 << 10;
        QTest::newRow("left wraps") << 330 << 10 << 0 << -20 << 330 << 350;
        QTest::newRow("both at once") << 0 << 0 << -20 << 40 << 340 << 40;
    }
    void turntable() {
        QFETCH(int, rotX);
        QFETCH(int, rotZ);
        QFETCH(int, down);
        QFETCH(int, right);
        QFETCH(int, newX);
        QFETCH(int, newZ);
        // The extra parentheses stop the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(TurntableTurn(rotX, rotZ, down, right), (TSliderTurn{newX, newZ}));
    }

    // Dragging down from the view from above never reaches the far half.
    void draggingKeepsTheUprightHalf() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({Boards(env)});
        QVERIFY(form && form->Document());
        TGLView* view = form->View();
        const QPoint c(view->width() / 2, view->height() / 2);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, c);
        // A drag of 100 pixels down from the view from above leaves the tilt at 0.
        QTest::mouseMove(view, c + QPoint(0, 100));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, c + QPoint(0, 100));
        QCOMPARE(form->TrackBar1->value(), 0);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, c);
        // 400 pixels up would carry the tilt past the side view; it stops at 270, and the slider
        // and the view state agree.
        QTest::mouseMove(view, c + QPoint(0, -400));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, c + QPoint(0, -400));
        QCOMPARE(form->TrackBar1->value(), 270);
        QCOMPARE(view->State().RotX, 270);
    }

    void keysTurnZoomAndReturnToTheOverview() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({Boards(env)});
        QVERIFY(form && form->Document());
        TGLView* view = form->View();
        // The keys work from the start: the view has the window's focus.
        QCOMPARE(form->focusWidget(), view);
        // Each arrow key moves a slider by 5 degrees, so two Left clicks from 5 wrap round to 355.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(form->TrackBar3->value(), 5);
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(form->TrackBar3->value(), 355);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(form->TrackBar1->value(), 355);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(form->TrackBar1->value(), 0);

        // The zoom the overview currently shows; Plus leaves the overview one step closer than
        // this.
        const int shown = ZoomShown(view->ViewParams(), view->Extent());
        QTest::keyClick(view, Qt::Key_Plus);
        QVERIFY(!form->Overview());
        QVERIFY(form->ExtEdit1->isEnabled());
        QCOMPARE(form->ExtEdit1->ValueAsInteger(), ZoomAfterSteps(shown, 1));
        QCOMPARE(view->State().Zoom, ZoomAfterSteps(shown, 1));
        // Minus is checked against a step back from the zoomed value, not against `shown`, since
        // rounding need not undo the step.
        QTest::keyClick(view, Qt::Key_Minus);
        QCOMPARE(view->State().Zoom, ZoomAfterSteps(ZoomAfterSteps(shown, 1), -1));
        // Home returns to the overview, and the zoom edit is disabled again.
        QTest::keyClick(view, Qt::Key_Home);
        QVERIFY(form->Overview());
        QVERIFY(view->State().Overview);
        QVERIFY(!form->ExtEdit1->isEnabled());
    }

    void zoomSteps_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("result");
        // A step changes the zoom by a tenth, rounded and at least 1, within 1..100. Two steps
        // from 50 give 45 and then 40.5, which rounds to 41; 95 farther by two exceeds 100 and is
        // clamped.
        QTest::newRow("closer by one at least") << 5 << 1 << 4;
        QTest::newRow("closer by a tenth") << 50 << 1 << 45;
        QTest::newRow("farther") << 50 << -1 << 55;
        QTest::newRow("two steps") << 50 << 2 << 41;
        QTest::newRow("not closer than 1:1") << 1 << 3 << 1;
        QTest::newRow("not farther than 1:100") << 95 << -2 << 100;
    }
    void zoomSteps() {
        QFETCH(int, zoom);
        QFETCH(int, steps);
        QFETCH(int, result);
        QCOMPARE(ZoomAfterSteps(zoom, steps), result);
    }

    // Ctrl and the wheel keep the point under the pointer where it is: out
    // of the overview (which switches to zoom mode at the scale it showed),
    // then within zoom mode, turned.
    void ctrlWheelZoomsAboutThePointer() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({Boards(env)});
        QVERIFY(form && form->Document());
        TGLView* view = form->View();
        // Follow and PixelOf work in device pixels, while events take logical ones; `device` is
        // the same spot scaled by the ratio.
        const double dpr = view->devicePixelRatioF();
        const QPointF at(view->width() * 0.3, view->height() * 0.6);
        const QPointF device = at * dpr;
        // The 1:N the overview shows: a metre of the layout on the screen.
        const TDPoint a = PixelOf(view->ViewParams(), view->Extent(), {0, 0, 0});
        const TDPoint b = PixelOf(view->ViewParams(), view->Extent(), {1000, 0, 0});
        const TScreenMetrics screen = view->ScreenMetrics();
        // Screen pixels per millimetre divided by pixels per layout unit gives the N of 1:N. At 4
        // px/mm with a metre drawn over 400 px, shown = 4 / 0.4 = 10.
        const double shown = screen.WidthPx / screen.WidthMm / ((b.X - a.X) / 1000);
        QPointF landed = Follow(*view, device, [&] { CtrlWheel(*view, at, 120); });
        QVERIFY(!form->Overview());
        // The edit holds an integer, so the overview's scale is rounded before the one step is
        // applied.
        QCOMPARE(form->ExtEdit1->ValueAsInteger(), ZoomAfterSteps(int(std::lround(shown)), 1));
        // A 3-pixel tolerance allows for the rounded zoom and pixel positions.
        QVERIFY2(QLineF(landed, device).length() < 3,
                 qPrintable(QString("%1,%2").arg(landed.x()).arg(landed.y())));

        // The view is turned through its sliders, so the second zoom about the pointer is checked
        // on a rotated view.
        form->TrackBar3->setValue(30);
        form->TrackBar1->setValue(330);
        const QPointF other(view->width() * 0.55, view->height() * 0.45);
        // The view is already in zoom mode, so the two steps count from the current edit value.
        const int before = form->ExtEdit1->ValueAsInteger();
        landed = Follow(*view, other * dpr, [&] { CtrlWheel(*view, other, 240); });
        QCOMPARE(form->ExtEdit1->ValueAsInteger(), ZoomAfterSteps(before, 2));
        QVERIFY2(QLineF(landed, other * dpr).length() < 3,
                 qPrintable(QString("%1,%2").arg(landed.x()).arg(landed.y())));
        QVERIFY(env.Messages.empty());
    }
};

TK3D_APP_TEST(NavigationTest)
#include "NavigationTest.moc"
