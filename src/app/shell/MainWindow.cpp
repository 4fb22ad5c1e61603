#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>
#include <cstdlib>
#include <stdexcept>

#include "controls/ExtEdit.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "objects/BusyCursor.h"
#include "printing/PrintCommands.h"
#include "shell/AboutBox.h"
#include "shell/GLView.h"
#include "shell/Help.h"
#include "shell/Language.h"
#include "shell/LayerDialog.h"
#include "shell/LayoutFileCheck.h"
#include "shell/LoadProgress.h"
#include "shell/Messages.h"
#include "shell/RecentFiles.h"
#include "shell/RotationSlider.h"
#include "ride/CabRide.h"
#include "shell/RideMode.h"
#include "shell/StatusLine.h"
#include "obj3d/ViewNavigation.h"
#include "shell/ViewerSettings.h"
#include "shell/WalkMode.h"
#include "shell/WindowPlacement.h"
#include "walk/ModelScale.h"
#include "tracks/Module.h"

namespace tk3d {

namespace {

int ScrollExtent(int32_t v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); }

void ShowBusyCursor(bool busy) {
    // Loads of big files run on a worker thread; the cursor is the GUI's.
    if (!qApp || QThread::currentThread() != qApp->thread()) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace

TTKL3DForm::TTKL3DForm(const QStringList& arguments)
    : fArguments(arguments), fView(new TGLView(this)), fStatusLine(new TStatusLine(this)), fWalk(new TWalkMode(this)), fRide(new TRideMode(this)) {
    setObjectName("TKL3DForm");
    setProperty("HelpContext", kHelpContextMain);
    fView->setObjectName("View");
    BuildPanel();
    setStatusBar(fStatusLine);
    RetranslateUi();
    ConnectCommands();
    InstallPrintCommands(*this);
    resize(1000, 720);
    SetBusyHook(ShowBusyCursor);

    UpdateCaption();
    const TViewerSettings settings = TViewerSettings::Read();
    fDefFileDir = settings.DefFileDir;
    fRecentFiles = ReadRecentFiles();
    sbShaded->setChecked(settings.Shaded);
    fView->State().Shaded = settings.Shaded;
    if (const std::optional<double> scale = ParseScale(settings.WalkScale.toStdString())) fWalkScale = scale;
    fView->SetEyeMode(fWalk);
    if (const std::optional<TWindowPlacement> placement = TWindowPlacement::Decode(settings.Placement))
        placement->ApplyTo(*this);
    ExtEdit1->SetMaxValue(100);
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kStartMessage)));
    setAcceptDrops(true);
    InstallHelpHook();
}

TTKL3DForm::~TTKL3DForm() {
    fLoad.reset();
    // The view outlives the members: it must not keep the document.
    fView->SetDocument(nullptr);
    SetBusyHook(nullptr);
}

