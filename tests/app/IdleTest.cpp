// A window where nothing happens draws nothing: no frames once it has
// settled, with or without a layout, with the page borders shown, and after
// a cancelled load.
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include "AppTest.h"
#include "shell/GLView.h"
#include "shell/LoadProgress.h"
#include "shell/MainWindow.h"
#include "shell/RotationSlider.h"
#include "support/AppFixtures.h"

using namespace tk3d;

namespace {

enum class TSetUp { Empty, Layout, PageBorders, Demo, CancelledLoad };

}  // namespace

class IdleTest : public QObject {
    Q_OBJECT
private slots:
    void noFramesWhileNothingHappens_data() {
        QTest::addColumn<TSetUp>("setUp");
        QTest::newRow("no file") << TSetUp::Empty;
        QTest::newRow("layout") << TSetUp::Layout;
        QTest::newRow("page borders") << TSetUp::PageBorders;
        QTest::newRow("demo") << TSetUp::Demo;
        QTest::newRow("cancelled load") << TSetUp::CancelledLoad;
    }
    void noFramesWhileNothingHappens() {
        QFETCH(TSetUp, setUp);
        tk3dtest::TAppEnvironment env;
        SetProgressDelayMs(0);
        const auto restore = qScopeGuard([] { SetProgressDelayMs(500); });
        QStringList arguments;
        if (setUp == TSetUp::Layout || setUp == TSetUp::PageBorders)
            arguments << tk3dtest::WriteLayout(env.TempPath("a.tkl"), {{0, 1, 2}});
        if (setUp == TSetUp::Demo) arguments << QString(TK3D_SOURCE_DIR) + "/examples/demo.tkl";
        TTKL3DForm form(arguments);
        form.resize(700, 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::sendPostedEvents(&form);
        if (setUp == TSetUp::PageBorders) form.sbPageNums->click();
        if (setUp == TSetUp::CancelledLoad) {
            form.OpenFile(tk3dtest::WriteLargeLayout(env));
            QTRY_VERIFY(form.Loading() && form.Loading()->Window());
            form.Loading()->Window()->findChild<QPushButton*>()->click();
            QTRY_VERIFY(!form.Loading());
        }
        TGLView& view = *form.View();
        int swapped = 0;
        connect(&view, &QOpenGLWidget::frameSwapped, this, [&] { ++swapped; });
        // Settled: the first frames, and the full frame after a coarse one,
        // which a busy machine may take a while to show.
        int paints = -1;
        for (int tries = 0; tries < 20 && view.Paints() != paints; ++tries) {
            paints = view.Paints();
            QTest::qWait(600);
        }
        QVERIFY(view.Paints() > 0);
        paints = view.Paints();
        swapped = 0;
        QTest::qWait(1500);
        QCOMPARE(view.Paints() - paints, 0);
        QCOMPARE(swapped, 0);
        // Still drawn when asked.
        form.TrackBar3->setValue(30);
        QTRY_VERIFY(view.Paints() > paints);
    }
};

TK3D_APP_TEST(IdleTest)
#include "IdleTest.moc"
