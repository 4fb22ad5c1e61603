// The 3D text of library articles: a string of extruded outline glyphs at
// the first entry, scaled to a given width and/or height.
#pragma once
#include <string>

#include "obj3d/Font3D.h"
#include "obj3d/T3DLinie.h"

namespace tk3d {

class T3DText : public T3DLinie {
public:
    std::string Text;  // UTF-8
    T3DFontDesc Font;
    double Angle = 0;   // degrees, the text's own turn in the plan
    double Width = 0;   // millimetres, 0 = not given
    double Height = 0;  // millimetres, 0 = not given

    void Load(TCLStream& stream) override;
    // Builds the glyphs of the text.
    void PrepareGL() override;
    void Draw3D(GL& gl) override;
    // A fixed allowance of 10 mm up and down.
    void GetZRange(int32_t& top, int32_t& bottom) override;
};

}  // namespace tk3d
