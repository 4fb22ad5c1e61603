#include "ShaderProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "layoutfile/Errors.h"

namespace tk3d {

namespace {

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw ETk3dError(std::string("OpenGL: Shader für Schattierung nicht übersetzbar: ") + log);
}

}  // namespace

uint32_t LinkProgram(const char* vertexSource, const char* fragmentSource,
                     const std::vector<std::pair<uint32_t, const char*>>& attributes) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    for (const auto& [location, name] : attributes) glBindAttribLocation(program, location, name);
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        throw ETk3dError("OpenGL: Shader für Schattierung nicht bindbar");
    }
    return program;
}

}  // namespace tk3d
