/*
 * Turns an interface id into text for the fakes' log by searching a fixed table from front to
 * back. An id that is not listed is no error: it comes out in braces.
 */
#include "InterfaceNames.h"

#include "gyrospect/Gyrospect.h"

namespace gyro::fakes {

namespace {

struct NamedInterface {
    // An address, which is a constant for the constexpr table whatever the id's value is.
    const IID* iid;
    const char* szName;
};

// Takes id and text from one word, so they cannot differ: ICamera gives { &IID_ICamera, "ICamera"
// }.
#define GYRO_NAMED(name)                                                                           \
    { &IID_##name, #name }

constexpr NamedInterface kInterfaces[] = {
    GYRO_NAMED(IUnknown),        GYRO_NAMED(IClassFactory),
    GYRO_NAMED(INavManager),     GYRO_NAMED(IView3DObjects),
    GYRO_NAMED(IView3D),         GYRO_NAMED(ICamera),
    GYRO_NAMED(IMeshwerkView),   GYRO_NAMED(I3DDisplayConfig),
    GYRO_NAMED(ISensorEventMgr), GYRO_NAMED(ISensorEventAccessor),
    GYRO_NAMED(INavEngine),      GYRO_NAMED(INavEngineServices),
    GYRO_NAMED(IViewHistory),    GYRO_NAMED(IGyrospect),
    GYRO_NAMED(INavTimerSink),   GYRO_NAMED(INavViewSite),
    GYRO_NAMED(INavViewSite2),   GYRO_NAMED(INavEventsSink),
    GYRO_NAMED(INavEventsSink2), GYRO_NAMED(INavManagerUIExchange),
    GYRO_NAMED(INavModeCommand), GYRO_NAMED(IOrlUIExchangeDyn),
};

#undef GYRO_NAMED

} // namespace

std::string InterfaceName(const IID& iid) {
    for (const NamedInterface& entry : kInterfaces)
        if (*entry.iid == iid)
            return entry.szName;
    return GuidToString(iid);
}

} // namespace gyro::fakes
