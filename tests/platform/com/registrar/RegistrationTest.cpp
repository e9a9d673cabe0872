/*
 * Runs a complete component script through CRegistrar and compares both hives with the entries it
 * should leave. The parameterized Registration tests repeat this for a one-part and a two-part
 * product key, with Registered and ProductKeys building the expected lines. The remaining tests
 * cover failure: a run that breaks midway, a read-only database or a transaction already open must
 * leave the registry as it was.
 */
#include "RegistrarFixture.h"

#include "platform/com/StringConv.h"
#include "platform/registry/Registry.h"

namespace gyro::test {
namespace {

// NoRemove marks keys shared with others, which unregistering keeps. ForceRemove has the class key
// deleted with its contents before it is written anew. Registered must be changed together with
// this text, because the tests compare complete listings.
constexpr const char* kScript = R"(
HKCR
{
    NoRemove 'Component Categories'
    {
        {994B8D5F-5D71-11d2-AED9-00E02914DF89}
        {
            val 409 = s 'OKU Navigation Object'
        }
    }
    Gyrospect.Gyrospect.1 = s 'Gyrospect Class'
    {
        CLSID = s '{02871491-5ED0-11D2-AEDB-00E02914DF89}'
    }
    Gyrospect.Gyrospect = s 'Gyrospect Class'
    {
        CurVer = s 'Gyrospect.Gyrospect.1'
    }
    NoRemove %PRODUCT%
    {
        ForceRemove {02871491-5ED0-11D2-AEDB-00E02914DF89} = s 'Gyrospect Class'
        {
            ProgID = s 'Gyrospect.Gyrospect.1'
            VersionIndependentProgID = s 'Gyrospect.Gyrospect'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            'Implemented Categories'
            {
                {994B8D5F-5D71-11d2-AED9-00E02914DF89}
            }
        }
    }
}
)";

constexpr const char* kCategory = "Component Categories\\{994B8D5F-5D71-11d2-AED9-00E02914DF89}";
constexpr const char* kClassId = "{02871491-5ED0-11D2-AEDB-00E02914DF89}";

using Lines = std::set<std::string>;

// Lists the product key and each of its parents, since a key path creates them all. "Acme\Product"
// gives "Acme" and "Acme\Product", while "CLSID" gives just itself.
Lines ProductKeys(const std::string& product) {
    Lines lines;
    for (std::size_t pos = product.find('\\'); pos != std::string::npos;
         pos = product.find('\\', pos + 1))
        lines.insert(product.substr(0, pos));
    lines.insert(product);
    return lines;
}

// The lines carry the values after replacement, so InprocServer32 shows kModulePath and the class
// sits below the given product.
Lines Registered(const std::string& product) {
    const std::string cls = product + "\\" + kClassId;
    Lines lines = {
        "Component Categories",
        kCategory,
        std::string(kCategory) + "|409=s'OKU Navigation Object'",
        "Gyrospect.Gyrospect.1",
        "Gyrospect.Gyrospect.1|@=s'Gyrospect Class'",
        "Gyrospect.Gyrospect.1\\CLSID",
        "Gyrospect.Gyrospect.1\\CLSID|@=s'" + std::string(kClassId) + "'",
        "Gyrospect.Gyrospect",
        "Gyrospect.Gyrospect|@=s'Gyrospect Class'",
        "Gyrospect.Gyrospect\\CurVer",
        "Gyrospect.Gyrospect\\CurVer|@=s'Gyrospect.Gyrospect.1'",
        cls,
        cls + "|@=s'Gyrospect Class'",
        cls + "\\ProgID",
        cls + "\\ProgID|@=s'Gyrospect.Gyrospect.1'",
        cls + "\\VersionIndependentProgID",
        cls + "\\VersionIndependentProgID|@=s'Gyrospect.Gyrospect'",
        cls + "\\InprocServer32",
        cls + "\\InprocServer32|@=s'" + kModulePath + "'",
        cls + "\\InprocServer32|ThreadingModel=s'Apartment'",
        cls + "\\Implemented Categories",
        cls + "\\Implemented Categories\\{994B8D5F-5D71-11d2-AED9-00E02914DF89}",
    };
    lines.merge(ProductKeys(product));
    return lines;
}

class Registration : public RegistrarTest, public ::testing::WithParamInterface<const char16_t*> {
protected:
    // The base class has already set PRODUCT to CLSID. Adding the name again replaces that value,
    // so this call has to come second.
    void SetUp() override {
        RegistrarTest::SetUp();
        ASSERT_EQ(m_registrar.AddReplacement(u"PRODUCT", GetParam()), S_OK);
        m_strProduct = Utf16ToUtf8(GetParam());
    }
    std::string m_strProduct;
};

TEST_P(Registration, WritesExactlyTheEntriesOfTheScript) {
    ASSERT_EQ(m_registrar.StringRegister(kScript), S_OK) << m_registrar.LastErrorText();
    EXPECT_EQ(Everything(), Registered(m_strProduct));
}

TEST_P(Registration, RegisteringAgainLeavesOneFreshClassKey) {
    ASSERT_EQ(m_registrar.StringRegister(kScript), S_OK);
    HKEY stale{};
    // A subkey the script does not know. Merely rewriting the listed entries would leave it in
    // place, so its absence afterwards proves that ForceRemove deleted the old key.
    const std::string cls = m_strProduct + "\\" + kClassId + "\\Stale";
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, cls.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &stale, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(stale);
    ASSERT_EQ(m_registrar.StringRegister(kScript), S_OK);
    EXPECT_EQ(Everything(), Registered(m_strProduct)) << "the class key was replaced whole";
}

TEST_P(Registration, UnregisteringLeavesOnlyTheSharedKeysAndForeignEntries) {
    HKEY other{};
    // A class of some other component below the same product key, which unregistering must not
    // take along.
    const std::string foreign = m_strProduct + "\\{00000000-0000-0000-0000-000000000001}";
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, foreign.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &other, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(other);
    ASSERT_EQ(m_registrar.StringRegister(kScript), S_OK);
    ASSERT_EQ(m_registrar.StringUnregister(kScript), S_OK) << m_registrar.LastErrorText();

    // What remains are the NoRemove keys and the foreign class. The category below "Component
    // Categories" has no such flag and is gone.
    Lines expected = ProductKeys(m_strProduct);
    expected.insert({"Component Categories", foreign});
    EXPECT_EQ(Everything(), expected);

    ASSERT_EQ(m_registrar.StringUnregister(kScript), S_OK) << "missing keys are no error";
    EXPECT_EQ(Everything(), expected);
}

INSTANTIATE_TEST_SUITE_P(Products, Registration, ::testing::Values(u"CLSID", u"Acme\\Product"));

TEST_F(RegistrarTest, UnregisteringWhatWasNeverRegisteredCreatesNothing) {
    ASSERT_EQ(m_registrar.StringUnregister(kScript), S_OK);
    EXPECT_TRUE(Everything().empty());
}

TEST_F(RegistrarTest, AFailureWhileApplyingRollsBackEverything) {
    ASSERT_EQ(m_registrar.StringRegister(kScript), S_OK);
    const Lines before = Everything();
    // The replacement is 1,048,577 characters long. It is accepted here and is refused when the
    // value is written, so the failure comes during applying and not during parsing.
    ASSERT_EQ(m_registrar.AddReplacement(u"BIG", std::u16string((1 << 20) + 1, u'x').c_str()),
              S_OK);
    // The oversized value stands last on purpose. By then the class key has been replaced and
    // Gyrospect.Gyrospect deleted, and the rollback has to restore both.
    const char* failing = R"(
        HKCR {
            NoRemove CLSID { ForceRemove {02871491-5ED0-11D2-AEDB-00E02914DF89} = s 'New' }
            Delete Gyrospect.Gyrospect
            Later { val Big = s '%BIG%' }
        })";
    EXPECT_EQ(m_registrar.StringRegister(failing), HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Everything(), before);

