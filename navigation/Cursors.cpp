// The mode's cursors, loaded from the resource module for the life of the object.
#include "navigation/ComponentModule.h"
#include "navigation/Gyrospect.h"
#include "platform/module/Resources.h"

namespace {

constexpr UINT IDC_PAN = 203;
constexpr UINT IDC_ZOOM = 204;
constexpr UINT IDC_ROTATE = 205;
constexpr UINT IDC_SEEK = 207;
constexpr UINT IDC_ZOOMAREA = 208;
constexpr UINT IDC_CENTER = 209;

} // namespace

void Gyrospect::LoadCursors() {
    // The module is read once for all six cursors, so a localised module has to be selected before
    // this call; a later SetResourceModuleHandle does not replace cursors already loaded.
    HINSTANCE hResources = ResourceModuleHandle();
    m_hRotateCursor = LoadCursorA(hResources, IDC_ROTATE);
    m_hZoomCursor = LoadCursorA(hResources, IDC_ZOOM);
    m_hPanCursor = LoadCursorA(hResources, IDC_PAN);
    m_hSeekCursor = LoadCursorA(hResources, IDC_SEEK);
    m_hCenterCursor = LoadCursorA(hResources, IDC_CENTER);
    m_hZoomAreaCursor = LoadCursorA(hResources, IDC_ZOOMAREA);
}

void Gyrospect::DestroyCursors() {
    // Null entries are skipped, so a cursor that failed to load needs no special care.
    // m_hViewCursor is not in this list.
    for (HCURSOR hCursor : {m_hRotateCursor, m_hZoomCursor, m_hPanCursor, m_hSeekCursor,
                            m_hCenterCursor, m_hZoomAreaCursor})
        if (hCursor)
            DestroyCursor(hCursor);
}
