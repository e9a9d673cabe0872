// The OpenGL 3.3 core entry points the platform and the viewer use, resolved at run time
// through the context's own lookup (EGL or SDL), so nothing links against a GL library.
#pragma once

#include <GL/glcorearb.h>

#include <cassert>
#include <string>

namespace gyro {

using GlProcLoader = void* (*)(const char* pszName);

// Only pointers to GlContext are used here, so a declaration is enough and callers need not pull
// in the class itself. The test of which context is current is left to IsCurrentGlContext.
class GlContext;
// True when pContext is the calling thread's current context.
bool IsCurrentGlContext(const GlContext* pContext);

#ifdef NDEBUG
// In release builds an entry is the bare function pointer, so a call has no added cost and there
// is no SetOwner; code that calls SetOwner must sit under the same NDEBUG test, as in Resolve. The
// size of GlFunctions therefore differs between the two builds, and all code sharing a table must
// be compiled with the same setting.
template <class Fn> using GlEntry = Fn;
#else
// In debug builds every call checks that the context the entry point was resolved for
// is the current one: a pop-up's renderer, for instance, may have made its own context
// current, and GL objects made there are not the view's.
template <class Fn> class GlEntry;
// Splits a function pointer type into its result and parameters, so that operator() can take just
// what the GL function takes: PFNGLCLEARCOLORPROC gives R = void and Args = four GLfloat. The
// primary template is declared without a body, so an entry of a type that is not such a pointer
// does not compile.
template <class R, class... Args> class GlEntry<R (*)(Args...)> {
public:
    GlEntry() = default;
    // Left implicit on purpose of use: the members of GlFunctions are written `name = nullptr`,
    // which must compile for this class as it does for the plain pointer of release builds.
    GlEntry(std::nullptr_t) {}
    // Replaces the address alone and keeps the owner, so the owner may be set before or after it.
    // Taking the plain pointer type lets Resolve use the same assignment in both builds.
    GlEntry& operator=(R (*pfn)(Args...)) {
        m_pfn = pfn;
        return *this;
    }
    // The context is borrowed, not owned. Null turns the check off for this entry, which is what
    // Load passes on when its caller names no context.
    void SetOwner(const GlContext* pOwner) { m_pOwner = pOwner; }
    // Tells whether the loader returned an address, and nothing about the context. Being explicit,
    // it works in a condition but keeps an entry from being used as a number by accident.
    explicit operator bool() const { return m_pfn != nullptr; }
    // Const, because GlProgram and GlCompositor call through a const reference to the table.
    // Arguments convert at the call as they would for the raw pointer, so the integers in
    // ClearColor(0, 0, 0, 1) arrive as GLfloat. Load must have succeeded first: the assert looks
    // at the context, not at m_pfn.
    R operator()(Args... args) const {
        // The null test comes first, so an entry without an owner skips the lookup. The string
        // literal is never null and leaves the result alone; it is there to appear in the assert's
        // message.
        assert((m_pOwner == nullptr || IsCurrentGlContext(m_pOwner)) &&
               "an OpenGL call while another context is current");
        // This form also serves functions that return nothing, since C++ allows a void expression
        // to be returned when R is void.
        return m_pfn(args...);
    }

private:
    // Null until resolved, so a default-made entry tests false.
    R (*m_pfn)(Args...) = nullptr;
    const GlContext* m_pOwner = nullptr;
};
#endif

// X(type, Name): the table member `Name` holds the entry point "gl" #Name.
#define GYRO_GL_FUNCTIONS(X)                                                                       \
    X(PFNGLGETSTRINGPROC, GetString)                                                               \
    X(PFNGLGETERRORPROC, GetError)                                                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                           \
    X(PFNGLFINISHPROC, Finish)                                                                     \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                             \
    X(PFNGLCLEARPROC, Clear)                                                                       \
    X(PFNGLENABLEPROC, Enable)                                                                     \
    X(PFNGLDISABLEPROC, Disable)                                                                   \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                           \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                   \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                     \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                 \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                           \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                 \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                           \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                           \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                       \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                             \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                         \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                               \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                               \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                             \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                   \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                             \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                               \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                 \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                               \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                               \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                                                           \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)

// The table holds one public member per line of GYRO_GL_FUNCTIONS, and Load walks the same list,
// so a new entry point needs one X line and nothing else. After a failed Load the table is only
// partly filled and must not be used for drawing. GlProgram and GlCompositor keep a reference to
// it, so it has to outlive them.
struct GlFunctions {
// For example, X(PFNGLCLEARPROC, Clear) becomes `GlEntry<PFNGLCLEARPROC> Clear = nullptr;`, and
// callers write gl.Clear(...).
#define GYRO_GL_DECLARE(type, name) GlEntry<type> name = nullptr;
    GYRO_GL_FUNCTIONS(GYRO_GL_DECLARE)
#undef GYRO_GL_DECLARE

    // Resolves every entry point; on a miss names it in strError and returns false.
    // pOwner, when given, is the context they belong to, checked at every call in debug
    // builds.
    bool Load(GlProcLoader pfnLoader, std::string& strError, const GlContext* pOwner = nullptr);
};

} // namespace gyro
