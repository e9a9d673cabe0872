/*
 * Fills the table of OpenGL entry points through the given loader: Load expands the function list
 * into one Resolve call per name and stops at the first null address, so the members after it are
 * not looked up.
 */
#include "GlFunctions.h"

namespace gyro {

namespace {

template <class Fn>
bool Resolve(GlProcLoader pfnLoader, const char* pszName, [[maybe_unused]] const GlContext* pOwner,
             GlEntry<Fn>& entry) {
    entry = reinterpret_cast<Fn>(pfnLoader(pszName));
#ifndef NDEBUG
    entry.SetOwner(pOwner);
#endif
    // The cast is required in debug builds, where the entry converts to bool only explicitly.
    return static_cast<bool>(entry);
}

} // namespace

bool GlFunctions::Load(GlProcLoader pfnLoader, std::string& strError, const GlContext* pOwner) {
#define GYRO_GL_RESOLVE(type, name)                                                                \
    if (!Resolve<type>(pfnLoader, "gl" #name, pOwner, name)) {                                     \
        strError = "OpenGL entry point gl" #name " is missing";                                    \
        return false;                                                                              \
    }
    GYRO_GL_FUNCTIONS(GYRO_GL_RESOLVE)
#undef GYRO_GL_RESOLVE
    return true;
}

} // namespace gyro
