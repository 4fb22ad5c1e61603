// A track's heights in the 3D view: each connection point that shows its
// height carries it as a bitmap text at the place and height of the plan.
#include "layoutfile/GlobalState.h"
#include "obj3d/GL.h"
#include "obj3d/GLTools.h"
#include "tracks/ConnectionPoints.h"
#include "tracks/Schiene.h"

namespace tk3d {

void TAnschlussPunkt::PaintHeightLabelGL(GL& gl) const {
    if (!fShowHeight) return;
    const TPoint corner = HeightLabelCorner();
    GLLabelOut(gl, MakeFPoint(corner.X, corner.Y, fHeight), GlobalSettings.HeightColor(),
               GlobalSettings.HeightFont(), HeightText());
}

void TSchiene::PaintLabelsGL(GL& gl) {
    TRailObject::PaintLabelsGL(gl);
    if (GlobalSettings.ShowHeights())
        fConnections.ForEach([&gl](const TAnschlussPunkt& p) { p.PaintHeightLabelGL(gl); });
}

}  // namespace tk3d
