// Renders a loaded layout off-screen into an image as the 3D view would,
// with an EGL context of its own. Shared by the render and thumbnail
// commands.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "RgbaImage.h"
#include "obj3d/PerspectiveCamera.h"

namespace tk3d {
class TEglContext;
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
    // A perspective from a point in the layout instead of the views turned
    // by Rot and Zoom.
    std::optional<TPerspectiveCamera> Camera;
};

struct TDocumentImage {
    TRgbaImage Image;  // the background transparent white
    // Warnings (scene limit, polygons not filled), one per line.
    std::string Warnings;
    // GL errors of the frame, one per line.
    std::string GLErrors;
};

// A layout and the current EGL context that is to draw it.
struct TLayoutWithContext {
    std::unique_ptr<TEglContext> Context;
    std::unique_ptr<TRailList> Document;
    TLayoutWithContext();
    TLayoutWithContext(TLayoutWithContext&&) noexcept;
    ~TLayoutWithContext();
};

// Loads the layout on another thread while this one makes the context:
// starting software GL takes about as long as reading a mid-sized layout.
// Raises the load's error before the context's (ETk3dError).
TLayoutWithContext LoadWithContext(const std::string& fileName);

// Draws with the EGL context that is current; raises ETk3dError when no
// image can be made.
TDocumentImage RenderDocumentImage(TRailList& document, const TImageRequest& request);

}  // namespace tk3d::cli
