/*
 * Builds a fixed scene out of generated meshes, each coloured on its way in.
 */
#include "BuiltInScene.h"

#include "Generators.h"

namespace gyro::host {

namespace {

// Takes the mesh by value, so a generator's result comes in as a temporary and is moved out again
// on return.
Mesh Coloured(Mesh mesh, Color3f color) {
    mesh.color = color;
    return mesh;
}

} // namespace

Scene MakeBuiltInScene() {
    Scene scene;
    scene.AddMesh(Coloured(MakeBox({0, -0.1, 0}, {6, 0.1, 4}), {0.55f, 0.57f, 0.60f}));
    scene.AddMesh(Coloured(MakeTorusKnot({0, 2.2, 0}, 1.5, 0.32, 384, 32), {0.93f, 0.55f, 0.17f}));
    scene.AddMesh(Coloured(MakeUvSphere({-3.8, 1, 1.5}, 1, 96, 48), {0.22f, 0.47f, 0.85f}));
    scene.AddMesh(Coloured(MakeCylinder({3.8, 0, 1.5}, 0.8, 2.2, 96), {0.25f, 0.70f, 0.38f}));
    scene.AddMesh(
        Coloured(MakeRoundedBox({3.6, 0.7, -2}, {0.9, 0.7, 0.9}, 0.2, 8), {0.80f, 0.24f, 0.26f}));
    return scene;
}

} // namespace gyro::host
