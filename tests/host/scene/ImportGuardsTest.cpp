// Small PLY and OFF files that once hung the viewer, crashed it or made it allocate
// gigabytes, because the checks in front of the readers read their headers and bodies
// otherwise than the readers do; and files the readers read that look like them. Each is
// imported in a child process whose memory is limited to 1 GB, so a file that makes the
// reader ask for more fails its case instead of the machine.
#include "TempDir.h"
#include "host/scene/Import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gyro::host;
using gyro::test::TempDir;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr rlim_t kMemoryLimit = rlim_t(1) << 30;
// Only there so that a reader that spins for ever ends the child and fails the case.
constexpr rlim_t kCpuSeconds = 20;

struct ChildImport {
    bool bEnded = false;    // the child returned from the import and exited
    std::string outcome;    // "read N triangles", or the import's message
    long peakKilobytes = 0; // the child's largest resident size
};

// Imports path in a child process with limited memory and processor time.
ChildImport ImportInChild(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The sanitizer reserves terabytes of address space for itself.
        rlimit memory{kMemoryLimit, kMemoryLimit};
        if (!kAddressSanitizer)
            setrlimit(RLIMIT_AS, &memory);
        rlimit cpu{kCpuSeconds, kCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        ImportResult result = ImportScene(path);
        std::string text =
            result ? "read " + std::to_string(result.scene->TriangleCount()) + " triangles"
                   : result.Message();
        bool bWritten = write(fds[1], text.data(), text.size()) == ssize_t(text.size());
        _exit(bWritten ? 0 : 1);
    }
    close(fds[1]);
    ChildImport child;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        child.outcome.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        child.bEnded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        child.peakKilobytes = usage.ru_maxrss;
    }
    return child;
}

struct Case {
    std::string name;
    std::string bytes;
    std::string words; // of the outcome
};

void ExpectOutcomes(const std::vector<Case>& cases) {
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.File(c.name);
        std::ofstream(path, std::ios::binary) << c.bytes;
        ChildImport child = ImportInChild(path);
        EXPECT_TRUE(child.bEnded) << "the import crashed or did not end";
        EXPECT_NE(child.outcome.find(c.words), std::string::npos) << child.outcome;
        EXPECT_LT(child.peakKilobytes, long(kMemoryLimit / 1024));
    }
}

std::string Repeat(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// A text PLY header of three vertices and the faces, with the face's properties as given.
std::string
PlyHeader(const std::string& strMagic, std::uint64_t faces,
          const std::string& strFaceProperties = "property list uchar int vertex_indices\n") {
    return strMagic +
           "\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
           "property float y\nproperty float z\nelement face " +
           std::to_string(faces) + "\n" + strFaceProperties + "end_header\n";
}

const std::string kNul(1, '\0');
const std::string kVertices = "0 0 0\n1 0 0\n0 1 0\n";
const std::string kTriangle = PlyHeader("ply", 1) + kVertices + "3 0 1 2\n";

// A binary PLY triangle whose faces give their lengths as strLength, its body after
// strBodyStart.
std::string BinaryPly(const std::string& strBodyStart, std::uint32_t faces,
                      const std::string& strFaces, const std::string& strLength = "uint") {
    std::string ply = "ply\nformat binary_little_endian 1.0\nelement vertex 3\n"
                      "property float x\nproperty float y\nproperty float z\nelement face " +
                      std::to_string(faces) + "\nproperty list " + strLength +
                      " int vertex_indices\nend_header" + strBodyStart;
    const float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    ply.append(reinterpret_cast<const char*>(vertices), sizeof vertices);
    return ply + strFaces;
}

std::string Face(std::uint32_t length) {
    const std::int32_t corners[3] = {0, 1, 2};
    std::string face(reinterpret_cast<const char*>(&length), 4);
    return face.append(reinterpret_cast<const char*>(corners), sizeof corners);
}

const std::string kOffTriangle = "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

} // namespace

