/*
 * Measures a shared object's headers against the real size of its file, using plain reads and no
 * mapping. CheckModuleFile takes the ELF header first, then the program header table it points to,
 * then the segments that table describes. Each step relies on the ranges proved by the one before,
 * so the order must stay.
 */
#include "platform/module/ModuleFileCheck.h"

#include "platform/com/HResult.h"
#include "platform/module/Module.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The linker's name for the ELF header of the object it links, here this library's
// own, as the system loaded it.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace gyro::module {

namespace {

using ElfHeader = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Owns the descriptor and closes it on every way out. It is not copyable, since two owners would
// close the same descriptor twice.
class ReadOnlyFile {
public:
    // O_NONBLOCK keeps the open from waiting when the path names a pipe, which the regular-file
    // test refuses afterwards.
    explicit ReadOnlyFile(const std::string& strPath)
        : m_fd(open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~ReadOnlyFile() {
        if (m_fd >= 0)
            close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int Descriptor() const { return m_fd; }

    // One pread may deliver less than was asked, so the loop goes on until cb bytes are in. End of
    // file before that counts as failure, while an interrupted call is repeated.
    bool ReadAt(std::uint64_t offset, void* pBuffer, std::size_t cb) const {
        auto* pBytes = static_cast<char*>(pBuffer);
        while (cb > 0) {
            ssize_t n = pread(m_fd, pBytes, cb, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            pBytes += n;
            offset += static_cast<std::uint64_t>(n);
            cb -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_fd;
};

LONG OpenError(int error) {
    if (error == ENOENT || error == ENOTDIR)
        return ERROR_MOD_NOT_FOUND;
    return error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_BAD_EXE_FORMAT;
}

// The range [offset, offset + cb) lies inside a file of cbFile bytes.
bool Inside(std::uint64_t offset, std::uint64_t cb, std::uint64_t cbFile) {
    // Written without offset + cb, which could wrap round for large header values. For a file of
    // 100 bytes, offset 90 and cb 20 fail because 20 is more than the 10 bytes left.
    return offset <= cbFile && cb <= cbFile - offset;
}

LONG CheckElfHeader(const ElfHeader& header, std::uint64_t cbFile) {
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return ERROR_BAD_EXE_FORMAT;
    const ElfHeader& own = __ehdr_start;
    // Class and byte order come first: in a file that differs in them, the later fields would be
    // read at the wrong place or with their bytes swapped.
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        header.e_ident[EI_DATA] != own.e_ident[EI_DATA] || header.e_machine != own.e_machine)
        return ERROR_EXE_MACHINE_TYPE_MISMATCH;
    // The entry size must match because the table is read straight into an array of ProgramHeader.
    // PN_XNUM means that the real count is stored elsewhere, and such files are refused.
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_type != ET_DYN ||
        header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM)
        return ERROR_BAD_EXE_FORMAT;
    const std::uint64_t cbTable = std::uint64_t{header.e_phnum} * sizeof(ProgramHeader);
    return Inside(header.e_phoff, cbTable, cbFile) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

// Every segment's bytes in the file are there, and a loaded segment is no larger in the
// file than in memory.
bool SegmentsInside(const std::vector<ProgramHeader>& headers, std::uint64_t cbFile) {
    bool bLoads = false;
    for (const ProgramHeader& segment : headers) {
        // A segment without bytes in the file, such as zero-filled data, may state any offset.
        if (segment.p_filesz > 0 && !Inside(segment.p_offset, segment.p_filesz, cbFile))
            return false;
        if (segment.p_type == PT_LOAD) {
            if (segment.p_filesz > segment.p_memsz)
                return false;
            bLoads = true;
        }
    }
    // A file without a single loadable segment is refused as well.
    return bLoads;
}

} // namespace

LONG CheckModuleFile(const std::string& strPath) {
    ReadOnlyFile file(strPath);
    if (file.Descriptor() < 0)
        return OpenError(errno);
    struct stat status {};
    if (fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode))
        return ERROR_BAD_EXE_FORMAT;
    const auto cbFile = static_cast<std::uint64_t>(status.st_size);
    ElfHeader header{};
    if (cbFile < sizeof header || !file.ReadAt(0, &header, sizeof header))
        return ERROR_BAD_EXE_FORMAT;
    if (LONG error = CheckElfHeader(header, cbFile); error != ERROR_SUCCESS)
        return error;
    // The header check has shown that the table lies inside the file, so this allocation is never
    // larger than the file.
    std::vector<ProgramHeader> headers(header.e_phnum);
    if (!file.ReadAt(header.e_phoff, headers.data(), headers.size() * sizeof(ProgramHeader)))
        return ERROR_BAD_EXE_FORMAT;
    return SegmentsInside(headers, cbFile) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

} // namespace gyro::module
