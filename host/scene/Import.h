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

// The phases of an import, in the order they run.
enum class ImportPhase { kReading, kBuildingMeshes, kBuildingPicking };

struct ImportOptions {
    // Called with the fraction done (0 to 1, never falling) and the phase it is in, once
    // the import has run longer than progressDelaySeconds, so quick imports show no
    // progress bar. Each phase that runs after the delay is reported as it begins. Runs
    // on the importing thread.
    std::function<void(double fraction, ImportPhase phase)> progress;
    double progressDelaySeconds = 0.5;
    // Polled while importing, in every phase; when it turns true the import stops soon
    // after and fails as cancelled.
    const std::atomic<bool>* pCancel = nullptr;
    // Builds the picking trees as the import's last phase. Otherwise large meshes build
    // theirs on other threads after the import, so the scene can be drawn sooner.
    bool bBuildPicking = false;
};

struct ImportResult {
    std::optional<Scene> scene;
    // "cannot read <file>: <what is wrong with the file, in plain words>" when there is
    // no scene.
    std::string error;
    bool cancelled = false;
    // The reader's own words on what is wrong, when it gave any.
    std::string detail;

    explicit operator bool() const { return scene.has_value(); }
    // The error and, on a line of its own, the detail.
    std::string Message() const { return detail.empty() ? error : error + "\n" + detail; }
};

// Node transforms are applied in double precision; faces become triangles; normals
// missing from the file are made by smoothing; points and lines are dropped. A file
// whose faces have no area anywhere is refused, as it shows nothing. Never throws.
ImportResult ImportScene(const std::filesystem::path& path, const ImportOptions& options = {});

} // namespace gyro::host
