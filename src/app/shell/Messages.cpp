/*
 * Routes every message box through one hook, so that a test can take the messages instead of a
 * modal box. With a hook set, it gets the icon, caption and text and no box appears. Without one,
 * a modal QMessageBox with a single Ok button runs. The error helpers only choose the caption and
 * take the text from ErrorText.
 */
#include "shell/Messages.h"

#include <QFileInfo>
#include <QMessageBox>

#include "shell/CoreMessages.h"
#include "shell/Language.h"

namespace tk3d {

namespace {

// A function-local static, so the hook exists on first use whatever the order of static setup.
TMessageHook& Hook() {
    static TMessageHook hook;
    return hook;
}

}  // namespace

void SetMessageHook(TMessageHook hook) { Hook() = std::move(hook); }

void ShowMessageBox(QWidget* owner, TMessageIcon icon, const QString& caption, const QString& text) {
    if (Hook()) {
        Hook()(icon, caption, text);
        return;
    }
    // Error maps to Critical, Warning to Warning, and every other icon to Information.
    const QMessageBox::Icon shown = icon == TMessageIcon::Error     ? QMessageBox::Critical
                                    : icon == TMessageIcon::Warning ? QMessageBox::Warning
                                                                    : QMessageBox::Information;
    QMessageBox box(shown, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

void ShowErrorBox(QWidget* owner, const std::exception& error) { ShowErrorBox(owner, ErrorText(error)); }

void ShowErrorBox(QWidget* owner, const QString& text) {
    ShowMessageBox(owner, TMessageIcon::Error, ApplicationTitle(), text);
}

void ShowFileErrorBox(QWidget* owner, const QString& fileName, const std::exception& error) {
    // QFileInfo::fileName drops the folder, so "C:/plans/a.tkl" gives the caption "<title> -
    // a.tkl".
    ShowMessageBox(owner, TMessageIcon::Error,
                   QString("%1 - %2").arg(ApplicationTitle(), QFileInfo(fileName).fileName()), ErrorText(error));
}

}  // namespace tk3d
