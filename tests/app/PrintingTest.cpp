// Printing from the window: the overlap dialog and the page setup with their
// units and limits, printing to a PDF printer with copies, collation and
// page ranges, the clipboard copy and the page borders over the view.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "AppTest.h"
#include "controls/ExtEdit.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "printing/ClipboardCopy.h"
#include "printing/OverlapDialog.h"
#include "printing/PageBorderOverlay.h"
#include "printing/PageSetupDialog.h"
#include "printing/PrintCommand.h"
#include "printing/PrinterSession.h"
#include "shell/GLView.h"
#include "shell/Help.h"
#include "shell/Language.h"
#include "shell/MainWindow.h"
#include "support/AppFixtures.h"
#include "support/Screenshots.h"

using namespace tk3d;

namespace {

// The session's printer and margins as at start, the PDF printer standing in.
struct TSessionReset {
    // Resetting on both construction and destruction means a test starts with the session's PDF
    // printer and empty margins. It also leaves them that way, even after swapping in a null
    // printer or a 9600 dpi one, so later tests are not affected.
    TSessionReset() { Reset(); }
    ~TSessionReset() { Reset(); }
    static void Reset() {
        TPrinterSession::Instance().SetPrinter(MakePdfPrinter());
        TPrinterSession::Instance().Margins = {};
    }
};

// German or English texts while the object lives.
struct TLanguage {
    // Only English needs a library, because German is the built-in text set. The destructor
    // returns to the built-in texts, so the next test again sees the German strings that most
    // comparisons in this file expect.
    explicit TLanguage(bool english) {
        if (english) QVERIFY(LoadLanguageLibrary(kLocaleEnglishUS));
    }
    ~TLanguage() { UseBuiltInTexts(); }
};

// A layout of one object of width x height millimetres at the origin.
std::unique_ptr<TRailList> Layout(const tk3dtest::TAppEnvironment& env, double width, double height) {
    // The spec is written to print.tkl in the environment's temporary folder and loaded back.
    // Tests therefore print the parsed layout rather than the spec itself.
    tk3dtest::TLayoutSpec spec({0});
    spec.x = 0;
    spec.y = -height;
    spec.width = width;
    spec.height = height;
    return LoadLayout(tk3dtest::WriteLayout(env.TempPath("print.tkl"), spec).toStdString());
}

// Asks the external pdfinfo tool for the page count, waiting up to 30 s. A line such as "Pages:
// 3" gives mid(6) = "          3", which trims to 3. If the process does not finish or prints no
// such line, the result is -1, which never equals an expected page count.
int PdfPages(const QString& path) {
    QProcess info;
    info.start("pdfinfo", {path});
    if (!info.waitForFinished(30000)) return -1;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// Each printing test gets its own PDF printer aimed at its own file, so the session's printer is
// left untouched.
std::unique_ptr<QPrinter> PdfPrinterTo(const QString& path) {
    auto printer = MakePdfPrinter();
    printer->setOutputFileName(path);
    return printer;
}

// Runs a modal dialog while act works it as a user would.
template <class Dialog>
void WhileOpen(std::function<void(Dialog&)> act) {
    // A zero-delay timer runs act only once the event loop spins, which happens inside the modal
    // exec of whichever call opens the dialog. WhileOpen must therefore be called before that
    // call. A failing QVERIFY here returns only from the lambda.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(*dialog);
    });
}

