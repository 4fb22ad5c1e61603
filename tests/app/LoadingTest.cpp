// A layout large enough to load on a worker: the progress window appears
// and its bar moves through reading and compiling, the window answers
// meanwhile (sliders, help) while the controls that would disturb the load
// wait, Cancel leaves the window without a document and without a message,
// quitting during a load ends it, and a second load completes.
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <set>

#include "AppTest.h"
#include "shell/GLView.h"
#include "shell/HelpWindow.h"
#include "shell/LoadProgress.h"
#include "shell/MainWindow.h"
#include "shell/RotationSlider.h"
#include "support/AppFixtures.h"
#include "support/Screenshots.h"

using namespace tk3d;

namespace {

std::unique_ptr<TTKL3DForm> Open() {
    auto form = std::make_unique<TTKL3DForm>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    QCoreApplication::sendPostedEvents(form.get());
    return form;
}

// The load's progress window, once it shows; null when the load ended
// first.
TProgressWindow* WaitForProgressWindow(TTKL3DForm& form) {
    QDeadlineTimer deadline(10000);
    while (form.Loading() && !form.Loading()->Window() && !deadline.hasExpired()) QTest::qWait(10);
    return form.Loading() ? form.Loading()->Window() : nullptr;
}

}  // namespace

class LoadingTest : public QObject {
    Q_OBJECT
private slots:
    void progressMovesAndTheWindowAnswers() {
        tk3dtest::TAppEnvironment env;
        const QString file = tk3dtest::WriteLargeLayout(env);
        QVERIFY(QFileInfo(file).size() >= kProgressFileSize);
        // The window at once: on a fast machine the load may be over before
        // the usual delay.
        SetProgressDelayMs(0);
        const auto restore = qScopeGuard([] { SetProgressDelayMs(500); });
        auto form = Open();
        QVERIFY(form);
        form->OpenFile(file);
        QVERIFY(form->Loading());
        QVERIFY(!form->Document());
        QVERIFY(!form->sbSchwellen->isEnabled());
        QVERIFY(!form->sbFile->isEnabled());

        TProgressWindow* window = WaitForProgressWindow(*form);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // Every value the bar takes from now on, by phase: a load may end
        // between two looks at the window.
        std::set<int> reading, compiling;
        auto* bar = window->findChild<QProgressBar*>();
        QVERIFY(bar);
        QObject::connect(bar, &QProgressBar::valueChanged, window, [&](int value) {
            (window->labelText().contains("wird geladen") ? reading : compiling).insert(value);
        });
        // The window handles its events: a slider turns the view and it
        // paints again; help opens.
        const int paints = form->View()->Paints();
        form->TrackBar3->setValue(45);
        QCOMPARE(form->View()->State().RotZ, 45);
        QTRY_VERIFY(form->View()->Paints() > paints);
        form->SpeedButton3->click();
        QVERIFY(THelpWindow::Existing());
        THelpWindow::Existing()->close();

        bool readingShot = false, compilingShot = false;
        while (form->Loading()) {
            const bool isReading = window->labelText().contains("wird geladen");
            bool& shot = isReading ? readingShot : compilingShot;
            if (!shot && window->value() > 300) {
                tk3dtest::SaveWindowWithTitle(*form, {window},
                                              isReading ? "loading-reading" : "loading-compiling");
                shot = true;
            }
            QTest::qWait(20);
        }
        // The bar moved in at least one phase and the window went with the
        // load.
        QVERIFY2(reading.size() + compiling.size() > 2, "the bar did not move");
        QVERIFY(form->Document());
        QVERIFY(form->View()->HasScene());
        QVERIFY(form->sbSchwellen->isEnabled());
        QVERIFY(form->sbFile->isEnabled());
        QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona® - large"));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(env.Messages.empty());
    }

    // Cancel leaves no document, no message; the next load completes.
    void cancelThenLoadAgain() {
        tk3dtest::TAppEnvironment env;
        const QString file = tk3dtest::WriteLargeLayout(env);
        SetProgressDelayMs(0);
        const auto restore = qScopeGuard([] { SetProgressDelayMs(500); });
        auto form = Open();
        QVERIFY(form);
        form->OpenFile(file);
        TProgressWindow* window = WaitForProgressWindow(*form);
        QVERIFY(window);
        QPushButton* cancel = window->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QString("&Abbrechen"));
        cancel->click();
        QTRY_VERIFY(!form->Loading());
        QVERIFY(!form->Document());
        QVERIFY(!form->View()->HasScene());
        QCOMPARE(form->windowTitle(), QString("3D-Viewer für Trakona®"));
        QVERIFY(!form->sbLayer->isEnabled());
        QVERIFY(form->sbSchwellen->isEnabled());
        QVERIFY(env.Messages.empty());

        form->OpenFile(file);
        QTRY_VERIFY_WITH_TIMEOUT(!form->Loading(), 60000);
        QVERIFY(form->Document());
        QVERIFY(form->View()->HasScene());
        QVERIFY(env.Messages.empty());
    }

    // A switch that compiles the scene of a large layout again shows the
    // progress window while the window goes on painting, and holds input.
    void rebuildingALargeSceneShowsProgress() {
        tk3dtest::TAppEnvironment env;
        const QString file = tk3dtest::WriteLargeLayout(env);
        auto form = Open();
        QVERIFY(form);
        form->OpenFile(file);
        QTRY_VERIFY_WITH_TIMEOUT(!form->Loading(), 60000);
        QVERIFY(form->Document());
        // Ties off, then on again: the longer compile.
        QVERIFY(form->sbSchwellen->isChecked());
        form->sbSchwellen->click();
        const int builds = form->View()->SceneBuilds();
        bool shown = false, busy = false;
        // The window at once here too.
        SetProgressDelayMs(0);
        const auto restore = qScopeGuard([] { SetProgressDelayMs(500); });
        QTimer::singleShot(30, form.get(), [&] {
            const auto* window = form->findChild<TProgressWindow*>();
            shown = window && window->isVisible() && window->labelText().contains("3D-Ansicht");
            busy = QApplication::overrideCursor() != nullptr;
        });
        form->sbSchwellen->click();
        QCOMPARE(form->View()->SceneBuilds(), builds + 1);
        QVERIFY(form->View()->HasScene());
        QVERIFY2(shown, "no progress window while compiling");
        QVERIFY(busy);
        QVERIFY(!form->findChild<TProgressWindow*>());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(env.Messages.empty());
    }

    // Quitting during a load stops it at once; no box, no crash.
    void quittingDuringALoad() {
        tk3dtest::TAppEnvironment env;
        const QString file = tk3dtest::WriteLargeLayout(env);
        auto form = Open();
        QVERIFY(form);
        form->OpenFile(file);
        QTest::qWait(100);
        QVERIFY(form->Loading());
        QElapsedTimer timer;
        timer.start();
        form->SpeedButton2->click();
        QVERIFY(!form->isVisible());
        QVERIFY(!form->Loading());
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("closing took %1 ms").arg(timer.elapsed())));
        QVERIFY(env.Messages.empty());
    }
};

TK3D_APP_TEST(LoadingTest)
#include "LoadingTest.moc"
