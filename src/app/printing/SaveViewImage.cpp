#include "printing/SaveViewImage.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "OffscreenRender.h"
#include "QtImage.h"
#include "SceneRenderer.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "objects/BusyCursor.h"
#include "printing/OffscreenGL.h"
#include "printing/SaveImageDialog.h"
#include "shell/CoreMessages.h"
#include "shell/GLView.h"
#include "shell/Language.h"
#include "shell/LoadProgress.h"
#include "shell/MainWindow.h"
#include "shell/Messages.h"

namespace tk3d {

namespace {

// The window's ViewScale comes back whatever happens while the picture is
// made.
class TKeepViewScale {
public:
    TKeepViewScale() : fSaved(ViewScale) {}
    ~TKeepViewScale() { ViewScale = fSaved; }
    TKeepViewScale(const TKeepViewScale&) = delete;
    TKeepViewScale& operator=(const TKeepViewScale&) = delete;

private:
    double fSaved;
};

QString Text(const char* source) { return QCoreApplication::translate("tk3d::SaveViewImage", source); }

}  // namespace

QImage RenderViewImage(TRailList& document, const TGLView& view, QSize size, QWidget* progressParent) {
    const TKeepViewScale keep;
    TViewParams params = view.ViewParams();
    // The screen's pixels grow with the picture, so that a zoom of 1:N
    // shows the same part of the layout as the view does.
    const double factor = std::min(double(size.width()) / params.ViewWidth, double(size.height()) / params.ViewHeight);
    params.Screen.WidthPx *= factor;
    params.Screen.HeightPx *= factor;
    params.ViewWidth = ClampViewSize(size.width());
    params.ViewHeight = ClampViewSize(size.height());
    const TGLView::TViewState& state = view.State();
    // Compiled before the off-screen context is made: a large document
    // compiles behind its progress window, and the window paints meanwhile.
    TViewScene scene = CompileWithProgress(document, params, state.Landscape, view.MaxSceneBytes(), progressParent);
    if (scene.Error) std::rethrow_exception(scene.Error);

    const TOffscreenGL context;
    TSceneRenderer renderer;
    std::string glError;
    renderer.OnGLError = [&](const std::string& message) {
        if (glError.empty()) glError = message;
    };
    if (scene.Scene) renderer.SetScene(std::move(*scene.Scene), kNoCoarseLevels, kNoCoarseLevels);
    TFrameSetup frame;
    frame.View = SetupView(params, scene.Extent);
    frame.Cross = state.ShowCross;
    frame.ShowZLabels = ShowZLabels(state.RotX, state.RotY, state.RotZ);
    frame.Shaded = state.Shaded;
    frame.Width = params.ViewWidth;
    frame.Height = params.ViewHeight;
    ViewScale = frame.View.ViewScale;
    // Opaque, as the window shows it: the background is white.
    QImage image = ToOpaqueQImage(RenderToImage(renderer, frame));
    if (!glError.empty()) throw ETk3dError(glError);
    return image;
}

void SaveViewAsPng(TTKL3DForm& form) {
    TRailList* document = form.Document();
    if (!document) return;
    const TGLView& view = *form.View();
    TSaveImageDialog dialog(QSize(view.ViewWidth(), view.ViewHeight()), &form);
    if (dialog.exec() != QDialog::Accepted) return;
    const QSize size = dialog.ChosenSize();
    const QFileInfo layout(form.FileName());
    // Offered beside the layout, named after it.
    QFileDialog files(&form, Text(QT_TRANSLATE_NOOP("tk3d::SaveViewImage", "Ansicht als PNG speichern")),
                      layout.absolutePath());
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    files.setNameFilters({Text(QT_TRANSLATE_NOOP("tk3d::SaveViewImage", "PNG-Bilder (*.png)"))});
    files.setDefaultSuffix("png");
    files.selectFile(layout.completeBaseName() + ".png");
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    const QString name = files.selectedFiles().first();
    QImage image;
    try {
        const TBusyScope busy;
        image = RenderViewImage(*document, view, size, &form);
    } catch (const std::exception& e) {
        ShowErrorBox(&form, e);
        return;
    }
    if (!image.save(name, "PNG"))
        ShowErrorBox(&form, Text(QT_TRANSLATE_NOOP("tk3d::SaveViewImage", "Das Bild %1 kann nicht gespeichert werden."))
                                .arg(name));
}

}  // namespace tk3d
