/*
 * Wires the fakes together on construction and, at the end of a test, gathers their leftover
 * references into one result, so a failure lists all the problems found and not just the first.
 */
#include "FakeHost.h"

namespace gyro::fakes {

FakeHost::FakeHost() {
    m_viewObjects.SetView3D(&m_view3D);
    m_view3D.SetCamera(&m_camera);
    m_meshwerk.OfferDisplayConfig(&m_displayConfig);
    m_sensor.SetSensorEventMgr(&m_sensorMgr);
}

testing::AssertionResult FakeHost::AllReleased() const {
    const FakeObject* fakes[] = {&m_manager,     &m_camera,        &m_view3D,
                                 &m_viewObjects, &m_displayConfig, &m_meshwerk,
                                 &m_sensorMgr,   &m_sensor,        &m_engine};
    std::string strProblems;
    for (const FakeObject* fake : fakes)
        if (testing::AssertionResult balanced = fake->IsBalanced(); !balanced)
            strProblems += std::string(balanced.message()) + "; ";
    // While registered, the creation library holds one reference to the factory, so the expected
    // count is 1, and 0 after UnregisterEngine.
    ULONG libraryRefs = m_engineRegistration.IsRegistered() ? 1 : 0;
    if (testing::AssertionResult balanced = m_engineFactory.IsBalanced(libraryRefs); !balanced)
        strProblems += std::string(balanced.message()) + "; ";
    // Sinks are checked apart from the reference counts because the engine keeps them as plain
    // pointers.
    if (std::size_t sinks = m_engine.TimerSinkCount(); sinks != 0)
        strProblems += "the engine still has " + std::to_string(sinks) + " timer sink(s); ";
    if (strProblems.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << strProblems;
}

} // namespace gyro::fakes
