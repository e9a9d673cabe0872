// A fresh registry per test and a registrar with the component's two replacements.
#pragma once

#include "RegistryListing.h"
#include "TempDir.h"
#include "platform/com/registrar/Registrar.h"

#include <gtest/gtest.h>

namespace gyro::test {

// Must stay equal to the UTF-16 literal given for MODULE in SetUp, since expected listings are
// built from this one.
inline constexpr const char* kModulePath = "/opt/gyro/Gyrospect.dll";

class RegistrarTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegSetDatabasePath(m_dir.File("registry.db").c_str());
        ASSERT_EQ(m_registrar.AddReplacement(u"MODULE", u"/opt/gyro/Gyrospect.dll"), S_OK);
        ASSERT_EQ(m_registrar.AddReplacement(u"PRODUCT", u"CLSID"), S_OK);
    }
    // Selects the database without the read-only flag again, which a test may have left set.
    void TearDown() override { RegSetDatabasePath(m_dir.File("registry.db").c_str()); }

    // The prefix keeps a key under HKEY_CURRENT_USER apart from one of the same name under
    // HKEY_CLASSES_ROOT.
    std::set<std::string> Everything() const {
        std::set<std::string> lines = ListHive(HKEY_CLASSES_ROOT);
        for (const std::string& line : ListHive(HKEY_CURRENT_USER))
            lines.insert("HKCU:" + line);
        return lines;
    }

    TempDir m_dir;
    CRegistrar m_registrar;
};

} // namespace gyro::test
