// Choosing the language at start: the stored preference, the language file
// beside the executable (three, then two letters), the version check, and
// what a missing file reports.
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTest>

#include "AppTest.h"
#include "layoutfile/GlobalState.h"
#include "platform/Registry.h"
#include "shell/Language.h"
#include "support/AppFixtures.h"

using namespace tk3d;

namespace {

// Creates the key if it is missing and stores code as a string value named by the program's path,
// which is the value CheckLanguage is expected to find. A failed QVERIFY here only leaves this
// helper, so the calling test still runs on and reports against an unchanged store.
void StorePreference(TRegRoot root, const char* key, const QString& code) {
    TRegistry reg(root);
    QVERIFY(reg.OpenKey(key, true));
    QVERIFY(reg.WriteString(ProgramPath().toStdString(), code.toStdString()));
}

// A language file that calls itself code and was made for version.
void MakeLanguageFile(const QString& path, const QString& code, const QString& version) {
    // The XML source goes to path + ".ts" and lrelease writes the compiled file to path itself.
    // For example ".../tk3d.ENU" gets its source in ".../tk3d.ENU.ts" and its compiled texts under
    // the bare name that the loader looks for.
    const QString ts = path + ".ts";
    QFile file(ts);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The two messages in the tk3d::Language context carry the values the version test checks.
    // "deu" translates to code, which must come back as ActiveLanguageCode. "@version" translates
    // to version, which must decide what CheckLanguage returns.
    file.write(
        QString("<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"en\">"
                "<context><name>tk3d::Language</name>"
                "<message><source>deu</source><translation>%1</translation></message>"
                "<message><source>@version</source><translation>%2</translation></message>"
                "</context></TS>")
            .arg(code, version)
            .toUtf8());
    file.close();
    QProcess lrelease;
    lrelease.start(TK3D_LRELEASE, {"-silent", ts, "-qm", path});
    // Waits up to 30 seconds, then requires exit code 0, so a missing or failing lrelease fails
    // the test here rather than at the load.
    QVERIFY(lrelease.waitForFinished(30000));
    QCOMPARE(lrelease.exitCode(), 0);
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    // With nothing stored, CheckLanguage succeeds without a file, stays on the built-in German
    // texts, shows no box, and keeps the German title.
    void noPreferenceKeepsGermanUnchecked() {
        tk3dtest::TAppEnvironment env;
        QVERIFY(CheckLanguage());
        QCOMPARE(ActiveLanguageCode(), QString("deu"));
        QVERIFY(env.Messages.empty());
        QCOMPARE(ApplicationTitle(), QString("3D-Viewer für Trakona®"));
    }

    // code is the language the loaded texts report, in lower case. chosen is the stored code as
    // the program takes it, in upper case. file is the name of the file expected to be loaded. An
    // empty file skips that check, and an empty chosen means no language was chosen.
    void preferenceChoosesLanguage_data() {
        QTest::addColumn<bool>("machineWide");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("chosen");
        const QString emb = "Software\\Embarcadero\\Locales";
        QTest::newRow("English") << false << emb << "enu"
                                 << "enu"
                                 << "tk3d.ENU"
                                 << "ENU";
        QTest::newRow("written by the menu") << false << "Software\\Borland\\Locales"
                                             << "NLD"
                                             << "nld"
                                             << "tk3d.NLD"
                                             << "NLD";
        QTest::newRow("machine-wide") << true << emb << "enu"
                                      << "enu"
                                      << "tk3d.ENU"
                                      << "ENU";
        // No three-letter file exists for "ENG", so the two-letter "tk3d.EN" is loaded. Its texts
        // report "enu", while the chosen code stays "ENG".
        QTest::newRow("British: two-letter file") << false << emb << "ENG"
                                                  << "enu"
                                                  << "tk3d.EN"
                                                  << "ENG";
        // An unknown code gives no error: the built-in German stays and nothing counts as chosen,
        // the same as an empty preference.
        QTest::newRow("unsupported code") << false << emb << "ITA"
                                          << "deu"
                                          << ""
                                          << "";
        QTest::newRow("German") << false << emb << ""
                                << "deu"
                                << ""
                                << "";
    }
    void preferenceChoosesLanguage() {
        QFETCH(bool, machineWide);
        QFETCH(QString, key);
        QFETCH(QString, preference);
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QString, chosen);
        tk3dtest::TAppEnvironment env;
        // machineWide rows write under LocalMachine instead of CurrentUser, so the machine-wide
        // store must be read as well.
        StorePreference(machineWide ? TRegRoot::LocalMachine : TRegRoot::CurrentUser,
                        key.toStdString().c_str(), preference);
        // Inches must be off before the check, so the final comparison proves that loading the
        // English texts switched them on.
        QVERIFY(!GlobalSettings.InchUnits());
        QVERIFY(CheckLanguage());
        QCOMPARE(ActiveLanguageCode(), code);
        QCOMPARE(ChosenLanguageCode(), chosen);
        if (!file.isEmpty()) QCOMPARE(QFileInfo(LastLanguageFile()).fileName(), file);
        QVERIFY(env.Messages.empty());
        // The English texts (also the British file, which holds them) show
        // lengths in inches from the start.
        QCOMPARE(GlobalSettings.InchUnits(), code == "enu");
    }

