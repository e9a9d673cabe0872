/*
 * Tests the parser that turns a type library description into a LibraryDesc. The first group
 * parses the shipped description and compares it with the ids in the headers and with the expected
 * bases, method counts and slot order. The second feeds small texts written in place, to pin down
 * the grammar and its error messages. A result carries an optional library and an error text, so
 * the tests check library before they read through it.
 */
#include "platform/com/automation/TypeLibParser.h"
#include "gyrospect/Gyrospect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using gyro::automation::LibraryDesc;
using gyro::automation::ParseTypeLibDescription;
using gyro::automation::TypeDesc;
using gyro::automation::TypeKind;

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, which the parser then refuses with "no library statement".
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ASSERT_TRUE needs a void function, so a failed parse is only recorded here and an empty
// LibraryDesc returned. The ASSERT_TRUE on Find in the callers then stops them before a null
// pointer is used.
LibraryDesc ShippedLibrary() {
    auto result = ParseTypeLibDescription(ReadFile(GYRO_TYPELIB_FILE));
    EXPECT_TRUE(result.library) << result.error;
    return result.library.value_or(LibraryDesc{});
}

TEST(ShippedTypeLibTest, DescribesTheLibraryAndItsClass) {
    LibraryDesc lib = ShippedLibrary();
    EXPECT_EQ(lib.name, "GYROSPECTLib");
    EXPECT_EQ(lib.guid, LIBID_GYROSPECTLib);
    EXPECT_EQ(lib.wMajorVerNum, 1);
    EXPECT_EQ(lib.wMinorVerNum, 0);
    EXPECT_EQ(lib.helpString, "Gyrospect 1.0 Type Library");

    const TypeDesc* coclass = lib.Find("Gyrospect");
    ASSERT_TRUE(coclass);
    EXPECT_EQ(coclass->kind, TypeKind::Coclass);
    EXPECT_EQ(coclass->guid, CLSID_Gyrospect);
    EXPECT_EQ(coclass->helpString, "Gyrospect Class");
    // Flattens each entry to its name plus a default mark, so that one comparison covers the
    // names, their order and which interface is the default.
    std::vector<std::string> listed;
    for (const auto& item : coclass->interfaces)
        listed.push_back(item.name + (item.bDefault ? " default" : ""));
    EXPECT_EQ(listed,
              (std::vector<std::string>{"IGyrospect default", "INavTimerSink", "INavViewSite",
                                        "INavViewSite2", "INavEventsSink", "INavEventsSink2",
                                        "INavManagerUIExchange", "IOrlUIExchangeDyn"}));
    EXPECT_FALSE(lib.Find("INavModeCommand"));
    ASSERT_TRUE(lib.Find("tagMSG"));
    EXPECT_EQ(lib.Find("tagMSG")->kind, TypeKind::Record);
}

// The description must agree with the interfaces the headers declare.
TEST(ShippedTypeLibTest, InterfacesMatchTheHeaders) {
    // methods counts what the interface itself declares, not what it inherits: INavViewSite2
    // stands at 4 although its base INavViewSite has 13 of its own. The ids come from the headers,
    // so a mismatch with the description shows up here, while base and count are written out by
    // hand.
    struct Row {
        const char* name;
        const IID* iid;
        const char* base;
        std::size_t methods;
    } rows[] = {
        {"IGyrospect", &IID_IGyrospect, "IUnknown", 28},
        {"INavTimerSink", &IID_INavTimerSink, "IUnknown", 1},
        {"INavViewSite", &IID_INavViewSite, "IUnknown", 13},
        {"INavViewSite2", &IID_INavViewSite2, "INavViewSite", 4},
        {"INavEventsSink", &IID_INavEventsSink, "IUnknown", 3},
        {"INavEventsSink2", &IID_INavEventsSink2, "INavEventsSink", 1},
        {"INavManagerUIExchange", &IID_INavManagerUIExchange, "IUnknown", 2},
        {"IOrlUIExchangeDyn", &IID_IOrlUIExchangeDyn, "IUnknown", 4},
        {"ISensorEventAccessor", &IID_ISensorEventAccessor, "IUnknown", 4},
        {"ISensorEventMgr", &IID_ISensorEventMgr, "IUnknown", 1},
        {"I3DDisplayConfig", &IID_I3DDisplayConfig, "IUnknown", 2},
    };
    LibraryDesc lib = ShippedLibrary();
    for (const Row& row : rows) {
        const TypeDesc* type = lib.Find(row.name);
        // Ends the whole test at the first missing interface, since the checks below read through
        // type.
        ASSERT_TRUE(type) << row.name;
        EXPECT_EQ(type->kind, TypeKind::Interface) << row.name;
        EXPECT_EQ(type->guid, *row.iid) << row.name;
        EXPECT_EQ(type->base, row.base) << row.name;
        EXPECT_EQ(type->methods.size(), row.methods) << row.name;
    }
}

