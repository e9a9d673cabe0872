/*
 * Both overloads share one format string: the std::string form fills a 39-character local buffer
 * through the other and copies it out.
 */
#include "Guid.h"

#include <cstdio>

void GuidToString(REFGUID g, char (&out)[39]) {
    std::snprintf(out, sizeof out, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
}

std::string GuidToString(REFGUID guid) {
    char text[39];
    GuidToString(guid, text);
    return text;
}
