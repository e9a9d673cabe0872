/*
 * Checks the resource script compiler from three sides: the error text thrown for a bad script or
 * bad image art, the dependency list, and the exit code of the built program. The fixture writes
 * small inputs into a temporary folder, and most tests compile them in-process through
 * CompileScript. Error() turns a thrown ScriptError into a string that does not depend on the
 * folder, so that tables of cases can compare it. The last test instead starts the real
 * executable, because exit status and the absence of an output file can't be seen through the
 * library call.
 */
#include "Compiler.h"
#include "Emitter.h"
#include "ScriptError.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; posix_spawn below needs it to hand the test's
// environment to the child.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Ends every row with a newline, so Rows(n, ...) adds exactly n lines and the line numbers
// expected below can be counted from it.
std::string Rows(int nRows, const std::string& strRow) {
    std::string strText;
    for (int i = 0; i < nRows; ++i)
        strText += strRow + "\n";
    return strText;
}

class RescompTest : public ::testing::Test {
protected:
    void Write(const std::string& strName, const std::string& strText) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the compiler opens it. Binary mode keeps "\n" and odd bytes as given.
        std::ofstream(m_dir.File(strName), std::ios::binary) << strText;
    }

    // The error message of compiling the script, or "" when it compiles.
    std::string Error(const std::string& strScript) {
        Write("t.rc", strScript);
        try {
            rescomp::CompileScript(m_dir.File("t.rc"));
        } catch (const rescomp::ScriptError& e) {
            std::string strError = e.what();
            const std::string strFolder = m_dir.Path().string() + "/";
            // Cuts out each occurrence of the temporary folder, as a message may name more than
            // one path. Every pass shortens the text, so the loop ends, and "/tmp/d/t.rc:3: error"
            // becomes "t.rc:3: error".
            for (std::size_t at; (at = strError.find(strFolder)) != std::string::npos;)
                strError.erase(at, strFolder.size());
            return strError;
        }
        return "";
    }

    gyro::test::TempDir m_dir;
};

TEST_F(RescompTest, ScriptErrorsNameFileAndLine) {
    // A valid cursor, so that the duplicate CURSOR case fails for its repeated id and not for its
    // art.
    Write("ok.cur", "HOTSPOT 0 0\n" + Rows(32, "#"));
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {"1 MENU\nBEGIN\n  MENUITEM \"x\" 5\nEND\n", "t.rc:3: error: expected ','"},
        {"STRINGTABLE {\n 1 \"abc\n }", "t.rc:2: error: unterminated text"},
        {"STRINGTABLE {\n 1 \"a\"\n 1 \"b\" }", "t.rc:3: error: STRING 1 is defined twice"},
        {"STRINGTABLE { 70000 \"a\" }", "t.rc:1: error: an id lies between 1 and 65535"},
        {"STRINGTABLE { 1 \"\\q\" }", "t.rc:1: error: unknown escape '\\q'"},
        {"/* open\n\n", "t.rc:1: error: unterminated comment"},
        {"1 CURSOR \"ok.cur\"\n1 CURSOR \"ok.cur\"", "t.rc:2: error: CURSOR 1 is defined twice"},
        {"1 CURSOR \"none.cur\"", "t.rc:1: error: cannot read 'none.cur'"},
        {"1 FOO\n", "t.rc:2: error: unknown statement FOO"},
        {"1 MENU { MENUITEM \"a\", 0 }", "t.rc:1: error: an id lies between 1 and 65535"},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_CHILD | WS_NOSUCH\n{ }",
         "t.rc:2: error: expected style bits, found 'WS_NOSUCH'"},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE DS_SETFONT\n{ }",
         "t.rc:1: error: DS_SETFONT without a FONT"},
        {"1 DIALOG 0, 0, -1, 10 { }", "t.rc:1: error: a size lies between 0 and 32767"},
        {"1 DIALOG 0, 0, 9, 9 {\n CONTROL \"a\", 5, \"STATIC\", 0, 0, 0, 1, 1\n"
         " CONTROL \"b\", 5, \"STATIC\", 0, 0, 0, 1, 1 }",
         "t.rc:3: error: control id 5 is used twice"},
        {"1 DATA MENU { 256 }", "t.rc:1: error: a data byte lies between 0 and 255"},
        {"1 TOOLBAR 16, 0 { }", "t.rc:1: error: toolbar buttons need a size"},
    };
    // Compares only as many characters as the case spells out, so an expectation may stop before
    // the end of the message. A script that compiles yields "", which matches none of them.
    for (const Case& c : cases)
        EXPECT_EQ(Error(c.script).substr(0, c.error.size()), c.error) << c.script;
}

