/*
 * Draws a frame in layers: background, meshes, then overlays, each painting over the last.
 * SetScene copies the scene's meshes into GPU buffers, while Draw reads visibility, colour, origin
 * and bounds from the scene itself, matching both by index. The mesh program and the screen
 * painter take turns being bound, so each layer begins its own program and sets the depth state it
 * relies on.
 */
#include "Renderer.h"

#include "ViewTransform.h"

#include <malloc.h>

namespace gyro::host {

namespace {

// A software driver allocates tens of megabytes for each frame of a large mesh and frees
// them again; with the default heap trimming every frame faults all those pages back
// in, which costs as much as drawing. Keeping a pad at the top of the heap avoids it.
void KeepFrameMemory() {
    // The static's initialiser runs once per process, however many renderers are created; the pad
    // is 64 MiB.
    static const bool s_bDone = mallopt(M_TOP_PAD, 64 << 20) != 0;
    (void)s_bDone;
}

} // namespace

std::unique_ptr<Renderer> Renderer::Create(const GlFunctions& gl, std::string& strError) {
    KeepFrameMemory();
    auto pMeshes = MeshProgram::Create(gl, strError);
    // The painter is built only if the mesh program was, so strError keeps the first failure and
    // one null check covers both.
    auto pScreen = pMeshes != nullptr ? ScreenPainter::Create(gl, strError) : nullptr;
    if (pScreen == nullptr)
        return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(gl, std::move(pMeshes), std::move(pScreen)));
}

Renderer::Renderer(const GlFunctions& gl, std::unique_ptr<MeshProgram> pMeshes,
                   std::unique_ptr<ScreenPainter> pScreen)
    : m_gl(gl), m_pMeshProgram(std::move(pMeshes)), m_pScreen(std::move(pScreen)) {}

Renderer::~Renderer() = default;

void Renderer::SetScene(const Scene* pScene) {
    m_pScene = pScene;
    Upload();
}

void Renderer::Upload() {
    m_meshes.clear();
    if (m_pScene == nullptr)
        return;
    m_meshes.reserve(m_pScene->MeshCount());
    for (std::size_t i = 0; i < m_pScene->MeshCount(); ++i)
        m_meshes.push_back(std::make_unique<GpuMesh>(m_gl, m_pScene->GetMesh(i)));
}

void Renderer::Draw(const Camera& camera, const OverlayState& overlay, SIZE szView) {
    if (szView.cx <= 0 || szView.cy <= 0)
        return;
    // The passes below index the scene by position in m_meshes, so the two counts must agree
    // before anything is drawn.
    if (m_pScene != nullptr && m_pScene->MeshCount() != m_meshes.size())
        Upload();
    m_gl.Viewport(0, 0, szView.cx, szView.cy);
    DrawBackground(szView);
    DrawMeshes(camera, szView);
    DrawOverlays(camera, overlay, szView);
}

// The gradient replaces a colour clear; only depth needs clearing.
void Renderer::DrawBackground(SIZE szView) {
    // A depth clear obeys the depth mask, so writing is switched on first.
    m_gl.DepthMask(GL_TRUE);
    m_gl.Clear(GL_DEPTH_BUFFER_BIT);
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Disable(GL_BLEND);
    m_pScreen->Begin(szView);
    m_pScreen->FillGradient(m_style.backgroundTop, m_style.backgroundBottom);
}

void Renderer::DrawMeshes(const Camera& camera, SIZE szView) {
    if (m_pScene == nullptr || m_meshes.empty())
        return;
    DepthRange range = FitDepth(camera);
    m_gl.Enable(GL_DEPTH_TEST);
    // Accepts equal depths too, so a fragment level with what is already stored still shows.
    m_gl.DepthFunc(GL_LEQUAL);
    m_pMeshProgram->Begin(PerspectiveTerms(camera, szView, range.zNear, range.zFar));
    CameraFrame frame = camera.Frame();
    if (!m_style.bEdges) {
        DrawMeshPass(frame, camera.eye, false);
    } else {
        // Faces are pushed back a little so the lines over them win the depth test.
        m_gl.Enable(GL_POLYGON_OFFSET_FILL);
        m_gl.PolygonOffset(1.0f, 1.0f);
        DrawMeshPass(frame, camera.eye, false);
        m_gl.Disable(GL_POLYGON_OFFSET_FILL);
        m_gl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        DrawMeshPass(frame, camera.eye, true);
        // Fill mode has to come back, or the overlays and the next background would be drawn as
        // outlines.
        m_gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    m_gl.Disable(GL_DEPTH_TEST);
}

// Hidden meshes are left out, so a large invisible one does not stretch the depth range and cost
// precision. If none is visible, the fit falls back to planes based on the camera distance.
DepthRange Renderer::FitDepth(const Camera& camera) const {
    DepthFit fit(camera);
    for (std::size_t i = 0; i < m_meshes.size(); ++i)
        if (m_pScene->GetMesh(i).visible)
            fit.Add(m_pScene->MeshBounds(i));
    return fit.Range();
}

// Edges share one colour, set once ahead of the loop; faces take each mesh's own colour.
void Renderer::DrawMeshPass(const CameraFrame& frame, Vec3d eye, bool bEdges) const {
    m_pMeshProgram->SetLit(!bEdges);
    if (bEdges)
        m_pMeshProgram->SetColor(m_style.edgeColor);
    for (std::size_t i = 0; i < m_meshes.size(); ++i) {
        const Mesh& mesh = m_pScene->GetMesh(i);
        if (!mesh.visible)
            continue;
        m_pMeshProgram->SetModelView(EyeRelativeModelView(frame, eye, mesh.origin));
        if (!bEdges)
            m_pMeshProgram->SetColor(mesh.color);
        m_meshes[i]->Draw();
    }
}

void Renderer::DrawOverlays(const Camera& camera, const OverlayState& overlay, SIZE szView) {
    std::optional<Vec2d> marker;
    // The projection yields nothing for a centre level with or behind the eye, and the marker is
    // then omitted.
    if (overlay.rotationCenterMarker)
        marker = ProjectToPixel(camera, szView, *overlay.rotationCenterMarker);
    m_shapes.Build(overlay, szView, marker);
    if (m_shapes.size() == 0)
        return;
    // The mesh passes leave their own program and vertex array bound, so the painter is bound
    // again.
    m_pScreen->Begin(szView);
    for (const OverlayShape& shape : m_shapes)
        m_pScreen->Fill(shape);
}

} // namespace gyro::host