void TTKL3DForm::ConnectCommands() {
    connect(sbFile, &QToolButton::clicked, this, &TTKL3DForm::OpenCommand);
    connect(SpeedButton2, &QToolButton::clicked, this, &QWidget::close);
    connect(sbLandschaft, &QToolButton::clicked, this, [this] {
        fView->State().Landscape = sbLandschaft->isChecked();
        RebuildScene();
        Repaint();
    });
    for (QToolButton* b : {sbArtNr, sbBez, sbHoehe, sbSchwellen})
        connect(b, &QToolButton::clicked, this, [this, b] { SettingsToggleClick(b); });
    connect(sbCoord, &QToolButton::clicked, this, &TTKL3DForm::ViewChanged);
    connect(sbShaded, &QToolButton::clicked, this, &TTKL3DForm::ViewChanged);
    connect(sbPageNums, &QToolButton::clicked, this, &TTKL3DForm::Repaint);
    connect(sbLayer, &QToolButton::clicked, this, &TTKL3DForm::LayerCommand);
    connect(SpeedButton1, &QToolButton::clicked, this, &TTKL3DForm::InfoCommand);
    connect(sbPreview, &QToolButton::clicked, this, &TTKL3DForm::PreviewClick);
    connect(ExtEdit1, &TExtEdit::ValueChanged, this, &TTKL3DForm::PreviewClick);
    connect(SpeedButton3, &QToolButton::clicked, this, [] { ShowHelpContext(kHelpContextMain); });
    for (TRotationSlider* s : {TrackBar1, TrackBar2, TrackBar3})
        connect(s, &QSlider::valueChanged, this, &TTKL3DForm::ViewChanged);
    for (QScrollBar* s : {sbH, sbV}) connect(s, &QScrollBar::valueChanged, this, &TTKL3DForm::ViewChanged);

    connect(Panel1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A language switch re-reads the window while a load reports to it.
        if (!fLoad) PopupMenu3->exec(Panel1->mapToGlobal(pos));
    });
    connect(miDeutsch, &QAction::triggered, this, [this] { SwitchLanguage(""); });
    connect(miDutch, &QAction::triggered, this, [this] { SwitchLanguage("NLD"); });
    connect(miEnglishGB, &QAction::triggered, this, [this] { SwitchLanguage("ENG"); });
    connect(miEnglish, &QAction::triggered, this, [this] { SwitchLanguage("ENU"); });

    connect(fView, &TGLView::Dragged, this, &TTKL3DForm::Turn);
    connect(fView, &TGLView::WheelTurned, this, &TTKL3DForm::WheelTurned);
    connect(fView, &TGLView::ZoomRequested, this, &TTKL3DForm::ZoomAbout);
    connect(fView, &TGLView::HomePressed, this, &TTKL3DForm::OverviewOn);
    connect(RecentFilesMenu, &QMenu::aboutToShow, this, &TTKL3DForm::FillRecentFilesMenu);
    connect(sbWalk, &QToolButton::clicked, this, &TTKL3DForm::WalkClick);
    connect(WalkScaleMenu, &QMenu::aboutToShow, this, &TTKL3DForm::FillWalkScaleMenu);
    connect(fWalk, &TWalkMode::Moved, this, [this] {
        Repaint();
        UpdateStatus();
    });
    connect(fWalk, &TWalkMode::LeaveRequested, this, &TTKL3DForm::LeaveWalk);
    connect(sbRide, &QToolButton::clicked, this, &TTKL3DForm::RideClick);
    connect(miRideNumber, &QAction::triggered, this, &TTKL3DForm::RideTrackNumber);
    connect(fView, &TGLView::Clicked, this, &TTKL3DForm::PickTrack);
    connect(fRide, &TRideMode::Moved, this, [this] {
        Repaint();
        UpdateStatus();
    });
    connect(fRide, &TRideMode::LeaveRequested, this, &TTKL3DForm::LeaveRide);

    auto* open = new QAction(this);
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, sbFile, &QToolButton::click);
    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    auto* save = new QAction(this);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, sbSavePng, &QToolButton::click);
    addActions({open, quit, save});
}

bool TTKL3DForm::event(QEvent* event) {
    if (event->type() == QEvent::Type(kStartMessage)) {
        StartMessage();
        return true;
    }
    return QMainWindow::event(event);
}

void TTKL3DForm::StartMessage() {
    // The keys of the view work from the start.
    fView->setFocus();
    if (!fArguments.isEmpty())
        OpenFile(fArguments.first());
    else
        UpdateButtons();
    UpdateStatus();
}

bool TTKL3DForm::Overview() const { return sbPreview->isChecked(); }

void TTKL3DForm::OpenFile(const QString& name) {
    // The open layout stays unless the file starts like a layout.
    try {
        CheckStartsLikeLayout(name);
    } catch (const std::exception& e) {
        ShowFileErrorBox(this, name, e);
        return;
    }
    // A load still running gives way to the newer one.
    fLoad.reset();
    HoldControls(false);
    CloseDocument();
    if (QFileInfo(name).size() >= kProgressFileSize) {
        BeginLoad(name);
        return;
    }
    std::unique_ptr<TRailList> document;
    try {
        TBusyScope busy;
        document = LoadLayout(QFile::encodeName(name).toStdString());
    } catch (const std::exception& e) {
        ShowFileErrorBox(this, name, e);
    }
    ShowDocument(name, std::move(document), nullptr);
}