TEST_F(RescompTest, ImageErrorsNameTheImageFileAndLine) {
    struct Case {
        std::string statement;
        std::string art;
        std::string error;
    } cases[] = {
        {"CURSOR", "HOTSPOT 1 1\n" + Rows(31, "#"), "a.txt:32: error: a cursor needs 32 rows"},
        {"CURSOR", Rows(32, "#"), "a.txt:32: error: the cursor has no HOTSPOT line"},
        {"CURSOR", "HOTSPOT 32 1\n" + Rows(32, "#"), "a.txt:1: error: the hot spot lies outside"},
        {"CURSOR", "HOTSPOT 1 1\n" + Rows(3, "#") + "#x\n" + Rows(28, "#"),
         "a.txt:5: error: unknown cursor pixel 'x'"},
        {"CURSOR", "HOTSPOT 1 1\n" + Rows(32, std::string(33, '#')),
         "a.txt:2: error: a row is wider than 32 pixels"},
        {"BITMAP", "BITS 4\nCOLOR a 000000\nPIXELS\naa\nab\n",
         "a.txt:5: error: colour 'b' is not in the palette"},
        {"BITMAP", "BITS 4\nCOLOR a 000000\nPIXELS\naa\na\n", "a.txt:5: error: row width differs"},
        {"BITMAP", "BITS 1\nCOLOR a 000000\nCOLOR b FFFFFF\nCOLOR c 808080\nPIXELS\nabc\n",
         "a.txt:5: error: more colours than 1 bits can index"},
        {"BITMAP", "BITS 5\nPIXELS\n", "a.txt:1: error: BITS must be"},
        {"BITMAP", "BITS 4\nCOLOR a 00000G\nPIXELS\na\n", "a.txt:2: error: a colour is written"},
        {"BITMAP", "BITS 4\nCOLOR a 000000\n", "a.txt:2: error: the bitmap has no PIXELS"},
    };
    for (const Case& c : cases) {
        Write("a.txt", c.art);
        EXPECT_EQ(Error("1 " + c.statement + " \"a.txt\"").substr(0, c.error.size()), c.error)
            << c.art;
    }
}

TEST_F(RescompTest, DepfileListsTheScriptAndEveryFileItIncludes) {
    fs::create_directory(m_dir.Path() / "art dir");
    Write("art dir/a.cur", "HOTSPOT 0 0\n" + Rows(32, "."));
    Write("reg.txt", "HKCR { }");
    Write("t.rc", "1 CURSOR \"art dir/a.cur\"\n2 REGISTRY \"reg.txt\"\n");
    const rescomp::CompiledScript script = rescomp::CompileScript(m_dir.File("t.rc"));
    const std::string strDeps = rescomp::EmitDepfile(script, "/out/x.cpp");
    const std::string strFolder = m_dir.Path().string();
    // The script comes first, then the included files in the order of their statements, each on a
    // continued line.
    EXPECT_EQ(strDeps, "/out/x.cpp: \\\n  " + strFolder + "/t.rc \\\n  " + strFolder +
                           "/art\\ dir/a.cur \\\n  " + strFolder + "/reg.txt\n");
}

TEST_F(RescompTest, ProgramFailsOnAMalformedScriptAndWritesNoOutput) {
    // Resolves the running test binary through Linux's /proc and expects rescomp in the same
    // folder, so the working directory does not matter.
    const fs::path rescomp = fs::read_symlink("/proc/self/exe").parent_path() / "rescomp";
    auto run = [&](const std::string& strScript) {
        Write("t.rc", strScript);
        std::string strIn = m_dir.File("t.rc"), strOut = m_dir.File("t.cpp");
        std::string strDash = "-o";
        // posix_spawn takes mutable char pointers and a null-terminated array. The strings are
        // locals that outlive the call.
        char* argv[] = {const_cast<char*>(rescomp.c_str()), strIn.data(), strDash.data(),
                        strOut.data(), nullptr};
        pid_t pid = 0;
        int status = 0;
        // Failure to start, failure to wait and death by a signal all give -1, which can't be
        // mistaken for the exit codes 0 and 1 checked below.
        if (posix_spawn(&pid, rescomp.c_str(), nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The menu item lacks its id. This run must come before the good one, which leaves a t.cpp
    // behind and would spoil the check for no output.
    EXPECT_EQ(run("1 MENU { MENUITEM \"x\" }"), 1);
    EXPECT_FALSE(fs::exists(m_dir.File("t.cpp")));
    EXPECT_EQ(run("STRINGTABLE { 1 \"x\" }"), 0);
    EXPECT_TRUE(fs::exists(m_dir.File("t.cpp")));
}

} // namespace
