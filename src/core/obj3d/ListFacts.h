// What a called list does to the GL state around it, found once per list:
// whether it can be compiled once in its own coordinates and drawn as
// instances, and how deep it pushes the matrix and attribute stacks.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "obj3d/GL.h"

namespace tk3d {

struct TListFacts {
    // It leaves the matrix and attribute stacks as it found them (its net
    // transform may change), ends outside Begin/End, and neither uses
    // textures nor draws texts nor marks objects: its drawing depends only
    // on the state it is called with.
    bool Instanceable = false;
    // Deepest pushes below the stack tops it is called with.
    uint32_t MatrixDepth = 0;
    uint32_t AttribDepth = 0;
};

class TListFactsCache {
public:
    const TListFacts& Of(const TGLList& list) { return Of(list, 0); }

private:
    const TListFacts& Of(const TGLList& list, int nesting);
    std::unordered_map<const TGLList*, TListFacts> fFacts;
};

}  // namespace tk3d
