/*
 * Compiles two shader stages, links them into one GL program and finds uniform locations by name
 * on demand. Construction, lookup and destruction all need the current GL context. The setters in
 * the header write to whichever program is in use, so Use has to come before them.
 */
#include "render/ShaderProgram.h"

#include <vector>

#include "engine/core/Errors.h"

namespace render {

namespace {

GLuint compile(const std::string& program, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the closing zero and may be 0 when there is no log; one
        // zeroed char then still reads as an empty string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        engine::Fail("ShaderProgram::ShaderProgram(): " + program +
                     (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                     " shader does not compile: " + log.data());
    }
    return s;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource,
                             const char* fragmentSource)
    : name_(name) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here and go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        // A constructor that throws does not get its destructor run, so the program is released
        // here.
        glDeleteProgram(program_);
        program_ = 0;
        engine::Fail("ShaderProgram::ShaderProgram(): " + name + " does not link: " + log.data());
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, name);
    // A location of -1 is remembered too, so GL is asked once per name.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace render
