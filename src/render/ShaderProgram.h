// Builds our GLSL programs. One source serves OpenGL 3.3 core and OpenGL ES
// 3.0 (WebGL 2): the version line and the float precision are chosen for
// the context that is current.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tk3d {

// Whether the current context is OpenGL ES (WebGL 2 reports itself so).
bool ContextIsES();

// The version of the current context as major * 10 + minor (0 unknown).
int ContextVersion();

// Needs a current context of OpenGL 3.3 or OpenGL ES 3.0. The sources
// start after the version line; `defines` goes between it and the source
// (one source, several variants). Attributes are bound to the given
// locations before linking. Raises ETk3dError with the compiler's log when
// the program does not build or link.
uint32_t LinkProgram(const char* vertexSource, const char* fragmentSource,
                     const std::vector<std::pair<uint32_t, const char*>>& attributes,
                     const std::string& defines = {});

}  // namespace tk3d