void TTKL3DForm::CloseDocument() {
    // The walk stands on the document's ground.
    LeaveWalk();
    LeaveRide();
    fView->SetDocument(nullptr);
    fDocument.reset();
    fFileName.clear();
    // The scroll bars of the closed file must not outlive it.
    for (QScrollBar* bar : {sbH, sbV}) {
        bar->setRange(0, 0);
        bar->setValue(0);
    }
}

void TTKL3DForm::BeginLoad(const QString& name) {
    TBackgroundLoad::TRequest request;
    request.FileName = QFile::encodeName(name).toStdString();
    request.View = fView->ViewParams();
    request.Landscape = fView->State().Landscape;
    request.MaxSceneBytes = fView->MaxSceneBytes();
    fLoad = std::make_unique<TLoadJob>(name, std::move(request), this, [this] { LoadFinished(); });
    HoldControls(true);
    UpdateCaption();
    UpdateButtons();
    UpdateStatus();
}

void TTKL3DForm::LoadFinished() {
    // The job delivered this call: it goes once the call has returned.
    TLoadJob* job = fLoad.release();
    job->deleteLater();
    TBackgroundLoad::TResult result = job->Finish();
    const QString name = job->FileName();
    HoldControls(false);
    // A cancelled load leaves the window without a document, as a failed one.
    if (result.LoadError) {
        try {
            std::rethrow_exception(result.LoadError);
        } catch (const std::exception& e) {
            ShowFileErrorBox(this, name, e);
        }
    }
    ShowDocument(name, std::move(result.Document), &result.View);
}

void TTKL3DForm::ShowDocument(const QString& name, std::unique_ptr<TRailList> document, TViewScene* scene) {
    fDocument = std::move(document);
    if (fDocument) {
        fFileName = name;
        const TRect r = fDocument->GetBounds(false);
        // Symmetric ranges also for layouts that lie left of or below the
        // origin.
        sbH->setRange(-ScrollExtent(r.Right), ScrollExtent(r.Right));
        sbV->setRange(-ScrollExtent(r.Bottom), ScrollExtent(r.Bottom));
        TBusyScope busy;
        if (scene)
            fView->SetDocument(fDocument.get(), std::move(*scene));
        else
            fView->SetDocument(fDocument.get());
        Repaint();
        // Kept at once: the list survives a program that does not end well.
        fRecentFiles = WithRecentFile(fRecentFiles, name);
        if (!WriteRecentFiles(fRecentFiles)) ReportSettingsNotSaved();
        // A terrain that could not be triangulated stays empty; say so once.
        if (const std::string terrain = TerrainBuildError(*fDocument); !terrain.empty())
            ShowFileErrorBox(this, name, std::runtime_error(terrain));
    }
    // Also after a failure: the caption and buttons must not show the file
    // that was closed.
    UpdateCaption();
    UpdateButtons();
    UpdateStatus();
}

void TTKL3DForm::HoldControls(bool hold) {
    if (!hold) {
        for (const QPointer<QWidget>& w : fHeld)
            if (w) w->setEnabled(true);
        fHeld.clear();
        return;
    }
    // The toggles write the process-wide settings the loader reads and
    // writes; the landscape was taken for the scene already.
    for (QWidget* w :
         std::initializer_list<QWidget*>{sbFile, sbLandschaft, sbArtNr, sbBez, sbHoehe, sbSchwellen})
        if (w->isEnabled()) {
            w->setEnabled(false);
            fHeld.emplace_back(w);
        }
}

void TTKL3DForm::RebuildScene() {
    TBusyScope busy;
    fView->RebuildScene();
}

void TTKL3DForm::Repaint() { fView->update(); }

void TTKL3DForm::UpdateCaption() {
    if (fFileName.isEmpty())
        setWindowTitle(ApplicationTitle());
    else
        setWindowTitle(QString("%1 - %2").arg(ApplicationTitle(), QFileInfo(fFileName).completeBaseName()));
}

