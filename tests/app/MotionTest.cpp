// Frames while the view moves: coarse when full frames are slow, the full
// frame once the view keeps still, never when full frames are fast; and a
// burst of mouse moves gives one frame, not one per move.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "AppTest.h"
#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "support/AppFixtures.h"

using namespace tk3d;

namespace {

std::unique_ptr<TTKL3DForm> Open(const QStringList& arguments) {
    auto form = std::make_unique<TTKL3DForm>(arguments);
    form->resize(600, 500);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    QCoreApplication::sendPostedEvents(form.get());
    return form;
}

void Send(TGLView& view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
}

// Drags right by `moves` steps of 4 pixels, all before the view may paint.
void Drag(TGLView& view, int moves) {
    Send(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    for (int i = 1; i <= moves; ++i) Send(view, QEvent::MouseMove, {100 + 4 * i, 100}, Qt::LeftButton);
    Send(view, QEvent::MouseButtonRelease, {100 + 4 * moves, 100}, Qt::NoButton);
}

// Paints the view once (a full frame of a view that did not move).
void Paint(TGLView& view) {
    view.update();
    QCoreApplication::processEvents();
}

}  // namespace

class MotionTest : public QObject {
    Q_OBJECT
private slots:
    void framesWhileMoving_data() {
        QTest::addColumn<double>("budget");
        QTest::addColumn<bool>("coarse");
        // Any full frame is slower than no time at all; none is slower
        // than an hour.
        QTest::newRow("slow GL") << 0.0 << true;
        QTest::newRow("fast GL") << 3600.0 << false;
    }
    void framesWhileMoving() {
        QFETCH(double, budget);
        QFETCH(bool, coarse);
        tk3dtest::TAppEnvironment env;
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("a.tkl"), {{0, 0, 0, 0}})});
        QVERIFY(form && form->Document());
        TGLView& view = *form->View();
        // A budget of one vertex: any scene has elements to leave out.
        view.SetMotionBudget(budget, 1);
        view.RebuildScene();
        Paint(view);
        const int paints = view.Paints();

        Drag(view, 30);
        QCoreApplication::processEvents();
        QVERIFY(view.State().RotZ != 0);
        // Thirty moves, one frame (two if a paint fell between them).
        QVERIFY2(view.Paints() - paints <= 2, qPrintable(QString::number(view.Paints() - paints)));
        QVERIFY(view.Paints() > paints);
        QCOMPARE(view.CoarsePaints() > 0, coarse);

        // Still again: the full frame follows by itself, and stays.
        const int coarsePaints = view.CoarsePaints();
        const int moved = view.Paints();
        QTRY_VERIFY_WITH_TIMEOUT(view.Paints() > moved || !coarse, 2000);
        QTest::qWait(300);
        Paint(view);
        QCOMPARE(view.CoarsePaints(), coarsePaints);
        QVERIFY(env.Messages.empty());
    }

    void coarserWhileCoarseFramesAreSlow() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("a.tkl"), {{0, 0, 0, 0}})});
        QVERIFY(form && form->Document());
        TGLView& view = *form->View();
        // No frame is within a budget of no time: each moving frame is one
        // level coarser than the one before, down to the coarsest.
        view.SetMotionBudget(0, 1);
        view.RebuildScene();
        Paint(view);
        QCOMPARE(view.CoarseDetail(), TSceneDetail::Coarse);
        const TSceneDetail levels[] = {TSceneDetail::Coarser, TSceneDetail::Coarsest, TSceneDetail::Coarsest};
        for (const TSceneDetail expected : levels) {
            const int coarsePaints = view.CoarsePaints();
            Drag(view, 3);
            QTRY_VERIFY_WITH_TIMEOUT(view.CoarsePaints() > coarsePaints, 2000);
            QCOMPARE(view.CoarseDetail(), expected);
        }
        // A new scene starts again at the first level.
        view.RebuildScene();
        Paint(view);
        QCOMPARE(view.CoarseDetail(), TSceneDetail::Coarse);
        QVERIFY(env.Messages.empty());
    }
};

TK3D_APP_TEST(MotionTest)
#include "MotionTest.moc"
