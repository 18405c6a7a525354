#pragma once

#include <string>
#include <unordered_map>

#include "render/Gl.h"
#include "render/Mat4.h"

namespace render {

/// A linked GLSL ES 3.00 program. A compile or link failure throws engine::ProgrammingError
/// with the driver's log: the shaders are part of the program, not content.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    /// Location of a uniform, -1 when the compiler dropped it (setting -1 is a no-op in GL).
    GLint Uniform(const char* name);
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, float x, float y) { glUniform2f(Uniform(name), x, y); }
    void Set(const char* name, float x, float y, float z) { glUniform3f(Uniform(name), x, y, z); }
    void Set(const char* name, float x, float y, float z, float w) {
        glUniform4f(Uniform(name), x, y, z, w);
    }
    void Set(const char* name, const Mat4& m) {
        glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m.m);
    }

private:
    std::string name_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace render
