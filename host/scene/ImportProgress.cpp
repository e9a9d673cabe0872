#include "ImportProgress.h"

namespace gyro::host {

namespace {

// Smaller steps than this do not move a progress bar visibly.
constexpr double kMinStep = 0.005;

} // namespace

ImportProgress::ImportProgress(const ImportOptions& options)
    : m_options(options), m_start(std::chrono::steady_clock::now()) {}

bool ImportProgress::Report(double fraction) {
    if (m_options.progress && fraction - m_fLastReported >= kMinStep) {
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
        if (elapsed.count() >= m_options.progressDelaySeconds) {
            m_fLastReported = fraction;
            m_options.progress(fraction);
        }
    }
    return !IsCancelled();
}

bool ImportProgress::IsCancelled() const {
    return m_options.pCancel && m_options.pCancel->load(std::memory_order_relaxed);
}

} // namespace gyro::host
