/*
 * Turns the progress of single phases into one fraction of the whole import and hands it to the
 * caller's callback, while telling the reader whether to go on. Report places a phase's fraction
 * inside that phase's share, keeps the result from falling, and calls back only after the delay.
 * The last fraction and phase are plain members, so calls on one object must not overlap.
 */
#include "ImportProgress.h"

#include <algorithm>

namespace gyro::host {

namespace {

// Smaller steps than this do not move a progress bar visibly.
constexpr double kMinStep = 0.005;

// The phases' shares of the whole, about as their time on large models: reading a text
// format is the longest, the picking tree the shortest.
constexpr double kReadingShare = 0.6;
constexpr double kPickingShare = 0.15;

} // namespace

ImportProgress::ImportProgress(const ImportOptions& options)
    : m_options(options), m_start(std::chrono::steady_clock::now()) {}

double ImportProgress::Begin(ImportPhase phase) const {
    switch (phase) {
    case ImportPhase::kReading:
        return 0;
    case ImportPhase::kBuildingMeshes:
        return kReadingShare;
    default:
        return 1 - kPickingShare;
    }
}

// Without picking, mesh building takes the rest, 0.6 to 1 instead of 0.6 to 0.85, so the import
// ends at 1 either way.
double ImportProgress::Share(ImportPhase phase) const {
    double picking = m_options.bBuildPicking ? kPickingShare : 0;
    switch (phase) {
    case ImportPhase::kReading:
        return kReadingShare;
    case ImportPhase::kBuildingMeshes:
        return 1 - kReadingShare - picking;
    default:
        return picking;
    }
}

bool ImportProgress::Report(ImportPhase phase, double fraction) {
    if (!m_options.progress)
        return !IsCancelled();
    double whole = Begin(phase) + Share(phase) * std::clamp(fraction, 0.0, 1.0);
    whole = std::max(whole, m_fLastReported);
    bool bNewPhase = int(phase) > m_iLastPhase;
    // The last step may be smaller than kMinStep, as from 0.998 to 1, and must still show.
    bool bEnd = whole >= 1 && m_fLastReported < 1;
    if (bNewPhase || bEnd || whole - m_fLastReported >= kMinStep) {
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
        if (elapsed.count() >= m_options.progressDelaySeconds) {
            // Stored only when the callback runs, so a new phase held back by the delay is still
            // new on the next call.
            m_fLastReported = whole;
            m_iLastPhase = std::max(m_iLastPhase, int(phase));
            m_options.progress(whole, ImportPhase(m_iLastPhase));
        }
    }
    return !IsCancelled();
}

bool ImportProgress::Report(ImportPhase phase, std::size_t done, std::size_t total) {
    return Report(phase, total > 0 ? double(done) / double(total) : 1.0);
}

// Inverts the mapping of Report: 0.8 in mesh building without picking gives (0.8 - 0.6) / 0.4 =
// 0.5.
double ImportProgress::PhaseFraction(double whole, ImportPhase phase, bool bBuildPicking) {
    ImportOptions options;
    options.bBuildPicking = bBuildPicking;
    ImportProgress mapping(options);
    double share = mapping.Share(phase);
    return share > 0 ? std::clamp((whole - mapping.Begin(phase)) / share, 0.0, 1.0) : 1.0;
}

bool ImportProgress::IsCancelled() const {
    return m_options.pCancel && m_options.pCancel->load(std::memory_order_relaxed);
}

} // namespace gyro::host
