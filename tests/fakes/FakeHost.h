// One of each fake host service and the engine, wired as a host wires them (view objects
// → 3D view → camera, rendering-toolkit view → display configuration, sensor event →
// its manager), sharing one call log. The fixture of the component tests. While it
// lives, the engine's class object is registered in-process, so creating the
// navigation engine through the creation library yields Engine().
#pragma once

#include "CallLog.h"
#include "ClassObjectRegistration.h"
#include "FakeMeshwerkView.h"
#include "FakeNavEngine.h"
#include "FakeNavEngineClassFactory.h"
#include "FakeNavManager.h"
#include "FakeSensor.h"
#include "FakeView.h"
#include "gyrospect/Gyrospect.h"

namespace gyro::fakes {

class FakeHost {
public:
    FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    CallLog& Log() { return m_log; }
    FakeNavManager& Manager() { return m_manager; }
    FakeView3DObjects& ViewObjects() { return m_viewObjects; }
    FakeView3D& View3D() { return m_view3D; }
    FakeCamera& Camera() { return m_camera; }
    FakeMeshwerkView& Meshwerk() { return m_meshwerk; }
    FakeDisplayConfig& DisplayConfig() { return m_displayConfig; }
    FakeSensorEventAccessor& Sensor() { return m_sensor; }
    FakeSensorEventMgr& SensorMgr() { return m_sensorMgr; }
    FakeNavEngine& Engine() { return m_engine; }
    FakeNavEngineClassFactory& EngineFactory() { return m_engineFactory; }

    // The pointers a host hands to the component's attachment methods.
    IUnknown* ManagerUnknown() { return static_cast<INavManager*>(&m_manager); }
    IUnknown* ViewObjectsUnknown() { return static_cast<IView3DObjects*>(&m_viewObjects); }
    IUnknown* MeshwerkUnknown() { return static_cast<IMeshwerkView*>(&m_meshwerk); }

    // Makes creating the engine fail with REGDB_E_CLASSNOTREG from now on.
    void UnregisterEngine() { m_engineRegistration.Revoke(); }

    // Success when every fake got back every reference it handed out; otherwise names
    // each fake still referenced (and the engine's remaining timer sinks). The creation
    // library's own reference to the engine's class object is not counted.
    testing::AssertionResult AllReleased() const;

private:
    CallLog m_log;
    FakeNavManager m_manager{m_log};
    FakeCamera m_camera{m_log};
    FakeView3D m_view3D{m_log};
    FakeView3DObjects m_viewObjects{m_log};
    FakeDisplayConfig m_displayConfig{m_log};
    FakeMeshwerkView m_meshwerk{m_log};
    FakeSensorEventMgr m_sensorMgr{m_log};
    FakeSensorEventAccessor m_sensor{m_log};
    FakeNavEngine m_engine{m_log};
    FakeNavEngineClassFactory m_engineFactory{m_engine, m_log};
    ClassObjectRegistration m_engineRegistration{CLSID_NavEngine,
                                                 static_cast<IClassFactory*>(&m_engineFactory)};
};

} // namespace gyro::fakes