TEST(ShippedTypeLibTest, SettingsMethodsStandInSlotOrder) {
    // Position is the rule here: a call through the vtable picks its method by slot, so two
    // swapped entries would reach the wrong method even with every name present. The up vector has
    // Get before Set, unlike the other pairs.
    const char* names[] = {"SetCameraTransitionsEnabled",
                           "GetCameraTransitionsEnabled",
                           "SetCameraTransitionTime",
                           "GetCameraTransitionTime",
                           "SetCrosshairsEnabled",
                           "GetCrosshairsEnabled",
                           "SetAccelDefaultMode",
                           "GetAccelDefaultMode",
                           "SetAccelMultiplier",
                           "GetAccelMultiplier",
                           "SetCenterRotatePointEnabled",
                           "GetCenterRotatePointEnabled",
                           "SetSeekPercentageEnabled",
                           "GetSeekPercentageEnabled",
                           "SetSeekPercentage",
                           "GetSeekPercentage",
                           "SetSeekAlignToFaceEnabled",
                           "GetSeekAlignToFaceEnabled",
                           "SetCrosshairColor",
                           "GetCrosshairColor",
                           "SetCrosshairLineWidth",
                           "GetCrosshairLineWidth",
                           "SetLockUpVectorEnabled",
                           "GetLockUpVectorEnabled",
                           "GetUpVector",
                           "SetUpVector",
                           "SetSaveAsDefault",
                           "GetSaveAsDefault"};
    LibraryDesc lib = ShippedLibrary();
    const TypeDesc* settings = lib.Find("IGyrospect");
    ASSERT_TRUE(settings);
    // Must hold before the loop, which indexes methods by the positions in names.
    ASSERT_EQ(settings->methods.size(), std::size(names));
    EXPECT_EQ(settings->helpString, "IGyrospect Interface");
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const auto& m = settings->methods[i];
        EXPECT_EQ(m.name, names[i]) << "slot " << i + 1;
        ASSERT_EQ(m.params.size(), 1u) << m.name;
        // The name decides the expected direction: the parameter of a Get method is out, that of a
        // Set method is not.
        bool getter = m.name.starts_with("Get");
        EXPECT_EQ(m.params[0].bOut, getter) << m.name;
        // Slots count from 1. Four getters also mark their parameter retval:
        // GetSeekPercentageEnabled (14), GetSeekPercentage (16), GetSeekAlignToFaceEnabled (18)
        // and GetUpVector (25). For the other 24 methods the flag must be off.
        EXPECT_EQ(m.params[0].bRetval, i + 1 == 14 || i + 1 == 16 || i + 1 == 18 || i + 1 == 25)
            << m.name;
    }
    // Indexes count from 0, so 18 is slot 19, SetCrosshairColor, and 15 is slot 16,
    // GetSeekPercentage.
    EXPECT_EQ(settings->methods[18].params[0].type, "unsigned long");
    EXPECT_EQ(settings->methods[18].params[0].name, "dwColorRef");
    EXPECT_EQ(settings->methods[15].params[0].type, "float*");
}

TEST(TypeLibParserTest, AcceptsCommentsLineEndsEscapesAndForwardTypes) {
    // Mixes CRLF and LF line ends, with comments on a line of their own and after a statement.
    // Take names IB and tagR before either is declared, so the parser cannot reject an unknown
    // parameter type until it has seen the later declarations.
    auto result = ParseTypeLibDescription(
        "# header\r\n"
        "library L {00000000-0000-0000-0000-0000000000AA} 2.10   # trailing\r\n"
        "helpstring \"say \\\"hi\\\" \\\\ there\"\r\n"
        "interface IA {00000000-0000-0000-0000-0000000000AB} : IUnknown\n"
        "    method Take([in, out] unsigned long* p, [in] IB* pb, [in] tagR r)\n"
        "    method Nothing()\n"
        "end\n"
        "interface IB {00000000-0000-0000-0000-0000000000AC} : IA\n"
        "end\n"
        "record tagR\n"
        "    field unsigned char c\n"
        "end\n");
    ASSERT_TRUE(result.library) << result.error;
    const LibraryDesc& lib = *result.library;
    // Each escape in the description stands for one character: a backslash and a quote give a
    // quote, two backslashes give one.
    EXPECT_EQ(lib.helpString, "say \"hi\" \\ there");
    EXPECT_EQ(lib.wMajorVerNum, 2);
    // Major and minor are separate integers, so 2.10 has the minor version 10, not 1.
    EXPECT_EQ(lib.wMinorVerNum, 10);
    const auto& take = lib.Find("IA")->methods[0];
    EXPECT_TRUE(take.params[0].bIn && take.params[0].bOut);
    EXPECT_EQ(take.params[0].type, "unsigned long*");
    EXPECT_TRUE(take.params[1].bIn && !take.params[1].bOut);
    EXPECT_EQ(lib.Find("IA")->methods[1].params.size(), 0u);
    // A record is declared without an id and reports the null GUID.
    EXPECT_EQ(lib.Find("tagR")->guid, GUID_NULL);
}

