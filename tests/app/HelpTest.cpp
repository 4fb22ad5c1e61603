// The help: where it is looked for, how a context becomes a page, the error
// texts, the pages of every language, F1, and the help beside a modal dialog.
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "AppTest.h"
#include "platform/Registry.h"
#include "shell/AboutBox.h"
#include "shell/Help.h"
#include "shell/HelpWindow.h"
#include "shell/Language.h"
#include "support/AppFixtures.h"
#include "support/Screenshots.h"

using namespace tk3d;

namespace {

// The help folder beside the application: addresses append "::page" to it, and page paths append
// the language folder.
const QString kHelpDir = QString(TK3D_APP_DIR) + "/tk3d.help";

// Writes the help folder into the registry root the test chooses, failing the test if the key
// cannot be opened or the value written.
void StoreHelpPath(TRegRoot root, const QString& folder) {
    TRegistry reg(root);
    QVERIFY(reg.OpenKey("Software\\Kestrow\\Trakona\\11.0\\Settings", true));
    QVERIFY(reg.WriteString("HTMLHelpFilePath", folder.toStdString()));
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void contextsBecomeAddresses_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("data");
        QTest::addColumn<QString>("url");
        // Context 101 maps to the help file plus "::mainpage.html"; an unknown context and the
        // contents command both give the bare help file.
        QTest::newRow("main page") << int(kHelpShowContext) << 101 << kHelpDir + "::mainpage.html";
        QTest::newRow("unknown context") << int(kHelpShowContext) << 5 << kHelpDir;
        QTest::newRow("contents") << int(kHelpShowContents) << 0 << kHelpDir;
    }
    void contextsBecomeAddresses() {
        QFETCH(int, command);
        QFETCH(int, data);
        QFETCH(QString, url);
        tk3dtest::TAppEnvironment env;
        QCOMPARE(HelpUrl(command, data), url);
    }

    void otherCommandsAreRefused() {
        tk3dtest::TAppEnvironment env;
        try {
            // Command 2 is neither show-context nor show-contents, so it must throw the help
            // error.
            HelpUrl(2, 101);
            QFAIL("no error");
        } catch (const EHelpError& e) {
            QCOMPARE(QString::fromStdString(e.what()), QString("Wrong help command!"));
        }
    }

    void plannerSettingsMoveTheHelp_data() {
        QTest::addColumn<bool>("machineWide");
        QTest::addColumn<QString>("folder");
        // A trailing separator on the folder must not double up: both forms give the same help
        // file path.
        QTest::newRow("without separator") << false << "/opt/planner/help";
        QTest::newRow("with separator") << false << "/opt/planner/help/";
        // The machine-wide root is read as well as the per-user one.
        QTest::newRow("machine-wide") << true << "/opt/planner/help";
    }
    void plannerSettingsMoveTheHelp() {
        QFETCH(bool, machineWide);
        QFETCH(QString, folder);
        tk3dtest::TAppEnvironment env;
        StoreHelpPath(machineWide ? TRegRoot::LocalMachine : TRegRoot::CurrentUser, folder);
        ResolveHelpFile();
        QCOMPARE(HelpFile(), QString("/opt/planner/help/tk3d.help"));
    }

    void pagesFollowTheLanguage_data() {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("folder");
        // Locale 0 loads no language library and leaves the German pages.
        QTest::newRow("German") << 0 << "de";
        QTest::newRow("English") << int(kLocaleEnglishUS) << "en";
        QTest::newRow("Dutch") << int(kLocaleDutch) << "nl";
    }
    void pagesFollowTheLanguage() {
        QFETCH(int, locale);
        QFETCH(QString, folder);
        tk3dtest::TAppEnvironment env;
        // Loading a language library switches the page folder, so the same address resolves into
        // that language's folder.
        if (locale) QVERIFY(LoadLanguageLibrary(locale));
        QCOMPARE(HelpPagePath(HelpUrl(kHelpShowContext, kHelpContextMain)),
                 kHelpDir + "/" + folder + "/mainpage.html");
        QCOMPARE(HelpPagePath(HelpUrl(kHelpShowContents, 0)), kHelpDir + "/" + folder + "/index.html");
    }

    void missingHelpIsReported() {
        tk3dtest::TAppEnvironment env;
        // A help file path in the temp folder where none is written makes showing help report one
        // message naming that path.
        SetHelpFile(env.TempPath("tk3d.help"));
        ShowHelpContext(kHelpContextMain);
        QCOMPARE(env.Messages.size(), size_t(1));
        QCOMPARE(env.Messages[0].Text,
                 QString("Die Hilfedatei %1 konnte nicht gefunden werden!").arg(env.TempPath("tk3d.help")));
    }

