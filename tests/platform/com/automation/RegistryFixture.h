// A fresh registry database for each test.
#pragma once

#include "RegistryDump.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace gyro::test {

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() { RegSetDatabasePath(m_dir.File("registry.db").c_str()); }

    TempDir m_dir;
};

} // namespace gyro::test
