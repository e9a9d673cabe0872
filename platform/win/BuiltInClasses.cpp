#include "BuiltInClasses.h"

namespace gyro::win {

void RegisterBuiltInClasses(ClassTable& classes) {
    for (WNDCLASSA (*pfnClass)() :
         {ToolbarWindowClass, StatusBarWindowClass, TooltipWindowClass, MenuPopupWindowClass}) {
        WNDCLASSA wc = pfnClass();
        classes.emplace(ClassKey(wc.lpszClassName), MakeWindowClass(wc));
    }
}

} // namespace gyro::win