    // Every language has the same pages, and every link leads to a page and
    // an anchor that exist.
    void pagesAndLinksAreComplete() {
        const QStringList german = QDir(kHelpDir + "/de").entryList({"*.html"}, QDir::Files, QDir::Name);
        QVERIFY(german.contains("index.html") && german.contains("mainpage.html"));
        // Captures a relative link target (no "#", ":" or quote, so external addresses are left
        // out) and its optional anchor.
        const QRegularExpression link("href=\"([^\"#:]+)(?:#([^\"]+))?\"");
        for (const QString lang : {"de", "en", "nl"}) {
            const QDir dir(kHelpDir + "/" + lang);
            // Each language must list the same HTML files as German.
            QCOMPARE(dir.entryList({"*.html"}, QDir::Files, QDir::Name), german);
            for (const QString& page : german) {
                QFile file(dir.filePath(page));
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString html = QString::fromUtf8(file.readAll());
                for (auto it = link.globalMatch(html); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    const QString where = lang + "/" + page + " -> " + m.captured(0);
                    // Links resolve within the language's own folder, so every link must name a
                    // page of that language.
                    QFile target(dir.filePath(m.captured(1)));
                    QVERIFY2(target.open(QIODevice::ReadOnly), qPrintable(where));
                    if (!m.captured(2).isEmpty())
                        QVERIFY2(QString::fromUtf8(target.readAll()).contains("id=\"" + m.captured(2) + "\""),
                                 qPrintable(where));
                }
            }
        }
    }

    void f1AsksForTheWindowsContext() {
        tk3dtest::TAppEnvironment env;
        InstallHelpHook();
        QDialog dialog;
        // The dialog's HelpContext property is the context that F1 must open.
        dialog.setProperty("HelpContext", kHelpContextMain);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_F1);
        QVERIFY(THelpWindow::Existing());
        QCOMPARE(THelpWindow::Existing()->CurrentUrl(), kHelpDir + "::mainpage.html");
        // CurrentUrl keeps the context address, while CurrentPage is the resolved file in the
        // German folder.
        QCOMPARE(THelpWindow::Existing()->CurrentPage(), kHelpDir + "/de/mainpage.html");
        QVERIFY(env.Messages.empty());
        THelpWindow::Existing()->close();
    }

    void helpWindowFitsTheScreenAndEscapeCloses() {
        tk3dtest::TAppEnvironment env;
        ShowHelpContext(kHelpContextMain);
        THelpWindow* help = THelpWindow::Existing();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        // The whole frame, title bar included, must lie inside the screen's available area.
        QVERIFY(help->screen()->availableGeometry().contains(help->frameGeometry()));
        // Escape goes to the focused widget when there is one, as a real key press would.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        QVERIFY(env.Messages.empty());
    }

    // Help asked for from a modal dialog of the main window takes clicks
    // while the dialog is open (as the window system delivers them, which
    // honours modality); help pages gone meanwhile give the error box.
    void helpWorksBesideAModalDialog() {
        tk3dtest::TAppEnvironment env;
        QMainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        TInfoForm about(&main);
        QString pageAfterClick;
        // The modal exec below blocks, so the clicks run from a zero timer inside its event loop.
        QTimer::singleShot(0, &about, [&] {
            about.findChild<QPushButton*>("btnHelp")->click();
            THelpWindow* help = THelpWindow::Existing();
            if (help && QTest::qWaitForWindowExposed(help)) {
                QToolButton* contents = help->findChild<QToolButton*>("btnContents");
                const QPoint at = contents->mapTo(help, contents->rect().center());
                // The click goes through the help window's QWindow, as the window system delivers
                // it, so modality is honoured and not bypassed by a direct widget call.
                QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
                pageAfterClick = help->CurrentPage();
                tk3dtest::SaveWindowWithTitle(*help, {&about}, "help-beside-about");
                // Pointing the help file at a path with no file before the second click makes it
                // give the single error message checked after exec.
                SetHelpFile(env.TempPath("tk3d.help"));
                QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
                help->close();
            }
            // Rejecting ends the modal exec, so the checks below can run.
            about.reject();
        });
        about.exec();
        QCOMPARE(pageAfterClick, kHelpDir + "/de/index.html");
        QCOMPARE(env.Messages.size(), size_t(1));
        QCOMPARE(env.Messages[0].Text,
                 QString("Die Hilfedatei %1 konnte nicht gefunden werden!").arg(env.TempPath("tk3d.help")));
    }
};

TK3D_APP_TEST(HelpTest)
#include "HelpTest.moc"
