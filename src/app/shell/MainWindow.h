// The viewer's main window: owns the open document, hosts the 3D view below
// the toolbar panel, and turns the toolbar, sliders, scroll bars, dropped
// files and the command line into actions on the document, the settings
// record and the view.
#pragma once
#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QToolButton;

namespace tk3d {

class TExtEdit;
class TGLView;
class TLoadJob;
class TRailList;
class TRotationSlider;
class TStatusLine;
class TRideMode;
class TSchiene;
class TWalkMode;
struct TViewScene;

class TTKL3DForm : public QMainWindow {
    Q_OBJECT
public:
    // The number of the start message the window posts itself.
    static constexpr int kStartMessage = 1124;

    // arguments: the command line without the program; the first names the
    // file opened once the view exists.
    explicit TTKL3DForm(const QStringList& arguments = {});
    ~TTKL3DForm() override;

    // Large files load in the background: the document arrives later.
    void OpenFile(const QString& name);
    // The load running in the background, else null.
    TLoadJob* Loading() const { return fLoad.get(); }
    // Recompiles the scene (geometry, scale, layers or a switch changed).
    void RebuildScene();
    // Paints the view again without recompiling.
    void Repaint();
    void UpdateCaption();
    void UpdateButtons();
    // code: "" for German, else "NLD", "ENG" or "ENU".
    void SwitchLanguage(const QString& code);

    const TRailList* Document() const { return fDocument.get(); }
    TRailList* Document() { return fDocument.get(); }
    const QString& FileName() const { return fFileName; }
    const QString& DefFileDir() const { return fDefFileDir; }
    TGLView* View() const { return fView; }
    TStatusLine* StatusLine() const { return fStatusLine; }
    bool Overview() const;
    // The files opened last, newest first (the Open button's menu).
    const QStringList& RecentFiles() const { return fRecentFiles; }

    // The controls, named as in the window definition.
    QWidget* Panel1;
    QToolButton* sbFile;
    QMenu* RecentFilesMenu;
    QToolButton* SpeedButton2;
    QToolButton* sbLandschaft;
    QToolButton* sbArtNr;
    QToolButton* sbBez;
    QToolButton* sbHoehe;
    QToolButton* sbSchwellen;
    QToolButton* sbShaded;
    QToolButton* sbWalk;
    QMenu* WalkScaleMenu;
    QToolButton* sbRide;
    QMenu* RideMenu;
    QAction* miRideNumber;
    QToolButton* sbCoord;
    QToolButton* sbPageNums;
    QToolButton* sbLayer;
    QToolButton* SpeedButton1;
    QToolButton* sbPreview;
    QLabel* lblZoom;
    TExtEdit* ExtEdit1;
    QToolButton* SpeedButton3;
    QToolButton* sbPrint;
    QToolButton* sbPageSetup;
    QToolButton* sbCopy;
    QToolButton* sbSavePng;
    QLabel* lblRotation;
    QLabel* lblX;
    QLabel* lblY;
    QLabel* lblZ;
    TRotationSlider* TrackBar1;
    TRotationSlider* TrackBar2;
    TRotationSlider* TrackBar3;
    QScrollBar* sbH;
    QScrollBar* sbV;
    QMenu* PopupMenu3;
    QAction* miDeutsch;
    QAction* miDutch;
    QAction* miEnglishGB;
    QAction* miEnglish;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // MainPanel.cpp: the toolbar panel and its texts.
    void BuildPanel();
    void RetranslateUi();
    // Checks the language menu's entry of the active language.
    void MarkLanguage();
    void ConnectCommands();

    void StartMessage();
    void CloseDocument();
    void BeginLoad(const QString& name);
    void LoadFinished();
    // Shows a document that was opened (null: none, after a failure).
    void ShowDocument(const QString& name, std::unique_ptr<TRailList> document, TViewScene* scene);
    // Disables, while a load runs, the controls that would change what it
    // reads or compiles.
    void HoldControls(bool hold);
    void OpenCommand();
    void SettingsToggleClick(QToolButton* button);
    void PreviewClick();
    void LayerCommand();
    void InfoCommand();
    void ViewChanged();
    void WheelTurned(int steps, Qt::KeyboardModifiers modifiers);
    // Turns as the turntable drag does (degrees down and right).
    void Turn(int degreesDown, int degreesRight);
    // Zoom steps about a device pixel of the view; from the overview, zoom
    // mode starts at the scale the overview showed.
    void ZoomAbout(int steps, QPointF devicePixel);
    void OverviewOn();
    void UpdateStatus();
    // MainWalk.cpp: walking through the layout.
    void WalkClick();
    void LeaveWalk();
    // The scale walked in: the one chosen, else the one the track's gauge
    // tells, else H0.
    double WalkRatio() const;
    void FillWalkScaleMenu();
    // MainRide.cpp: riding along the track.
    void RideClick();
    // While the ride waits for its track, a click on the view picks it.
    void PickTrack(QPointF devicePixel);
    void RideTrackNumber();
    void StartRide(const TSchiene& piece);
    void LeaveRide();
    void FillRecentFilesMenu();
    void SaveSettings();

    std::unique_ptr<TRailList> fDocument;
    QString fFileName;
    QString fDefFileDir;
    QStringList fArguments;
    QStringList fRecentFiles;
    TGLView* fView;
    TStatusLine* fStatusLine;
    TWalkMode* fWalk;
    TRideMode* fRide;
    bool fPickingTrack = false;
    // The walk's scale as chosen; none: from the gauge.
    std::optional<double> fWalkScale;
    bool fSettingsSaved = false;
    std::vector<QPointer<QWidget>> fHeld;
    // Last: stopped before anything it reports to goes.
    std::unique_ptr<TLoadJob> fLoad;
};

}  // namespace tk3d
