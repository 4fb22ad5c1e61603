// Labels in the 3D view: the article numbers, descriptions and heights that
// the view's toggles switch, as bitmap texts at the place the plan gives them.
#include "obj3d/GL.h"
#include "obj3d/GLTools.h"
#include "objects/RailObject.h"

namespace tk3d {

void TBasicRailObject::PaintLabelGL(GL& gl, TBeschriftung& label, const std::string& text, double z) {
    if (!label.Shown || !label.KindShown()) return;
    TPoint anchor;
    GetLabelAnchor(label, anchor);
    // The text's top-left corner sits where the plan puts the label's.
    const TPoint pos = RoundPoint(Position);
    GLLabelOut(gl, MakeFPoint(double(pos.X) + anchor.X, double(pos.Y) + anchor.Y, z), label.KindColor(),
               label.KindFont(), text);
}

void TBasicRailObject::PaintLabelsGL(GL& gl) {
    const double z = HeightOrZero();
    for (size_t i = 0; i < Labels.Count(); ++i) {
        TBeschriftung& label = Labels.Item(i);
        // Texts in elements and parameter labels have no toggle in the view;
        // height labels belong to the placeable objects.
        if (label.Kind == lkDescription || label.Kind == lkArtNr)
            PaintLabelGL(gl, label, label.ComposedText(), z);
    }
}

void TRailObject::PaintLabelsGL(GL& gl) {
    TBasicRailObject::PaintLabelsGL(gl);
    // A track shows its heights at its connection points instead.
    if (IsTrack()) return;
    if (TBeschriftung* label = HeightLabel()) {
        const double z = HeightOrZero();
        PaintLabelGL(gl, *label, FormatLength(z), z);
    }
}

}  // namespace tk3d
