#include "shell/GLView.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "SceneRenderer.h"
#include "SlicedFrame.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/DocumentScene.h"
#include "shell/CoreMessages.h"
#include "shell/Language.h"
#include "shell/LoadProgress.h"
#include "shell/Messages.h"
#include "shell/EyeMode.h"

namespace tk3d {

namespace {

// Degrees the model turns per pixel dragged, and per arrow key.
constexpr double kDegreesPerPixel = 0.5;
constexpr int kDegreesPerKey = 5;
// A press that moves no further than this many pixels is a click.
constexpr double kClickSlop = 3;

// A full frame slower than this makes frames during motion coarse.
constexpr double kFrameBudgetSeconds = 0.05;
// The full frame comes once the view has not moved for this long.
constexpr int kSettleMs = 200;
// Scenes from this size on go up in slices of about this long, so that the
// window keeps answering; smaller ones at once.
constexpr int64_t kSlicedUploadBytes = int64_t(16) << 20;
constexpr double kUploadSliceSeconds = 0.04;
// The full frames of such scenes are drawn in parts of about this long.
constexpr double kFrameSliceSeconds = 0.05;

// Whether a scene goes up in slices. Its arrays as compiled are counted,
// as they are at least what the upload takes: the bytes as uploaded need a
// walk over every line vertex, too long to take between two events.
bool IsLargeScene(const TCompiledScene& scene) {
    int64_t bytes = 0;
    const auto add = [&bytes](const auto& batches) {
        for (const auto& b : batches) bytes += int64_t(b.Vertices.size() * sizeof(b.Vertices[0]));
    };
    add(scene.Triangles), add(scene.Lines), add(scene.Points);
    for (const TSceneShape& s : scene.Shapes) bytes += int64_t(s.Instances.size() * sizeof(TShapeInstance));
    return bytes >= kSlicedUploadBytes;
}

bool SameView(const TViewParams& a, const TViewParams& b) {
    return a.ViewWidth == b.ViewWidth && a.ViewHeight == b.ViewHeight && a.Overview == b.Overview &&
           a.Zoom == b.Zoom && a.ScrollX == b.ScrollX && a.ScrollY == b.ScrollY && a.RotX == b.RotX &&
           a.RotY == b.RotY && a.RotZ == b.RotZ;
}

}  // namespace

TGLView::TGLView(QWidget* parent)
    : QOpenGLWidget(parent),
      fMaxSceneBytes(kMaxSceneBytes),
      fFrameBudget(kFrameBudgetSeconds),
      fCoarseVertices(kCoarseSceneVertices),
      fCoarseLineVertices(kCoarseLineVertices) {
    setMinimumSize(1, 1);
    // Keys turn and zoom the view: it takes the focus by click and Tab.
    setFocusPolicy(Qt::StrongFocus);
    fSettle.setSingleShot(true);
    fSettle.setInterval(kSettleMs);
    connect(&fSettle, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&fUpload, &QTimer::timeout, this, &TGLView::UploadSlice);
    connect(&fSlicing, &QTimer::timeout, this, &TGLView::DrawSlice);
}

void TGLView::SetMotionBudget(double frameSeconds, int64_t coarseVertices) {
    fFrameBudget = frameSeconds;
    fCoarseVertices = fCoarseLineVertices = coarseVertices;
}

TGLView::~TGLView() { ReleaseRenderer(); }

int TGLView::ViewWidth() const { return ClampViewSize(int32_t(std::lround(width() * devicePixelRatioF()))); }

int TGLView::ViewHeight() const {
    return ClampViewSize(int32_t(std::lround(height() * devicePixelRatioF())));
}

TScreenMetrics TGLView::ScreenMetrics() const {
    const QScreen* s = screen();
    if (!s) return TScreenMetrics::FromDpi(96);
    const double dpr = s->devicePixelRatio();
    TScreenMetrics m;
    m.WidthPx = s->geometry().width() * dpr;
    m.HeightPx = s->geometry().height() * dpr;
    m.WidthMm = s->physicalSize().width();
    m.HeightMm = s->physicalSize().height();
    // A screen that does not know its size is taken at 96 dots per inch.
    if (!(m.WidthMm > 0) || !(m.HeightMm > 0)) {
        m.WidthMm = m.WidthPx * 25.4 / 96;
        m.HeightMm = m.HeightPx * 25.4 / 96;
    }
    return m;
}

TViewParams TGLView::ViewParams() const {
    TViewParams p;
    p.ViewWidth = ViewWidth();
    p.ViewHeight = ViewHeight();
    p.Overview = fState.Overview;
    p.Zoom = fState.Zoom;
    p.Screen = ScreenMetrics();
    p.ScrollX = fState.ScrollX;
    p.ScrollY = fState.ScrollY;
    p.RotX = fState.RotX;
    p.RotY = fState.RotY;
    p.RotZ = fState.RotZ;
    return p;
}

void TGLView::SetDocument(TRailList* document) {
    fDocument = document;
    fTruncationReported = false;
    ReleaseScene();
    if (document && width() > 0) RebuildScene();
}

void TGLView::ReleaseScene() {
    // The scene on the GPU goes with the next paint, which has the context.
    fPendingScene.reset();
    fHasScene = false;
    fRebuildOnPaint = false;
    fClearGpuScene = true;
    if (!fPainting) update();
}

void TGLView::ReleaseRenderer() {
    fPendingScene.reset();
    fHasScene = false;
    fUpload.stop();
    if (!fRenderer) return;
    makeCurrent();
    DropSlicedFrame();
    fRenderer.reset();
    doneCurrent();
}

void TGLView::SetDocument(TRailList* document, TViewScene scene) {
    fDocument = document;
    fTruncationReported = false;
    ReleaseScene();
    AdoptScene(std::move(scene));
    if (ScaleChanged()) RebuildScene();
}

void TGLView::RebuildScene() {
    ReleaseScene();
    if (!fDocument) return;
    // Inside a paint the compile cannot wait on events.
    if (fPainting) {
        AdoptScene(CompileViewScene(*fDocument, ViewParams(), fState.Landscape, fMaxSceneBytes));
        return;
    }
    fCompiling = true;
    struct TCompiling {
        bool& flag;
        ~TCompiling() { flag = false; }
    } compiling{fCompiling};
    AdoptScene(CompileWithProgress(*fDocument, ViewParams(), fState.Landscape, fMaxSceneBytes, this));
}

void TGLView::AdoptScene(TViewScene scene) {
    fExtent = scene.Extent;
    fSceneBox = scene.Scene ? scene.Scene->Box : TBox3{};
    fSceneScale = scene.Scale;
    fHasScene = true;
    ++fSceneBuilds;
    fPendingScene = std::move(scene.Scene);
    if (fPendingScene && fPendingScene->Truncated) ReportTruncation();
    emit SceneArrived();
    if (scene.Error) {
        try {
            std::rethrow_exception(scene.Error);
        } catch (const std::exception& e) {
            ReportError(ErrorText(e));
        }
    }
    if (!fPainting) update();
}

bool TGLView::ScaleChanged() const {
    return !fHasScene || ViewScaleFor(ViewParams(), fExtent) != fSceneScale;
}

void TGLView::RebuildIfScaleChanged() {
    if (!fDocument || !ScaleChanged()) return;
    // Asked while a scene compiles (a resize): tried again once it is done.
    if (fCompiling)
        QTimer::singleShot(100, this, &TGLView::RebuildIfScaleChanged);
    else
        RebuildScene();
}

void TGLView::initializeGL() {
    // A new context (the widget moved to another window) needs the scene
    // uploaded again.
    DropSlicedFrame();
    fRenderer.reset();
    fGLVersion = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    fMaxViewport = QSize(dims[0], dims[1]);
    try {
        fRenderer = std::make_unique<TSceneRenderer>();
    } catch (const std::exception& e) {
        ReportError(ErrorText(e));
        return;
    }
    fRenderer->OnGLError = [this](const std::string& message) {
        ReportError(TranslateCoreMessage(message.c_str()));
    };
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TGLView::ReleaseRenderer,
            Qt::UniqueConnection);
    if (fHasScene && !fPendingScene) RebuildScene();
}

