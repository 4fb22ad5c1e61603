// Every message box of the application goes through here, so that tests can
// take the messages instead of a modal box.
#pragma once
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace tk3d {

enum class TMessageIcon { Error, Information, Warning };

using TMessageHook = std::function<void(TMessageIcon icon, const QString& caption, const QString& text)>;
// An empty hook shows real message boxes again.
void SetMessageHook(TMessageHook hook);

void ShowMessageBox(QWidget* owner, TMessageIcon icon, const QString& caption, const QString& text);
// The standard error box: the application title as caption, the message of
// the failure in the active language.
void ShowErrorBox(QWidget* owner, const std::exception& error);
void ShowErrorBox(QWidget* owner, const QString& text);
// The error box of a file that could not be opened or read: its caption
// names the file, so that the box still says which one once the window
// shows another.
void ShowFileErrorBox(QWidget* owner, const QString& fileName, const std::exception& error);

}  // namespace tk3d
