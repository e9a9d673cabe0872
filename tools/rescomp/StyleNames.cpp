#include "StyleNames.h"

#include <map>

namespace rescomp {

std::optional<std::uint32_t> StyleValue(const std::string& strName) {
    static const std::map<std::string, std::uint32_t> names = {
        {"WS_CHILD", 0x40000000},         {"WS_VISIBLE", 0x10000000},
        {"WS_DISABLED", 0x08000000},      {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000},        {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000},       {"WS_SYSMENU", 0x00080000},
        {"WS_GROUP", 0x00020000},         {"WS_TABSTOP", 0x00010000},
        {"WS_POPUP", 0x80000000},         {"WS_EX_NOPARENTNOTIFY", 0x00000004},
        {"DS_MODALFRAME", 0x00000080},    {"DS_SETFONT", 0x00000040},
        {"BS_PUSHBUTTON", 0x00000000},    {"BS_DEFPUSHBUTTON", 0x00000001},
        {"BS_AUTOCHECKBOX", 0x00000003},  {"BS_GROUPBOX", 0x00000007},
        {"BS_OWNERDRAW", 0x0000000B},     {"SS_LEFT", 0x00000000},
        {"SS_CENTER", 0x00000001},        {"SS_RIGHT", 0x00000002},
        {"SS_CENTERIMAGE", 0x00000200},   {"ES_LEFT", 0x00000000},
        {"ES_AUTOHSCROLL", 0x00000080},   {"CBS_DROPDOWN", 0x00000002},
        {"CBS_DROPDOWNLIST", 0x00000003}, {"CBS_SORT", 0x00000100},
        {"TBS_AUTOTICKS", 0x00000001},    {"TBS_NOTICKS", 0x00000010},
    };
    auto it = names.find(strName);
    if (it == names.end())
        return std::nullopt;
    return it->second;
}

} // namespace rescomp
