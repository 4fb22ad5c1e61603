// The language files: every text of the program translated in English and
// Dutch, placeholders kept, and the files made for this program version.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>
#include <map>

#include "AppTest.h"
#include "objects/WorkProgress.h"
#include "printing/OverlapDialog.h"
#include "printing/PageSetupDialog.h"
#include "shell/CoreMessages.h"
#include "shell/Language.h"
#include "shell/LayerDialog.h"
#include "shell/LoadProgress.h"
#include "support/AppFixtures.h"

namespace {

// One catalogue entry. finished is true only when the translation element has no type attribute;
// in Qt's .ts format a type attribute marks it as unfinished or vanished.
struct TMessage {
    QString translation;
    bool finished = false;
};
// (context, source) -> translation
using TCatalogue = std::map<std::pair<QString, QString>, TMessage>;

// A forward scan: the last name element read gives the context and the last source element gives
// the text, and each translation element stores an entry under that pair. A later duplicate
// overwrites an earlier one. A file that cannot be opened yields an empty catalogue.
TCatalogue ReadTs(const QString& path) {
    TCatalogue result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    QXmlStreamReader xml(&file);
    QString context, source;
    TMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") context = xml.readElementText();
        if (xml.name() == u"source") source = xml.readElementText();
        if (xml.name() == u"translation") {
            const QString type = xml.attributes().value("type").toString();
            message.finished = type.isEmpty();
            message.translation = xml.readElementText();
            result[{context, source}] = message;
        }
    }
    return result;
}

// Sorted so that a translation may reorder its placeholders but must keep the same set: "%1 of %2"
// and "%2 von %1" both give [%1, %2]. The pattern takes one digit, so %10 is read as %1.
QStringList Placeholders(const QString& text) {
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression("%\\d").globalMatch(text);
    while (it.hasNext()) found << it.next().captured();
    found.sort();
    return found;
}

// Base path for the shipped .ts files and for the source folders scanned below.
const QString kSourceDir = TK3D_SOURCE_DIR;

