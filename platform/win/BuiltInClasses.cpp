#include "BuiltInClasses.h"

namespace gyro::win {

void RegisterBuiltInClasses(ClassTable& classes) {
    for (WNDCLASSA (*pfnClass)() :
         {ButtonWindowClass, StaticWindowClass, EditWindowClass, ToolbarWindowClass,
          StatusBarWindowClass, TooltipWindowClass, MenuPopupWindowClass, TrackbarWindowClass,
          TabStripWindowClass, ProgressBarWindowClass}) {
        WNDCLASSA wc = pfnClass();
        classes.emplace(ClassKey(wc.lpszClassName), MakeWindowClass(wc));
    }
}

} // namespace gyro::win
