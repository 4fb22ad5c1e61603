// Renders a loaded layout off-screen into an image as the 3D view would,
// with an EGL context of its own. Shared by the render and thumbnail
// commands.
#pragma once
#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

namespace tk3d {
class TRailList;
}

namespace tk3d::cli {

struct TImageRequest {
    int32_t Width = 1600;
    int32_t Height = 1200;
    double Rot[3] = {0, 0, 0};
    std::optional<int32_t> Zoom;  // scale 1:N; overview when empty
    bool Landscape = true;
    bool Cross = false;
    bool Shaded = false;
};

struct TDocumentImage {
    QImage Image;  // RGBA, the background transparent white
    // Warnings (scene limit, polygons not filled), one per line.
    std::string Warnings;
    // GL errors of the frame, one per line.
    std::string GLErrors;
};

// Raises ETk3dError when no context or image can be made.
TDocumentImage RenderDocumentImage(TRailList& document, const TImageRequest& request);

}  // namespace tk3d::cli
