#include "FakeHost.h"

namespace gyro::fakes {

FakeHost::FakeHost() {
    m_viewObjects.SetView3D(&m_view3D);
    m_view3D.SetCamera(&m_camera);
    m_meshwerk.OfferDisplayConfig(&m_displayConfig);
    m_sensor.SetSensorEventMgr(&m_sensorMgr);
}

testing::AssertionResult FakeHost::AllReleased() const {
    const FakeObject* fakes[] = {&m_manager,       &m_camera,       &m_view3D,    &m_viewObjects,
                                 &m_displayConfig, &m_meshwerk,     &m_sensorMgr, &m_sensor,
                                 &m_engine,        &m_engineFactory};
    bool bAllBalanced = true;
    std::string strProblems;
    for (const FakeObject* fake : fakes) {
        testing::AssertionResult balanced = fake->IsBalanced();
        if (!balanced) {
            bAllBalanced = false;
            strProblems += std::string(balanced.message()) + "; ";
        }
    }
    if (m_engine.TimerSinkCount() != 0) {
        bAllBalanced = false;
        strProblems += "the engine still has " + std::to_string(m_engine.TimerSinkCount()) +
                       " timer sink(s) registered; ";
    }
    if (bAllBalanced)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << strProblems;
}

} // namespace gyro::fakes
