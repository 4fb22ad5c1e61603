/*
 * Builds GLSL programs from bodies shared by desktop and ES contexts. A header chosen from the
 * current context (ES 300 with highp precision, or 330 core) and the caller's defines are put
 * before each source. ContextIsES and ContextVersion parse GL_VERSION. A shader that fails to
 * compile throws its log, and a program that fails to link is deleted before throwing.
 */
#include "ShaderProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

#include "layoutfile/Errors.h"

namespace tk3d {

namespace {

const char* VersionString() {
    const GLubyte* version = glGetString(GL_VERSION);
    // Without a context the empty string makes ContextIsES false and ContextVersion 0.
    return version ? reinterpret_cast<const char*>(version) : "";
}

std::string Header() {
    // Highp floats: positions are world millimetres of layouts many metres
    // long, and ES guarantees highp in the fragment shader from 3.0 on.
    return ContextIsES() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GLuint Compile(GLenum kind, const std::string& header, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // GL joins the two strings in order, so the version line comes first.
    const char* parts[] = {header.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // The zeroed buffer and the size - 1 keep the log terminated; longer logs are cut off.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    glDeleteShader(shader);
    throw ETk3dError(std::string("OpenGL: Shader nicht übersetzbar: ") + log);
}

}  // namespace

bool ContextIsES() { return std::strncmp(VersionString(), "OpenGL ES", 9) == 0; }

int ContextVersion() {
    // "4.5 (Core Profile) Mesa ..." or "OpenGL ES 3.0 (WebGL 2.0 ...)".
    const char* version = VersionString();
    // Skips "OpenGL ES " (10 characters), so "OpenGL ES 3.0 (WebGL 2.0 ...)" is parsed from "3.0".
    if (ContextIsES()) version += 10;
    int major = 0, minor = 0;
    // An unparsable string yields 0, which fails any version requirement.
    if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

uint32_t LinkProgram(const char* vertexSource, const char* fragmentSource,
                     const std::vector<std::pair<uint32_t, const char*>>& attributes, const std::string& defines) {
    const std::string header = Header() + defines;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, header, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, header, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings only take effect at link time, so they are set before linking.
    for (const auto& [location, name] : attributes) glBindAttribLocation(program, location, name);
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        throw ETk3dError("OpenGL: Shader nicht bindbar");
    }
    return program;
}

}  // namespace tk3d
