#include "AssimpJob.h"

#include <assimp/BaseImporter.h>
#include <assimp/DefaultIOSystem.h>
#include <assimp/IOStream.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gyro::host {

struct AssimpJob::State {
    std::filesystem::path path;
    Assimp::Importer importer;
    std::atomic<double> fraction{0};
    std::atomic<bool> bAbandoned{false};

    std::mutex mutex;
    std::condition_variable ended;
    bool bEnded = false;

    // Written by the read before it ends, read by the import after.
    const aiScene* pScene = nullptr;
    Failure failure = Failure::kNone;
    std::string strError;
};

namespace {

using State = AssimpJob::State;

// The reading before this share counts as the reading of the file; the checks and
// steps after it take the rest.
constexpr double kFileShare = 0.95;

// A stream that tells how far the reader has come through the model file and fails
// once the read is abandoned. Readers that read as they go read the block after the one
// they parsed, so the position before the latest read is how far they parsed.
class ReadingStream : public Assimp::IOStream {
public:
    ReadingStream(Assimp::IOStream* pInner, Assimp::IOSystem& system, State& state, bool bModel)
        : m_pInner(pInner), m_system(system), m_state(state), m_bModel(bModel),
          m_size(pInner->FileSize()) {}
    ~ReadingStream() override { m_system.Close(m_pInner); }

    size_t Read(void* pvBuffer, size_t pSize, size_t pCount) override {
        if (m_state.bAbandoned.load(std::memory_order_relaxed))
            throw std::runtime_error("the import was cancelled");
        if (m_bModel && m_size > 0) {
            double before = kFileShare * std::min(double(m_pInner->Tell()) / double(m_size), 1.0);
            if (before > m_state.fraction.load(std::memory_order_relaxed))
                m_state.fraction.store(before, std::memory_order_relaxed);
        }
        return m_pInner->Read(pvBuffer, pSize, pCount);
    }
    size_t Write(const void* pvBuffer, size_t pSize, size_t pCount) override {
        return m_pInner->Write(pvBuffer, pSize, pCount);
    }
    aiReturn Seek(size_t pOffset, aiOrigin pOrigin) override {
        return m_pInner->Seek(pOffset, pOrigin);
    }
    size_t Tell() const override { return m_pInner->Tell(); }
    size_t FileSize() const override { return m_size; }
    void Flush() override { m_pInner->Flush(); }

private:
    Assimp::IOStream* m_pInner;
    Assimp::IOSystem& m_system;
    State& m_state;
    bool m_bModel;
    size_t m_size;
};

class ReadingSystem : public Assimp::DefaultIOSystem {
public:
    explicit ReadingSystem(State& state) : m_state(state) {}

    Assimp::IOStream* Open(const char* pFile, const char* pMode) override {
        Assimp::IOStream* pInner = DefaultIOSystem::Open(pFile, pMode);
        if (!pInner)
            return nullptr;
        bool bModel = ComparePaths(pFile, m_state.path.c_str());
        return new ReadingStream(pInner, *this, m_state, bModel);
    }
    void Close(Assimp::IOStream* pFile) override { delete pFile; }

private:
    State& m_state;
};

// Sets the kinds of faces each mesh holds from the faces themselves, since readers of
// damaged files claim polygons where there are none, and triangulation stops the
// program on that or on a face without corners; false when there is such a face.
bool SetPrimitiveTypes(const aiScene& scene) {
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        aiMesh& mesh = *scene.mMeshes[m];
        unsigned types = 0;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            unsigned n = mesh.mFaces[f].mNumIndices;
            if (n == 0)
                return false;
            types |= n == 1   ? aiPrimitiveType_POINT
                     : n == 2 ? aiPrimitiveType_LINE
                     : n == 3 ? aiPrimitiveType_TRIANGLE
                              : aiPrimitiveType_POLYGON;
        }
        mesh.mPrimitiveTypes = types;
    }
    return true;
}

// Only the counts are read, which the readers set whatever else they got wrong.
bool HoldsFaces(const aiScene& scene) {
    for (unsigned m = 0; m < scene.mNumMeshes; ++m)
        if (scene.mMeshes && scene.mMeshes[m] && scene.mMeshes[m]->mNumFaces > 0)
            return true;
    return false;
}

