// A count of the viewer's service objects alive, so that tests can prove that every
// reference handed to the navigation mode came back.
#pragma once

namespace gyro::host {

int LiveServiceObjects();

// A member of each service object: counts it from construction to destruction.
class LiveObjectToken {
public:
    LiveObjectToken();
    ~LiveObjectToken();
    LiveObjectToken(const LiveObjectToken&) = delete;
    LiveObjectToken& operator=(const LiveObjectToken&) = delete;
};

} // namespace gyro::host
