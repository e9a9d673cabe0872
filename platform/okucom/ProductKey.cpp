#include "ProductKey.h"

#include "platform/module/Module.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace gyro::okucom {
namespace {

constexpr std::size_t kMaxPathBuffer = 260;

ProductKey Refused() {
    return {HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE), {}};
}

ProductKey Named(std::string_view bytes) {
    return {S_OK, ProductKeyText(bytes)};
}

// The first line of the file, read in text mode; "CLSID" when the file does not open or
// the line is empty, refused when the line is longer than a name may be.
ProductKey ReadProductFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"),
                                                         &std::fclose);
    char line[kMaxProductKeyLength + 2];
    if (!file || !std::fgets(line, sizeof line, file.get()))
        return {};
    const std::size_t n = std::strcspn(line, "\r\n");
    const bool bComplete = line[n] != '\0' || std::feof(file.get());
    if (!bComplete && n > kMaxProductKeyLength)
        return Refused();
    return n > 0 ? Named({line, n}) : ProductKey{};
}

// The length of the well-formed UTF-8 sequence that text starts with; 0 when none does.
std::size_t SequenceLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;   // no overlong forms
        high = lead == 0xED ? 0x9F : high; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

std::string ModuleFilePath(HMODULE hModule) {
    char path[4096];
    DWORD length = GetModuleFileNameA(hModule, path, sizeof path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string ProductKeyText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (std::size_t n = SequenceLength(bytes.substr(i)); n > 0) {
            text.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        const auto latin1 = static_cast<unsigned char>(bytes[i++]);
        text.push_back(static_cast<char>(0xC0 | latin1 >> 6));
        text.push_back(static_cast<char>(0x80 | (latin1 & 0x3F)));
    }
    return text;
}

ProductKey ComputeProductKey(const char* developerEnv, const std::string& modulePath) {
    if (developerEnv && *developerEnv) {
        if (std::strlen(developerEnv) > kMaxProductKeyLength)
            return Refused();
        return Named(developerEnv);
    }
    std::size_t slash = modulePath.find_last_of('/');
    std::string file =
        (slash == std::string::npos ? std::string() : modulePath.substr(0, slash + 1)) +
        "DLLPROD.TXT";
    return file.size() < kMaxPathBuffer ? ReadProductFile(file) : ProductKey{};
}

} // namespace gyro::okucom
