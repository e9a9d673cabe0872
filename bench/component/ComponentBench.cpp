/*
 * Times the navigation object with an engine that does nothing behind it: a mouse move in a rotate
 * drag, a timer tick, reading session data, and creating an object while defaults are stored.
 * Three of the benchmarks drive an AttachedObject, which registers the engine, creates the object
 * and brings it to rotate mode; input sent before the loop sets the state the loop then measures.
 * CreateLiveObject registers the engine itself and makes a new object in each pass.
 */
#include "NullEngine.h"
#include "navigation/Gyrospect.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// A navigation object attached to a view of 800 x 600 pixels, active in rotate mode.
class AttachedObject {
public:
    AttachedObject() {
        CreateGyrospect(nullptr, IID_IUnknown, m_pUnknown.ReleaseAndGetVoidAddress());
        m_pUnknown.As(&m_pSite);
        m_pUnknown.As(&m_pEvents);
        m_pUnknown.As(&m_pSettings);
        m_pUnknown.As(&m_pTimer);
        m_pSite->SetViewHandle(1);
        m_pEvents->ClientWindowSizeEvent(800, 600);
        m_pSite->SetActiveStatus(1);
        m_pSite->SetNavMode(NAV_ROTATE, 0);
    }

    // Returns the flag the object sets through the first argument. The window handle is 1, the
    // same value the constructor gave SetViewHandle.
    LONG Send(UINT message, LONG x, LONG y, WPARAM wParam) {
        tagMSG msg{};
        msg.hwnd = HWND(1);
        msg.message = message;
        msg.wParam = wParam;
        msg.pt = POINT{x, y};
        LONG bConsumed = 0;
        m_pEvents->NavMouseEvent(&bConsumed, &msg, 0);
        return bConsumed;
    }

    INavEventsSink2* Events() { return m_pEvents.Get(); }
    IGyrospect* Settings() { return m_pSettings.Get(); }
    INavTimerSink* Timer() { return m_pTimer.Get(); }
    INavViewSite2* Site() { return m_pSite.Get(); }

private:
    // Must stay the first member: the engine class is then registered before the constructor body
    // creates the object, and revoked only after the pointers below have let go of it.
    NullEngineRegistration m_engine;
    ComPtr<IUnknown> m_pUnknown;
    ComPtr<INavViewSite2> m_pSite;
    ComPtr<INavEventsSink2> m_pEvents;
    ComPtr<IGyrospect> m_pSettings;
    ComPtr<INavTimerSink> m_pTimer;
};

// The button press before the loop starts the drag, so each pass costs one move. The message is
// built once and sent straight to the sink, which keeps the work of Send out of the timing.
void RotateDragMove(benchmark::State& state) {
    AttachedObject object;
    object.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    tagMSG msg{};
    msg.hwnd = HWND(1);
    msg.message = WM_MOUSEMOVE;
    msg.wParam = MK_LBUTTON;
    LONG x = 400;
    LONG bConsumed = 0;
    INavEventsSink2* pEvents = object.Events();
    for (auto _ : state) {
        // From 400 the pointer climbs to 420, jumps back to 380 and climbs again, so no move
        // repeats the position before it.
        x = x == 420 ? 380 : x + 1;
        msg.pt = POINT{x, 300};
        pEvents->NavMouseEvent(&bConsumed, &msg, 0);
        benchmark::DoNotOptimize(bConsumed);
    }
}
BENCHMARK(RotateDragMove);

void AcceleratedTick(benchmark::State& state) {
    AttachedObject object;
    object.Settings()->SetAccelDefaultMode(1);
    object.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    // The ticks in the loop bring no mouse input; this offset of 30 by 10 pixels from the press is
    // all the movement they have to work with.
    object.Send(WM_MOUSEMOVE, 430, 310, MK_LBUTTON);
    INavTimerSink* pTimer = object.Timer();
    for (auto _ : state)
        pTimer->NavTimer(60.0f);
}
BENCHMARK(AcceleratedTick);

// Appends the low byte first: 100 becomes the bytes 100, 0, 0, 0.
void PutLong(std::vector<BYTE>& bytes, DWORD dwValue) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(dwValue >> (8 * i)));
}

void ExtractBehindForeignFields(benchmark::State& state) {
    AttachedObject object;
    std::vector<BYTE> data;
    // Each record is a number from 100 to 1099, the length 12 and three longs of payload, 20 bytes
    // in all, so 20,000 bytes stand before the object's own data.
    for (DWORD i = 0; i < 1000; ++i) {
        PutLong(data, 100 + i);
        PutLong(data, 12);
        for (int w = 0; w < 3; ++w)
            PutLong(data, i);
    }
    std::size_t ours = data.size();
    // Growing the vector can move its storage, so the stream's pointers are taken only after this.
    data.resize(ours + 128);
    CByteStream stream{};
    stream.m_pBegin = data.data();
    stream.m_pCursor = data.data() + ours;
    stream.m_pEnd = data.data() + data.size();
    object.Site()->AppendSessionData(reinterpret_cast<BYTE*>(&stream), 7);
    // Ends the stream where the append left the cursor, so the unused rest of the 128 spare bytes
    // is not part of what is read.
    stream.m_pEnd = stream.m_pCursor;
    for (auto _ : state) {
        // Without the rewind, a later pass would start where the last one left the cursor and not
        // at the first foreign record.
        stream.m_pCursor = stream.m_pBegin;
        object.Site()->ExtractSessionData(reinterpret_cast<BYTE*>(&stream), 7);
    }
}
BENCHMARK(ExtractBehindForeignFields);

// A registry database of the benchmark's own, holding stored defaults.
class StoredDefaultsDatabase {
public:
    StoredDefaultsDatabase() {
        m_dir = std::filesystem::temp_directory_path() / "gyrospect-bench-XXXXXX";
        // mkdtemp writes the unique suffix over the six X's in place, so it needs a writable copy
        // of the path.
        std::string strTemplate = m_dir.string();
        if (char* szDir = mkdtemp(strTemplate.data()))
            m_dir = szDir;
        unsetenv("OKU_REG_ROOT");
        RegSetDatabasePath((m_dir / "registry.db").c_str());
        // This object lives only to the end of the constructor and takes its engine registration
        // with it.
        AttachedObject object;
        object.Settings()->SetCrosshairLineWidth(3);
        object.Settings()->SetSaveAsDefault(1);
        ComPtr<IOrlUIExchangeDyn> pCommands;
        object.Site()->QueryInterface(IID_IOrlUIExchangeDyn, pCommands.ReleaseAndGetVoidAddress());
        pCommands->UICommandHandler(ID_PREFERENCES);
    }
    ~StoredDefaultsDatabase() {
        // Points the registry away from registry.db before the folder is deleted. The error code
        // overload keeps a failed removal from throwing out of the destructor.
        RegSetDatabasePath((m_dir / "closed.db").c_str());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
};

void CreateLiveObject(benchmark::State& state) {
    StoredDefaultsDatabase database;
    // The registration made inside the database's constructor is already gone, so the loop needs
    // its own.
    NullEngineRegistration engine;
    for (auto _ : state) {
        IUnknown* pUnknown = nullptr;
        CreateGyrospect(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pUnknown));
        benchmark::DoNotOptimize(pUnknown);
        // Gives up the only reference the loop holds, so letting go of the object is timed along
        // with making it.
        pUnknown->Release();
    }
}
BENCHMARK(CreateLiveObject)->Unit(benchmark::kMicrosecond);

} // namespace
