/*
 * Keeps one help window for the whole application and shows help pages in it. Instance creates the
 * window on first use and deletes it when the application is about to quit. ShowUrl turns an
 * address into a page path in the active language, loads it into a text browser, and brings the
 * window forward. The back and forward buttons follow the browser's history. The window remembers
 * the address, not the page, so a language change can load the same topic from the new language's
 * folder.
 */
#include "shell/HelpWindow.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/Help.h"

namespace tk3d {

namespace {

// A function-local static, so the pointer exists before the first call and Existing can report
// null before any window is made and after it is deleted.
THelpWindow*& InstancePtr() {
    static THelpWindow* window = nullptr;
    return window;
}

}  // namespace

THelpWindow& THelpWindow::Instance() {
    if (!InstancePtr()) {
        // The window is made without a parent, so nothing but the quit handler below deletes it;
        // resetting the pointer lets Existing return null afterwards.
        InstancePtr() = new THelpWindow;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete InstancePtr();
            InstancePtr() = nullptr;
        });
    }
    return *InstancePtr();
}

THelpWindow* THelpWindow::Existing() { return InstancePtr(); }

THelpWindow::THelpWindow()
    : fBrowser(new QTextBrowser(this)),
      fBack(new QToolButton(this)),
      fForward(new QToolButton(this)),
      fContents(new QToolButton(this)) {
    setObjectName("HelpWindow");
    fBrowser->setOpenExternalLinks(true);
    fBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    fForward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    fContents->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    for (QToolButton* b : {fBack, fForward, fContents}) b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fBack->setEnabled(false);
    fForward->setEnabled(false);
    connect(fBack, &QToolButton::clicked, fBrowser, &QTextBrowser::backward);
    connect(fForward, &QToolButton::clicked, fBrowser, &QTextBrowser::forward);
    // Both buttons start disabled and from then on follow the browser's history signals.
    connect(fBrowser, &QTextBrowser::backwardAvailable, fBack, &QToolButton::setEnabled);
    connect(fBrowser, &QTextBrowser::forwardAvailable, fForward, &QToolButton::setEnabled);
    fContents->setObjectName("btnContents");
    // Goes through ShowHelpContents so that a missing contents page shows the error box instead of
    // an exception leaving the slot.
    connect(fContents, &QToolButton::clicked, this, [] { ShowHelpContents(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fBack);
    buttons->addWidget(fForward);
    buttons->addWidget(fContents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(fBrowser);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    RetranslateUi();
}

void THelpWindow::PlaceOnScreen() {
    // The screen of the window that asks for help, else the first.
    const QWidget* asking = QApplication::activeWindow();
    // When the help window itself is active, or there is no active window, the primary screen is
    // used.
    const QScreen* screen = asking && asking != this ? asking->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Room is left for the frame, which the window does not know before it
    // is shown.
    const QRect room = screen->availableGeometry().adjusted(kFrameRoom, kFrameRoom, -kFrameRoom, -kFrameRoom);
    // Example: 1920x1040 available gives 1840x960 of room, and 720x600 fits unchanged; 800x600
    // available gives 720x520 of room, so the window becomes 720x520.
    resize(QSize(kPreferredWidth, kPreferredHeight).boundedTo(room.size()));
    move(room.center() - rect().center());
}

void THelpWindow::RetranslateUi() {
    setWindowTitle(tr("Hilfe"));
    fBack->setText(tr("Zurück"));
    fForward->setText(tr("Vor"));
    fContents->setText(tr("Inhalt"));
}

QString THelpWindow::CurrentPage() const { return fBrowser->source().toLocalFile(); }

void THelpWindow::ShowUrl(const QString& url) {
    // HelpPagePath throws before anything is changed, so a failed request leaves the shown page
    // and fUrl as they were.
    const QString page = HelpPagePath(url);
    fUrl = url;
    fBrowser->setSource(QUrl::fromLocalFile(page));
    // Placed only when hidden, so an open window keeps the size and position the user gave it.
    if (!isVisible()) PlaceOnScreen();
    show();
    raise();
    activateWindow();
}

void THelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    RetranslateUi();
    if (fUrl.isEmpty()) return;
    try {
        // The address is resolved again, which picks the page from the new language's folder.
        fBrowser->setSource(QUrl::fromLocalFile(HelpPagePath(fUrl)));
    } catch (const EHelpError&) {
        // The help of the old language stays on screen.
    }
}

}  // namespace tk3d
