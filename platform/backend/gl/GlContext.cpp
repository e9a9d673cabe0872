/*
 * Loads the entry points through the given loader, then asks the current context for its version
 * and refuses anything below 3.3.
 */
#include "GlContext.h"

namespace gyro {

bool IsCurrentGlContext(const GlContext* pContext) {
    return pContext->IsCurrent();
}

bool GlContext::LoadFunctions(GlProcLoader pfnLoader, std::string& strError) {
    if (!m_gl.Load(pfnLoader, strError, this)) {
        return false;
    }
    GLint iMajor = 0;
    GLint iMinor = 0;
    m_gl.GetIntegerv(GL_MAJOR_VERSION, &iMajor);
    m_gl.GetIntegerv(GL_MINOR_VERSION, &iMinor);
    // Version 3.2 gives 32 and is refused; 4.0 gives 40 and passes.
    if (iMajor * 10 + iMinor < 33) {
        strError = "OpenGL " + std::to_string(iMajor) + "." + std::to_string(iMinor) +
                   " is too old (3.3 core needed)";
        return false;
    }
    return true;
}

} // namespace gyro
