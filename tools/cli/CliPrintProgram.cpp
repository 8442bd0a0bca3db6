// print runs the printing program: printing needs the window libraries, which
// the tool does without so that it starts at once and builds without them.
// The program sits beside the tool in a build tree and in libexec/mxr77c when
// installed; it gets the arguments as parsed here, so help, usage errors and
// the language stay the tool's, and its exit status is the tool's.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/cmcCompanionFiles.h"
#include "text/BuiltinTable.h"
#include "tools/cli/Cli.h"

namespace {

const char kProgram[] = "mxr77c-print";
// Relative to bin/, as every installation prefix lays it out.
const char kInstalledFolder[] = "../libexec/mxr77c";

// The folders the program may be in, in the order they are searched.
std::vector<std::string> Folders() {
    const std::string exe = cmcCompanionFiles::ForThisProgram().ExeFolder();
    return {exe, (std::filesystem::path(exe) / kInstalledFolder).lexically_normal().string()};
}

// The program's arguments; values go with '=' and the file after "--", so
// that none of them is taken for an option.
std::vector<std::string> Arguments(const CliPrintArgs& args) {
    std::vector<std::string> words = {kProgram};
    words.push_back(std::string("--lang=") +
                    (CliLanguage() == BuiltinTable::kEnglish ? "en" : "ja"));
    words.push_back(args.all ? "--all" : "--sheet=" + args.sheet);
    words.push_back("--out=" + args.out);
    words.push_back("--dpi=" + std::to_string(args.dpi));
    words.push_back("--");
    words.push_back(args.file);
    return words;
}

}  // namespace

int CliPrint(const CliPrintArgs& args) {
    const std::vector<std::string> folders = Folders();
    std::string program;
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + kProgram;
        if (program.empty() && ::access(path.c_str(), X_OK) == 0) {
            program = path;
        }
    }
    if (program.empty()) {
        return CliUsageError("printing is not available in this build (no " +
                             std::string(kProgram) + " in " + folders[0] + " or " + folders[1] +
                             ")");
    }
    std::vector<std::string> words = Arguments(args);
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "mxr77c-cli: cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    return CliExit::kUsage;
}