    // The program path points into an empty temporary folder, so "tk3d.ES" does not exist. The
    // load fails, German stays active, and one error box appears with the application title as
    // caption. Its text starts with the full path it tried and the system error line.
    void missingLanguageFileIsReported() {
        tk3dtest::TAppEnvironment env;
        SetProgramPath(env.TempPath("tk3d"));
        QVERIFY(!LoadLanguageLibrary(kLocaleSpanish));
        QCOMPARE(ActiveLanguageCode(), QString("deu"));
        QCOMPARE(env.Messages.size(), size_t(1));
        QCOMPARE(env.Messages[0].Icon, TMessageIcon::Error);
        QCOMPARE(env.Messages[0].Caption, QString("3D-Viewer für Trakona®"));
        QVERIFY2(env.Messages[0].Text.startsWith("Could not load resource module " + env.TempPath("tk3d.ES") +
                                                 "!\nSystemfehler.  Code: 2.\n"),
                 qPrintable(env.Messages[0].Text));
    }

    // One row uses the running program's own version and should fit; the other uses a different
    // one and should not.
    void versionOfLanguageFileIsChecked_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("fits");
        QTest::newRow("this version") << ProgramVersionText() << true;
        QTest::newRow("another version") << "9.9.9.9" << false;
    }
    void versionOfLanguageFileIsChecked() {
        QFETCH(QString, version);
        QFETCH(bool, fits);
        tk3dtest::TAppEnvironment env;
        SetProgramPath(env.TempPath("tk3d"));
        MakeLanguageFile(env.TempPath("tk3d.ENU"), "enu", version);
        StorePreference(TRegRoot::CurrentUser, "Software\\Embarcadero\\Locales", "ENU");
        // The return value follows the version match. The file is loaded either way, so "enu" is
        // active even in the row that does not fit.
        QCOMPARE(CheckLanguage(), fits);
        QCOMPARE(ActiveLanguageCode(), QString("enu"));
    }

    // One form of the title in every language, whether the language came
    // from the menu or from the stored choice at start.
    void titleFollowsTheTexts_data() {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("title");
        // Locale 0 loads nothing, so the row checks the built-in title.
        QTest::newRow("German") << 0 << "3D-Viewer für Trakona®";
        QTest::newRow("English") << int(kLocaleEnglishUS) << "3D-Viewer for Trakona®";
        QTest::newRow("British") << int(kLocaleEnglishGB) << "3D-Viewer for Trakona®";
        QTest::newRow("Dutch") << int(kLocaleDutch) << "3D-viewer voor Trakona®";
    }
    void titleFollowsTheTexts() {
        QFETCH(int, locale);
        QFETCH(QString, title);
        tk3dtest::TAppEnvironment env;
        if (locale) QVERIFY(LoadLanguageLibrary(locale));
        QCOMPARE(ApplicationTitle(), title);
    }

    // Qt's own texts (here a field's context menu) follow ours, when the
    // system has Qt's translations.
    void qtTextsFollowTheLanguage_data() {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("undo");
        // "German again" runs after the English row. Returning to the built-in texts through
        // UseBuiltInTexts must also bring back Qt's German translation, not only the program's own
        // texts.
        QTest::newRow("German") << 0 << QString("&Rückgängig");
        QTest::newRow("Dutch") << int(kLocaleDutch) << QString("&Ongedaan maken");
        QTest::newRow("English") << int(kLocaleEnglishUS) << QString("&Undo");
        QTest::newRow("German again") << 0 << QString("&Rückgängig");
    }
    void qtTextsFollowTheLanguage() {
        QFETCH(int, locale);
        QFETCH(QString, undo);
        // Only qtbase_de.qm is checked, as the sign that Qt's translations are installed on this
        // system.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
            QSKIP("Qt's translations are not installed");
        tk3dtest::TAppEnvironment env;
        if (locale)
            QVERIFY(LoadLanguageLibrary(locale));
        else
            UseBuiltInTexts();
        // "&Undo" in the QLineEdit context is the text of a line edit's context menu entry.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), undo);
    }
};

TK3D_APP_TEST(LanguageTest)
#include "LanguageTest.moc"