    // Registry key names are limited to 255 characters, so this one is refused by the registry
    // although the script parses.
    const std::string tooLongName(256, 'n');
    // Unregistration runs in reverse, so the failing name comes last.
    const std::string failingUnregister =
        "HKCR { " + tooLongName + " Gyrospect.Gyrospect.1 'Component Categories' }";
    EXPECT_EQ(m_registrar.StringUnregister(failingUnregister),
              HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Everything(), before);
}

TEST_F(RegistrarTest, ARegistryThatCannotBeWrittenFailsTheRegistration) {
    // The file has to exist before it is reopened read-only. Probe also shows afterwards that
    // earlier content is still readable.
    ASSERT_EQ(m_registrar.StringRegister("HKCU { Probe }"), S_OK) << "creates the database";
    RegSetDatabasePathEx(m_dir.File("registry.db").c_str(), REG_DATABASE_READ_ONLY);
    EXPECT_EQ(m_registrar.StringRegister(kScript), HRESULT_FROM_WIN32(ERROR_CANTWRITE));
    EXPECT_EQ(Everything(), Lines{"HKCU:Probe"});
}

TEST_F(RegistrarTest, AnOpenTransactionOfTheCallerIsNotJoined) {
    // Unlike RegisterTypeLib, the registrar insists on a transaction of its own and fails with
    // ERROR_INVALID_STATE. The caller's transaction stays open, as the successful rollback shows.
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    EXPECT_EQ(m_registrar.StringRegister(kScript), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
    ASSERT_EQ(RegRollbackTransaction(), ERROR_SUCCESS);
    EXPECT_TRUE(Everything().empty());
}

} // namespace
} // namespace gyro::test
