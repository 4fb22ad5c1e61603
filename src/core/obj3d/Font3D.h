// Fonts of 3D texts: the font description stored with a text and the
// process-wide cache of extruded outline glyphs built from it.
#pragma once
#include <string>

namespace tk3d {

class TCLStream;

struct T3DFontDesc {
    double RotX = 0, RotY = 0, RotZ = 0;  // degrees
    double Depth = 0;                     // extrusion in millimetres, 0 = flat
    std::string FaceName = "Arial";       // UTF-8
    bool Bold = false, Italic = false;

    // 66 bytes in ANSI files, 98 otherwise.
    void Load(TCLStream& stream);
    // Same depth, weight, slant and face name (letter case aside); the
    // rotations do not count.
    bool SameFont(const T3DFontDesc& other) const;
};

}  // namespace tk3d
