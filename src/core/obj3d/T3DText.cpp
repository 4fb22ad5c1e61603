/*
 * Loads a 3D text and draws its glyphs from the font cache at the first entry. The text is turned
 * by its angle and the font's rotations, then scaled to the requested width and height.
 */
#include "obj3d/T3DText.h"

#include <cmath>

#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "obj3d/GLGuards.h"
#include "obj3d/GLTools.h"

namespace tk3d {

void T3DText::Load(TCLStream& stream) {
    T3DLinie::Load(stream);
    Text = stream.ReadString();
    Font.Load(stream);
    Angle = ReadNumber(stream);
    Width = ReadNumber(stream);
    Height = ReadNumber(stream);
}

void T3DText::PrepareGL() {
    if (!Text.empty()) FontCache3D().PrepareText(Text, Font);
}

void T3DText::Draw3D(GL& gl) {
    if ((Width == 0 && Height == 0) || Text.empty() || Vertices.empty()) return;
    T3DFontCache& cache = FontCache3D();
    // Widths and heights of the glyphs divide: a text without measurable
    // glyphs is left out.
    double fw = 0, fh = 0;
    if (Width != 0) fw = Width / cache.TextWidth(Text, Font);
    if (Height != 0) fh = Height / cache.TextHeight(Text, Font);
    // When only one size is given, proportions are kept: Width 100 over a text width of 50 gives
    // 2, which Height 0 then copies.
    if (Width == 0) fw = fh;
    if (Height == 0) fh = fw;
    // A zero glyph width or height makes the division infinite or NaN, and drawing stops here.
    if (!std::isfinite(fw) || !std::isfinite(fh)) return;
    TPushedMatrix matrix(gl);
    TAttribGuard attrib(gl, GL::POLYGON_BIT);
    const T3DVertex& anchor = Vertices[0];
    gl.Translated(anchor.X, anchor.Y, anchor.Z);
    SetGLColor(gl, anchor.Color);
    gl.Rotatef(float(Angle + Font.RotZ), 0, 0, 1);
    gl.Rotated(Font.RotY, 0, 1, 0);
    gl.Rotated(Font.RotX, 1, 0, 0);
    // A font depth of 0 leaves Z unscaled.
    gl.Scaled(fw, fh, Font.Depth != 0 ? Font.Depth : 1);
    SetCulling(gl);
    SetFrontMode(gl);
    cache.DrawText3D(gl, Text, Font, CullMode != 0 && FillMode != 0);
}

void T3DText::GetZRange(int32_t& top, int32_t& bottom) {
    // A fixed allowance; a text without an anchor adds nothing.
    top = bottom = Vertices.empty() ? 0 : 10;
}

}  // namespace tk3d