void TGLView::resizeGL(int, int) {
    // Line widths and text sizes in the scene follow the scale, which in the
    // overview depends on the view's size; the next paint compiles once for a
    // burst of size changes. A large document compiles behind its progress
    // window, which a paint cannot wait for: after the paint instead.
    if (!fDocument || !ScaleChanged()) return;
    if (CompilesInBackground(*fDocument))
        QTimer::singleShot(0, this, &TGLView::RebuildIfScaleChanged);
    else
        fRebuildOnPaint = true;
}

void TGLView::paintGL() {
    // A paint requested while one runs (an error box's event loop) is dropped.
    if (fPainting) return;
    fPainting = true;
    ++fPaints;
    try {
        PaintFrame();
    } catch (const std::exception& e) {
        ReportError(ErrorText(e));
    }
    fPainting = false;
    emit FramePainted();
}

void TGLView::PaintFrame() {
    if (!fRenderer) {
        glClearColor(1, 1, 1, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The worker owns the document and ViewScale until its scene arrives.
    if (fRebuildOnPaint && !fCompiling) RebuildScene();
    if (fClearGpuScene) {
        DropSlicedFrame();
        fRenderer->ClearScene();
        fUpload.stop();
        fClearGpuScene = false;
    }
    if (fPendingScene) {
        // Uploaded once; frames only set matrices. The arrays go as they
        // are uploaded, so the scene is not held twice.
        const bool sliced = IsLargeScene(*fPendingScene);
        fLargeScene = sliced;
        DropSlicedFrame();
        fRenderer->BeginScene(std::move(fPendingScene), fCoarseVertices, fCoarseLineVertices);
        fLastFullFrameSeconds = 0;
        // A large scene shows its coarsest level first: the quickest.
        fCoarseDetail = sliced ? TSceneDetail::Coarsest : TSceneDetail::Coarse;
        if (sliced)
            fUpload.start(0);
        else
            fRenderer->UploadScene(std::numeric_limits<double>::infinity());
    }
    DrawFrame(ViewParams());
}

void TGLView::DrawSlice() {
    if (!fSliced || !fRenderer) return fSlicing.stop();
    if (fPainting) return;
    makeCurrent();
    bool done = true;
    try {
        done = fSliced->Step(kFrameSliceSeconds);
    } catch (const std::exception& e) {
        fSliced.reset();
        ReportError(ErrorText(e));
    }
    doneCurrent();
    if (!done) return;
    fSlicing.stop();
    update();
}

void TGLView::DropSlicedFrame() {
    // Its framebuffer goes with the context current.
    fSliced.reset();
    fSlicing.stop();
}

void TGLView::UploadSlice() {
    if (!fRenderer) return fUpload.stop();
    // A paint's error box runs events: the upload waits for the paint.
    if (fPainting) return;
    makeCurrent();
    const bool drawable = fRenderer->SceneDrawable();
    bool done = true;
    try {
        done = fRenderer->UploadScene(kUploadSliceSeconds);
    } catch (const std::exception& e) {
        fRenderer->ClearScene();
        ReportError(ErrorText(e));
    }
    // Shown as soon as its coarse levels are up, and again once it is all up.
    if (done || fRenderer->SceneDrawable() != drawable) update();
    doneCurrent();
    if (done) fUpload.stop();
}

bool TGLView::EyeActive() const { return fEye && fEye->Active(); }

TViewMatrices TGLView::FrameView() const {
    const TViewParams params = ViewParams();
    return EyeActive() ? PerspectiveView(fEye->Camera(), params.ViewWidth, params.ViewHeight, fSceneBox)
                     : SetupView(params, fExtent);
}

void TGLView::DrawFrame(const TViewParams& params) {
    // A view that moved since the last frame draws coarse when full frames
    // are slow; paints of the same view (and the one after the settle
    // time) draw in full. Paints only follow update(), which Qt merges, so
    // frames never queue behind the mouse.
    const bool moved = !SameView(params, fLastParams) || (EyeActive() && fEye->Moving());
    fLastParams = params;
    TFrameSetup frame;
    // A scene still going up draws the coarse levels that are up.
    const bool complete = !fRenderer->HasScene() || fRenderer->SceneComplete();
    if (!complete) {
        frame.Detail = fCoarseDetail;
    } else if (moved && fLastFullFrameSeconds > fFrameBudget && fRenderer->HasCoarseDetail()) {
        frame.Detail = fCoarseDetail;
        ++fCoarsePaints;
        fSettle.start();
    }
    frame.View = FrameView();
    // With no document the view stays white, without the cross; an eye
    // shows no cross.
    frame.Cross = fHasScene && fState.ShowCross && !EyeActive();
    frame.ShowZLabels = ShowZLabels(fState.RotX, fState.RotY, fState.RotZ);
    frame.Shaded = fState.Shaded;
    frame.Width = params.ViewWidth;
    frame.Height = params.ViewHeight;
    // A large scene's full frame is drawn in parts between events and shown
    // once complete; meanwhile the coarse picture shows. A frame of a view
    // that moved on is of no use any more.
    if (frame.Detail == TSceneDetail::Full && complete && fLargeScene) {
        if (fSliced && fSliced->Draws(frame) && fSliced->Complete()) {
            fSliced->Show();
            fScenePicture = fFullPicture = true;
            fLastFullFrameSeconds = fSliced->Seconds();
            return;
        }
        if (!fSliced || !fSliced->Draws(frame)) {
            fSliced = std::make_unique<TSlicedFrame>(*fRenderer, frame);
            fSlicing.start(0);
        }
        frame.Detail = fCoarseDetail;
    } else {
        DropSlicedFrame();
    }
    QElapsedTimer clock;
    clock.start();
    fRenderer->DrawFrame(frame);
    // Software GL draws when asked to finish: the time is the frame's.
    glFinish();
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    fScenePicture = fHasScene && fRenderer->SceneDrawable();
    fFullPicture = fScenePicture && complete && frame.Detail == TSceneDetail::Full;
    if (frame.Detail == TSceneDetail::Full) {
        fLastFullFrameSeconds = seconds;
    } else if (seconds > fFrameBudget && fCoarseDetail != TSceneDetail::Coarsest) {
        fCoarseDetail = TSceneDetail(int(fCoarseDetail) + 1);
    } else if (seconds < fFrameBudget / 4 && fCoarseDetail != TSceneDetail::Coarse) {
        fCoarseDetail = TSceneDetail(int(fCoarseDetail) - 1);
    }
}

void TGLView::ReportError(const QString& text) {
    // Once per frame, after the frame, and never a second box while one is
    // open.
    if (fErrorShown) return;
    fErrorShown = true;
    QTimer::singleShot(0, this, [this, text] {
        ShowErrorBox(this, text);
        fErrorShown = false;
    });
}

void TGLView::ReportTruncation() {
    // Every rebuild of the document is cut again; once is enough to know.
    if (fTruncationReported) return;
    fTruncationReported = true;
    QTimer::singleShot(0, this, [this] {
        ShowMessageBox(this, TMessageIcon::Information, ApplicationTitle(),
                       tr("Die Anlage ist zu groß für den Speicher der Ansicht: es werden nur die "
                          "zuerst gezeichneten Objekte angezeigt."));
    });
}

void TGLView::mousePressEvent(QMouseEvent* event) {
    if (fEye && fEye->MousePress(event)) return;
    if (event->button() != Qt::LeftButton) return QOpenGLWidget::mousePressEvent(event);
    fDragging = true;
    fDragStart = event->position().toPoint();
    fDragRest = QPoint();
    fClick = true;
    fPressAt = event->position();
}

void TGLView::mouseMoveEvent(QMouseEvent* event) {
    if (fEye && fEye->MouseMove(event)) return;
    if (!fDragging) return QOpenGLWidget::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    if ((event->position() - fPressAt).manhattanLength() > kClickSlop) fClick = false;
    const QPoint moved = pos - fDragStart + fDragRest;
    fDragStart = pos;
    const int right = int(moved.x() * kDegreesPerPixel);
    const int down = int(moved.y() * kDegreesPerPixel);
    // Keep what did not make a whole degree for the next move.
    fDragRest = QPoint(moved.x() - int(right / kDegreesPerPixel), moved.y() - int(down / kDegreesPerPixel));
    if (down || right) emit Dragged(down, right);
}

void TGLView::mouseReleaseEvent(QMouseEvent* event) {
    if (fEye && fEye->MouseRelease(event)) return;
    if (event->button() == Qt::LeftButton) {
        fDragging = false;
        if (fClick) emit Clicked(event->position() * devicePixelRatioF());
        fClick = false;
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

void TGLView::wheelEvent(QWheelEvent* event) {
    if (fEye && fEye->Wheel(event)) return event->accept();
    // Shift turns some wheels' motion sideways.
    const QPoint delta = event->angleDelta();
    fWheelRest += delta.y() != 0 ? delta.y() : delta.x();
    const int steps = fWheelRest / 120;
    fWheelRest -= steps * 120;
    if (steps && (event->modifiers() & Qt::ControlModifier))
        emit ZoomRequested(steps, event->position() * devicePixelRatioF());
    else if (steps)
        emit WheelTurned(steps, event->modifiers());
    event->accept();
}

void TGLView::keyPressEvent(QKeyEvent* event) {
    if (fEye && fEye->KeyPress(event)) return event->accept();
    const QPointF centre(ViewWidth() / 2.0, ViewHeight() / 2.0);
    switch (event->key()) {
    case Qt::Key_Left: emit Dragged(0, -kDegreesPerKey); break;
    case Qt::Key_Right: emit Dragged(0, kDegreesPerKey); break;
    case Qt::Key_Up: emit Dragged(-kDegreesPerKey, 0); break;
    case Qt::Key_Down: emit Dragged(kDegreesPerKey, 0); break;
    // "=" shares the key with "+" on many keyboards.
    case Qt::Key_Plus:
    case Qt::Key_Equal: emit ZoomRequested(1, centre); break;
    case Qt::Key_Minus: emit ZoomRequested(-1, centre); break;
    case Qt::Key_Home: emit HomePressed(); break;
    default: return QOpenGLWidget::keyPressEvent(event);
    }
    event->accept();
}

void TGLView::keyReleaseEvent(QKeyEvent* event) {
    if (fEye && fEye->KeyRelease(event)) return event->accept();
    QOpenGLWidget::keyReleaseEvent(event);
}

void TGLView::focusOutEvent(QFocusEvent* event) {
    // Keys released elsewhere never reach the view: stop moving.
    if (fEye) fEye->ReleaseKeys();
    QOpenGLWidget::focusOutEvent(event);
}

}  // namespace tk3d
