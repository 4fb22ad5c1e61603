// The 3D view of the main window: compiles the document into a scene when
// geometry, scale, layers or a display switch change, and paints frames that
// only set the projection, scroll offset and rotations. Dragging with the
// left button and the mouse wheel are passed to the window, which owns the
// sliders and scroll bars.
#pragma once
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>
#include <memory>

#include "GpuScene.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/ViewSetup.h"

namespace tk3d {

class TRailList;
struct TCompiledScene;
class TSceneRenderer;
class TSlicedFrame;
class TEyeMode;

class TGLView : public QOpenGLWidget {
    Q_OBJECT
public:
    // What the window's controls say about the view.
    struct TViewState {
        bool Overview = true;
        int Zoom = 10;
        int ScrollX = 0;
        int ScrollY = 0;
        int RotX = 0;
        int RotY = 0;
        int RotZ = 0;
        bool ShowCross = true;
        bool Landscape = true;
        // Light and shade on the faces; off shows the flat colours.
        bool Shaded = false;
    };

    explicit TGLView(QWidget* parent = nullptr);
    ~TGLView() override;

    TViewState& State() { return fState; }
    const TViewState& State() const { return fState; }

    // Null deletes the scene; a document is compiled once the view has a
    // size. The view keeps the pointer until it gets another.
    void SetDocument(TRailList* document);
    // The same with the document's scene compiled elsewhere (a load in the
    // background) for the view as it was then: compiled again when the view
    // has changed its scale since.
    void SetDocument(TRailList* document, TViewScene scene);
    // Recompiles the scene with the ViewScale of the present size and mode.
    void RebuildScene();
    // Recompiles only when the present size and mode give another ViewScale
    // than the scene has (nothing else of the view is baked into it).
    void RebuildIfScaleChanged();
    bool HasScene() const { return fHasScene; }
    // The most vertex memory a scene may take; a host with less memory
    // passes less. A scene cut at this limit is reported once per document.
    void SetMaxSceneBytes(size_t bytes) { fMaxSceneBytes = bytes; }
    size_t MaxSceneBytes() const { return fMaxSceneBytes; }
    // How often the scene was compiled (tests tell a rebuild from a repaint).
    int SceneBuilds() const { return fSceneBuilds; }
    int Paints() const { return fPaints; }
    // While the view moves (a drag, the wheel, a slider) and the last full
    // frame took longer than the budget, frames draw only the scene's larger
    // faces and its lines in fewer chords, each within about the given
    // number of vertices; the full frame follows once the view has kept
    // still for the settle time.
    void SetMotionBudget(double frameSeconds, int64_t coarseVertices);
    int CoarsePaints() const { return fCoarsePaints; }
    // The last frame drawn showed the scene (at least its coarse levels
    // while it goes up), and the whole scene in full detail.
    bool ShowsScene() const { return fScenePicture; }
    bool ShowsFullPicture() const { return fFullPicture; }
    // The level the next moving frame is drawn with.
    TSceneDetail CoarseDetail() const { return fCoarseDetail; }

    // Size of the drawing area in device pixels, at least 1 each way.
    int ViewWidth() const;
    int ViewHeight() const;
    // The physical screen the 1:N zoom refers to.
    TScreenMetrics ScreenMetrics() const;
    // The parameters of the next frame.
    TViewParams ViewParams() const;
    const TSceneExtent& Extent() const { return fExtent; }

    // While the eye mode (walking or riding) is active, frames show its
    // camera in perspective and the view's mouse, wheel and keys go to it
    // first.
    void SetEyeMode(TEyeMode* eye) { fEye = eye; }
    bool EyeActive() const;
    // The matrices of the next frame.
    TViewMatrices FrameView() const;

    QString GLVersion() const { return fGLVersion; }
    QSize MaxViewport() const { return fMaxViewport; }

signals:
    // Degrees the left button dragged (or the arrow keys moved) the view
    // down and right.
    void Dragged(int degreesDown, int degreesRight);
    // Wheel steps (positive away from the user) and the keys held; with
    // Ctrl held the wheel zooms instead.
    void WheelTurned(int steps, Qt::KeyboardModifiers modifiers);
    // Zoom steps (positive: closer) about a device pixel of the view: Ctrl
    // and the wheel at the pointer, + and - at the centre.
    void ZoomRequested(int steps, QPointF devicePixel);
    // The Home key: back to the overview.
    void HomePressed();
    // A frame was drawn (what lies over the view draws itself again).
    void FramePainted();
    // A compiled scene arrived and waits to be uploaded and shown.
    void SceneArrived();
    // The left button was pressed and released without a drag, at this
    // device pixel.
    void Clicked(QPointF devicePixel);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PaintFrame();
    // One slice of a large scene's upload, between events.
    void UploadSlice();
    // One part of a large scene's full frame, between events.
    void DrawSlice();
    void DropSlicedFrame();
    void DrawFrame(const TViewParams& params);
    void ReleaseScene();
    void AdoptScene(TViewScene scene);
    void ReleaseRenderer();
    void ReportError(const QString& text);
    void ReportTruncation();
    bool ScaleChanged() const;

    TRailList* fDocument = nullptr;
    TViewState fState;
    TSceneExtent fExtent;
    // Bounds of the scene, for the depth range of perspective frames.
    TBox3 fSceneBox;
    TEyeMode* fEye = nullptr;
    bool fHasScene = false;
    // The ViewScale the scene was compiled with.
    double fSceneScale = 0;
    // A compiled scene waiting for the next paint to upload it.
    std::unique_ptr<TCompiledScene> fPendingScene;
    std::unique_ptr<TSceneRenderer> fRenderer;
    bool fRebuildOnPaint = false;
    // The scene on the GPU is stale and goes with the next paint.
    bool fClearGpuScene = false;
    bool fPainting = false;
    // A scene compiles on a worker while events are handled.
    bool fCompiling = false;
    bool fErrorShown = false;
    size_t fMaxSceneBytes;
    bool fTruncationReported = false;
    int fSceneBuilds = 0;
    int fPaints = 0;
    int fCoarsePaints = 0;
    bool fScenePicture = false;
    bool fFullPicture = false;
    // The view of the last frame, to tell motion from a repaint.
    TViewParams fLastParams;
    double fFrameBudget;
    int64_t fCoarseVertices;
    int64_t fCoarseLineVertices;
    double fLastFullFrameSeconds = 0;
    // The level of coarseness moving frames are drawn with: one level
    // coarser while they take longer than the budget, one finer while they
    // take less than a quarter of it.
    TSceneDetail fCoarseDetail = TSceneDetail::Coarse;
    QTimer fSettle;
    // Uploads a large scene in slices while events go on; frames show its
    // coarse levels once they are up.
    QTimer fUpload;
    // The scene went up in slices: its full frames are drawn in parts.
    bool fLargeScene = false;
    std::unique_ptr<TSlicedFrame> fSliced;
    QTimer fSlicing;
    QString fGLVersion;
    QSize fMaxViewport;
    QPoint fDragStart;
    QPoint fDragRest;
    bool fDragging = false;
    // The press has not moved far enough to be a drag.
    bool fClick = false;
    QPointF fPressAt;
    int fWheelRest = 0;
};

}  // namespace tk3d
