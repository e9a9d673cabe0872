// The 3D view's renderer on an OpenGL 3.3 core context: a background gradient, the
// scene's meshes from GPU buffers lit by a headlight, optional edges, and the overlays
// in client pixels. Everything is drawn relative to the eye. All calls need the
// context current; the renderer goes before its context.
#pragma once

#include "DepthFit.h"
#include "GpuMesh.h"
#include "MeshProgram.h"
#include "OverlayShapes.h"
#include "ScreenPainter.h"
#include "host/engine/NavEngine.h"
#include "host/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace gyro::host {

struct RenderStyle {
    Color3f backgroundTop{0.38f, 0.43f, 0.52f};
    Color3f backgroundBottom{0.10f, 0.11f, 0.13f};
    bool bEdges = false;
    Color3f edgeColor{0.06f, 0.06f, 0.08f};
};

class Renderer {
public:
    // Null with the reason in strError when a shader does not build.
    static std::unique_ptr<Renderer> Create(const GlFunctions& gl, std::string& strError);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Uploads every mesh into GPU buffers, once; call again after meshes are added or
    // replaced (a change in their number is noticed on its own). Visibility and colour
    // are read at each frame. The scene must outlive drawing, or be reset with null.
    void SetScene(const Scene* pScene);
    void SetStyle(const RenderStyle& style) { m_style = style; }
    const RenderStyle& Style() const { return m_style; }

    // Draws one frame into the bound framebuffer, szView pixels large. The projection
    // takes the viewport's aspect and the camera's vertical field of view.
    void Draw(const Camera& camera, const OverlayState& overlay, SIZE szView);

private:
    Renderer(const GlFunctions& gl, std::unique_ptr<MeshProgram> pMeshes,
             std::unique_ptr<ScreenPainter> pScreen);
    void Upload();
    void DrawBackground(SIZE szView);
    void DrawMeshes(const Camera& camera, SIZE szView);
    DepthRange FitDepth(const Camera& camera) const;
    void DrawMeshPass(const CameraFrame& frame, Vec3d eye, bool bEdges) const;
    void DrawOverlays(const Camera& camera, const OverlayState& overlay, SIZE szView);

    const GlFunctions& m_gl;
    std::unique_ptr<MeshProgram> m_pMeshProgram;
    std::unique_ptr<ScreenPainter> m_pScreen;
    const Scene* m_pScene = nullptr;
    std::vector<std::unique_ptr<GpuMesh>> m_meshes; // the scene's meshes, by index
    OverlayShapes m_shapes;
    RenderStyle m_style;
};

} // namespace gyro::host
