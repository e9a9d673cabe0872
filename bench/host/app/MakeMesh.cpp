// Writes a binary STL of a torus with about the asked number of triangles, for the
// viewer's start-up benchmark: gyro-bench-mesh TRIANGLES FILE.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

// Written to the file as raw memory, so it must stay three packed floats, 12 bytes.
struct Point {
    float x, y, z;
};

// Index i runs around the ring and j around the tube; (0, 0) gives (13, 0, 0). An index equal to
// its count is a full turn, which closes the surface.
Point OnTorus(int i, int j, int rings, int sides) {
    constexpr double kMajor = 10, kMinor = 3;
    double u = 2 * std::numbers::pi * i / rings, v = 2 * std::numbers::pi * j / sides;
    double r = kMajor + kMinor * std::cos(v);
    return {static_cast<float>(r * std::cos(u)), static_cast<float>(kMinor * std::sin(v)),
            static_cast<float>(r * std::sin(u))};
}

void Put(std::vector<char>& out, const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    out.insert(out.end(), c, c + n);
}

} // namespace

int main(int argc, char** argv) {
    // A wrong argument count or text that is not a number becomes 0 and ends in the usage message.
    long long llTriangles = argc == 3 ? std::atoll(argv[1]) : 0;
    if (llTriangles < 2 || llTriangles > 100000000) {
        std::fprintf(stderr, "usage: gyro-bench-mesh TRIANGLES FILE\n");
        return 2;
    }
    // Gives about three times as many rings as sides. For 1000 triangles: 13 sides, 39 rings, 1014
    // triangles; rounding up always yields a few more than asked.
    int sides = static_cast<int>(std::sqrt(llTriangles / 6.0)) + 1;
    int rings = static_cast<int>(llTriangles / (2 * sides)) + 1;
    std::vector<char> out(80, 0);
    std::uint32_t count = static_cast<std::uint32_t>(2LL * rings * sides);
    Put(out, &count, 4);
    // A triangle takes 50 bytes: 12 of normal, 36 of corners and 2 of attributes.
    out.reserve(out.size() + std::size_t{count} * 50);
    const float normal[3] = {0, 0, 0};
    const std::uint16_t attributes = 0;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            Point a = OnTorus(i, j, rings, sides), b = OnTorus(i + 1, j, rings, sides);
            Point c = OnTorus(i + 1, j + 1, rings, sides), d = OnTorus(i, j + 1, rings, sides);
            // Both faces run counter-clockwise seen from outside and cross the diagonal a-c in
            // opposite directions.
            const Point faces[2][3] = {{a, c, b}, {a, d, c}};
            for (const auto& f : faces) {
                Put(out, normal, sizeof(normal));
                Put(out, f, sizeof(f));
                Put(out, &attributes, 2);
            }
        }
    }
    std::ofstream file(argv[2], std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Also catches a failed open, since writing to an unopened stream marks it failed.
    if (!file) {
        std::fprintf(stderr, "gyro-bench-mesh: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%u triangles in %s\n", count, argv[2]);
    return 0;
}
