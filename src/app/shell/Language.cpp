/*
 * Switches the user interface between the built-in German texts and language files found beside
 * the executable. A table maps three-letter codes to locale numbers; a locale is turned into a
 * file name, the file is checked as readable, loaded as a translator and installed in place of the
 * previous one. Qt's own translations are then matched to the active code. The active code and the
 * texts' version are read back by translating marker strings, so they always reflect whatever
 * translator is installed. The preference is stored as a registry value named after the program
 * path, and CheckLanguage applies it and checks the version at start.
 */
#include "shell/Language.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <memory>

#include "layoutfile/GlobalState.h"
#include "platform/Registry.h"
#include "shell/Messages.h"
#include "shell/ViewerSettings.h"

namespace tk3d {

namespace {

struct TLanguageRow {
    const char* code;
    int locale;
};
// Both English codes are listed; LanguageAbbreviation returns the first row with a matching
// locale.
constexpr TLanguageRow kLanguages[] = {
    {"DEU", kLocaleGerman}, {"ENU", kLocaleEnglishUS}, {"ENG", kLocaleEnglishGB},
    {"NLD", kLocaleDutch},  {"ESP", kLocaleSpanish},
};

// Where the preference is looked up: the keys the platform's resource loader
// consults at start, in its order, then the program's own.
constexpr const char* kPreferenceKeys[] = {
    "Software\\Embarcadero\\Locales",
    "Software\\CodeGear\\Locales",
    "Software\\Borland\\Locales",
    "Software\\Borland\\Delphi\\Locales",
};
// This is one of the keys the preference is read from, so a written preference is found again,
// unless a key earlier in the read order holds a value for this program.
constexpr const char* kPreferenceWriteKey = "Software\\Borland\\Locales";

// Empty until SetProgramPath is called; ProgramPath then falls back to the application's own path.
QString& ProgramPathRef() {
    static QString path;
    return path;
}

// Owns the installed translator, which has to stay alive for as long as it is installed.
std::unique_ptr<QTranslator>& ActiveLibrary() {
    static std::unique_ptr<QTranslator> library;
    return library;
}

QString& LastFile() {
    static QString file;
    return file;
}

QString& ChosenCode() {
    static QString code;
    return code;
}

// The language file's name: the executable's extension replaced by the
// abbreviation, or the abbreviation appended when it has none.
QString LibraryFileName(const QString& program, const QString& abbreviation) {
    const QFileInfo info(program);
    const QString suffix = info.suffix();
    // Only the last suffix is dropped. For example, "a.b.exe" with "ENU" gives "a.b.ENU", and
    // "tk3d" with no suffix gives "tk3d.ENU".
    QString name = suffix.isEmpty() ? info.fileName() : info.fileName().chopped(suffix.size() + 1);
    return info.dir().filePath(name + "." + abbreviation);
}

std::unique_ptr<QTranslator> TryLoad(const QString& file, int& error) {
    // The file is opened once on its own so that a failure gives an errno for the message; the
    // translator's load only reports success or failure.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    ::close(fd);
    auto library = std::make_unique<QTranslator>();
    if (!library->load(file)) {
        // Readable, but no language file.
        error = ENOEXEC;
        return nullptr;
    }
    return library;
}

// Qt's own texts (file dialog, context menus of fields) in the language of
// ours, from the translations the system installs for Qt; English, Qt's own
// language, needs none. Missing files leave Qt's English.
void ApplyQtTexts() {
    static std::unique_ptr<QTranslator> qtTexts;
    static QString active;
    // The code is cut to two letters, for example "enu" to "en" and "nld" to "nl".
    const QString language = ActiveLanguageCode().left(2).toLower();
    // active starts empty, so the first call always decides.
    if (language == active) return;
    active = language;
    if (qtTexts) QCoreApplication::removeTranslator(qtTexts.get());
    qtTexts.reset();
    if (language == "en") return;
    auto translator = std::make_unique<QTranslator>();
    // If loading or installing fails, qtTexts stays null and Qt keeps its English texts.
    if (translator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        qtTexts = std::move(translator);
}

bool Activate(std::unique_ptr<QTranslator> library) {
    // Any earlier language file is removed first, so at most one is installed. If installing
    // fails, the built-in texts are active and the library passed in is freed on return.
    UseBuiltInTexts();
    if (!QCoreApplication::installTranslator(library.get())) return false;
    ActiveLibrary() = std::move(library);
    // Runs after the install, so ActiveLanguageCode already gives the new file's code.
    ApplyQtTexts();
    return true;
}

}  // namespace

int LocaleOfCode(const QString& code) {
    for (const TLanguageRow& row : kLanguages)
        if (code == QLatin1String(row.code)) return row.locale;
    // Matching is case-sensitive against the upper-case table; CheckLanguage upper-cases before
    // calling.
    return 0;
}

QString LanguageAbbreviation(int locale) {
    for (const TLanguageRow& row : kLanguages)
        if (row.locale == locale) return QString::fromLatin1(row.code);
    return QString();
}

QString ProgramPath() {
    if (ProgramPathRef().isEmpty()) return QCoreApplication::applicationFilePath();
    return ProgramPathRef();
}

void SetProgramPath(const QString& path) { ProgramPathRef() = path; }

// With no language file installed, the marker comes back untranslated as "deu".
QString ActiveLanguageCode() { return QCoreApplication::translate("tk3d::Language", "deu"); }

QString ProgramVersionText() {
    QStringList parts = QString(TK3D_VERSION_TEXT).split('.');
    while (parts.size() < 4) parts << "0";
    QStringList numbers;
    for (int i = 0; i < 4; ++i) numbers << QString::number(parts[i].toInt());
    return numbers.join('.');
}

QString ChosenLanguageCode() { return ChosenCode(); }

QString ActiveTextsVersion() {
    if (!ActiveLibrary()) return ProgramVersionText();
    // The translation of this marker is the version the file was made for.
    return QCoreApplication::translate("tk3d::Language", "@version");
}

std::optional<QString> ReadLanguagePreference() {
    const std::string name = ProgramPath().toStdString();
    for (TRegRoot root : {TRegRoot::CurrentUser, TRegRoot::LocalMachine}) {
        TRegistry reg(root);
        for (const char* key : kPreferenceKeys) {
            // Keys that cannot be opened are skipped. The first value found wins, searching the
            // current user's keys before the machine-wide ones.
            if (!reg.OpenKeyReadOnly(key)) continue;
            std::optional<std::string> code = reg.ReadString(name);
            reg.CloseKey();
            if (code) return QString::fromStdString(*code);
        }
    }
    return std::nullopt;
}

void WriteLanguagePreference(const QString& code) {
    TRegistry reg(TRegRoot::CurrentUser);
    if (!reg.OpenKey(kPreferenceWriteKey, true) ||
        !reg.WriteString(ProgramPath().toStdString(), code.toStdString()))
        ReportSettingsNotSaved();
}

bool CheckLanguage() {
    const std::optional<QString> preference = ReadLanguagePreference();
    // Compared case-insensitively, because stored codes such as "ENU" are upper case while the
    // active code is lower case.
    if (preference && preference->compare(ActiveLanguageCode(), Qt::CaseInsensitive) != 0) {
        const int locale = LocaleOfCode(preference->toUpper());
        // Windows reread their texts only after a file was actually loaded.
        if (locale != 0 && LoadLanguageLibrary(locale)) ReloadForms();
    }
    ApplyQtTexts();
    // American texts start in inches; each opened file's settings say again.
    if (ActiveLanguageCode().toUpper() == "ENU") GlobalSettings.SetInchUnits(true);
    // The built-in German texts always match the program.
    if (ActiveLanguageCode().toUpper() == "DEU") return true;
    return ActiveTextsVersion() == ProgramVersionText();
}

bool LoadLanguageLibrary(int locale) {
    const QString abbreviation = LanguageAbbreviation(locale);
    std::unique_ptr<QTranslator> library;
    int error = 0;
    QString file;
    if (!abbreviation.isEmpty()) {
        // The full abbreviation is tried first, then its first two letters, so "ENU" tries
        // tk3d.ENU and then tk3d.EN. The error reported is the one from the last attempt.
        file = LibraryFileName(ProgramPath(), abbreviation);
        library = TryLoad(file, error);
        if (!library) {
            file = LibraryFileName(ProgramPath(), abbreviation.left(2));
            library = TryLoad(file, error);
        }
    }
    // Stays empty when the locale is not in the table.
    LastFile() = file;
    if (library) {
        if (Activate(std::move(library))) {
            ChosenCode() = abbreviation;
            return true;
        }
        // By this point any earlier language file has already been removed, so the built-in texts
        // remain active.
        ShowMessageBox(nullptr, TMessageIcon::Error, ApplicationTitle(),
                       QCoreApplication::translate("tk3d::Language", "SetResourceHInstance failed!"));
        return false;
    }
    // For an unknown locale the file name is empty and the code is 0.
    const QString systemError = QCoreApplication::translate("tk3d::Language", "Systemfehler.  Code: %1.\n%2")
                                    .arg(error)
                                    .arg(QString::fromLocal8Bit(std::strerror(error)));
    ShowMessageBox(
        nullptr, TMessageIcon::Error, ApplicationTitle(),
        QCoreApplication::translate("tk3d::Language", "Could not load resource module %1!").arg(file) + "\n" +
            systemError);
    return false;
}

void UseBuiltInTexts() {
    if (ActiveLibrary()) {
        QCoreApplication::removeTranslator(ActiveLibrary().get());
        ActiveLibrary().reset();
    }
    // An empty chosen code stands for German.
    ChosenCode().clear();
    ApplyQtTexts();
}

QString LastLanguageFile() { return LastFile(); }

void ReloadForms() {
    // Installing a language posts the change to every window; deliver it now
    // so that the windows read their texts before anything else happens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

QString ApplicationTitle() {
    return QCoreApplication::translate("tk3d::Language", "3D-Viewer für %1").arg("Trakona") +
           QString::fromUtf8("®");
}

QString VersionMismatchText() {
    return "The version of the executable file doesn't match the version of the language resource file "
           "(.eng, .enu, .nld or .esp). Please re-install Trakona!";
}

}  // namespace tk3d
