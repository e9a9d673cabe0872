#include "platform/gfx/SysColor.h"

#include "platform/gfx/ObjectTable.h"

#include <array>
#include <map>

using namespace gyro::gfx;

namespace {

constexpr std::array<COLORREF, COLOR_COUNT> kClassic{
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(223, 223, 223), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(180, 180, 180), // unused
    RGB(0, 0, 255),     // hot-tracked item
    RGB(16, 132, 208),  // active caption gradient
    RGB(181, 181, 181), // inactive caption gradient
    RGB(0, 0, 128),     // menu highlight
    RGB(192, 192, 192), // menu bar
};

struct Scheme {
    std::array<COLORREF, COLOR_COUNT> colors = kClassic;
    std::array<HBRUSH, COLOR_COUNT> brushes{};
    std::map<INT, std::function<void()>> listeners;
    INT nextId = 1;
};

Scheme& TheScheme() {
    static Scheme scheme;
    return scheme;
}

void UpdateBrushes(Scheme& scheme) {
    for (INT i = 0; i < COLOR_COUNT; ++i) {
        if (Brush* brush = Get<Brush>(scheme.brushes[i]))
            brush->m_cr = scheme.colors[i];
    }
}

} // namespace

DWORD GetSysColor(INT nIndex) {
    return nIndex >= 0 && nIndex < COLOR_COUNT ? TheScheme().colors[nIndex] : 0;
}

HBRUSH GetSysColorBrush(INT nIndex) {
    if (nIndex < 0 || nIndex >= COLOR_COUNT)
        return nullptr;
    Scheme& scheme = TheScheme();
    if (!scheme.brushes[nIndex]) {
        auto brush = std::make_shared<Brush>(BS_SOLID, scheme.colors[nIndex]);
        brush->MarkStock();
        scheme.brushes[nIndex] = AddObject<HBRUSH>(brush);
    }
    return scheme.brushes[nIndex];
}

BOOL SetSysColors(INT cElements, const INT* lpaElements, const COLORREF* lpaRgbValues) {
    if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues)))
        return FALSE;
    for (INT i = 0; i < cElements; ++i) {
        if (lpaElements[i] < 0 || lpaElements[i] >= COLOR_COUNT || (lpaRgbValues[i] >> 24) != 0)
            return FALSE;
    }
    Scheme& scheme = TheScheme();
    for (INT i = 0; i < cElements; ++i)
        scheme.colors[lpaElements[i]] = lpaRgbValues[i];
    UpdateBrushes(scheme);
    std::map<INT, std::function<void()>> listeners = scheme.listeners;
    for (auto& [id, listener] : listeners) {
        if (scheme.listeners.count(id))
            listener();
    }
    return TRUE;
}

namespace gyro::gfx {

INT AddSysColorListener(std::function<void()> listener) {
    Scheme& scheme = TheScheme();
    INT id = scheme.nextId++;
    scheme.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveSysColorListener(INT id) {
    TheScheme().listeners.erase(id);
}

void ResetSysColors() {
    Scheme& scheme = TheScheme();
    scheme.colors = kClassic;
    UpdateBrushes(scheme);
}

} // namespace gyro::gfx
