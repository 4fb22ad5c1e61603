// Rendered images as QImage, for saving, printing and the clipboard.
#pragma once
#include <QImage>

#include "RgbaImage.h"

namespace tk3d {

// The image in Format_RGBA8888, taking over its pixels without a copy; null
// when the image is empty or its pixels do not match its size.
QImage ToQImage(TRgbaImage image);

// The image without its alpha (Format_RGB888), as paper and the
// clipboard show it: the view's background becomes its plain white.
QImage ToOpaqueQImage(TRgbaImage image);

}  // namespace tk3d
