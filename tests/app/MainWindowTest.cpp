// The main window: controls and their first state, the commands and what
// they write and rebuild, opening files (command line, drop, dialog, bad
// files), window placement and folder in the registry store, and the
// language switch in place.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <iostream>
#include <memory>

#include "AppTest.h"
#include "controls/ExtEdit.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "platform/Registry.h"
#include "shell/GLView.h"
#include "shell/Language.h"
#include "shell/LoadProgress.h"
#include "shell/MainWindow.h"
#include "shell/RecentFiles.h"
#include "shell/RotationSlider.h"
#include "shell/StatusLine.h"
#include "shell/WindowPlacement.h"
#include "support/AppFixtures.h"
#include "support/Screenshots.h"

using namespace tk3d;

namespace {

// The store key where the viewer keeps its placement, its default folder and its shading. The
// tests write to it and read from it directly.
constexpr const char* kViewerKey = "Software\\Kestrow\\Trakona\\11.0\\Viewer";

// A shown window that has handled its start message.
std::unique_ptr<TTKL3DForm> Open(const QStringList& arguments = {}) {
    auto form = std::make_unique<TTKL3DForm>(arguments);
    form->show();
    // Returns null when the window is never exposed, so each caller's QVERIFY(form) fails instead
    // of dereferencing a window that is not shown.
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    // Delivers the posted start event. commandLineFileOpensOnStartMessage shows that a
    // command-line file opens only here, not in the constructor.
    QCoreApplication::sendPostedEvents(form.get());
    return form;
}

QString Layout(const tk3dtest::TAppEnvironment& env, const QString& name,
               tk3dtest::TLayoutSpec spec = {{0, 1}}) {
    // A small two-entry spec is used when the caller gives none.
    return tk3dtest::WriteLayout(env.TempPath(name), spec);
}

void Drop(QWidget& target, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    // The drop lands at the centre of the target.
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // The window must accept the drag-enter, or a real drag would never reach the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent synchronously. Anything the window posts from the drop is still waiting in the queue
    // when this returns.
    QApplication::sendEvent(&target, &drop);
}

std::optional<std::string> ReadString(const char* key, const char* name) {
    TRegistry reg;
    // A key that cannot be opened gives nullopt, which failedSwitchKeepsTextsAndPreference uses as
    // proof that nothing was stored.
    if (!reg.OpenKeyReadOnly(key)) return std::nullopt;
    return reg.ReadString(name);
}

// A picture of the window with its title and the language menu.
void ShowCaptions(TTKL3DForm& form, const QString& name) {
    // Without TK3D_SCREENSHOT_DIR set, nothing happens and the waits are skipped, so ordinary runs
    // stay fast.
    if (qEnvironmentVariableIsEmpty("TK3D_SCREENSHOT_DIR")) return;
    QTest::qWait(50);
    // The menu is popped up over the window's top panel so that it shows in the picture. The waits
    // give it time to paint.
    form.PopupMenu3->popup(form.Panel1->mapToGlobal(QPoint(600, 10)));
    QTest::qWait(100);
    tk3dtest::SaveWindowWithTitle(form, {form.PopupMenu3}, name);
    form.PopupMenu3->hide();
}

// Takes what is written to stderr while it lives.
class TStderrCapture {
public:
    // Flushes first so earlier output still reaches the real stderr. It then keeps a duplicate of
    // descriptor 2 and points 2 at a temporary file, so both C and C++ stderr output is caught.
    TStderrCapture() : fFile(std::tmpfile()) {
        std::fflush(stderr);
        fSaved = dup(2);
        dup2(fileno(fFile), 2);
    }
    // Flushes before restoring descriptor 2 so nothing pending is lost, then closes the duplicate
    // and the temporary file.
    ~TStderrCapture() {
        std::fflush(stderr);
        dup2(fSaved, 2);
        close(fSaved);
        std::fclose(fFile);
    }
    // Returns everything caught since construction, not just the newest output. That is why
    // unsavedSettingsAreReported counts matches before and after an action.
    QString Text() {
        std::cerr.flush();
        std::fflush(stderr);
        std::rewind(fFile);
        QByteArray bytes;
        char buf[256];
        // Reads the file in 256-byte pieces until fread returns 0.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, fFile)) > 0;) bytes.append(buf, qsizetype(n));
        return QString::fromLocal8Bit(bytes);
    }

private:
    std::FILE* fFile;
    int fSaved;
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStartAsDefined_data() {
        // name is the button's object name. hint is its tooltip, toggle whether it is checkable,
        // down whether it starts checked, and enabled whether it starts usable.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("sbFile") << "sbFile"
                                << "Datei öffnen" << false << false << true;
        QTest::newRow("SpeedButton2") << "SpeedButton2"
                                      << "Programm beenden" << false << false << true;
        QTest::newRow("sbLandschaft") << "sbLandschaft"
                                      << "Landschaft anzeigen/verbergen" << true << true << true;
        QTest::newRow("sbArtNr") << "sbArtNr"
                                 << "Artikelnummern anzeigen/verbergen" << true << false << true;
        QTest::newRow("sbBez") << "sbBez"
                               << "Bezeichnungen anzeigen/verbergen" << true << false << true;
        QTest::newRow("sbHoehe") << "sbHoehe"
                                 << "Höhe anzeigen/verbergen" << true << false << true;
        QTest::newRow("sbSchwellen") << "sbSchwellen"
                                     << "Schwellen anzeigen/verbergen" << true << false << true;
        QTest::newRow("sbShaded") << "sbShaded"
                                  << "Schattierung ein/aus" << true << false << true;
        QTest::newRow("sbCoord") << "sbCoord"
                                 << "Koordinatenkreuz anzeigen/verbergen" << true << true << true;
        QTest::newRow("sbPageNums") << "sbPageNums"
                                    << "Seitenränder anzeigen/verbergen" << true << false << true;
        // sbLayer, sbPrint, sbPageSetup, sbCopy and sbSavePng need a document, so they start
        // disabled.
        QTest::newRow("sbLayer") << "sbLayer"
                                 << "Layer wählen" << false << false << false;
        QTest::newRow("SpeedButton1") << "SpeedButton1"
                                      << "Info" << false << false << true;
        QTest::newRow("sbPreview") << "sbPreview"
                                   << "Gesamtansicht ein/aus" << true << true << true;
        QTest::newRow("SpeedButton3") << "SpeedButton3"
                                      << "Hilfe" << false << false << true;
        QTest::newRow("sbPrint") << "sbPrint"
                                 << "Datei drucken" << false << false << false;
        QTest::newRow("sbPageSetup") << "sbPageSetup"
                                     << "Seite einrichten" << false << false << false;
        QTest::newRow("sbCopy") << "sbCopy"
                                << "In Druckerauflösung in die Zwischenablage kopieren" << false << false
                                << false;
        QTest::newRow("sbSavePng") << "sbSavePng"
                                   << "Ansicht als PNG-Bild speichern" << false << false << false;
    }
    void controlsStartAsDefined() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(bool, toggle);
        QFETCH(bool, down);
        QFETCH(bool, enabled);
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        auto* button = form->findChild<QToolButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->isCheckable(), toggle);
        QCOMPARE(button->isChecked(), down);
        QCOMPARE(button->isEnabled(), enabled);
        // A button may show an icon or a text, but not neither.
        QVERIFY(!button->icon().isNull() || !button->text().isEmpty());
    }

    void windowStartsWithoutDocument() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona®"));
        QVERIFY(!form->Document());
        QCOMPARE(form->sbArtNr->text(), QString("A"));
        QCOMPARE(form->lblZoom->text(), QString("Zoom: 1:"));
        QVERIFY(!form->lblZoom->isEnabled());
        QVERIFY(!form->ExtEdit1->isEnabled());
        // The zoom field starts at 10, allows at most three characters and names its range 1 to
        // 100 in its tooltip. It stays disabled while the overview is on.
        QCOMPARE(form->ExtEdit1->text(), QString("10"));
        QCOMPARE(form->ExtEdit1->toolTip(), QString("1 ... 100"));
        QCOMPARE(form->ExtEdit1->maxLength(), 3);
        // All three rotation sliders run from 0 to 360 in steps of 10 and start at 0.
        for (TRotationSlider* s : {form->TrackBar1, form->TrackBar2, form->TrackBar3}) {
            QCOMPARE(s->minimum(), 0);
            QCOMPARE(s->maximum(), 360);
            QCOMPARE(s->pageStep(), 10);
            QCOMPARE(s->tickInterval(), 10);
            QCOMPARE(s->value(), 0);
        }
        QCOMPARE(form->sbH->singleStep(), 100);
        QCOMPARE(form->sbV->pageStep(), 1000);
        // Every language in its own tongue, the active one marked.
        QStringList names, marked;
        for (QAction* a : form->PopupMenu3->actions()) {
            // Every language entry is visible, so none is hidden for lack of a file.
            QVERIFY(a->isVisible());
            names << a->text();
            if (a->isChecked()) marked << a->text();
        }
        QCOMPARE(names, (QStringList{"&Deutsch", "English (&UK)", "&English (US)", "&Nederlands"}));
        QCOMPARE(marked, QStringList{"&Deutsch"});
        QVERIFY(!form->View()->HasScene());
    }

    void commandLineFileOpensOnStartMessage() {
        tk3dtest::TAppEnvironment env;
        const QString file = Layout(env, "garden.tkl");
        // Built directly rather than through Open, to show that the document is still missing
        // after construction and arrives only with the posted start event.
        TTKL3DForm form({file});
        QVERIFY(!form.Document());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::sendPostedEvents(&form);
        QVERIFY(form.Document());
        QCOMPARE(form.FileName(), file);
        QCOMPARE(form.windowTitle(), QString("3D-Viewer für Trakona® - garden"));
        // Once a document is open, every button that needs one is enabled.
        for (QToolButton* b : {form.sbLayer, form.sbPrint, form.sbPageSetup, form.sbCopy, form.sbSavePng})
            QVERIFY(b->isEnabled());
        QVERIFY(form.View()->HasScene());
    }

    void togglesWriteSettingsAndRebuild() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({Layout(env, "a.tkl")});
        QVERIFY(form && form->Document());
        TGLView* view = form->View();
        struct TToggle {
            QToolButton* button;
            // A pointer to the getter, so one loop can check four different settings.
            bool (TGlobalSettings::*setting)() const;
        };
        for (const TToggle& t : {TToggle{form->sbArtNr, &TGlobalSettings::ShowArtNr},
                                 TToggle{form->sbBez, &TGlobalSettings::ShowDescription},
                                 TToggle{form->sbHoehe, &TGlobalSettings::ShowHeights},
                                 TToggle{form->sbSchwellen, &TGlobalSettings::ShowTies}}) {
            const int builds = view->SceneBuilds();
            // Each button is clicked twice. The first click must flip the setting and the checked
            // state and rebuild the scene exactly once. The second puts the setting back, so every
            // toggle starts from the file's own state.
            const bool before = (GlobalSettings.*t.setting)();
            t.button->click();
            QCOMPARE((GlobalSettings.*t.setting)(), !before);
            QCOMPARE(t.button->isChecked(), !before);
            QCOMPARE(view->SceneBuilds(), builds + 1);
            t.button->click();
            QCOMPARE((GlobalSettings.*t.setting)(), before);
        }
        int builds = view->SceneBuilds();
        // The landscape toggle changes the view state rather than a global setting, but it also
        // rebuilds once.
        form->sbLandschaft->click();
        QVERIFY(!view->State().Landscape);
        QCOMPARE(view->SceneBuilds(), builds + 1);

        // Only repaints: the cross, page borders, shading, sliders, scroll bars.
        builds = view->SceneBuilds();
        form->sbCoord->click();
        QVERIFY(!view->State().ShowCross);
        form->sbShaded->click();
        QVERIFY(view->State().Shaded);
        form->sbPageNums->click();
        form->TrackBar1->setValue(30);
        form->sbH->setValue(form->sbH->maximum());
        QCOMPARE(view->State().RotX, 30);
        // ScrollX takes the horizontal bar's value as it is.
        QCOMPARE(view->State().ScrollX, form->sbH->maximum());
        // None of these controls may rebuild the scene; they only repaint it.
        QCOMPARE(view->SceneBuilds(), builds);
    }

    void buttonsFollowTheOpenedFile() {
        tk3dtest::TAppEnvironment env;
        tk3dtest::TLayoutSpec spec{{0}};
        spec.flags = {1, 504};  // article numbers and ties shown
        auto form = Open({Layout(env, "ties.tkl", spec)});
        QVERIFY(form && form->Document());
        // The buttons take their checked states from the opened file's flags, not from their
        // defaults.
        QVERIFY(form->sbArtNr->isChecked());
        QVERIFY(form->sbSchwellen->isChecked());
        QVERIFY(!form->sbBez->isChecked());
    }

    void sliderHintsAndMenus() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        form->TrackBar1->setValue(135);
        // The tooltip shows the slider value with a degree sign.
        QCOMPARE(form->TrackBar1->toolTip(), QString("135°"));
        QMenu* menu = form->TrackBar2->ContextMenu();
        QStringList texts;
        for (QAction* a : menu->actions()) texts << a->text();
        // Nine entries from 0° to 360° in steps of 45°, so entry 2 is 90°.
        QCOMPARE(texts, QStringList({"0°", "45°", "90°", "135°", "180°", "225°", "270°", "315°", "360°"}));
        menu->actions()[2]->trigger();
        QCOMPARE(form->TrackBar2->value(), 90);
        // A menu entry moves only its own slider; the other two keep their values.
        QCOMPARE(form->TrackBar1->value(), 135);
        QCOMPARE(form->TrackBar3->value(), 0);
        QCOMPARE(form->TrackBar2->toolTip(), QString("90°"));
    }

    void overviewAndZoom() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({Layout(env, "a.tkl")});
        QVERIFY(form && form->Document());
        TGLView* view = form->View();
        const double overviewScale = ViewScale;
        int builds = view->SceneBuilds();
        // sbPreview starts checked, so this click leaves the overview, enables the zoom field and
        // rebuilds once.
        form->sbPreview->click();
        QVERIFY(form->ExtEdit1->isEnabled());
        QVERIFY(form->lblZoom->isEnabled());
        QVERIFY(!view->State().Overview);
        QCOMPARE(view->SceneBuilds(), builds + 1);
        const TScreenMetrics screen = view->ScreenMetrics();
        // The scale is screen pixels per millimetre divided by the zoom. For example, 1920 px over
        // 480 mm at zoom 10 gives 1920 / 4800 = 0.4, and at zoom 20 gives 0.2.
        QCOMPARE(ViewScale, screen.WidthPx / (screen.WidthMm * 10));
        QVERIFY(ViewScale != overviewScale);

        builds = view->SceneBuilds();
        form->ExtEdit1->selectAll();
        QTest::keyClicks(form->ExtEdit1, "20");
        // Return commits the typed 20. Typing alone is not checked.
        QTest::keyClick(form->ExtEdit1, Qt::Key_Return);
        QCOMPARE(view->State().Zoom, 20);
        QVERIFY(view->SceneBuilds() > builds);
        QCOMPARE(ViewScale, screen.WidthPx / (screen.WidthMm * 20));

        form->sbPreview->click();
        QVERIFY(!form->ExtEdit1->isEnabled());
        QVERIFY(!form->lblZoom->isEnabled());
        // Back in the overview, the scale returns exactly to the value it had before the overview
        // was left.
        QCOMPARE(ViewScale, overviewScale);
    }

    void droppingThreeFilesOpensTheFirst() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        const QString first = Layout(env, "first.tkl");
        // Only the first of the three dropped files is opened.
        Drop(*form, {first, Layout(env, "second.tkl"), Layout(env, "third.tkl")});
        // Not inside the drop: the source of the drag waits for it.
        QVERIFY(form->FileName().isEmpty());
        // Delivering the posted events opens the file that the drop queued.
        QCoreApplication::sendPostedEvents(form.get());
        QCOMPARE(form->FileName(), first);
        QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona® - first"));
    }

    // The error box of a dropped file comes after the drop has returned.
    void droppedBadFileReportsAfterTheDrop() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        Drop(*form, {tk3dtest::WriteInvalidFile(env.TempPath("bad.tkl"))});
        // No box during the drop itself. It appears only once the posted events are delivered.
        QVERIFY(env.Messages.empty());
        QCoreApplication::sendPostedEvents(form.get());
        QCOMPARE(env.Messages.size(), size_t(1));
        QVERIFY(!form->Document());
    }

    // A file that is no layout (other first bytes, a picture, a folder) or
    // cannot be read leaves the open layout as it was, opened or dropped;
    // the box names the file in its caption.
    void fileThatIsNoLayoutKeepsTheOpenOne_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // %1 is filled with the full path of the bad file.
        const QString invalid = "Datei %1 ist ungültig oder paßt nicht zu dieser Programmversion!";
        QTest::newRow("text") << "text" << invalid;
        QTest::newRow("picture") << "picture" << invalid;
        QTest::newRow("folder") << "folder" << invalid;
        // A zero-length file gets the same "invalid" box as a wrong format, a picture or a folder.
        // Only a missing file gets the "cannot be opened" text.
        QTest::newRow("empty") << "empty" << invalid;
        QTest::newRow("missing") << "missing"
                                 << "Datei %1 kann nicht geöffnet werden";
    }
    void fileThatIsNoLayoutKeepsTheOpenOne() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        tk3dtest::TAppEnvironment env;
        const QString good = Layout(env, "good.tkl");
        auto form = Open({good});
        QVERIFY(form && form->Document());
        const TRailList* document = form->Document();
        form->sbH->setValue(form->sbH->maximum());
        // Nothing is created for "missing", and "picture" uses its own name "photo.png" instead of
        // "bad.picture".
        QString bad = env.TempPath("bad." + kind);
        if (kind == "text") tk3dtest::WriteInvalidFile(bad);
        if (kind == "picture") {
            bad = env.TempPath("photo.png");
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(bad));
        }
        if (kind == "folder") QVERIFY(QDir().mkdir(bad));
        // Opening for writing creates the file with zero length. The temporary QFile closes it at
        // once.
        if (kind == "empty") QVERIFY(QFile(bad).open(QIODevice::WriteOnly));
        for (const bool drop : {false, true}) {
            env.Messages.clear();
            if (drop) {
                // A missing file is tried only through OpenFile, never by dropping.
                if (kind == "missing") continue;
                Drop(*form, {bad});
                QCoreApplication::sendPostedEvents(form.get());
            } else {
                form->OpenFile(bad);
            }
            // The same document object, not a reload. The horizontal bar also keeps its maximum,
            // so the view was not reset.
            QCOMPARE(form->Document(), document);
            QCOMPARE(form->FileName(), good);
            QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona® - good"));
            QCOMPARE(form->sbH->value(), form->sbH->maximum());
            QVERIFY(form->View()->HasScene());
            QVERIFY(form->sbPrint->isEnabled());
            QCOMPARE(env.Messages.size(), size_t(1));
            QCOMPARE(env.Messages[0].Icon, TMessageIcon::Error);
            // The caption names the bad file by its file name; the text names its full path.
            QCOMPARE(env.Messages[0].Caption, "3D-Viewer für Trakona® - " + QFileInfo(bad).fileName());
            QCOMPARE(env.Messages[0].Text, message.arg(bad));
        }
    }

    // A file that starts like a layout replaces the open one, also when it
    // then fails to read: the window is left without a document.
    void brokenLayoutAfterValidLeavesNoDocument() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({Layout(env, "good.tkl")});
        QVERIFY(form && form->Document());
        form->sbH->setValue(form->sbH->maximum());
        form->sbV->setValue(form->sbV->minimum());
        // ScrollX must be non-zero here, or the later check that it is reset to 0 would prove
        // nothing.
        QVERIFY(form->View()->State().ScrollX != 0);
        QFile whole(Layout(env, "whole.tkl"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QString bad = env.TempPath("cut.tkl");
        QFile cut(bad);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(40));
        cut.close();
        form->OpenFile(bad);
        // The scroll bars go with the rest of the closed file.
        for (QScrollBar* bar : {form->sbH, form->sbV}) {
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->maximum(), 0);
            QCOMPARE(bar->value(), 0);
        }
        QCOMPARE(form->View()->State().ScrollX, 0);
        QCOMPARE(form->View()->State().ScrollY, 0);
        QVERIFY(!form->Document());
        QVERIFY(form->FileName().isEmpty());
        QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona®"));
        for (QToolButton* b : {form->sbLayer, form->sbPrint, form->sbPageSetup, form->sbCopy, form->sbSavePng})
            QVERIFY(!b->isEnabled());
        QVERIFY(!form->View()->HasScene());
        QCOMPARE(env.Messages.size(), size_t(1));
        QCOMPARE(env.Messages[0].Icon, TMessageIcon::Error);
        QCOMPARE(env.Messages[0].Caption, QString("3D-Viewer für Trakona® - cut.tkl"));
        // The box carries the read error text itself rather than the "invalid" message.
        QCOMPARE(env.Messages[0].Text, QString("Stream-Lesefehler"));
    }

    // Files of a few megabytes load on a worker thread; the document and the
    // errors arrive as with small files, once the load has finished.
    void bigFilesLoadBehindAProgressWindow() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        const QString good = Layout(env, "big.tkl");
        const QString bad = tk3dtest::WriteInvalidFile(env.TempPath("bigbad.tkl"));
        // Appending kProgressFileSize zero bytes pushes both files past the size at which the load
        // goes to a worker.
        for (const QString& file : {good, bad}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append));
            f.write(QByteArray(int(kProgressFileSize), '\0'));
        }
        form->OpenFile(good);
        // QTRY polls until the worker has finished.
        QTRY_VERIFY(!form->Loading());
        QVERIFY(form->Document());
        QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona® - big"));
        // Checked before the load starts: the open layout stays.
        form->OpenFile(bad);
        // The bad file is rejected before any worker starts, so no load is running and no busy
        // cursor is left behind.
        QVERIFY(!form->Loading());
        QVERIFY(form->Document());
        QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona® - big"));
        QCOMPARE(env.Messages.size(), size_t(1));
        QVERIFY(env.Messages[0].Text.contains("ist ungültig"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void scrollRangesAreSymmetric() {
        tk3dtest::TAppEnvironment env;
        tk3dtest::TLayoutSpec spec{{0}};
        // Negative coordinates put the whole layout left of and above the origin.
        spec.x = -8000;
        spec.y = -3000;
        auto form = Open({Layout(env, "west.tkl", spec)});
        QVERIFY(form && form->Document());
        const TRect r = form->Document()->GetBounds(false);
        QVERIFY(r.Right < 0);
        // Each bar's range is symmetric around 0, from minus to plus the absolute edge value. For
        // example a Right of -5000 gives a range of -5000 to 5000, and the bar starts at 0.
        QCOMPARE(form->sbH->maximum(), std::abs(r.Right));
        QCOMPARE(form->sbH->minimum(), -std::abs(r.Right));
        QCOMPARE(form->sbV->maximum(), std::abs(r.Bottom));
        QCOMPARE(form->sbV->minimum(), -std::abs(r.Bottom));
        QCOMPARE(form->sbH->value(), 0);
    }

    // A scene cut at its memory limit is reported once per opened file, not
    // at every rebuild.
    void cutSceneIsReportedOnce() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        // A limit of one byte forces every build to be cut, so each open should report it.
        form->View()->SetMaxSceneBytes(1);
        const QString file = Layout(env, "a.tkl");
        form->OpenFile(file);
        QTest::qWait(20);
        QCOMPARE(env.Messages.size(), size_t(1));
        QCOMPARE(env.Messages[0].Icon, TMessageIcon::Information);
        QVERIFY(env.Messages[0].Text.contains("zu groß für den Speicher"));
        const int builds = form->View()->SceneBuilds();
        // Two rebuilds with a cut scene must add no box.
        form->sbArtNr->click();
        form->sbPreview->click();
        QTest::qWait(20);
        QVERIFY(form->View()->SceneBuilds() >= builds + 2);
        QCOMPARE(env.Messages.size(), size_t(1));
        // Opening the same file again counts as a new open and reports once more.
        form->OpenFile(file);
        QTest::qWait(20);
        QCOMPARE(env.Messages.size(), size_t(2));
    }

    // A store that cannot be written (here its folder is a file) loses the
    // placement and the language; the user is told on stderr.
    void unsavedSettingsAreReported() {
        tk3dtest::TAppEnvironment env;
        // A plain file named "user" sits where the store needs a folder, so every save fails.
        QFile blocker(env.ConfigRoot() + "/user");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TStderrCapture err;
        auto form = Open();
        QVERIFY(form);
        // Starting only reads the store, so nothing is reported yet.
        QVERIFY(!err.Text().contains("could not be saved"));
        form->SwitchLanguage("ENU");
        QVERIFY(err.Text().contains("the settings could not be saved to " + env.ConfigRoot() + "/user/"));
        form->SwitchLanguage("");
        // Text is cumulative, so matches are counted before closing. Closing must add exactly one
        // report.
        const int before = int(err.Text().count("could not be saved"));
        form->close();
        QCOMPARE(int(err.Text().count("could not be saved")), before + 1);
    }

    void placementAndFolderRoundTrip() {
        tk3dtest::TAppEnvironment env;
        {
            TRegistry reg;
            QVERIFY(reg.OpenKey(kViewerKey, true));
            // A folder stored in advance must appear as the window's DefFileDir at start.
            QVERIFY(reg.WriteString("DefFileDir", "/layouts/"));
        }
        QRect placed;
        {
            auto form = Open();
            QVERIFY(form);
            QCOMPARE(form->DefFileDir(), QString("/layouts/"));
            form->setGeometry(130, 140, 820, 610);
            // The wait lets the new geometry settle before it is read back.
            QTest::qWait(50);
            placed = form->normalGeometry();
            form->close();
        }
        TRegistry reg;
        QVERIFY(reg.OpenKeyReadOnly(kViewerKey));
        // Closing writes a placement record of TWindowPlacement::kSize bytes and leaves the stored
        // folder unchanged.
        QCOMPARE(reg.ReadBinary("Placement")->size(), size_t(TWindowPlacement::kSize));
        QCOMPARE(ReadString(kViewerKey, "DefFileDir"), std::optional<std::string>("/layouts/"));
        auto again = Open();
        QVERIFY(again);
        // A new window restores the normal geometry that the first one saved.
        QCOMPARE(again->normalGeometry(), placed);
    }

    void shadedViewIsKeptInTheSettings() {
        tk3dtest::TAppEnvironment env;
        {
            auto form = Open();
            QVERIFY(form);
            QVERIFY(!form->View()->State().Shaded);
            form->sbShaded->click();
            form->close();
        }
        TRegistry reg;
        QVERIFY(reg.OpenKeyReadOnly(kViewerKey));
        // Shading is stored as the integer 1 and restored at the next start, both on the button
        // and in the view.
        QCOMPARE(reg.ReadInteger("Shaded"), std::optional<int32_t>(1));
        auto again = Open();
        QVERIFY(again);
        QVERIFY(again->sbShaded->isChecked());
        QVERIFY(again->View()->State().Shaded);
    }

    void openDialogRemembersTheFolder() {
        tk3dtest::TAppEnvironment env;
        const QString file = Layout(env, "chosen.tkl");
        auto form = Open();
        QVERIFY(form);
        // The file dialog is modal. This timer checks its filters, then picks and accepts the file
        // from inside the dialog's event loop.
        QTimer::singleShot(0, [file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->nameFilters(), QStringList({"Trakona-Dateien (*.tkl)", "Alle dateien (*)"}));
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        form->sbFile->click();
        QCOMPARE(form->FileName(), file);
        // The remembered folder is the file's absolute folder with a trailing slash, and closing
        // writes it to the store.
        QCOMPARE(form->DefFileDir(), QFileInfo(file).absolutePath() + "/");
        form->close();
        QCOMPARE(ReadString(kViewerKey, "DefFileDir"),
                 std::optional<std::string>(form->DefFileDir().toStdString()));
    }

    void storedValuesThatDoNotFitAreIgnored() {
        tk3dtest::TAppEnvironment env;
        {
            TRegistry reg;
            QVERIFY(reg.OpenKey(kViewerKey, true));
            TWindowPlacement p;
            p.NormalPosition = QRect(10, 10, 300, 200);
            // The record is cut to 40 bytes, so Decode cannot accept it and the window falls back
            // to its default size of 1000 by 720.
            const QByteArray bytes = p.Encode().left(40);
            QVERIFY(reg.WriteBinary("Placement", TRegBinary(bytes.begin(), bytes.end())));
            QVERIFY(reg.OpenKey("\\Software\\Kestrow\\Trakona\\11.0\\Settings", true));
            QVERIFY(reg.WriteString("DefFileDir", "/planner/"));
        }
        auto form = Open();
        QVERIFY(form);
        QCOMPARE(form->size(), QSize(1000, 720));
        // Without a folder of its own the viewer takes the planner's.
        QCOMPARE(form->DefFileDir(), QString("/planner/"));
    }

    // The encoding must keep a fixed size of 44 bytes and round-trip both the position and the
    // show command. Changing the first byte to 40 makes Decode refuse the record.
    void placementRecordLayout() {
        TWindowPlacement p;
        p.ShowCmd = TWindowPlacement::kShowMaximized;
        p.NormalPosition = QRect(-20, 30, 640, 480);
        const QByteArray bytes = p.Encode();
        QCOMPARE(bytes.size(), 44);
        QCOMPARE(bytes.left(12), QByteArray("\x2c\0\0\0\0\0\0\0\x03\0\0\0", 12));
        // left, top, right, bottom
        QCOMPARE(bytes.right(16), QByteArray("\xec\xff\xff\xff\x1e\0\0\0\x6c\x02\0\0\xfe\x01\0\0", 16));
        const auto back = TWindowPlacement::Decode(bytes);
        QVERIFY(back);
        QCOMPARE(back->NormalPosition, p.NormalPosition);
        QCOMPARE(back->ShowCmd, p.ShowCmd);
        QByteArray wrongLength = bytes;
        wrongLength[0] = 40;
        QVERIFY(!TWindowPlacement::Decode(wrongLength));
    }

    void languageSwitchInPlace() {
        tk3dtest::TAppEnvironment env;
        auto form = Open({Layout(env, "garden.tkl")});
        QVERIFY(form && form->Document());
        TTKL3DForm* const window = form.get();
        // The preference value is named by the program's path, as StorePreference writes it.
        const std::string valueName = ProgramPath().toStdString();
        struct TStep {
            QAction* entry;
            const char* preference;
            const char* openTip;
            const char* title;
            const char* picture;
        };
        // Each step gives the menu entry, the preference it must store, the tooltip and title it
        // must show, and the picture name. German stores an empty string and takes no picture.
        const TStep steps[] = {
            {form->miEnglish, "ENU", "Open file", "3D-Viewer for Trakona® - garden", "captions-en"},
            {form->miDutch, "NLD", "Bestand openen", "3D-viewer voor Trakona® - garden", "captions-nl"},
            {form->miEnglishGB, "ENG", "Open file", "3D-Viewer for Trakona® - garden", "captions-en-gb"},
            {form->miDeutsch, "", "Datei öffnen", "3D-Viewer für Trakona® - garden", nullptr},
        };
        for (const TStep& step : steps) {
            step.entry->trigger();
            QCOMPARE(form->sbFile->toolTip(), QString::fromUtf8(step.openTip));
            QCOMPARE(form->windowTitle(), QString::fromUtf8(step.title));
            // Only the triggered entry is checked in the language menu.
            for (QAction* a : form->PopupMenu3->actions()) QCOMPARE(a->isChecked(), a == step.entry);
            QVERIFY(form->Document());
            QVERIFY(form->isVisible());
            // The switch writes the preference under the menu's Locales key at once, not only at
            // close.
            QCOMPARE(ReadString("Software\\Borland\\Locales", valueName.c_str()),
                     std::optional<std::string>(step.preference));
            if (step.picture) ShowCaptions(*form, step.picture);
        }
        QCOMPARE(ActiveLanguageCode(), QString("deu"));
        // The same window object throughout, so the switch retranslates in place rather than
        // rebuilding the window.
        QCOMPARE(form.get(), window);
        // After the switches, the zoom tooltip is back in its German form.
        QCOMPARE(form->ExtEdit1->toolTip(), QString("1 ... 100"));
        QVERIFY(env.Messages.empty());
    }

    // The next start takes the stored choice: the same language marked and
    // the same title.
    void storedLanguageAtTheNextStart_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("British") << "ENG" << "3D-Viewer for Trakona®";
        QTest::newRow("American") << "ENU" << "3D-Viewer for Trakona®";
        QTest::newRow("Dutch") << "NLD" << "3D-viewer voor Trakona®";
        QTest::newRow("German") << "" << "3D-Viewer für Trakona®";
    }
    void storedLanguageAtTheNextStart() {
        QFETCH(QString, code);
        QFETCH(QString, title);
        tk3dtest::TAppEnvironment env;
        {
            auto first = Open();
            QVERIFY(first);
            // Storing the choice is what counts here. The first window is destroyed at the end of
            // this block.
            first->SwitchLanguage(code);
        }
        // As a new process: the built-in texts until the preference is read.
        UseBuiltInTexts();
        // CheckLanguage reads the stored preference, as at a real start, before the new window is
        // built.
        QVERIFY(CheckLanguage());
        auto form = Open();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), title);
        QStringList marked;
        for (QAction* a : form->PopupMenu3->actions())
            if (a->isChecked()) marked << a->text();
        // An empty code expects the German entry to be marked.
        const QAction* expected = code == "ENG"   ? form->miEnglishGB
                                  : code == "ENU" ? form->miEnglish
                                  : code == "NLD" ? form->miDutch
                                                  : form->miDeutsch;
        QCOMPARE(marked, QStringList{expected->text()});
        QVERIFY(env.Messages.empty());
    }

    void failedSwitchKeepsTextsAndPreference() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        // The program path points into an empty temporary folder, so no English file is found. The
        // switch fails with one box, the texts and marked entry stay German, and no preference is
        // written.
        SetProgramPath(env.TempPath("tk3d"));
        form->miEnglish->trigger();
        QCOMPARE(env.Messages.size(), size_t(1));
        QCOMPARE(form->sbFile->toolTip(), QString("Datei öffnen"));
        QVERIFY(form->miDeutsch->isChecked());
        QVERIFY(!form->miEnglish->isChecked());
        QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona®"));
        QVERIFY(!ReadString("Software\\Borland\\Locales", ProgramPath().toStdString().c_str()));
    }

    void wheelAndDragMoveTheControls() {
        tk3dtest::TAppEnvironment env;
        tk3dtest::TLayoutSpec spec{{0, 0, 0, 0, 0, 0}};
        spec.y = -3000;
        auto form = Open({Layout(env, "a.tkl", spec)});
        QVERIFY(form && form->Document());
        TGLView* view = form->View();
        const QPointF centre(view->width() / 2.0, view->height() / 2.0);
        auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
            QWheelEvent e(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &e);
        };
        // The overview shows the whole layout: the wheel does not scroll it.
        wheel(-120, Qt::NoModifier);
        wheel(120, Qt::ShiftModifier);
        // In the overview the wheel changes neither bar, and the vertical bar is disabled.
        QCOMPARE(form->sbV->value(), 0);
        QCOMPARE(form->sbH->value(), 0);
        QVERIFY(!form->sbV->isEnabled());
        form->sbPreview->click();
        QVERIFY(form->sbV->isEnabled());
        wheel(-120, Qt::NoModifier);
        // Outside the overview one notch down (-120) moves the vertical bar by 100, and Shift with
        // a notch up moves the horizontal bar by -100.
        QCOMPARE(form->sbV->value(), 100);
        wheel(120, Qt::ShiftModifier);
        QCOMPARE(form->sbH->value(), -100);
        wheel(120, Qt::ControlModifier);
        // Ctrl with a notch up lowers the zoom from 10 to 9; two notches down raise it above 9
        // again.
        QCOMPARE(form->ExtEdit1->text(), QString("9"));
        QCOMPARE(view->State().Zoom, 9);
        wheel(-240, Qt::ControlModifier);
        QVERIFY(form->ExtEdit1->ValueAsInteger() > 9);

        const int builds = view->SceneBuilds();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::mouseMove(view, centre.toPoint() + QPoint(40, -20));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre.toPoint() + QPoint(40, -20));
        QCOMPARE(form->TrackBar3->value(), 20);
        // Dragging 40 px right and 20 px up sets TrackBar3 to 20 and TrackBar1 to 350. The
        // expected values amount to half a degree per pixel, with the upward -10 wrapped into the
        // 0 to 360 range.
        QCOMPARE(form->TrackBar1->value(), 350);
        // Turning the view by drag only repaints; it does not rebuild the scene.
        QCOMPARE(view->SceneBuilds(), builds);
    }

    // Opened files go to the front of the Open button's menu, once each,
    // and stay there for the next start; a file that is gone cannot be
    // chosen; a chosen entry opens its file.
    void recentFilesUnderTheOpenButton() {
        tk3dtest::TAppEnvironment env;
        const QString a = Layout(env, "a.tkl"), b = Layout(env, "b.tkl"), c = Layout(env, "c.tkl");
        auto entries = [](TTKL3DForm& form) {
            // Emitting aboutToShow makes the menu fill itself as it would when opened by hand.
            emit form.RecentFilesMenu->aboutToShow();
            QStringList texts;
            for (QAction* action : form.RecentFilesMenu->actions())
                texts << action->text() + (action->isEnabled() ? "" : " (off)");
            return texts;
        };
        {
            auto form = Open();
            QVERIFY(form);
            // With no history, one disabled placeholder entry is shown.
            QCOMPARE(entries(*form), QStringList({"Keine zuletzt geöffneten Dateien (off)"}));
            for (const QString& file : {a, b, c, a}) form->OpenFile(file);
            // Opening a, b, c and then a again gives a, c, b: a reopened file moves to the front
            // instead of appearing twice.
            QCOMPARE(form->RecentFiles(), QStringList({a, c, b}));
            form->OpenFile(tk3dtest::WriteInvalidFile(env.TempPath("bad.tkl")));
            // A file that fails to open is not added to the history.
            QCOMPARE(form->RecentFiles(), QStringList({a, c, b}));
            form->close();
        }
        QVERIFY(QFile::remove(c));
        auto form = Open();
        QVERIFY(form);
        // Entries are numbered with keyboard accelerators. The deleted c stays listed but
        // disabled.
        QCOMPARE(entries(*form), QStringList({"&1 a.tkl", "&2 c.tkl (off)", "&3 b.tkl"}));
        form->RecentFilesMenu->actions()[2]->trigger();
        QCOMPARE(form->FileName(), b);
        // Opening from the menu moves b to the front as well.
        QCOMPARE(form->RecentFiles(), QStringList({b, a, c}));

        // Bounded: the oldest go.
        QStringList files;
        // Twelve files go in, newest first, and kMaxRecentFiles are kept. Since the first is 11
        // and the last is 4, the eight newest remain.
        for (int i = 0; i < 12; ++i) files = WithRecentFile(files, QString("/l/%1.tkl").arg(i));
        QCOMPARE(files.size(), kMaxRecentFiles);
        QCOMPARE(files.first(), QString("/l/11.tkl"));
        QCOMPARE(files.last(), QString("/l/4.tkl"));
    }

    void statusLineFollowsTheView() {
        tk3dtest::TAppEnvironment env;
        auto form = Open();
        QVERIFY(form);
        TStatusLine* status = form->StatusLine();
        // Before any file is opened, the status line says that no file is open.
        QCOMPARE(status->FileText(), QString("Keine Datei geöffnet"));
        form->OpenFile(Layout(env, "garden.tkl"));
        QCOMPARE(status->FileText(), QString("garden.tkl"));
        // In the overview the scale field shows "Gesamtansicht" instead of a ratio.
        QCOMPARE(status->ScaleText(), QString("Gesamtansicht"));
        QCOMPARE(status->AnglesText(), QString("X: 0°   Y: 0°   Z: 0°"));
        form->TrackBar1->setValue(330);
        form->TrackBar2->setValue(10);
        form->TrackBar3->setValue(45);
        QCOMPARE(status->AnglesText(), QString("X: 330°   Y: 10°   Z: 45°"));
        form->sbPreview->click();
        // Outside the overview it shows the zoom as a ratio, 1:10 at the start value.
        QCOMPARE(status->ScaleText(), QString("Maßstab 1:10"));
        form->SwitchLanguage("ENU");
        // A language switch retranslates the status line at once. Switching back with an empty
        // code leaves German stored.
        QCOMPARE(status->ScaleText(), QString("Scale 1:10"));
        form->SwitchLanguage("");
        QVERIFY(env.Messages.empty());
    }
};

TK3D_APP_TEST(MainWindowTest)
#include "MainWindowTest.moc"
