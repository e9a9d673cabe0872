/*
 * Builds a shader program from two source strings and reports the first line of the driver's log
 * on failure. Create makes the object, Build compiles both stages through Compile and links them,
 * and a failure at any step drops the half-built object, whose destructor frees the program. The
 * context must be current throughout, destruction included.
 */
#include "GlProgram.h"

namespace gyro {

namespace {

std::string FirstLine(std::string strLog) {
    std::size_t iEnd = strLog.find('\n');
    return iEnd == std::string::npos ? strLog : strLog.substr(0, iEnd);
}

} // namespace

std::unique_ptr<GlProgram> GlProgram::Create(const GlFunctions& gl, const char* pszVertex,
                                             const char* pszFragment, std::string& strError) {
    std::unique_ptr<GlProgram> pProgram(new GlProgram(gl));
    if (!pProgram->Build(pszVertex, pszFragment, strError)) {
        return nullptr;
    }
    return pProgram;
}

GlProgram::~GlProgram() {
    m_gl.DeleteProgram(m_uProgram);
}

bool GlProgram::Build(const char* pszVertex, const char* pszFragment, std::string& strError) {
    GLuint uVertex = Compile(GL_VERTEX_SHADER, pszVertex, strError);
    // A failed vertex stage skips the fragment stage, so strError keeps the first complaint.
    GLuint uFragment = uVertex != 0 ? Compile(GL_FRAGMENT_SHADER, pszFragment, strError) : 0;
    if (uFragment != 0) {
        m_gl.AttachShader(m_uProgram, uVertex);
        m_gl.AttachShader(m_uProgram, uFragment);
        m_gl.LinkProgram(m_uProgram);
    }
    // Safe on both paths: GL ignores the name 0, and a shader still attached is only marked and
    // goes with the program.
    m_gl.DeleteShader(uVertex);
    m_gl.DeleteShader(uFragment);
    if (uFragment == 0) {
        return false;
    }
    GLint iLinked = GL_FALSE;
    m_gl.GetProgramiv(m_uProgram, GL_LINK_STATUS, &iLinked);
    if (iLinked != GL_TRUE) {
        char szLog[512] = {};
        m_gl.GetProgramInfoLog(m_uProgram, sizeof szLog, nullptr, szLog);
        strError = "OpenGL: shader program does not link: " + FirstLine(szLog);
        return false;
    }
    return true;
}

GLuint GlProgram::Compile(GLenum eStage, const char* pszSource, std::string& strError) {
    GLuint uShader = m_gl.CreateShader(eStage);
    // The null length array tells GL that the source ends at its terminating zero.
    m_gl.ShaderSource(uShader, 1, &pszSource, nullptr);
    m_gl.CompileShader(uShader);
    GLint iCompiled = GL_FALSE;
    m_gl.GetShaderiv(uShader, GL_COMPILE_STATUS, &iCompiled);
    if (iCompiled == GL_TRUE) {
        return uShader;
    }
    char szLog[512] = {};
    m_gl.GetShaderInfoLog(uShader, sizeof szLog, nullptr, szLog);
    m_gl.DeleteShader(uShader);
    strError = std::string("OpenGL: ") + (eStage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " shader does not compile: " + FirstLine(szLog);
    return 0;
}

} // namespace gyro
