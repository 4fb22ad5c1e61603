#include "obj3d/Font3D.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "layoutfile/Stream.h"

namespace tk3d {

namespace {

// A depth that is not a number would never equal itself and make every
// text build fonts of its own: it counts as flat.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

std::string Folded(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

void T3DFontDesc::Load(TCLStream& stream) {
    RotX = FiniteOrZero(stream.ReadDouble());
    RotY = FiniteOrZero(stream.ReadDouble());
    RotZ = FiniteOrZero(stream.ReadDouble());
    Depth = FiniteOrZero(stream.ReadDouble());
    FaceName = stream.IsANSIFile ? stream.ReadAnsiChars(32) : stream.ReadWideChars(32);
    Bold = stream.ReadByte() != 0;
    Italic = stream.ReadByte() != 0;
}

T3DFontDesc::TKey T3DFontDesc::FontKey() const { return {Depth, Bold, Italic, Folded(FaceName)}; }

}  // namespace tk3d
