/*
 * Fills the class table by calling one describing function per built-in class and storing the
 * object made from its description.
 */
#include "BuiltInClasses.h"
#include "DialogState.h"

namespace gyro::win {

void RegisterBuiltInClasses(ClassTable& classes) {
    for (WNDCLASSA (*pfnClass)() :
         {ButtonWindowClass, StaticWindowClass, EditWindowClass, ComboBoxWindowClass,
          ComboListWindowClass, ListBoxWindowClass, ToolbarWindowClass, StatusBarWindowClass,
          TooltipWindowClass, MenuPopupWindowClass, DialogWindowClass, PlaceholderWindowClass,
          TrackbarWindowClass, TabStripWindowClass, ProgressBarWindowClass, ColorGridWindowClass,
          HueSatFieldWindowClass, LumBarWindowClass}) {
        WNDCLASSA wc = pfnClass();
        // emplace leaves an entry already under this key alone, so the first registration stays.
        classes.emplace(ClassKey(wc.lpszClassName), MakeWindowClass(wc));
    }
}

} // namespace gyro::win
