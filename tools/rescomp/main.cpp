// rescomp: compiles a resource script into a C++ source file that defines the resource
// directory of a module.
//
//   rescomp <script.rc> -o <output.cpp> [--depfile <output.d>]

#include "Compiler.h"
#include "Emitter.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Written beside the target and renamed over it, so a failed run leaves no half file.
bool WriteFile(const std::string& strPath, const std::string& strText) {
    const std::string strTemp = strPath + ".tmp";
    {
        std::ofstream out(strTemp, std::ios::binary | std::ios::trunc);
        out << strText;
        if (!out.flush())
            return false;
    }
    return std::rename(strTemp.c_str(), strPath.c_str()) == 0;
}

int Usage() {
    std::cerr << "usage: rescomp <script.rc> -o <output.cpp> [--depfile <output.d>]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string strScript, strOutput, strDepfile;
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if ((strArg == "-o" || strArg == "--depfile") && i + 1 < argc)
            (strArg == "-o" ? strOutput : strDepfile) = argv[++i];
        else if (strScript.empty() && strArg[0] != '-')
            strScript = strArg;
        else
            return Usage();
    }
    if (strScript.empty() || strOutput.empty())
        return Usage();
    try {
        const rescomp::CompiledScript script = rescomp::CompileScript(strScript);
        if (!WriteFile(strOutput, rescomp::EmitSource(script)) ||
            (!strDepfile.empty() &&
             !WriteFile(strDepfile, rescomp::EmitDepfile(script, strOutput)))) {
            std::cerr << "rescomp: cannot write " << strOutput << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
