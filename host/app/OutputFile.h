// A file the viewer writes (a frame, a session, the camera), written whole or not at
// all: into a temporary file of its own beside the target, named so that no other
// writer of the same path (another viewer, another thread) shares it, then renamed over
// the target once complete and on the disk. A failed or abandoned write leaves what was
// there and no temporary file. The new file keeps the old one's permissions; a file
// that is new gets those the user's umask gives. A device or a pipe at the path is
// written directly, since renaming over it would replace it; a pipe that no one reads
// is refused rather than waited on.
#pragma once

#include <cstdio>
#include <string>

namespace gyro::app {

class OutputFile {
public:
    explicit OutputFile(std::string strPath);
    // Removes the temporary file of a write that was not committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The stream to write into; null when the file cannot be made.
    std::FILE* Open();
    // Notes that a write into the stream failed, with the system's reason of the moment.
    void Failed();
    // Closes the stream and puts the file in place; false when anything failed.
    bool Commit();
    // "cannot write <path>: <the system's reason in plain words>" once anything failed.
    std::string Error() const;

private:
    void Fail(int iError);

    std::string m_strPath;
    std::string m_strTemp; // empty when written directly
    std::FILE* m_pFile = nullptr;
    int m_iError = 0;
    bool m_bCommitted = false;
};

// The plain words for a system error number met while writing strPath.
std::string WriteFailure(const std::string& strPath, int iError);

} // namespace gyro::app