bool HoldsSurfaces(const aiScene& scene) {
    for (unsigned m = 0; m < scene.mNumMeshes; ++m)
        if (scene.mMeshes[m]->mPrimitiveTypes &
            (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON))
            return true;
    return false;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

bool AnyReaderTakes(Assimp::Importer& importer, const std::string& strPath) {
    for (size_t i = 0; i < importer.GetImporterCount(); ++i)
        if (importer.GetImporter(i)->CanRead(strPath, importer.GetIOHandler(), false))
            return true;
    return false;
}

void Fail(State& state, AssimpJob::Failure failure, std::string strError) {
    state.pScene = nullptr;
    state.failure = failure;
    state.strError = Trimmed(std::move(strError));
}

void ReadAndCheck(State& state) {
    Assimp::Importer& importer = state.importer;
    importer.SetIOHandler(new ReadingSystem(state));
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    std::string strPath = state.path.string();
    const aiScene* pScene = importer.ReadFile(strPath, 0);
    if (state.bAbandoned)
        return;
    if (!pScene) {
        bool bNoReader = !AnyReaderTakes(importer, strPath);
        return Fail(state, bNoReader ? AssimpJob::Failure::kNoReader : AssimpJob::Failure::kDamaged,
                    importer.GetErrorString());
    }
    if (!HoldsFaces(*pScene))
        return Fail(state, AssimpJob::Failure::kNoSurfaces, {});
    // Validation before anything else: readers pass on face indices beyond the vertices
    // and faces without indices, which the later steps would follow out of their arrays.
    pScene = importer.ApplyPostProcessing(aiProcess_ValidateDataStructure);
    if (!pScene)
        return Fail(state, AssimpJob::Failure::kDamaged, importer.GetErrorString());
    if (!SetPrimitiveTypes(*pScene))
        return Fail(state, AssimpJob::Failure::kDamaged, "a face has no corners");
    if (!HoldsSurfaces(*pScene))
        return Fail(state, AssimpJob::Failure::kNoSurfaces, {});
    if (state.bAbandoned)
        return;
    pScene = importer.ApplyPostProcessing(aiProcess_Triangulate | aiProcess_SortByPType);
    if (!pScene)
        return Fail(state, AssimpJob::Failure::kDamaged, importer.GetErrorString());
    if (pScene->mNumMeshes == 0)
        return Fail(state, AssimpJob::Failure::kNoSurfaces, {});
    state.pScene = pScene;
}

void Run(const std::shared_ptr<State>& pState) {
    try {
        ReadAndCheck(*pState);
    } catch (const std::exception& e) {
        Fail(*pState, AssimpJob::Failure::kDamaged, e.what());
    }
    std::lock_guard lock(pState->mutex);
    pState->fraction = 1;
    pState->bEnded = true;
    pState->ended.notify_all();
}

// Reads that were abandoned, joined once they have ended, or at exit, so that none
// outlives what it uses of the program.
class AbandonedReads {
public:
    static AbandonedReads& Instance() {
        static AbandonedReads reads;
        return reads;
    }
    ~AbandonedReads() {
        for (auto& read : m_reads)
            read.first.join();
    }
    void Add(std::thread thread, std::shared_ptr<State> pState) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_reads, [](auto& read) {
            std::lock_guard ended(read.second->mutex);
            if (!read.second->bEnded)
                return false;
            read.first.join();
            return true;
        });
        m_reads.emplace_back(std::move(thread), std::move(pState));
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::thread, std::shared_ptr<State>>> m_reads;
};

} // namespace

AssimpJob::AssimpJob(const std::filesystem::path& path) : m_pState(std::make_shared<State>()) {
    m_pState->path = path;
    m_thread = std::thread(Run, m_pState);
}

AssimpJob::~AssimpJob() {
    if (WaitFor(std::chrono::milliseconds(0))) {
        m_thread.join();
        return;
    }
    Abandon();
    AbandonedReads::Instance().Add(std::move(m_thread), std::move(m_pState));
}

bool AssimpJob::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_pState->mutex);
    return m_pState->ended.wait_for(lock, timeout, [this] { return m_pState->bEnded; });
}

double AssimpJob::Fraction() const {
    return m_pState->fraction.load(std::memory_order_relaxed);
}

void AssimpJob::Abandon() {
    m_pState->bAbandoned = true;
}

const aiScene* AssimpJob::Scene() const {
    return m_pState->pScene;
}

AssimpJob::Failure AssimpJob::Failed() const {
    return m_pState->failure;
}

const std::string& AssimpJob::Error() const {
    return m_pState->strError;
}

bool AssimpJob::KnowsExtension() const {
    std::string strExtension = m_pState->path.extension().string();
    return !strExtension.empty() && m_pState->importer.IsExtensionSupported(strExtension);
}

bool AssimpJob::LooksLikeItsFormat() const {
    std::string strExtension = m_pState->path.extension().string();
    Assimp::Importer& importer = m_pState->importer;
    Assimp::BaseImporter* pReader =
        KnowsExtension() ? importer.GetImporter(strExtension.c_str()) : nullptr;
    return pReader && pReader->CanRead(m_pState->path.string(), importer.GetIOHandler(), false);
}

} // namespace gyro::host