TEST(TypeLibParserTest, AcceptsEveryBaseType) {
    const char* types[] = {"void*",        "char",          "short",          "int",
                           "long",         "hyper",         "unsigned char",  "unsigned short",
                           "unsigned int", "unsigned long", "unsigned hyper", "float",
                           "double",       "HRESULT",       "LPSTR",          "LPCSTR",
                           "BSTR",         "BSTR*",         "IUnknown*"};
    for (const char* type : types) {
        // Splices each type into an interface with one method; the stored type must equal the
        // spelling that went in.
        auto result = ParseTypeLibDescription(
            std::string("library L {00000000-0000-0000-0000-0000000000AA} 1.0\n"
                        "interface IA {00000000-0000-0000-0000-0000000000AB} : IUnknown\n"
                        "    method M([in] ") +
            type + " p)\nend\n");
        ASSERT_TRUE(result.library) << type << ": " << result.error;
        EXPECT_EQ(result.library->Find("IA")->methods[0].params[0].type, type);
    }
}

TEST(TypeLibParserTest, MalformedDescriptionsFailWithTheLine) {
    const std::string head = "library L {00000000-0000-0000-0000-0000000000AA} 1.0\n";
    const std::string iface = "interface IA {00000000-0000-0000-0000-0000000000AB} : IUnknown\n";
    // Several rows sit just past the edge of what is accepted. A parameter may name a type
    // declared later, but a base interface must come earlier. 99999 is more than a 16-bit minor
    // version can hold, whose limit is 65535. Names are shared between kinds of type, so record IA
    // collides with interface IA, and an id may not repeat even under a new name.
    struct Case {
        std::string text;
        // A fragment of the expected message, which may say more; rows that begin with "line" also
        // fix the reported line number.
        const char* error;
    } cases[] = {
        {"", "no library statement"},
        {"helpstring \"x\"\n" + head, "line 1: the first statement must be library"},
        {"library L {0000-0000} 1.0\n", "line 1: malformed id"},
        {"library L {00000000-0000-0000-0000-0000000000AA} 1\n", "malformed version"},
        {"library L {00000000-0000-0000-0000-0000000000AA} 1.99999\n", "malformed version"},
        {head + head, "line 2: a second library statement"},
        {head + "helpstring \"open\n", "line 2: unterminated string"},
        {head + "helpstring \"a\\n\"\n", "unknown escape"},
        {head + "frobnicate\n", "unknown statement"},
        {head + "method M()\n", "outside its block"},
        {head + iface, "is not closed"},
        {head + iface + iface, "line 3: block IA is not closed"},
        {head + "end\n", "end without a block"},
        {head + iface + "method M([out] long p)\nend\n", "is not a pointer"},
        {head + iface + "method M([retval] long* p)\nend\n", "is not out"},
        {head + iface + "method M([out, retval] long* p, long q)\nend\n", "not the last"},
        {head + iface + "method M([sideways] long p)\nend\n", "unknown parameter attribute"},
        {head + iface + "method M(long p, long p)\nend\n", "declared twice"},
        {head + iface + "method M()\nmethod M()\nend\n", "declared twice"},
        {head + iface + "method M(long)\nend\n", "malformed type"},
        {head + iface + "method M(unsigned float f)\nend\n", "malformed type"},
        {head + iface + "method M(long* * p q)\nend\n", "expected a type and a name"},
        {head + iface + "method M(IMissing* p)\nend\n", "unknown type IMissing"},
        {head + iface + "method M(long p\nend\n", "expected ')'"},
        {head + "interface IA {00000000-0000-0000-0000-0000000000AB} : IB\nend\n",
         "is not an interface declared before"},
        {head + iface + "end\n" + "record IA\nend\n", "declared twice"},
        {head + iface + "end\n" +
             "interface IB {00000000-0000-0000-0000-0000000000AB} : IUnknown\nend\n",
         "used twice"},
        {head + "coclass C {00000000-0000-0000-0000-0000000000AD}\nend\n", "lists no interface"},
        {head + "record R\nend\ncoclass C {00000000-0000-0000-0000-0000000000AD}\n"
                "implements R\nend\n",
         "not an interface"},
        {head + iface +
             "end\ninterface IB {00000000-0000-0000-0000-0000000000AC} : IUnknown\n"
             "end\ncoclass C {00000000-0000-0000-0000-0000000000AD}\n"
             "implements IA default\nimplements IB default\nend\n",
         "second default"},
        {head + "record R\nfield long x junk\nend\n", "malformed type"},
        {head + "helpstring \"\"\n", "empty helpstring"},
        {head + std::string("end\0\n", 5), "unexpected character"},
        {head + "end ;\n", "unexpected character"},
    };
    // The text is a std::string with its own length: the row with an embedded zero passes five
    // characters, and the parser must object to the zero instead of ending there.
    for (const Case& c : cases) {
        auto result = ParseTypeLibDescription(c.text);
        EXPECT_FALSE(result.library) << c.text;
        EXPECT_NE(result.error.find(c.error), std::string::npos)
            << "got \"" << result.error << "\" for:\n"
            << c.text;
    }
}

} // namespace
