// Symbol lookup confined to one shared object: dlsym searches a handle's dependencies
// too, and a symbol found there belongs to another module.
#pragma once

#include <string>

namespace gyro::module {

const void* LinkMapOf(void* pDl);
const void* LinkMapOfAddress(const void* pAddress);
void* OwnSymbol(void* pDl, const char* pszName);
std::string FileOfAddress(const void* pAddress);
std::string MainProgramPath();

} // namespace gyro::module
