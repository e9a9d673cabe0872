// A headless OpenGL 3.3 core context through EGL: Mesa's surfaceless platform when the
// driver offers it, else the default display with a one-pixel pbuffer. It draws only
// into framebuffer objects (GlFramebuffer).
#pragma once

#include "GlContext.h"

#include <memory>
#include <string>

namespace gyro {

class EglContext final : public GlContext {
public:
    // Creates the context and makes it current; on failure returns null and puts one
    // line saying why into strError, so the caller can report it and fall back.
    static std::unique_ptr<EglContext> Create(std::string& strError);
    ~EglContext() override;

    bool MakeCurrent() override;
    bool IsCurrent() const override;

private:
    EglContext() = default;
    bool Start(std::string& strError);

    void* m_hDisplay = nullptr;
    void* m_hContext = nullptr;
    void* m_hSurface = nullptr;
};

} // namespace gyro
