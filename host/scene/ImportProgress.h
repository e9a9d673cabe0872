// Progress and cancellation of one import, shared by the readers.
#pragma once

#include "Import.h"

#include <chrono>
#include <cstddef>

namespace gyro::host {

class ImportProgress {
public:
    explicit ImportProgress(const ImportOptions& options);

    // Reports the fraction done of the phase; false once the import is to stop.
    bool Report(ImportPhase phase, double fraction);
    // The same for done of total steps.
    bool Report(ImportPhase phase, std::size_t done, std::size_t total);
    bool IsCancelled() const;

    // The fraction of its phase that a whole fraction reported with these options
    // stands for: how a reader in another process tells its progress on.
    static double PhaseFraction(double whole, ImportPhase phase, bool bBuildPicking);

private:
    // Where the phase's share of the whole begins, and how large it is.
    double Begin(ImportPhase phase) const;
    double Share(ImportPhase phase) const;

    const ImportOptions& m_options;
    std::chrono::steady_clock::time_point m_start;
    double m_fLastReported = -1;
    int m_iLastPhase = -1;
};

} // namespace gyro::host
