#include "obj3d/T3DText.h"

#include "layoutfile/Stream.h"
#include "obj3d/GL.h"

namespace tk3d {

void T3DText::Load(TCLStream& stream) {
    T3DLinie::Load(stream);
    Text = stream.ReadString();
    Font.Load(stream);
    Angle = ReadNumber(stream);
    Width = ReadNumber(stream);
    Height = ReadNumber(stream);
}

void T3DText::PrepareGL() {}

void T3DText::Draw3D(GL&) {}

void T3DText::GetZRange(int32_t& top, int32_t& bottom) {
    top = bottom = Vertices.empty() ? 0 : 10;
}

}  // namespace tk3d
