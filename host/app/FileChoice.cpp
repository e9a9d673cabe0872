/*
 * Runs the system's open or save dialog for one question and returns the path picked. The
 * question's kind selects both the filter list and the extension added to a bare name, while bSave
 * selects the dialog and its checks. The dialog structure just points at buffers local to the
 * call, so they have to outlive the dialog.
 */
#include "FileChoice.h"

#include "host/scene/ModelFormats.h"

#include <vector>

namespace gyro::app {

namespace {

constexpr DWORD kPathCapacity = 4096;

// The NULs go in as characters, since appending a "\0" literal would add nothing.
void AddPair(std::string& strFilter, const std::string& strDescription,
             const std::string& strPatterns) {
    strFilter += strDescription;
    strFilter += '\0';
    strFilter += strPatterns;
    strFilter += '\0';
}

const char* DefaultExtension(FileKind kind) {
    switch (kind) {
    case FileKind::kSession:
        return "gyrosession";
    case FileKind::kPicture:
        return "png";
    default:
        return nullptr;
    }
}

} // namespace

std::string FileFilterOf(FileKind kind) {
    std::string strFilter;
    switch (kind) {
    case FileKind::kModel:
        AddPair(strFilter, "3D models (every format the import reads)", host::ModelFilePatterns());
        AddPair(strFilter, "Wavefront OBJ (*.obj)", "*.obj");
        AddPair(strFilter, "STL (*.stl)", "*.stl");
        AddPair(strFilter, "glTF (*.gltf;*.glb)", "*.gltf;*.glb");
        AddPair(strFilter, "PLY (*.ply)", "*.ply");
        break;
    case FileKind::kSession:
        AddPair(strFilter, "Gyroview sessions (*.gyrosession)", "*.gyrosession");
        break;
    case FileKind::kPicture:
        AddPair(strFilter, "PNG pictures (*.png)", "*.png");
        break;
    }
    AddPair(strFilter, "All files (*.*)", "*.*");
    // The dialog finds the end of the list by an empty string: the last pair's NUL followed by the
    // one c_str() supplies.
    return strFilter;
}

std::optional<std::string> AskForFile(HWND hOwner, const FileQuestion& question,
                                      const std::string& strFolder) {
    std::string strFilter = FileFilterOf(question.kind);
    std::vector<char> file(kPathCapacity, '\0');
    // copy() writes no terminator; the zero fill and the byte held back keep a name cut at 4095
    // characters terminated.
    question.strName.copy(file.data(), kPathCapacity - 1);
    OPENFILENAMEA ofn;
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = strFilter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = kPathCapacity;
    ofn.lpstrInitialDir = strFolder.empty() ? nullptr : strFolder.c_str();
    ofn.lpstrTitle = question.pszTitle;
    ofn.lpstrDefExt = DefaultExtension(question.kind);
    ofn.Flags = question.bSave ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST
                               : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    BOOL bChosen = question.bSave ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!bChosen)
        return std::nullopt;
    return std::string(file.data());
}

} // namespace gyro::app
