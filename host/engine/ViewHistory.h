// Saved cameras with a current position, kept like a browser's history: saving while
// an earlier view is shown drops the views after it.
#pragma once

#include "host/math/Camera.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace gyro::host {

class ViewHistory {
public:
    // The oldest views are dropped beyond this many.
    static constexpr std::size_t kMaxViews = 1000;

    // Appends the camera, unless it is the view shown now.
    void Save(const Camera& camera);
    std::size_t Count() const { return m_views.size(); }
    // The index of the view shown, 0 while empty.
    std::size_t CurrentIndex() const { return m_index; }
    // Steps back or forward and gives the camera to show; none at either end.
    std::optional<Camera> Previous();
    std::optional<Camera> Next();

private:
    std::vector<Camera> m_views;
    std::size_t m_index = 0;
};

} // namespace gyro::host
