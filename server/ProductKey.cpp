/*
 * Computes the product key once, even with concurrent first callers; later calls get that result
 * whatever path they pass.
 */
#include "ProductKey.h"

#include <cstdlib>
#include <mutex>

namespace gyrospect {

const gyro::okucom::ProductKey& GetProductKey(const std::string& componentPath) {
    static std::once_flag once;
    static gyro::okucom::ProductKey key;
    std::call_once(once, [&] {
        key = gyro::okucom::ComputeProductKey(std::getenv("OKU_DEVELOPER_ENV"), componentPath);
    });
    return key;
}

} // namespace gyrospect
