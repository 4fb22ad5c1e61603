/*
 * Turns German messages raised by the core library into the active language. Each table entry
 * becomes an anchored regular expression in which %1 and %2 capture whatever the raised text
 * carries. The first entry that matches is translated, and its captures are filled back into the
 * translation. Text that no entry matches comes back unchanged. ErrorText adds one case before
 * matching: running out of memory, whose library text is not in the table.
 */
#include "shell/CoreMessages.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <new>

namespace tk3d {

namespace {

// The messages of the core library; %1 and %2 stand for names or numbers
// that the message carries.
constexpr const char* kCoreMessages[] = {
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Stream-Lesefehler"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Ungültige Typumwandlung"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Ungültige Gleitkommaoperation"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Unbekannter Objekttyp! [%1]"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Unbekannter Objekttyp!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages",
                      "Datei %1 ist ungültig oder paßt nicht zu dieser Programmversion!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Datei %1 kann nicht geöffnet werden"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Datei %1 kann nicht erzeugt werden"),
    QT_TRANSLATE_NOOP(
        "tk3d::CoreMessages",
        "Kann Dateien der Vorversion, die eingebettete oder verknüpfte Objekte enthalten, nicht lesen!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "INCIRCUM - F - Points are coincident !!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "AlignBMP mit 0 aufgerufen!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "TPointArrayClass: Index nicht innerhalb des gültigen Bereichs!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages",
                      "TExPointArrayClass: Index nicht innerhalb des gültigen Bereichs!"),
    QT_TRANSLATE_NOOP(
        "tk3d::CoreMessages",
        "Es ist ein Problem (vermutlich Resourcen-Mangel) beim Erzeugen einer 3D-Schriftart aufgetreten!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "OpenGL-Fehler! [$%1]"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "OpenGL 3.3 wird benötigt, vorhanden: %1"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "OpenGL: kein aktueller Kontext"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "OpenGL: kein Framebuffer für das Bild"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Bild zu groß"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Listenindex überschreitet das Maximum (%1)"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "EGL: %1 fehlgeschlagen (%2)"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Seitenränder zu groß!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Überlappung zu groß!"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Der Drucker kann nicht beginnen."),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Der Drucker kann keine neue Seite beginnen."),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "OpenGL: Shader nicht übersetzbar: %1"),
    QT_TRANSLATE_NOOP("tk3d::CoreMessages", "OpenGL: Shader nicht bindbar"),
};

// What the user reads when memory ran out, instead of the library's name of
// the failure.
constexpr const char* kOutOfMemory = QT_TRANSLATE_NOOP("tk3d::CoreMessages", "Zu wenig Arbeitsspeicher");

QRegularExpression PatternOf(const QString& message) {
    // Escaping makes characters such as "!", "[", "$" and "(" match literally.
    // QRegularExpression::escape also escapes "%", so "%1" becomes "\%1".
    QString pattern = QRegularExpression::escape(message);
    for (const char* placeholder : {"%1", "%2"})
        pattern.replace(QRegularExpression::escape(placeholder), "(.*)");
    // Anchors require the whole text to match. This is why "Unbekannter Objekttyp!" does not match
    // a text that carries "[…]". DotMatchesEverything lets a captured name span line breaks.
    return QRegularExpression("^" + pattern + "$", QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

QString TranslateCoreMessage(const char* message) {
    const QString text = QString::fromUtf8(message);
    // Entries are tried in table order, the first match wins, and each pattern is rebuilt on every
    // call.
    for (const char* source : kCoreMessages) {
        const QString german = QString::fromUtf8(source);
        const QRegularExpressionMatch match = PatternOf(german).match(text);
        if (!match.hasMatch()) continue;
        // The German source text is the translation key, the same one QT_TRANSLATE_NOOP marks for
        // extraction.
        QString translated = QCoreApplication::translate("tk3d::CoreMessages", source);
        // arg replaces the lowest-numbered placeholder left, so captures go in order even when a
        // translation puts %2 before %1.
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) translated = translated.arg(match.captured(i));
        return translated;
    }
    return text;
}

QString ErrorText(const std::exception& error) {
    // The library's text for a failed allocation is its own name for the failure, not a sentence
    // from the table.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QCoreApplication::translate("tk3d::CoreMessages", kOutOfMemory);
    return TranslateCoreMessage(error.what());
}

}  // namespace tk3d
