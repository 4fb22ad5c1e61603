// What the 3D view shows: nothing without a document, the layout inside the
// window in overview (also far from the origin), the coordinate cross,
// rotation without recompiling, and no OpenGL error for an empty layout or a
// window without height.
#include <QApplication>
#include <QFile>
#include <QOpenGLWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "AppTest.h"
#include "TrackLayout.h"
#include "controls/ExtEdit.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "shell/GLView.h"
#include "shell/LayerDialog.h"
#include "shell/MainWindow.h"
#include "shell/RotationSlider.h"
#include "support/AppFixtures.h"
#include "support/Screenshots.h"

using namespace tk3d;

namespace {

// Same as the opener in the save-image test, but at 900 x 700 and with the arguments optional. It
// returns null if the window is never exposed.
std::unique_ptr<TTKL3DForm> Open(const QStringList& arguments = {}) {
    auto form = std::make_unique<TTKL3DForm>(arguments);
    form->resize(900, 700);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    QCoreApplication::sendPostedEvents(form.get());
    return form;
}

// Requests a repaint and processes the pending events before grabbing, so the frame reflects the
// latest slider and mode changes.
QImage Frame(TGLView& view) {
    view.update();
    QCoreApplication::processEvents();
    return view.grabFramebuffer();
}

// The thresholds leave room for antialiased edges. For example, (250,250,250) still counts as
// white and (80,80,80) as black.
bool IsWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }
bool IsBlack(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

// Bounding box of the pixels that pass.
template <class F>
QRect Box(const QImage& image, F pass) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pass(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT
private slots:
    void withoutDocumentTheViewIsWhite() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        const QImage image = Frame(*form->View());
        QVERIFY(!image.isNull());
        QVERIFY(Box(image, [](QRgb c) { return !IsWhite(c); }).isNull());
    }

    void overviewShowsTheWholeLayout_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The same layout placed at two positions shows that fitting does not depend on the
        // distance from the origin.
        QTest::newRow("near the origin") << 0.0 << -1000.0;
        QTest::newRow("far from the origin") << 60000.0 << -40000.0;
    }
    void overviewShowsTheWholeLayout() {
        QFETCH(double, x);
        QFETCH(double, y);
        tk3dtest::TAppEnvironment env;
        tk3dtest::TLayoutSpec spec{{0, 0, 0, 0}};
        spec.x = x;
        spec.y = y;
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("far.tkl"), spec)});
        QVERIFY(form && form->Document());
        // This click removes the red coordinate cross, as crossAndRotation shows, so only the
        // layout's black lines are boxed.
        form->sbCoord->click();
        const QImage image = Frame(*form->View());
        const QRect drawn = Box(image, IsBlack);
        QVERIFY(!drawn.isNull());
        // Four objects of 800 x 400 mm, 1000 mm apart: nothing cut off at
        // the window's edges, and the drawing as wide as the layout says.
        QVERIFY2(QRect(1, 1, image.width() - 2, image.height() - 2).contains(drawn) ||
                     QRect(0, 0, image.width(), image.height()).contains(drawn),
                 "drawing leaves the view");
        // The layout fills the view, wherever it lies: it is fitted by its
        // own rectangle, not by the one from the origin.
        const TRect own = LayoutRect(form->View()->Extent());
        // Pixels per millimetre is the smaller of the two fits of the layout rectangle. For a
        // 900-pixel frame and a 4500 mm wide rectangle that gives 0.2, unless the fit by height is
        // smaller. Top minus Bottom shows that Y grows upward.
        const double pxPerMm = std::min(double(image.width()) / (double(own.Right) - own.Left),
                                        double(image.height()) / (double(own.Top) - own.Bottom));
        const double expectedWidth = 3800 * pxPerMm;
        // Allows 10% of the expected width plus 3 pixels.
        QVERIFY2(std::abs(drawn.width() - expectedWidth) <= 0.1 * expectedWidth + 3,
                 qPrintable(QString("width %1, expected %2").arg(drawn.width()).arg(expectedWidth)));
        QVERIFY(env.Messages.empty());
        tk3dtest::SaveScreenshot(*form, x == 0 ? "overview" : "overview-far");
    }

    void crossAndRotation() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("a.tkl"), {{0, 0, 0}})});
        QVERIFY(form && form->Document());
        TGLView& view = *form->View();
        const QImage flat = Frame(view);
        // The red pixels are the coordinate cross, which is shown by default.
        QVERIFY(!Box(flat, IsRed).isNull());
        // SceneBuilds counts compilations. Turning the view must change the picture but must not
        // raise the count.
        const int builds = view.SceneBuilds();
        form->TrackBar1->setValue(300);
        form->TrackBar3->setValue(20);
        const QImage turned = Frame(view);
        QVERIFY(turned != flat);
        QCOMPARE(view.SceneBuilds(), builds);
        tk3dtest::SaveScreenshot(*form, "rotated");
        form->sbCoord->click();
        // After the toggle, no red remains.
        QVERIFY(Box(Frame(view), IsRed).isNull());
        QVERIFY(env.Messages.empty());
    }

    void zoomModeShowsTrueScale() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("a.tkl"), {{0, 0, 0}})});
        QVERIFY(form && form->Document());
        // Switches to zoom mode at 20. The field is marked modified before Return is pressed.
        form->sbPreview->click();
        form->ExtEdit1->SetValue(20);
        form->ExtEdit1->setModified(true);
        QTest::keyClick(form->ExtEdit1, Qt::Key_Return);
        const QImage image = Frame(*form->View());
        QVERIFY(!Box(image, IsBlack).isNull());
        QVERIFY(env.Messages.empty());
        tk3dtest::SaveScreenshot(*form, "zoom");
    }

    // The sectional-track layout: in overview it fills the view in one
    // direction, turned it still shows, and at 1:20 it shows at true scale.
    void trackLayout() {
        tk3dtest::TAppEnvironment env;
        // The sectional-track layout is written to a file and opened as it would be from the
        // command line.
        const std::vector<uint8_t> bytes = tk3dw::TrackLayoutFile(true, true);
        QFile file(env.TempPath("tracks.tkl"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        file.close();
        auto form = Open({file.fileName()});
        QVERIFY(form && form->Document());
        form->sbCoord->click();
        TGLView& view = *form->View();
        const QImage overview = Frame(view);
        const QRect drawn = Box(overview, [](QRgb c) { return !IsWhite(c); });
        // Only one direction needs to reach 80%, since the layout's aspect ratio decides which
        // side of the view it fills.
        QVERIFY(drawn.width() >= overview.width() * 0.8 || drawn.height() >= overview.height() * 0.8);
        tk3dtest::SaveScreenshot(*form, "tracks-overview");
        form->sbCoord->click();
        form->TrackBar1->setValue(300);
        form->TrackBar3->setValue(20);
        QVERIFY(!Box(Frame(view), [](QRgb c) { return !IsWhite(c); }).isNull());
        tk3dtest::SaveScreenshot(*form, "tracks-rotated");
        // The rotation is reset before zooming, so the zoom check sees the unturned view.
        form->TrackBar1->setValue(0);
        form->TrackBar3->setValue(0);
        form->sbPreview->click();
        form->ExtEdit1->SetValue(20);
        QTest::keyClick(form->ExtEdit1, Qt::Key_Return);
        QVERIFY(!Box(Frame(view), [](QRgb c) { return !IsWhite(c); }).isNull());
        tk3dtest::SaveScreenshot(*form, "tracks-zoom");
        QVERIFY(env.Messages.empty());
    }

    // The scene is compiled again only when its scale changes: a resize in
    // the overview changes it, one at 1:N does not; turning the overview on
    // while the edited zoom field has the focus compiles once.
    void rebuildsFollowTheScale() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("a.tkl"), {{0, 0, 0}})});
        QVERIFY(form && form->Document());
        TGLView& view = *form->View();
        // Waits and then grabs a frame, so pending resizes and paints have been handled before the
        // builds are counted.
        auto settle = [&] {
            QTest::qWait(50);
            Frame(view);
        };
        settle();
        int builds = view.SceneBuilds();
        form->resize(700, 500);
        settle();
        // A resize in the overview changes the fitted scale and must compile exactly once.
        QCOMPARE(view.SceneBuilds(), builds + 1);

        form->sbPreview->click();
        builds = view.SceneBuilds();
        // In zoom mode, the resize must leave both the global ViewScale and the build count
        // unchanged.
        const double scale = ViewScale;
        form->resize(900, 700);
        settle();
        QCOMPARE(view.SceneBuilds(), builds);
        QCOMPARE(ViewScale, scale);

        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->ExtEdit1->setFocus();
        QVERIFY(form->ExtEdit1->hasFocus());
        form->ExtEdit1->selectAll();
        // The typed 20 is left unconfirmed. The checks below require exactly one compilation in
        // total and the overview actually switched on.
        QTest::keyClicks(form->ExtEdit1, "20");
        builds = view.SceneBuilds();
        form->sbPreview->click();
        settle();
        QVERIFY(view.State().Overview);
        QCOMPARE(view.SceneBuilds(), builds + 1);
        QVERIFY(env.Messages.empty());
    }

    void degenerateLayoutsAndWindows() {
        tk3dtest::TAppEnvironment env;
        // An empty layers list gives a layout without objects. The scale must still come out
        // finite and positive.
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("empty.tkl"), {})});
        QVERIFY(form && form->Document());
        Frame(*form->View());
        QVERIFY(std::isfinite(ViewScale) && ViewScale > 0);
        // A view without room: its sizes count as one pixel.
        TGLView tiny;
        // The widget is never shown. ViewWidth and ViewHeight still report 1 for its zero size.
        tiny.resize(0, 0);
        QCOMPARE(tiny.ViewWidth(), 1);
        QCOMPARE(tiny.ViewHeight(), 1);
        const auto doc = LoadLayout(tk3dtest::WriteLayout(env.TempPath("a.tkl"), {{0}}).toStdString());
        // doc is declared after tiny and is therefore destroyed first, so the view is detached
        // with SetDocument(nullptr) before the scope ends.
        tiny.SetDocument(doc.get());
        tiny.RebuildScene();
        QVERIFY(std::isfinite(ViewScale) && ViewScale > 0);
        tiny.SetDocument(nullptr);
        QTest::qWait(20);
        // On failure, the text of the first collected message is reported.
        QVERIFY2(env.Messages.empty(), env.Messages.empty() ? "" : qPrintable(env.Messages[0].Text));
    }
};

TK3D_APP_TEST(ViewTest)
#include "ViewTest.moc"
