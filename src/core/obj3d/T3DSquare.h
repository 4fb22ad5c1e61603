// The box of library articles: eight corners, 0-3 one face and 4-7 the
// opposite one, corner k + 4 opposite corner k.
#pragma once
#include "obj3d/T3DLinie.h"

namespace tk3d {

class T3DSquare : public T3DLinie {
public:
    // Six quads in the first corner's colour; nothing unless there are
    // exactly eight corners.
    void Draw3D(GL& gl) override;
};

}  // namespace tk3d