// Returns null when the window is never exposed, and callers QVERIFY the result. Posted and
// pending events are then flushed so the window has handled what showing it queued before the test
// acts on it.
std::unique_ptr<TTKL3DForm> OpenWindow(const QString& file) {
    auto form = std::make_unique<TTKL3DForm>(QStringList{file});
    form->resize(900, 650);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    QCoreApplication::sendPostedEvents(form.get());
    QCoreApplication::processEvents();
    return form;
}

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text both fields show for the overlap a fresh environment holds. 10 mm is
    // 0.39 in, shown as 0.4, with one decimal.
    void overlapDialogUnitsAndLimits_data() {
        QTest::addColumn<bool>("inch");
        QTest::addColumn<QString>("shown");
        QTest::newRow("metric") << false << "10";
        QTest::newRow("inch") << true << "0.4";  // one decimal more than in mm
    }
    // FillOverlap copies the settings into the fields and StoreOverlap writes them back, so the
    // stored values are what the fields hold after SetValue.
    void overlapDialogUnitsAndLimits() {
        QFETCH(bool, inch);
        QFETCH(QString, shown);
        tk3dtest::TAppEnvironment env;
        GlobalSettings.SetInchUnits(inch);
        TOverlapDlg dialog;
        FillOverlap(dialog);
        QCOMPARE(dialog.XOverlap->text(), shown);
        QCOMPARE(dialog.YOverlap->text(), shown);
        if (!inch) {
            QCOMPARE(dialog.XOverlap->maxLength(), 3);
            QCOMPARE(dialog.XOverlap->toolTip(), QString("0 ... 100"));
        }
        QCOMPARE(dialog.XOverlap->MaxValue(), 100.0);
        // Beyond the limit the field holds 100; values are whole millimetres.
        dialog.XOverlap->SetValue(250);
        // In inches, 0.7 in is 17.78 mm, which is stored as 18 whole millimetres. In millimetres,
        // 17 is stored unchanged.
        dialog.YOverlap->SetValue(inch ? 0.7 * 25.4 : 17);
        StoreOverlap(dialog);
        // In inches the field's largest value is 3.9", 99 mm.
        QCOMPARE(GlobalSettings.OverlapX(), inch ? 99 : 100);
        QCOMPARE(GlobalSettings.OverlapY(), inch ? 18 : 17);
    }

    // Cancel (Button2) makes EditOverlap return false and leaves X at 12. OK (Button1) returns
    // true and stores 50, while Y keeps the 34 the dialog was filled with.
    void overlapDialogCancelKeepsTheSettings() {
        tk3dtest::TAppEnvironment env;
        GlobalSettings.SetOverlapX(12);
        GlobalSettings.SetOverlapY(34);
        WhileOpen<TOverlapDlg>([](TOverlapDlg& d) {
            QVERIFY(!d.Button3->isVisible());  // opened from the page setup: no help
            d.XOverlap->SetValue(50);
            d.Button2->click();
        });
        QVERIFY(!EditOverlap(nullptr));
        QCOMPARE(GlobalSettings.OverlapX(), 12);
        WhileOpen<TOverlapDlg>([](TOverlapDlg& d) {
            d.XOverlap->SetValue(50);
            d.Button1->click();
        });
        QVERIFY(EditOverlap(nullptr));
        QCOMPARE(GlobalSettings.OverlapX(), 50);
        QCOMPARE(GlobalSettings.OverlapY(), 34);
    }

    // Enter in a field confirms the dialog, unless the field refuses what
    // was typed: then the dialog stays open for the user to mend it.
    void overlapDialogEnterConfirms_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("stored");
        QTest::newRow("whole millimetres") << "25" << true << 25;
        QTest::newRow("clamped") << "250" << true << 100;
        QTest::newRow("a fraction") << "2,5" << false << 12;
    }
    // Row by row, "25" is stored as typed and "250" is clamped to the 100 maximum. "2,5" is
    // refused: the dialog stays open showing the old 12, Escape closes it, and nothing changes.
    void overlapDialogEnterConfirms() {
        QFETCH(QString, typed);
        QFETCH(bool, confirmed);
        QFETCH(int, stored);
        tk3dtest::TAppEnvironment env;
        GlobalSettings.SetOverlapX(12);
        GlobalSettings.SetOverlapY(34);
        bool stayedOpen = false;
        QString shown;
        // Capturing by reference is possible because the lambda runs inside EditOverlap's modal
        // loop, before these locals go out of scope.
        WhileOpen<TOverlapDlg>([&](TOverlapDlg& d) {
            d.XOverlap->setFocus();
            d.XOverlap->selectAll();
            QTest::keyClicks(d.XOverlap, typed);
            QTest::keyClick(d.XOverlap, Qt::Key_Return);
            stayedOpen = d.isVisible();
            shown = d.XOverlap->text();
            if (stayedOpen) QTest::keyClick(d.XOverlap, Qt::Key_Escape);
        });
        QCOMPARE(EditOverlap(nullptr), confirmed);
        QCOMPARE(stayedOpen, !confirmed);
        if (stayedOpen) QCOMPARE(shown, QString("12"));
        QCOMPARE(GlobalSettings.OverlapX(), stored);
        QCOMPARE(GlobalSettings.OverlapY(), 34);
    }

    // With the built-in German texts, the dialog's help context resolves to the German printing
    // page.
    void overlapHelpHasItsPage() {
        tk3dtest::TAppEnvironment env;
        QVERIFY(
            HelpPagePath(HelpUrl(kHelpShowContext, TOverlapDlg::kHelpContext)).endsWith("/de/printing.html"));
    }

    void overlapDialogPictures_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("de") << false;
        QTest::newRow("en") << true;
    }
    // The title and label buddies are checked in each language before the screenshot is saved
    // under a per-language name.
    void overlapDialogPictures() {
        QFETCH(bool, english);
        tk3dtest::TAppEnvironment env;
        TLanguage language(english);
        GlobalSettings.SetInchUnits(english);
        TOverlapDlg dialog;
        FillOverlap(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), english ? QString("Overlap") : QString("Überlappung"));
        // The labels focus their fields.
        QCOMPARE(dialog.Label1->buddy(), dialog.XOverlap);
        QCOMPARE(dialog.Label2->buddy(), dialog.YOverlap);
        tk3dtest::SaveWindowWithTitle(dialog, {}, english ? "overlap-en" : "overlap-de");
    }

    void pageSetupMarginsUnitsAndMinimum_data() {
        QTest::addColumn<bool>("inch");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("storedAgain");
        QTest::newRow("metric") << false << "25.0" << 250;
        QTest::newRow("inch") << true << "0.98" << 249;
    }
    // Margins are in tenths of a millimetre: 250 is shown as "25.0" mm. In inches it shows 0.98,
    // which reads back as 0.98 × 25.4 = 24.892 mm, stored as 249. The left margin of 50 is below
    // the printer's minimum of 64, so it comes back as 64.
    void pageSetupMarginsUnitsAndMinimum() {
        QFETCH(bool, inch);
        QFETCH(QString, shown);
        QFETCH(int, storedAgain);
        tk3dtest::TAppEnvironment env;
        GlobalSettings.SetInchUnits(inch);
        TPageSetupForm form;
        // A printer that cannot print the outer 6.35 mm on the left.
        form.FillMargins({50, 250, 250, 250}, {64, 0, 0, 0});
        QCOMPARE(form.edTop->text(), shown);
        const TPageMargins chosen = form.ChosenMargins();
        QCOMPARE(chosen.Left, 64);
        QCOMPARE(chosen.Top, storedAgain);
        // Below the minimum the field does not go.
        form.edLeft->SetValue(1);
        QCOMPARE(form.ChosenMargins().Left, 64);
    }

    // Cancel leaves the session's margins empty. OK stores the left 40 mm as 400, with the other
    // sides at their 250 defaults; the order is left, top, right, bottom. It also applies the
    // landscape A3 choice to the session printer's page layout, because the size combo carries
    // QPageSize ids as item data.
    void pageSetupConfirmAndCancel() {
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        GlobalSettings.SetInchUnits(false);
        WhileOpen<TPageSetupForm>([](TPageSetupForm& f) {
            f.edLeft->SetValue(40);
            f.btnCancel->click();
        });
        PageSetup(nullptr);
        QCOMPARE(TPrinterSession::Instance().Margins, TPageMargins{});
        WhileOpen<TPageSetupForm>([](TPageSetupForm& f) {
            f.edLeft->SetValue(40);
            f.rbLandscape->setChecked(true);
            f.cbSize->setCurrentIndex(f.cbSize->findData(int(QPageSize::A3)));
            f.btnOK->click();
        });
        PageSetup(nullptr);
        QCOMPARE(TPrinterSession::Instance().Margins, (TPageMargins{400, 250, 250, 250}));
        const QPageLayout layout = TPrinterSession::Instance().Printer()->pageLayout();
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);
        QCOMPARE(layout.pageSize().id(), QPageSize::A3);
    }

    // The form is shown but not run modally, so the overlap chosen through its button reaches
    // GlobalSettings at once.
    void pageSetupOpensTheOverlapDialog() {
        tk3dtest::TAppEnvironment env;
        GlobalSettings.SetOverlapX(10);
        TPageSetupForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // OK, cancel, then the overlap button, in this order across.
        QVERIFY(form.btnOK->x() < form.btnCancel->x());
        QVERIFY(form.btnCancel->x() < form.btnOverlap->x());
        QCOMPARE(form.btnOverlap->text(), QString("Ü&berlappung..."));
        WhileOpen<TOverlapDlg>([](TOverlapDlg& d) {
            d.XOverlap->SetValue(25);
            d.Button1->click();
        });
        form.btnOverlap->click();
        QCOMPARE(GlobalSettings.OverlapX(), 25);
    }

    // The overlap set from the page setup counts only when the page setup
    // is confirmed.
    void pageSetupCancelTakesBackTheOverlap_data() {
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("overlap");
        QTest::newRow("OK") << "OK" << 25;
        QTest::newRow("Cancel") << "Cancel" << 10;
        QTest::newRow("Escape") << "Escape" << 10;
    }
    // The inner WhileOpen is queued from within the page setup's loop and fires in the overlap
    // dialog's own loop. Closing the page setup by Cancel or Escape then brings the overlap back
    // from 25 to 10.
    void pageSetupCancelTakesBackTheOverlap() {
        QFETCH(QString, close);
        QFETCH(int, overlap);
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        GlobalSettings.SetOverlapX(10);
        WhileOpen<TPageSetupForm>([close](TPageSetupForm& f) {
            WhileOpen<TOverlapDlg>([](TOverlapDlg& d) {
                d.XOverlap->SetValue(25);
                d.Button1->click();
            });
            f.btnOverlap->click();
            if (close == "OK")
                f.btnOK->click();
            else if (close == "Cancel")
                f.btnCancel->click();
            else
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        PageSetup(nullptr);
        QCOMPARE(GlobalSettings.OverlapX(), overlap);
    }

    // Margins that leave no paper are said in the page setup, which stays
    // open to mend them.
    void pageSetupRefusesMarginsThatLeaveNoPaper_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("across");  // left and right, millimetres
        QTest::addColumn<int>("down");    // top and bottom
        QTest::addColumn<bool>("refused");
        QTest::newRow("10 mm of A4 left across") << false << 100 << 25 << false;
        QTest::newRow("nothing left across") << false << 105 << 25 << true;
        QTest::newRow("too much across") << false << 150 << 25 << true;
        QTest::newRow("nothing left down, landscape") << true << 25 << 105 << true;
        QTest::newRow("the same down, portrait") << false << 25 << 105 << false;
    }
    // A4 is 210 × 297 mm. Side margins of 100 mm leave 10 mm and are accepted. 105 mm leaves
    // nothing, and 150 mm leaves less than nothing. In landscape the 210 mm runs down, so 105 mm
    // top and bottom leave nothing, while in portrait the same margins leave 87 mm. A refusal
    // shows one information message, and the cancel that follows keeps the margins empty.
    void pageSetupRefusesMarginsThatLeaveNoPaper() {
        QFETCH(bool, landscape);
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(bool, refused);
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        bool stayedOpen = false;
        WhileOpen<TPageSetupForm>([&](TPageSetupForm& f) {
            f.cbSize->setCurrentIndex(f.cbSize->findData(int(QPageSize::A4)));
            f.rbLandscape->setChecked(landscape);
            f.rbPortrait->setChecked(!landscape);
            for (TExtEdit* e : {f.edLeft, f.edRight}) e->SetValue(across);
            for (TExtEdit* e : {f.edTop, f.edBottom}) e->SetValue(down);
            f.btnOK->click();
            stayedOpen = f.isVisible();
            if (stayedOpen) f.btnCancel->click();
        });
        PageSetup(nullptr);
        QCOMPARE(stayedOpen, refused);
        if (refused) {
            QCOMPARE(int(env.Messages.size()), 1);
            QCOMPARE(env.Messages[0].Icon, TMessageIcon::Information);
            QCOMPARE(env.Messages[0].Caption, QString("3D-Viewer für Trakona®"));
            QCOMPARE(env.Messages[0].Text, QString("Seitenränder zu groß!"));
            QCOMPARE(TPrinterSession::Instance().Margins, TPageMargins{});
        } else {
            QVERIFY(env.Messages.empty());
            // Accepted margins are stored in tenths of a millimetre, in the order left, top,
            // right, bottom.
            QCOMPARE(TPrinterSession::Instance().Margins, (TPageMargins{across * 10, down * 10, across * 10, down * 10}));
        }
    }

    void pageSetupPictures_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("de") << false;
        QTest::newRow("en") << true;
    }
    void pageSetupPictures() {
        QFETCH(bool, english);
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        TLanguage language(english);
        GlobalSettings.SetInchUnits(english);
        TPageSetupForm form;
        form.Fill(*TPrinterSession::Instance().Printer(), {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.btnOverlap->text(), english ? QString("O&verlap...") : QString("Ü&berlappung..."));
        tk3dtest::SaveWindowWithTitle(form, {}, english ? "page-setup-en" : "page-setup-de");
    }

    // With Scale -1 a single page is offered and page ranges are disabled. With 2^40 pages, more
    // than an int holds, the dialog's maximum is clamped to INT_MAX and ranges are enabled.
    void printDialogOffersThePages() {
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        QPrinter* printer = TPrinterSession::Instance().Printer();
        TPrintRequest request;
        QPrintDialog oneDialog(printer);
        request.Scale = -1;
        ConfigurePrintDialog(oneDialog, request, {nullptr, 1});
        QCOMPARE(oneDialog.maxPage(), 1);
        QVERIFY(!oneDialog.testOption(QAbstractPrintDialog::PrintPageRange));
        QPrintDialog tiledDialog(printer);
        request.Scale = 10;
        ConfigurePrintDialog(tiledDialog, request, {nullptr, int64_t(1) << 40});
        QCOMPARE(tiledDialog.minPage(), 1);
        QCOMPARE(tiledDialog.maxPage(), INT_MAX);
        QVERIFY(tiledDialog.testOption(QAbstractPrintDialog::PrintPageRange));
    }

    // Pages put out for copies, collation and page ranges.
    void printsCopiesCollationAndRanges_data() {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("dpi");
        QTest::newRow("one page, 3 copies") << -1 << 3 << false << 0 << 0 << 3 << 300;
        QTest::newRow("one page, 3 collated") << -1 << 3 << true << 0 << 0 << 3 << 300;
        QTest::newRow("1:10, all") << 10 << 1 << false << 0 << 0 << 2 << 300;
        QTest::newRow("1:10, page 2") << 10 << 1 << false << 2 << 2 << 1 << 300;
        QTest::newRow("1:10, 2 collated") << 10 << 2 << true << 0 << 0 << 4 << 300;
        QTest::newRow("1:10, 2 uncollated") << 10 << 2 << false << 0 << 0 << 4 << 300;
        QTest::newRow("1:10 on a 2400-dpi printer") << 10 << 1 << false << 0 << 0 << 2 << 2400;
    }
    // The layout is 2000 × 1000 mm. One-page printing with 3 copies gives 3 pages whether collated
    // or not. At 1:10 the paper is 200 × 100 mm. A4 less 25 mm margins prints 160 × 247 mm with
    // 150 mm steps after the 10 mm overlap, giving 2 pages across and 1 down. Page range 2–2 gives
    // 1 page, and 2 copies give 4. The printer resolution does not change the count.
    void printsCopiesCollationAndRanges() {
        QFETCH(int, scale);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pages);
        QFETCH(int, dpi);
        tk3dtest::TAppEnvironment env;
        const auto doc = Layout(env, 2000, 1000);
        const QString pdf = env.TempPath("out.pdf");
        const auto printer = PdfPrinterTo(pdf);
        printer->setResolution(dpi);
        printer->setCopyCount(copies);
        printer->setCollateCopies(collate);
        if (from > 0) {
            printer->setPrintRange(QPrinter::PageRange);
            printer->setFromTo(from, to);
        }
        TPrintRequest request;
        request.Scale = scale;
        ViewScale = 0.25;
        // The returned page count must match what pdfinfo finds in the written file.
        QCOMPARE(PrintOnPrinter(*printer, *doc, request), int64_t(pages));
        QCOMPARE(PdfPages(pdf), pages);
        // The window's scale is back.
        QCOMPARE(ViewScale, 0.25);
    }

    // Left and right margins of 110 mm each exceed the 210 mm A4 width. This causes a single
    // warning, and the clipboard render throws instead.
    void marginsTooLargeStopThePrint() {
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        const auto doc = Layout(env, 2000, 1000);
        TPrinterSession::Instance().Margins = {1100, 250, 1100, 250};
        const TGLView::TViewState overview;
        PrintView(nullptr, *doc, overview, "x");
        QCOMPARE(int(env.Messages.size()), 1);
        QCOMPARE(env.Messages[0].Icon, TMessageIcon::Warning);
        QCOMPARE(env.Messages[0].Text, QString("Seitenränder zu groß!"));
        // The one-page paths too: the copy raises the same message.
        QVERIFY_THROWS_EXCEPTION(std::exception, RenderClipboardImage(*doc, overview));
    }

    // 160 mm at 300 dpi is 160 / 25.4 × 300 = 1889.8 px, and 247 mm is 2917.3 px. Hence the
    // one-pixel tolerance.
    void clipboardCopyAtPrinterResolution() {
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        const auto doc = Layout(env, 2000, 1000);
        TGLView::TViewState state;
        // A4 at 300 dpi less 25 mm on each side: 160 x 247 mm.
        const QImage image = RenderClipboardImage(*doc, state);
        QVERIFY(qAbs(image.width() - 1890) <= 1);
        QVERIFY(qAbs(image.height() - 2917) <= 1);
        // Something was drawn, and the corners stay white.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        bool drawn = false;
        // Every seventh pixel is sampled, and the loops stop at the first non-white one.
        for (int y = 0; y < image.height() && !drawn; y += 7)
            for (int x = 0; x < image.width() && !drawn; x += 7) drawn = image.pixelColor(x, y) != Qt::white;
        QVERIFY(drawn);
    }

    // Without a printer the copy button leaves the clipboard's old text in place and raises no
    // message.
    void clipboardCopyWithoutPrinterDoesNothing() {
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        auto form = OpenWindow(tk3dtest::WriteLayout(env.TempPath("c.tkl"), tk3dtest::TLayoutSpec({0})));
        QVERIFY(form);
        QGuiApplication::clipboard()->setText("before");
        TPrinterSession::Instance().SetPrinter(nullptr);
        form->sbCopy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QVERIFY(env.Messages.empty());
    }

    // A page too large for the graphics memory: the view's picture goes
    // to the clipboard instead.
    void clipboardCopyFallsBackToTheScreen() {
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        auto form = OpenWindow(tk3dtest::WriteLayout(env.TempPath("c.tkl"), tk3dtest::TLayoutSpec({0})));
        QVERIFY(form);
        QTRY_VERIFY(form->View()->HasScene());
        auto printer = MakePdfPrinter();
        printer->setResolution(9600);
        TPrinterSession::Instance().SetPrinter(std::move(printer));
        QGuiApplication::clipboard()->clear();
        form->sbCopy->click();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), form->View()->size() * form->View()->devicePixelRatio());
        QVERIFY(env.Messages.empty());
    }

    // Page numbers are switched on before the preview zoom, because the overlay has no pages while
    // the toggle is up.
    void overlayNumbersThePagesOfThePrintout() {
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        tk3dtest::TLayoutSpec spec({0});
        spec.x = 0;
        spec.y = -1000;
        spec.width = 2800;  // the object spans 80 %
        spec.height = 1000;
        auto form = OpenWindow(tk3dtest::WriteLayout(env.TempPath("o.tkl"), spec));
        QVERIFY(form);
        auto* overlay = form->View()->findChild<TPageBorderOverlay*>();
        QVERIFY(overlay);
        QVERIFY(overlay->Borders().Pages.empty());  // the toggle is up
        form->sbPageNums->click();
        form->sbPreview->click();  // zoom 1:10
        QCoreApplication::processEvents();
        QTRY_VERIFY(form->View()->HasScene());
        // 224 x 100 mm of paper over 150 x 237 mm steps: 2 x 1 pages.
        TPageBorderOverlay::TBorders borders = overlay->Borders();
        QVERIFY(!borders.Problem);
        QCOMPARE(int(borders.Pages.size()), 2);
        QCOMPARE(borders.Pages[0].Number, int64_t(1));
        QCOMPARE(borders.Pages[1].Number, int64_t(2));
        QVERIFY(borders.Pages[0].Rect.Left < borders.Pages[1].Rect.Left);
        QCOMPARE(borders.Pages[0].Rect.Top, borders.Pages[1].Rect.Top);
        // Neighbours overlap by 10 mm of paper.
        const double perMm = form->View()->ScreenMetrics().WidthPx / form->View()->ScreenMetrics().WidthMm;
        QVERIFY(qAbs(borders.Pages[0].Rect.Right - borders.Pages[1].Rect.Left - 10 * perMm) <= 1);
        // The printout agrees.
        TPrintRequest request = RequestFromView(form->View()->State());
        QCOMPARE(PlanPrint(*form->Document(), request, *TPrinterSession::Instance().Metrics()).Pages,
                 int64_t(2));
        // Printed pages show what the view shows, light and shade included.
        QVERIFY(!request.Shaded);
        form->View()->State().Shaded = true;
        QVERIFY(RequestFromView(form->View()->State()).Shaded);
        form->View()->State().Shaded = false;
        QTest::qWait(100);
        tk3dtest::SaveScreenshot(*form, "page-borders");

        // Margins too large: one message, however often the view repaints.
        TPrinterSession::Instance().Margins = {1100, 250, 1100, 250};
        QCOMPARE(overlay->Borders().Problem, "Seitenränder zu groß!");
        for (int i = 0; i < 3; ++i) {
            form->Repaint();
            QTest::qWait(50);
        }
        QTRY_COMPARE(int(env.Messages.size()), 1);
        QCOMPARE(env.Messages[0].Text, QString("Seitenränder zu groß!"));
        // A page 100 mm wide with 100 mm overlap.
        TPrinterSession::Instance().Margins = {600, 250, 500, 250};
        GlobalSettings.SetOverlapX(100);
        QCOMPARE(overlay->Borders().Problem, "Überlappung zu groß!");
    }

    // A5 in landscape is 210 × 148 mm. Less the 25 mm margins it prints 160 × 98 mm, which with
    // the 10 mm overlap gives steps of 150 × 88 mm. PreparePrinter runs before the session takes
    // ownership.
    void overlayPictureInEnglish() {
        tk3dtest::TAppEnvironment env;
        TSessionReset session;
        // A5 across: pages small enough for four of them in the window.
        auto printer = MakePdfPrinter();
        printer->setPageSize(QPageSize(QPageSize::A5));
        printer->setPageOrientation(QPageLayout::Landscape);
        PreparePrinter(*printer);
        TPrinterSession::Instance().SetPrinter(std::move(printer));
        tk3dtest::TLayoutSpec spec({0});
        spec.width = 5150;
        spec.height = 2540;
        spec.y = -2540;
        auto form = OpenWindow(tk3dtest::WriteLayout(env.TempPath("o.tkl"), spec));
        QVERIFY(form);
        form->resize(1000, 750);
        form->SwitchLanguage("ENU");
        form->sbPageNums->click();
        form->sbPreview->click();
        form->ExtEdit1->selectAll();
        QTest::keyClicks(form->ExtEdit1, "20");
        QTest::keyClick(form->ExtEdit1, Qt::Key_Return);
        QTest::qWait(200);
        // 206 x 127 mm of paper over steps of 150 x 88 mm: 2 x 2 pages.
        const auto borders = form->View()->findChild<TPageBorderOverlay*>()->Borders();
        // Pages are numbered row by row, so page 3 sits under page 1 with the same left edge.
        QCOMPARE(int(borders.Pages.size()), 4);
        QCOMPARE(borders.Pages[2].Number, int64_t(3));
        QCOMPARE(borders.Pages[2].Rect.Left, borders.Pages[0].Rect.Left);
        QVERIFY(borders.Pages[2].Rect.Top > borders.Pages[0].Rect.Top);
        tk3dtest::SaveScreenshot(*form, "page-borders-en");
        // The empty language argument returns the window to its built-in German texts.
        form->SwitchLanguage("");
    }
};

TK3D_APP_TEST(PrintingTest)
#include "PrintingTest.moc"
