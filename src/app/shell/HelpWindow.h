// The help window: one per application, showing the pages of the help with
// back, forward and contents buttons. A language switch shows the same page
// in the new language. It opens whole on the screen and Escape closes it.
#pragma once
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace tk3d {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    static THelpWindow& Instance();
    // The window while it exists, else null (tests look at it).
    static THelpWindow* Existing();

    // url as HelpUrl gives it; the page must exist.
    void ShowUrl(const QString& url);
    QString CurrentUrl() const { return fUrl; }
    QString CurrentPage() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    THelpWindow();
    void RetranslateUi();
    // Sized to fit the available screen and centred on it.
    void PlaceOnScreen();

    static constexpr int kPreferredWidth = 720;
    static constexpr int kPreferredHeight = 600;
    static constexpr int kFrameRoom = 40;

    QTextBrowser* fBrowser;
    QToolButton* fBack;
    QToolButton* fForward;
    QToolButton* fContents;
    QString fUrl;
};

}  // namespace tk3d
