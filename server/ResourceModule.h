// The choice of the module the component's strings, dialogs, cursors, menu and
// toolbar come from: a localised "Gyrospect_res.dll" in the folder that OKU_RESPATH
// names, or the component file itself.
#pragma once

namespace gyrospect {

inline constexpr unsigned kMaxResourcePath = 260;

// Run at load, after the class table is set up; silent on every failure.
void SelectResourceModule();

// Run at unload: points the handles back at the component file and frees the
// localised module.
void ReleaseResourceModule();

} // namespace gyrospect
