// What a module file must be before the system loader sees it. The loader trusts the
// file's headers: it maps every loaded segment at the length the headers state, and a
// page of such a mapping that lies past the end of a cut-short file kills the process
// with SIGBUS at its first touch. So a file is measured against its headers first.
#pragma once

#include "platform/com/Types.h"

#include <string>

namespace gyro::module {

// ERROR_SUCCESS for a shared object of this process's class, byte order and machine
// whose ELF header, program headers and segments lie inside the file.
// ERROR_EXE_MACHINE_TYPE_MISMATCH for an object built for another machine (or class or
// byte order); ERROR_BAD_EXE_FORMAT for any other file, a cut-short one among them;
// ERROR_MOD_NOT_FOUND or ERROR_ACCESS_DENIED when the file does not open.
LONG CheckModuleFile(const std::string& strPath);

} // namespace gyro::module