TEST(ImportGuardsTest, HostilePlyFilesAreRefusedInPlainWords) {
    const std::string tooMany = "its header declares more than the file holds";
    const std::string tooLong = "face 1 has more corners than a model can have";
    // The first float's first byte is a newline, which the reader passes over after the
    // header's end: it takes the face's length from the bytes after the one the file
    // gives, here 0xff000000.
    std::string shifted = BinaryPly("\n", 1, std::string("\x03\x00\x00\x00\xff", 5));
    shifted[shifted.find("end_header\n") + 11] = '\n';
    ExpectOutcomes({
        // The reader takes the magic in any case, and after one line that is blank or
        // begins with a NUL byte; such files skipped every check.
        {"no-end.ply", "Ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n",
         "its PLY header does not end"},
        {"upper.ply", PlyHeader("PLY", 100000000) + kVertices, tooMany},
        {"nul.ply", kNul + "\n" + PlyHeader("ply", 1) + kVertices + "100000000 0 1 2\n", tooLong},
        // Declared twice, the vertices corrupted the reader's heap.
        {"twice.ply",
         "ply\nformat ascii 1.0\n" + Repeat("element vertex 3\nproperty float x\n", 2) +
             "end_header\n0\n1\n2\n0\n1\n2\n",
         "its header declares the element \"vertex\" twice"},
        // Texture coordinates without corners make the reader follow a null pointer.
        {"texcoord.ply",
         PlyHeader("ply", 1, "property list uchar float texcoord\n") + kVertices +
             "6 0 0 1 0 0 1\n",
         "its faces have texture coordinates but no corners"},
        // A comment, like a blank line or an exporter's word, ends an element's
        // properties for the reader, which then reads the body otherwise.
        {"comment.ply",
         std::string(kTriangle).replace(kTriangle.find("property float y"), 0, "comment y\n"),
         "the file holds data the viewer cannot read past: properties after line 5 of its "
         "header"},
        // A float too long for the reader is read again as the list's length (6.5 GB).
        {"digits.ply",
         PlyHeader("ply", 1, "property float q\nproperty list uchar int vertex_indices\n") +
             kVertices + "111111111111111111119 3 0 1 2\n",
         "face 1 holds a number too long to read"},
        {"exponent.ply",
         PlyHeader("ply", 1, "property float q\nproperty list uchar int vertex_indices\n") +
             kVertices + "1e99999999999999999999999 3 0 1 2\n",
         "face 1 holds a number too long to read"},
        // An integer read up to its point leaves the rest to the float after it, and
        // the reader takes the float's word for the length.
        {"point.ply",
         PlyHeader("ply", 1,
                   "property int q\nproperty float r\nproperty list uint int vertex_indices\n") +
             kVertices + "5.5 100000000 0 1 2\n",
         "face 1 holds a value that is not a number"},
        // A NUL byte or a carriage return ends a header line for the reader, comments too.
        {"nul-line.ply",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\ncomment x" + kNul +
             "element face 100000000\nproperty list uchar int vertex_indices\nend_header\n0\n",
         tooMany},
        {"cr-line.ply",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\ncomment x\r"
         "element face 100000000\nproperty list uchar int vertex_indices\nend_header\n0\n",
         tooMany},
        // The reader ends the header at a line that begins with end_header.
        {"end-words.ply",
         PlyHeader("ply", 1).replace(PlyHeader("ply", 1).find("end_header"), 10,
                                     "end_header here") +
             kVertices + "100000000 0 1 2\nend_header\n",
         tooLong},
        // The first of two blank lines is passed over, the second is a line: the face
        // is the line the checks took for the last vertex.
        {"blank-lines.ply", PlyHeader("ply", 1) + "0 0 0\n\n\n1 0 0\n100000000 0 0\n3 0 1 2\n",
         tooLong},
        // Lines that run out are read on in what earlier, longer lines left behind; a
        // file that runs out reads its last line again.
        {"short-line.ply",
         PlyHeader("ply", 1, "property int q\nproperty list uint int vertex_indices\n") +
             "0 0 0\n1 0 0\n5 100000000 0\n7\n",
         "face 1 lacks some of its values"},
        {"ends-early.ply", PlyHeader("ply", 1) + "0 0 0\n1 0 0\n100000000 0 0\n",
         "the file is cut short: it ends at face 1 of the 1 its header gives"},
        // Lists no longer than a face may be, but longer together than the file.
        {"long-lists.ply", PlyHeader("ply", 3) + kVertices + Repeat("32767\n", 3),
         "its lists up to face 1 are longer than the file could hold"},
        {"shifted.ply", shifted, tooLong},
        // A negative length of 8 bits is a huge size for the reader.
        {"negative.ply", BinaryPly("\n", 1, "\xff" + Face(3).substr(4), "char"), tooLong},
        // Past the file's end the reader takes lengths of 0x0a0a0a0a.
        {"binary-ends.ply", BinaryPly("\n", 1000, Face(3) + std::string(4 * 400, '\0')),
         "the file is cut short: it ends at face 402 of the 1000 its header gives"},
    });
}