void TTKL3DForm::UpdateButtons() {
    const bool open = fDocument != nullptr;
    if (open) {
        sbArtNr->setChecked(GlobalSettings.ShowArtNr());
        sbBez->setChecked(GlobalSettings.ShowDescription());
        sbHoehe->setChecked(GlobalSettings.ShowHeights());
        sbSchwellen->setChecked(GlobalSettings.ShowTies());
    }
    for (QToolButton* b : {sbLayer, sbPrint, sbPageSetup, sbCopy, sbSavePng, sbWalk, sbRide}) b->setEnabled(open);
}

void TTKL3DForm::OpenCommand() {
    QFileDialog dialog(this, tr("Datei öffnen"), fDefFileDir);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({tr("Trakona-Dateien (*.tkl)"), tr("Alle dateien (*)")});
    dialog.setDefaultSuffix("tkl");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().first();
    OpenFile(chosen);
    fDefFileDir = QFileInfo(chosen).absolutePath() + "/";
}

void TTKL3DForm::SettingsToggleClick(QToolButton* button) {
    const bool down = button->isChecked();
    if (button == sbArtNr) GlobalSettings.SetShowArtNr(down);
    if (button == sbBez) GlobalSettings.SetShowDescription(down);
    if (button == sbHoehe) GlobalSettings.SetShowHeights(down);
    if (button == sbSchwellen) GlobalSettings.SetShowTies(down);
    RebuildScene();
    Repaint();
}

void TTKL3DForm::PreviewClick() {
    const bool overview = Overview();
    ExtEdit1->setEnabled(!overview);
    lblZoom->setEnabled(!overview);
    // The overview shows the whole layout; the scroll position waits for the zoom.
    for (QScrollBar* bar : {sbH, sbV}) bar->setEnabled(!overview);
    fView->State().Overview = overview;
    fView->State().Zoom = ExtEdit1->ValueAsInteger();
    // Disabling the zoom field above may have run this already (its last
    // value is taken when it loses the focus).
    TBusyScope busy;
    fView->RebuildIfScaleChanged();
    Repaint();
    UpdateStatus();
}

void TTKL3DForm::LayerCommand() {
    if (!fDocument) return;
    if (ShowLayerDialog(*fDocument, this)) {
        RebuildScene();
        Repaint();
    }
}

void TTKL3DForm::InfoCommand() {
    TInfoForm info(this);
    info.exec();
}

void TTKL3DForm::ViewChanged() {
    TGLView::TViewState& s = fView->State();
    s.RotX = TrackBar1->value();
    s.RotY = TrackBar2->value();
    s.RotZ = TrackBar3->value();
    s.ScrollX = sbH->value();
    s.ScrollY = sbV->value();
    s.ShowCross = sbCoord->isChecked();
    s.Shaded = sbShaded->isChecked();
    Repaint();
    UpdateStatus();
}

void TTKL3DForm::WheelTurned(int steps, Qt::KeyboardModifiers modifiers) {
    if (Overview()) return;  // nothing to scroll in the overview
    if (modifiers & Qt::ShiftModifier) {
        sbH->setValue(sbH->value() - steps * sbH->singleStep());
    } else {
        sbV->setValue(sbV->value() - steps * sbV->singleStep());
    }
}

void TTKL3DForm::Turn(int degreesDown, int degreesRight) {
    const TSliderTurn turn =
        TurntableTurn(TrackBar1->value(), TrackBar3->value(), degreesDown, degreesRight);
    TrackBar1->setValue(turn.RotX);
    TrackBar3->setValue(turn.RotZ);
}

