// Progress and cancellation of one import, shared by the readers.
#pragma once

#include "Import.h"

#include <chrono>

namespace gyro::host {

class ImportProgress {
public:
    explicit ImportProgress(const ImportOptions& options);

    // Reports the fraction done; false once the import is to stop.
    bool Report(double fraction);
    bool IsCancelled() const;

private:
    const ImportOptions& m_options;
    std::chrono::steady_clock::time_point m_start;
    double m_fLastReported = -1;
};

} // namespace gyro::host
