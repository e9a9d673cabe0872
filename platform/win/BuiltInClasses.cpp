#include "BuiltInClasses.h"

namespace gyro::win {

void RegisterBuiltInClasses(ClassTable& classes) {
    for (WNDCLASSA (*pfnClass)() :
         {ButtonWindowClass, StaticWindowClass, EditWindowClass, ComboBoxWindowClass,
          ComboListWindowClass, ListBoxWindowClass, ToolbarWindowClass, StatusBarWindowClass,
          TooltipWindowClass, MenuPopupWindowClass}) {
        WNDCLASSA wc = pfnClass();
        classes.emplace(ClassKey(wc.lpszClassName), MakeWindowClass(wc));
    }
}

} // namespace gyro::win
