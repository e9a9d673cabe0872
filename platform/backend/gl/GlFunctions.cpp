#include "GlFunctions.h"

namespace gyro {

namespace {

template <class Fn> bool Resolve(GlProcLoader pfnLoader, const char* pszName, Fn& pfn) {
    pfn = reinterpret_cast<Fn>(pfnLoader(pszName));
    return pfn != nullptr;
}

} // namespace

bool GlFunctions::Load(GlProcLoader pfnLoader, std::string& strError) {
#define GYRO_GL_RESOLVE(type, name)                                                                \
    if (!Resolve(pfnLoader, "gl" #name, name)) {                                                   \
        strError = "OpenGL entry point gl" #name " is missing";                                    \
        return false;                                                                              \
    }
    GYRO_GL_FUNCTIONS(GYRO_GL_RESOLVE)
#undef GYRO_GL_RESOLVE
    return true;
}

} // namespace gyro
