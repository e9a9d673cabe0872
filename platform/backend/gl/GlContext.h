// An OpenGL 3.3 core context with its entry points: offscreen through EGL, or the one
// of a real window. Everything runs on the UI thread, so "current" is per process.
#pragma once

#include "GlFunctions.h"

#include <string>

namespace gyro {

class GlContext {
public:
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    virtual ~GlContext() = default;

    virtual bool MakeCurrent() = 0;
    // Whether this context is the calling thread's current one. Other code (a 2D
    // renderer of the windowing library, say) may make its own context current at any
    // time, so code that draws makes its context current first.
    virtual bool IsCurrent() const = 0;
    const GlFunctions& Gl() const { return m_gl; }

protected:
    GlContext() = default;
    // Resolves the entry points with the context current and checks its version.
    bool LoadFunctions(GlProcLoader pfnLoader, std::string& strError);

private:
    GlFunctions m_gl;
};

} // namespace gyro
