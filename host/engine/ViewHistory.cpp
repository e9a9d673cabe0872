/*
 * Keeps m_index on the view shown, so saving, stepping back and stepping forward share one list.
 */
#include "ViewHistory.h"

namespace gyro::host {

void ViewHistory::Save(const Camera& camera) {
    if (!m_views.empty() && m_views[m_index] == camera)
        return;
    // Later views go before the size check, so a full list loses its oldest view only when saving
    // at its end.
    if (!m_views.empty())
        m_views.resize(m_index + 1);
    if (m_views.size() == kMaxViews)
        m_views.erase(m_views.begin());
    m_views.push_back(camera);
    m_index = m_views.size() - 1;
}

std::optional<Camera> ViewHistory::Previous() {
    if (m_index == 0 || m_views.empty())
        return std::nullopt;
    return m_views[--m_index];
}

std::optional<Camera> ViewHistory::Next() {
    if (m_index + 1 >= m_views.size())
        return std::nullopt;
    return m_views[++m_index];
}

} // namespace gyro::host
