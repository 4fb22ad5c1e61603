// Builds a GLSL program from its two sources.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace tk3d {

// Needs a current GL context (2.1 or later). Attributes are bound to the
// given locations before linking. Raises ETk3dError with the compiler's log
// when the shaders do not build or link (the shaded view is what a user
// misses then: the instance programs fall back to drawing one by one).
uint32_t LinkProgram(const char* vertexSource, const char* fragmentSource,
                     const std::vector<std::pair<uint32_t, const char*>>& attributes);

}  // namespace tk3d
