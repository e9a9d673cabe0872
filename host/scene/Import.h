// Reading a model file into a Scene: binary STL by our own reader, every other format
// through assimp.
#pragma once

#include "Scene.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace gyro::host {

struct ImportOptions {
    // Called with the fraction done (0 to 1) once the import has run longer than
    // progressDelaySeconds, so quick imports show no progress bar. Runs on the
    // importing thread.
    std::function<void(double fraction)> progress;
    double progressDelaySeconds = 0.5;
    // Polled while importing; when it turns true the import stops and fails.
    const std::atomic<bool>* pCancel = nullptr;
};

struct ImportResult {
    std::optional<Scene> scene;
    // "cannot read <file>: <reason>" when there is no scene.
    std::string error;
    bool cancelled = false;

    explicit operator bool() const { return scene.has_value(); }
};

// Node transforms are applied in double precision; faces become triangles; normals
// missing from the file are made by smoothing; points and lines are dropped. Never
// throws.
ImportResult ImportScene(const std::filesystem::path& path, const ImportOptions& options = {});

} // namespace gyro::host