// The message an exception is raised with, from the source text after its
// opening parenthesis: the string literals, and "7" for each other term of a
// sum. Empty when no literal is part of it (a declaration or a variable).
QString MessageOfRaise(const QString& code, qsizetype from) {
    // Example: the text "Datei " + name + " ist ungültig") gives "Datei 7 ist ungültig". The first
    // literal is copied into message. The '+' closes that term with nothing added. " name " is
    // collected as a term, and the next '+' turns it into "7". The last literal is copied. The
    // unmatched ')' stops the scan.
    QString message, term;
    bool literal = false, inString = false;
    int depth = 0;
    // Closes a term at a top-level '+' or at the end. A term that is not blank and holds no
    // literal stands for run-time text and contributes "7".
    auto endTerm = [&] {
        if (!literal && !term.trimmed().isEmpty()) message += "7";
        term.clear();
        literal = false;
    };
    bool anyLiteral = false;
    for (qsizetype i = from; i < code.size(); ++i) {
        const QChar c = code[i];
        if (inString) {
            // The backslash is dropped and the following character is kept as it is, so \" gives a
            // quote and \n gives the letter n.
            if (c == '\\' && i + 1 < code.size()) {
                message += code[++i];
            } else if (c == '"') {
                inString = false;
            } else {
                message += c;
            }
            continue;
        }
        if (c == '"') {
            // Once a term holds a literal, the rest of its characters are not collected, so
            // nothing after the closing quote becomes part of the term.
            inString = literal = anyLiteral = true;
        } else if (c == '(') {
            // Nested parentheses stay inside the term, so a '+' within a call such as f(a + b)
            // does not split it.
            ++depth;
            term += c;
        } else if (c == ')') {
            // A ')' at depth zero matches the parenthesis the regex ended on, and the scan stops
            // there.
            if (depth-- == 0) break;
            term += c;
        } else if (c == '+' && depth == 0) {
            endTerm();
        } else if (!literal) {
            term += c;
        }
    }
    endTerm();
    // Without any literal the result is empty, and the caller skips it. This covers a constructor
    // declaration or a raise that passes on a variable.
    return anyLiteral ? message : QString();
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void everyTextIsTranslated_data() {
        QTest::addColumn<QString>("ts");
        QTest::newRow("English") << kSourceDir + "/translations/tk3d_en.ts";
        QTest::newRow("Dutch") << kSourceDir + "/translations/tk3d_nl.ts";
    }
    void everyTextIsTranslated() {
        QFETCH(QString, ts);
        // What the sources hold now, so that a text added without a
        // translation is found.
        QTemporaryDir dir;
        const QString fresh = dir.filePath("fresh.ts");
        QProcess lupdate;
        lupdate.start(TK3D_LUPDATE, {"-silent", "-locations", "none", "-source-language", "de",
                                     kSourceDir + "/src/app", "-ts", fresh});
        // Waits up to 60 seconds. A timeout or a nonzero exit code fails the test before any
        // comparison is made.
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);
        const TCatalogue sources = ReadTs(fresh);
        // Requiring more than 50 entries keeps an lupdate run that found nothing from making the
        // loop below pass without checking anything.
        QVERIFY(sources.size() > 50);
        const TCatalogue shipped = ReadTs(ts);
        // Only texts present in the sources are checked. Extra entries that exist only in the
        // shipped file are ignored.
        for (const auto& [key, unused] : sources) {
            const QString what = key.first + ": " + key.second;
            const auto it = shipped.find(key);
            QVERIFY2(it != shipped.end(), qPrintable("not in the language file: " + what));
            QVERIFY2(it->second.finished && !it->second.translation.isEmpty(),
                     qPrintable("untranslated: " + what));
            QVERIFY2(Placeholders(it->second.translation) == Placeholders(key.second),
                     qPrintable("placeholders differ: " + what));
        }
    }

    // The reader and the renderer raise German messages; each must reach the
    // user in the active language. Names and numbers put into a message at
    // run time are stood in for by "7".
    void coreMessagesAreTranslated() {
        // With the compiled Dutch file installed, TranslateCoreMessage answers in Dutch, so a
        // message that comes back unchanged has no translation.
        QTranslator dutch;
        QVERIFY(dutch.load(QString(TK3D_APP_DIR) + "/tk3d.NLD"));
        QVERIFY(QCoreApplication::installTranslator(&dutch));
        // Matches ETk3dError( or TStreamEx( as whole words. capturedEnd points just past the
        // parenthesis, which is where MessageOfRaise starts.
        const QRegularExpression raise("\\b(?:ETk3dError|TStreamEx)\\(");
        int found = 0;
        for (const QString folder : {"/src/core", "/src/render"}) {
            QDirIterator it(kSourceDir + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString code = QString::fromUtf8(file.readAll());
                for (auto m = raise.globalMatch(code); m.hasNext();) {
                    const QString message = MessageOfRaise(code, m.next().capturedEnd());
                    if (message.isEmpty()) continue;
                    ++found;
                    // The rebuilt message contains "7" wherever run-time text goes, so
                    // TranslateCoreMessage must translate a message with such parts filled in.
                    QVERIFY2(tk3d::TranslateCoreMessage(message.toUtf8().constData()) != message,
                             qPrintable(it.filePath() + ": " + message));
                }
            }
        }
        QCoreApplication::removeTranslator(&dutch);
        // At least 15 raise sites must have been found, so a scan that matched nothing cannot
        // pass.
        QVERIFY(found >= 15);
    }

    void messagesWithNamesAndNumbers() {
        QTranslator english;
        QVERIFY(english.load(QString(TK3D_APP_DIR) + "/tk3d.ENU"));
        QVERIFY(QCoreApplication::installTranslator(&english));
        // The exact results show that a file path with spaces, bracketed codes and hex numbers
        // inside the German text carry over into the English one.
        QCOMPARE(tk3d::TranslateCoreMessage("Unbekannter Objekttyp! [10099]"),
                 QString("Unknown object type! [10099]"));
        QCOMPARE(tk3d::TranslateCoreMessage(
                     "Datei /a b/c.tkl ist ungültig oder paßt nicht zu dieser Programmversion!"),
                 QString("File /a b/c.tkl is invalid or does not match this program version!"));
        QCOMPARE(tk3d::TranslateCoreMessage("OpenGL-Fehler! [$0501]"), QString("OpenGL error! [$0501]"));
        QCOMPARE(tk3d::TranslateCoreMessage("EGL: eglInitialize fehlgeschlagen (0x3001)"),
                 QString("EGL: eglInitialize failed (0x3001)"));
        // Text with no translation comes back as it was given.
        QCOMPARE(tk3d::TranslateCoreMessage("something else"), QString("something else"));
        // Running out of memory is a sentence, not the library's class name.
        QCOMPARE(tk3d::ErrorText(std::bad_alloc()), QString("Out of memory"));
        QCoreApplication::removeTranslator(&english);
        // With no translator installed, the built-in German text is returned.
        QCOMPARE(tk3d::ErrorText(std::bad_alloc()), QString("Zu wenig Arbeitsspeicher"));
    }

    // Every dialog says Cancel with the same word.
    void cancelIsOneWord_data() {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("cancel");
        // Locale 0 loads no language library, so the built-in German texts apply.
        QTest::newRow("German") << 0 << "&Abbrechen";
        QTest::newRow("English") << int(tk3d::kLocaleEnglishUS) << "&Cancel";
        QTest::newRow("Dutch") << int(tk3d::kLocaleDutch) << "&Annuleren";
    }
    void cancelIsOneWord() {
        QFETCH(int, locale);
        QFETCH(QString, cancel);
        tk3dtest::TAppEnvironment env;
        if (locale) QVERIFY(tk3d::LoadLanguageLibrary(locale));
        tk3d::TOverlapDlg overlap;
        tk3d::TPageSetupForm pageSetup;
        tk3d::TLayerForm layers;
        tk3d::TWorkProgress work;
        // The progress window's cancel button is found with findChild. If there is none it yields
        // null, which QVERIFY2 below reports under the dialog's name.
        tk3d::TProgressWindow progress(work, "big.tkl", true, nullptr);
        const std::pair<const char*, QAbstractButton*> buttons[] = {
            {"overlap", overlap.Button2},
            {"page setup", pageSetup.btnCancel},
            {"layers", layers.Button2},
            {"loading", progress.findChild<QPushButton*>()},
        };
        for (const auto& [dialog, button] : buttons) {
            QVERIFY2(button, dialog);
            QVERIFY2(button->text() == cancel, qPrintable(QString(dialog) + ": " + button->text()));
        }
    }

    void languageFilesFitThisVersion_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::newRow("ENU") << "tk3d.ENU"
                             << "enu";
        QTest::newRow("EN") << "tk3d.EN"
                            << "enu";
        QTest::newRow("NLD") << "tk3d.NLD"
                             << "nld";
    }
    // Each language file must give its language code under the key "deu" and the program's version
    // text under "@version". The EN and ENU files both answer "enu".
    void languageFilesFitThisVersion() {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QTranslator translator;
        QVERIFY(translator.load(QString(TK3D_APP_DIR) + "/" + file));
        QCOMPARE(translator.translate("tk3d::Language", "deu"), code);
        QCOMPARE(translator.translate("tk3d::Language", "@version"), tk3d::ProgramVersionText());
    }
};

TK3D_APP_TEST(TranslationsTest)
#include "TranslationsTest.moc"