TEST(ImportGuardsTest, HostileOffFilesAreRefusedInPlainWords) {
    const std::string tooMany = "its header declares more than the file holds";
    ExpectOutcomes({
        {"comment.off", "OFF\n# made by hand\n3 100000000 0\n" + kOffTriangle, tooMany},
        {"glued.off", "OFF\n400000000#\n1 0\n" + kOffTriangle, tooMany},
        {"no-keyword.off", "3 100000000 0\n" + kOffTriangle, tooMany},
        {"comment-cr.off", "OFF\n3 #\r100000000 0\n" + kOffTriangle, tooMany},
        {"long-comments.off",
         "OFF\n" + Repeat("# " + std::string(98, '-') + "\n", 700) + "3 100000000 0\n" +
             kOffTriangle,
         "its OFF header does not end"},
    });
}

// What the checks now read as the readers do, the readers read: the same files keep
// opening.
TEST(ImportGuardsTest, FilesWrittenAsTheReadersReadThemOpen) {
    const std::string one = "read 1 triangles";
    std::string crlf = kTriangle;
    for (std::size_t i = crlf.find('\n'); i != std::string::npos; i = crlf.find('\n', i + 2))
        crlf.replace(i, 1, "\r\n");
    std::string mac = kTriangle;
    std::replace(mac.begin(), mac.end(), '\n', '\r');
    ExpectOutcomes({
        {"capital.ply", "Ply" + kTriangle.substr(3), one},
        {"upper.ply", "PLY" + kTriangle.substr(3), one},
        {"blank-first.ply", "\n" + kTriangle, one},
        {"nul-first.ply", kNul + " made by hand\n" + kTriangle, one},
        {"crlf.ply", crlf, one},
        {"mac.ply", mac, one},
        {"form-feed.ply",
         std::string(kTriangle).replace(kTriangle.find("\nelement vertex"), 1, "\f"), one},
        {"end-words.ply",
         std::string(kTriangle).replace(kTriangle.find("end_header"), 10, "end_header\tnow"), one},
        {"tabs.ply", PlyHeader("ply", 1) + kVertices + "3\t0\t1\t2\n", one},
        {"floats.ply",
         PlyHeader("ply", 2,
                   "property float q\nproperty list uchar int vertex_indices\n"
                   "property list uchar float texcoord\n") +
             kVertices + "nan 3 0 1 2 6 0 0 1 0 0 1\n-1.5e-3 3 0 2 1 0\n",
         "read 2 triangles"},
        {"crlf-binary.ply", BinaryPly("\r\n", 1, Face(3)), one},
        {"comments.off", "# made by hand\nOFF # keyword\n# counts\n3 1 0\n" + kOffTriangle, one},
        {"glued-comment.off", "OFF\n3#vertices\n1 0\n" + kOffTriangle, one},
        {"glued-counts.off", "OFF3 1 0\n" + kOffTriangle, one},
        {"no-keyword.off", "3 1 0\n" + kOffTriangle, one},
        {"dimension.off", "nOFF\n3\n3 1 0\n" + kOffTriangle, one},
    });
}
