/*
 * Brings up an EGL context in fixed steps: shared display, OpenGL API, configuration, context, a
 * pbuffer if one is needed, making it current and loading the functions. A failing step puts its
 * reason into strError and ends Start; Create then drops the half-built object, and the destructor
 * frees the handles set so far. The contexts share one display, which is remembered only once it
 * has been initialised, so a later Create tries again after a failure.
 */
#include "EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace gyro {

namespace {

// Compares whole names between spaces, because a plain substring search would also accept the
// beginning of a longer name. In "A_B A_BC" the search for "A_BC" rejects the piece at 0 to 3,
// goes on at 4 and takes the rest up to 8. A null list counts as empty.
bool HasExtension(const char* pszList, std::string_view strName) {
    std::string_view strList = pszList != nullptr ? pszList : "";
    for (std::size_t iPos = 0; iPos < strList.size();) {
        std::size_t iEnd = strList.find(' ', iPos);
        iEnd = iEnd == std::string_view::npos ? strList.size() : iEnd;
        if (strList.substr(iPos, iEnd - iPos) == strName) {
            return true;
        }
        iPos = iEnd + 1;
    }
    return false;
}

// Must come straight after the failed call: eglGetError reports the latest EGL call on the thread
// and resets the error.
std::string EglError(const char* pszWhat) {
    char szCode[16];
    std::snprintf(szCode, sizeof szCode, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string("EGL: ") + pszWhat + " failed (error " + szCode + ")";
}

EGLDisplay OpenSurfacelessDisplay() {
    // Asking without a display gives the client extensions, or null where EGL does not support
    // that query.
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS),
                      "EGL_MESA_platform_surfaceless")) {
        return EGL_NO_DISPLAY;
    }
    auto pfnGetPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (pfnGetPlatformDisplay == nullptr) {
        return EGL_NO_DISPLAY;
    }
    return pfnGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

bool Initialize(EGLDisplay hDisplay) {
    return hDisplay != EGL_NO_DISPLAY && eglInitialize(hDisplay, nullptr, nullptr) == EGL_TRUE;
}

void* LoadProc(const char* pszName) {
    return reinterpret_cast<void*>(eglGetProcAddress(pszName));
}

// The display stays initialised for the life of the process: terminating it would end
// every context on it, and initialising one again fails now and then on some platforms.
struct EglDisplay {
    EGLDisplay hDisplay = EGL_NO_DISPLAY;
    bool bNeedsSurface = false;
};

const EglDisplay* AcquireDisplay(std::string& strError) {
    static EglDisplay s_display;
    if (s_display.hDisplay != EGL_NO_DISPLAY) {
        return &s_display;
    }
    EGLDisplay hDisplay = OpenSurfacelessDisplay();
    // The default display is tried both when the surfaceless platform is missing and when it fails
    // to initialise.
    if (!Initialize(hDisplay)) {
        hDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (!Initialize(hDisplay)) {
            strError = EglError("no display: eglInitialize");
            return nullptr;
        }
    }
    s_display.hDisplay = hDisplay;
    // Without this extension a context cannot be made current without a surface, so Start has to
    // create one.
    s_display.bNeedsSurface =
        !HasExtension(eglQueryString(hDisplay, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    return &s_display;
}

} // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& strError) {
    std::unique_ptr<EglContext> pContext(new EglContext());
    if (!pContext->Start(strError)) {
        return nullptr;
    }
    return pContext;
}

bool EglContext::Start(std::string& strError) {
    const EglDisplay* pDisplay = AcquireDisplay(strError);
    if (pDisplay == nullptr) {
        return false;
    }
    // Stored before anything can fail, since the destructor frees nothing without a display.
    EGLDisplay hDisplay = m_hDisplay = pDisplay->hDisplay;
    // EGL starts out bound to OpenGL ES, so this has to come before the context is created.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        strError = EglError("no desktop OpenGL: eglBindAPI");
        return false;
    }
    // The surface type is given even when it is 0: left out, it defaults to window support and
    // would rule out configurations that have none.
    const EGLint rgConfigAttribs[] = {EGL_SURFACE_TYPE,
                                      pDisplay->bNeedsSurface ? EGL_PBUFFER_BIT : 0,
                                      EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig hConfig = nullptr;
    EGLint iConfigs = 0;
    // The call can succeed and still match nothing, so the count is checked as well.
    if (eglChooseConfig(hDisplay, rgConfigAttribs, &hConfig, 1, &iConfigs) != EGL_TRUE ||
        iConfigs < 1) {
        strError = EglError("no OpenGL configuration: eglChooseConfig");
        return false;
    }
    const EGLint rgContextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                       3,
                                       EGL_CONTEXT_MINOR_VERSION,
                                       3,
                                       EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                       EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                       EGL_NONE};
    m_hContext = eglCreateContext(hDisplay, hConfig, EGL_NO_CONTEXT, rgContextAttribs);
    if (m_hContext == EGL_NO_CONTEXT) {
        strError = EglError("no OpenGL 3.3 core context: eglCreateContext");
        return false;
    }
    // Otherwise m_hSurface stays null, which is EGL_NO_SURFACE, and MakeCurrent binds the context
    // without a surface.
    if (pDisplay->bNeedsSurface) {
        const EGLint rgSurfaceAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        m_hSurface = eglCreatePbufferSurface(hDisplay, hConfig, rgSurfaceAttribs);
        if (m_hSurface == EGL_NO_SURFACE) {
            strError = EglError("no pbuffer: eglCreatePbufferSurface");
            return false;
        }
    }
    if (!MakeCurrent()) {
        strError = EglError("eglMakeCurrent");
        return false;
    }
    // Needs the context current, because it also asks OpenGL for its version.
    if (!LoadFunctions(LoadProc, strError)) {
        strError = "EGL: " + strError;
        return false;
    }
    return true;
}

EglContext::~EglContext() {
    EGLDisplay hDisplay = m_hDisplay;
    if (hDisplay == EGL_NO_DISPLAY) {
        return;
    }
    // Released only if it is this one, so another context that is current on the thread stays so.
    // EGL puts off destroying a context while it is current.
    if (m_hContext != EGL_NO_CONTEXT && eglGetCurrentContext() == m_hContext) {
        eglMakeCurrent(hDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (m_hSurface != EGL_NO_SURFACE) {
        eglDestroySurface(hDisplay, m_hSurface);
    }
    if (m_hContext != EGL_NO_CONTEXT) {
        eglDestroyContext(hDisplay, m_hContext);
    }
}

bool EglContext::IsCurrent() const {
    return m_hContext != EGL_NO_CONTEXT && eglGetCurrentContext() == m_hContext;
}

bool EglContext::MakeCurrent() {
    return eglMakeCurrent(m_hDisplay, m_hSurface, m_hSurface, m_hContext) == EGL_TRUE;
}

} // namespace gyro
