#include "platform/FontFiles.h"

namespace tk3d {

// Where the page's module finds the fonts packed with it.
TFontFile ResolveFontFile(const TLogFontW& font) { return ResolveBundledFont(font, "/fonts"); }

}  // namespace tk3d
