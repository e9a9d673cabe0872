// A linked vertex and fragment shader program.
#pragma once

#include "GlFunctions.h"

#include <memory>
#include <string>

namespace gyro {

class GlProgram {
public:
    // Null with the compiler's or linker's first complaint in strError.
    static std::unique_ptr<GlProgram> Create(const GlFunctions& gl, const char* pszVertex,
                                             const char* pszFragment, std::string& strError);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void Use() const { m_gl.UseProgram(m_uProgram); }
    // Gives -1 for a name that is not an active uniform of the linked program; the glUniform calls
    // silently ignore that location.
    GLint Uniform(const char* pszName) const {
        return m_gl.GetUniformLocation(m_uProgram, pszName);
    }
    GLuint Id() const { return m_uProgram; }

private:
    // The program object exists before Build runs, so the destructor has a name to delete even
    // when compiling fails.
    explicit GlProgram(const GlFunctions& gl) : m_gl(gl), m_uProgram(gl.CreateProgram()) {}
    bool Build(const char* pszVertex, const char* pszFragment, std::string& strError);
    GLuint Compile(GLenum eStage, const char* pszSource, std::string& strError);

    // Borrowed: the table must outlive the program, whose destructor still calls through it.
    const GlFunctions& m_gl;
    GLuint m_uProgram;
};

} // namespace gyro
