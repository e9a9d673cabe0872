// Blit and text throughput of the software graphics, on one core.
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Surface.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace gyro::gfx;

namespace {

constexpr INT kWidth = 1920;
constexpr INT kHeight = 1080;

// The surface must be declared before the device context that is created on it; the destructor
// releases the context while the surface still exists.
struct Screen {
    Surface surface{kWidth, kHeight};
    HDC hdc = CreateSurfaceDC(&surface, POINT{0, 0}, surface.Bounds());
    ~Screen() { ReleaseSurfaceDC(hdc); }
};

struct Memory {
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hbm;
    HGDIOBJ old;
    // Whitens rows 0, 3, 6 and so on up to 1077, which is 360 of the 1080.
    explicit Memory(UINT bits) : hbm(CreateBitmap(kWidth, kHeight, 1, bits, nullptr)) {
        old = SelectObject(hdc, hbm);
        for (INT y = 0; y < kHeight; y += 3)
            PatBlt(hdc, 0, y, kWidth, 1, WHITENESS);
    }
    ~Memory() {
        // GDI does not delete a bitmap that is still selected, so the old one goes back first.
        SelectObject(hdc, old);
        DeleteObject(hbm);
        DeleteDC(hdc);
    }
};

void Blit(benchmark::State& state, UINT sourceBits, DWORD rop) {
    Screen screen;
    Memory source(sourceBits);
    HBRUSH brush = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(screen.hdc, brush);
    for (auto _ : state) {
        BitBlt(screen.hdc, 0, 0, kWidth, kHeight, source.hdc, 0, 0, rop);
        // Makes the compiler assume the pixels are read, so the writes count as used.
        benchmark::ClobberMemory();
    }
    // An item is a pixel, 2,073,600 for each pass.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    // Takes the brush out of the context before it is deleted.
    SelectObject(screen.hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

void BM_BitBltSrcCopy(benchmark::State& state) {
    Blit(state, 32, SRCCOPY);
}
void BM_BitBltMaskRop(benchmark::State& state) {
    // Uses the same raster operation as BM_BitBltColourRop, so the two differ only in the depth of
    // the source bitmap.
    Blit(state, 1, 0x00B8074A);
}
void BM_BitBltColourRop(benchmark::State& state) {
    Blit(state, 32, 0x00B8074A);
}
void BM_PatBltPatInvert(benchmark::State& state) {
    Screen screen;
    // A stock brush needs no deleting, so nothing is put back afterwards.
    SelectObject(screen.hdc, GetStockObject(GRAY_BRUSH));
    for (auto _ : state) {
        // Inverting with the same brush twice restores the pixels, so the screen alternates
        // between two states while the work stays the same.
        PatBlt(screen.hdc, 0, 0, kWidth, kHeight, PATINVERT);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// One line in the default 8-point interface font, glyphs from the cache.
void BM_TextLine(benchmark::State& state) {
    Surface surface(400, 20);
    HDC hdc = CreateSurfaceDC(&surface, POINT{0, 0}, surface.Bounds());
    // Leaves the background between the glyphs alone, so filling it is not part of the timing.
    SetBkMode(hdc, TRANSPARENT);
    const char* line = "Rotate, zoom and pan the view; seek to a point (Ctrl+F) 0123456789";
    const INT length = static_cast<INT>(std::strlen(line));
    for (auto _ : state) {
        TextOut(hdc, 2, 2, line, length);
        benchmark::ClobberMemory();
    }
    // Here an item is a character, so the rate does not compare with the pixel rates above.
    state.SetItemsProcessed(state.iterations() * length);
    ReleaseSurfaceDC(hdc);
}

} // namespace

BENCHMARK(BM_BitBltSrcCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltMaskRop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltColourRop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatBltPatInvert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLine)->Unit(benchmark::kMicrosecond);
