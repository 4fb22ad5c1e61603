// Lists called more than once with one state become shapes drawn as
// instances: what the compiler keeps of each such call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/Matrices.h"
#include "obj3d/compile/AttribState.h"

namespace tk3d::compile {

// A shared list called with one state: how often, the shape it compiled
// to (once it recurred), and the state it leaves behind.
struct TShapeUse {
    const TGLList* List = nullptr;
    TAttribState State;  // the list is called with
    uint32_t Calls = 0;
    bool Compiled = false;
    int32_t Shape = -1;  // index into TCompiledScene::Shapes, -1 when it draws nothing
    TAttribState Exit;
    TMatrix4 ExitMatrix;
};

// The state a list is called with, as a key: the list's drawing and the
// state it leaves depend on nothing else.
std::string ShapeKey(const TGLList& list, const TAttribState& s);

// Whether two states give a list the same drawing: ShapeKey's fields.
bool SameState(const TAttribState& a, const TAttribState& b);

// See TSceneShape::Extremes.
std::vector<TDPoint> ExtremesOf(const TSceneShape& shape);

// Whether an instance can stand for the matrix: finite and affine.
bool IsFiniteAffine(const TMatrix4& m);
TShapeInstance InstanceOf(const TMatrix4& m);

}  // namespace tk3d::compile