void TTKL3DForm::ZoomAbout(int steps, QPointF devicePixel) {
    if (!fDocument) return;
    const TViewParams before = fView->ViewParams();
    const int from = Overview() ? ZoomShown(before, fView->Extent()) : ExtEdit1->ValueAsInteger();
    const int to = ZoomAfterSteps(from, steps);
    if (!Overview() && to == from) return;
    TViewParams after = before;
    after.Overview = false;
    after.Zoom = to;
    const TScrollPosition scroll =
        ScrollKeepingPixel(before, after, fView->Extent(), devicePixel.x(), devicePixel.y());
    ExtEdit1->SetValue(to);
    sbPreview->setChecked(false);
    // The scroll bars repaint only; the new scale rebuilds once, below.
    sbH->setValue(int(std::lround(scroll.X)));
    sbV->setValue(int(std::lround(scroll.Y)));
    PreviewClick();
}

void TTKL3DForm::OverviewOn() {
    if (Overview()) return;
    sbPreview->setChecked(true);
    PreviewClick();
}

void TTKL3DForm::UpdateStatus() {
    TStatusLine::TShown shown;
    shown.FileName = fFileName;
    shown.Overview = Overview();
    shown.Zoom = ExtEdit1->ValueAsInteger();
    shown.RotX = TrackBar1->value();
    shown.RotY = TrackBar2->value();
    shown.RotZ = TrackBar3->value();
    if (const TWalker* w = fWalk->Walker()) {
        shown.Walking = true;
        shown.WalkScale = QString::fromStdString(ScaleName(w->Ratio()));
        shown.Ratio = w->Ratio();
        shown.EyeMm = w->EyeAboveGround();
        shown.Kmh = w->SpeedKmh();
    }
    if (fPickingTrack) shown.Ride = TStatusLine::TShown::PickingTrack;
    if (const TCabRide* ride = fRide->Ride()) {
        shown.Ride = ride->AtEnd()         ? TStatusLine::TShown::AtEnd
                     : !fRide->Running()   ? TStatusLine::TShown::Stopped
                                           : TStatusLine::TShown::Riding;
        shown.WalkScale = QString::fromStdString(ScaleName(ride->Scale()));
        shown.Ratio = ride->Scale();
        shown.Kmh = ride->Speed();
    }
    fStatusLine->Show(shown);
}

void TTKL3DForm::FillRecentFilesMenu() {
    FillRecentFiles(*RecentFilesMenu, fRecentFiles, [this](const QString& file) {
        OpenFile(file);
        fDefFileDir = QFileInfo(file).absolutePath() + "/";
    });
}

void TTKL3DForm::SwitchLanguage(const QString& code) {
    if (code.isEmpty()) {
        UseBuiltInTexts();
    } else if (!LoadLanguageLibrary(LocaleOfCode(code))) {
        MarkLanguage();
        return;
    }
    const TWindowPlacement placement = TWindowPlacement::Of(*this);
    hide();
    ReloadForms();
    placement.ApplyTo(*this);
    UpdateCaption();
    UpdateButtons();
    show();
    WriteLanguagePreference(code);
}

void TTKL3DForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TTKL3DForm::SaveSettings() {
    if (fSettingsSaved) return;
    fSettingsSaved = true;
    // Quitting during a load cancels it.
    fLoad.reset();
    setAcceptDrops(false);
    fView->SetDocument(nullptr);
    fDocument.reset();
    TViewerSettings settings;
    settings.DefFileDir = fDefFileDir;
    settings.Placement = TWindowPlacement::Of(*this).Encode();
    settings.Shaded = sbShaded->isChecked();
    if (fWalkScale) settings.WalkScale = QString::fromStdString(ScaleName(*fWalkScale));
    if (!settings.Write()) ReportSettingsNotSaved();
}

void TTKL3DForm::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QMainWindow::closeEvent(event);
}

void TTKL3DForm::dragEnterEvent(QDragEnterEvent* event) {
    if (fLoad) return;
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void TTKL3DForm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    // Only the first of several dropped files is opened, once the drop has
    // finished: the source waits for this event to return, and an error box
    // inside it would hold the other program too.
    const QString file = urls.first().toLocalFile();
    QMetaObject::invokeMethod(
        this, [this, file] { OpenFile(file); }, Qt::QueuedConnection);
}

}  // namespace tk3d
