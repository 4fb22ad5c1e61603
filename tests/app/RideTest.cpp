// Riding along the track in the window: the toggle waits for a click on a
// track, the ride's keys change what the status line says, and Escape
// returns to the view before.
#include <QFile>
#include <QTest>
#include <QToolButton>

#include "AppTest.h"
#include "TrackLayout.h"
#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "shell/StatusLine.h"
#include "support/AppFixtures.h"

using namespace tk3d;

namespace {

QString WriteOval(const tk3dtest::TAppEnvironment& env) {
    const QString path = env.TempPath("oval.tkl");
    const std::vector<uint8_t> bytes = tk3dw::TrackLayoutFile(true, false);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// The view's logical pixel of a point of the layout in the present frame.
QPoint PixelOf(const TGLView& view, const TDPoint& p) {
    const TViewMatrices m = view.FrameView();
    const TDPoint ndc = (m.ProjectionMatrix() * m.Scene).TransformPoint(p);
    const double dpr = view.devicePixelRatioF();
    return QPoint(int((ndc.X + 1) / 2 * view.ViewWidth() / dpr), int((1 - ndc.Y) / 2 * view.ViewHeight() / dpr));
}

}  // namespace

class RideTest : public QObject {
    Q_OBJECT
private slots:
    void rideAndLeave() {
        tk3dtest::TAppEnvironment env;
        TTKL3DForm form({WriteOval(env)});
        form.resize(800, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(form.View()->HasScene());
        TGLView& view = *form.View();
        const TViewParams before = view.ViewParams();

        // A click beside the track picks nothing; one on the oval's first
        // straight starts the ride there.
        form.sbRide->click();
        QCOMPARE(form.StatusLine()->ScaleText(), QString("Gleis anklicken, um mitzufahren"));
        QTest::mouseClick(&view, Qt::LeftButton, {}, PixelOf(view, {600, -1100, 0}));
        QVERIFY(!view.EyeActive());
        QTest::mouseClick(&view, Qt::LeftButton, {}, PixelOf(view, {600, -1300, 0}));
        QVERIFY(view.EyeActive());
        QCOMPARE(form.StatusLine()->ScaleText(), QString("Mitfahren im Maßstab H0"));
        QCOMPARE(form.StatusLine()->AnglesText(), QString("40 km/h (128 mm/s)"));

        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(form.StatusLine()->AnglesText(), QString("50 km/h (160 mm/s)"));
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(form.StatusLine()->AnglesText(), QString("50 km/h (160 mm/s)   angehalten"));

        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!view.EyeActive());
        QVERIFY(!form.sbRide->isChecked());
        QCOMPARE(form.StatusLine()->ScaleText(), QString("Gesamtansicht"));
        const TViewParams after = view.ViewParams();
        QCOMPARE(after.Overview, before.Overview);
        QCOMPARE(after.RotX, before.RotX);
        QCOMPARE(after.RotZ, before.RotZ);
        QCOMPARE(after.ScrollX, before.ScrollX);
        QCOMPARE(after.ScrollY, before.ScrollY);
    }
};

TK3D_APP_TEST(RideTest)
#include "RideTest.moc"
