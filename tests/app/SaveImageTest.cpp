// Saving the view as a PNG: the picture at the view's size is what the
// window shows; at another size it shows the same part of the layout; the
// command asks for the size and the file and writes an opaque picture.
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "AppTest.h"
#include "controls/ExtEdit.h"
#include "printing/SaveImageDialog.h"
#include "printing/SaveViewImage.h"
#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "shell/RotationSlider.h"
#include "support/AppFixtures.h"

using namespace tk3d;

namespace {

// Builds the main window from the given command-line arguments at a fixed 700 x 520 size and waits
// until it is exposed, returning null if it never is, so every caller checks the pointer first.
// sendPostedEvents then delivers the events queued while the window was built, so the document and
// the view are ready before the test looks at them.
std::unique_ptr<TTKL3DForm> Open(const QStringList& arguments) {
    auto form = std::make_unique<TTKL3DForm>(arguments);
    form->resize(700, 520);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    QCoreApplication::sendPostedEvents(form.get());
    return form;
}

// The box of the pixels that are not white.
QRect Drawn(const QImage& image) {
    // Converting to RGB32 makes pixel() return the colour in the low 24 bits whatever the source
    // format was, and the mask drops alpha. An image that is white throughout gives a null QRect,
    // which the callers test with isEmpty.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xffffff) != 0xffffff) box |= QRect(x, y, 1, 1);
    return box;
}

// Counts the share of pixels whose summed absolute red, green and blue difference is above 48. For
// example, (255,255,255) against (230,230,230) differs by 75 and counts, while (255,255,255)
// against (245,245,245) differs by 30 and does not. Only a's size is walked, and the callers have
// checked both sizes for equality beforehand.
double DifferingShare(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int64_t differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
                ++differing;
        }
    return double(differing) / (double(x.width()) * x.height());
}

// True when each of the four edges lies within tolerance pixels: with a tolerance of 4, a box
// whose right edge is at 203 matches one whose right edge is at 200.
bool Near(const QRect& a, const QRect& b, int tolerance) {
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance &&
           std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

// Formats a rectangle as "left,top widthxheight" for the failure text.
QString Describe(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

}  // namespace

class SaveImageTest : public QObject {
    Q_OBJECT
private slots:
    // Runs the comparison once in the overview and once in the zoom mode.
    void pictureShowsWhatTheViewShows_data() {
        QTest::addColumn<bool>("overview");
        QTest::newRow("overview") << true;
        QTest::newRow("zoom") << false;
    }
    void pictureShowsWhatTheViewShows() {
        QFETCH(bool, overview);
        tk3dtest::TAppEnvironment env;
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("a.tkl"), {{0, 1, 2}})});
        QVERIFY(form && form->Document());
        // Zoom mode is entered with the value 60; ValueChanged is called right after SetValue.
        if (!overview) {
            form->sbPreview->click();
            form->ExtEdit1->SetValue(60);
            form->ExtEdit1->ValueChanged();
        }
        // Both sliders turn the view, so the comparison covers a rotated scene and not only the
        // flat one.
        form->TrackBar1->setValue(330);
        form->TrackBar3->setValue(20);
        TGLView& view = *form->View();
        // Gives the view time to draw the rotation before the framebuffer is grabbed.
        QTest::qWait(400);
        const QImage shown = view.grabFramebuffer();
        // The grabbed frame must have the view's own reported size; otherwise the pixel-by-pixel
        // comparison below would not line up.
        const QSize size(view.ViewWidth(), view.ViewHeight());
        QCOMPARE(shown.size(), size);
        // At the view's size, the rendered picture must match the window to within 1% of its
        // pixels and must be opaque.
        const QImage same = RenderViewImage(*form->Document(), view, size, form.get());
        QCOMPARE(same.size(), size);
        QVERIFY(!same.hasAlphaChannel());
        QVERIFY2(DifferingShare(same, shown) < 0.01, qPrintable(QString::number(DifferingShare(same, shown))));

        // Twice as large: the same part of the layout, in twice the pixels.
        const QImage twice = RenderViewImage(*form->Document(), view, size * 2, form.get());
        QCOMPARE(twice.size(), size * 2);
        const QRect drawn = Drawn(shown);
        QVERIFY(!drawn.isEmpty());
        // The expected box doubles both the corner and the size: a box at 50,40 of 200x100 becomes
        // 100,80 of 400x200. The 4-pixel tolerance allows for rounding.
        const QRect scaled(drawn.topLeft() * 2, drawn.size() * 2);
        QVERIFY2(Near(Drawn(twice), scaled, 4), qPrintable(Describe(Drawn(twice)) + " / " + Describe(scaled)));
        QVERIFY(env.Messages.empty());
    }

    void commandAsksForSizeAndFile() {
        tk3dtest::TAppEnvironment env;
        // The picture goes into the same temporary folder as the layout, which is the folder the
        // file dialog must offer.
        auto form = Open({tk3dtest::WriteLayout(env.TempPath("garden.tkl"), {{0, 1}})});
        QVERIFY(form && form->Document());
        const QString target = env.TempPath("picture.png");
        // Ctrl+S, as the user presses it: shortcuts go to the active window.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Both dialogs are modal and keyClick does not return while they are open, so their
        // handling is queued in advance. The zero-delay timer fires inside the dialog's own event
        // loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TSaveImageDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The dialog starts with the view size chosen and the width field disabled.
            QVERIFY(dialog->ViewSizeButton->isChecked());
            QVERIFY(!dialog->WidthEdit->isEnabled());
            dialog->OtherSizeButton->click();
            dialog->WidthEdit->SetValue(320);
            dialog->HeightEdit->SetValue(200);
            // The file dialog opens from inside the OK click, so its handler has to be queued
            // before that click.
            QTimer::singleShot(0, [&] {
                auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(files);
                // Offered beside the layout.
                QCOMPARE(files->directory().absolutePath(), QFileInfo(target).absolutePath());
                files->selectFile(target);
                // Invoking accept by name confirms the dialog the same way the user would.
                QMetaObject::invokeMethod(files, "accept");
            });
            dialog->OkButton->click();
        });
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        // Reading the file back checks that the requested 320 x 200 size reached the PNG, that the
        // picture has no alpha channel, and that something was drawn.
        const QImage saved(target);
        QCOMPARE(saved.size(), QSize(320, 200));
        QVERIFY(!saved.hasAlphaChannel());
        QVERIFY(!Drawn(saved).isEmpty());
        QVERIFY(env.Messages.empty());
    }
};

TK3D_APP_TEST(SaveImageTest)
#include "SaveImageTest.moc"
