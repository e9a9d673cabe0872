// One read of a file through assimp, on a thread of its own. assimp's readers heed a
// cancel only here and there (the text readers between blocks of 16 MB, most never), so
// an import that is cancelled leaves its read behind instead of waiting for it; the read
// then ends on its own, at its reader's next read of the file.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

struct aiScene;

namespace gyro::host {

class AssimpJob {
public:
    // Why a read ended without a scene.
    enum class Failure {
        kNone,
        kNoReader,   // no reader of assimp's takes the file
        kNoSurfaces, // read, but it holds no faces (points at most)
        kDamaged,    // the reader or the checks after it refused the file
    };

    // Starts reading: the file is read, validated, its faces' kinds set from the faces,
    // polygons triangulated, and points and lines dropped.
    explicit AssimpJob(const std::filesystem::path& path);
    // A read still running is abandoned.
    ~AssimpJob();
    AssimpJob(const AssimpJob&) = delete;
    AssimpJob& operator=(const AssimpJob&) = delete;

    // True once the read has ended, waiting for it up to the timeout.
    bool WaitFor(std::chrono::milliseconds timeout);
    // The share of the file read so far, from 0 to 1.
    double Fraction() const;
    // Makes the read stop at its next read of the file, and lets it end on its own.
    void Abandon();

    // Once ended: the scene, owned by the job, or none with the failure and assimp's
    // words on it.
    const aiScene* Scene() const;
    Failure Failed() const;
    const std::string& Error() const;
    // Whether assimp has a reader for the file's extension, and whether that reader
    // takes the file for one of its own by its first bytes.
    bool KnowsExtension() const;
    bool LooksLikeItsFormat() const;

    struct State;

private:
    std::shared_ptr<State> m_pState;
    std::thread m_thread;
};

} // namespace gyro::host
