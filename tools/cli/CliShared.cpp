// What every subcommand shares, in the tool and in its printing program:
// the text table in the chosen language, output in UTF-8, usage errors.
#include <cstdio>
#include <string>

#include "files/cmcCompanionFiles.h"
#include "text/BuiltinTable.h"
#include "text/cmcGTex.h"
#include "tools/cli/Cli.h"
#include "util/Cp932.h"

namespace {

// The language of the texts: the application's setting unless --lang says.
int32_t g_language = BuiltinTable::kJapanese;
// The subcommand being parsed, for the hint after a usage error.
std::string g_subcommand;

}  // namespace

void CliSetLanguage(int32_t language) {
    g_language = language;
}

int32_t CliLanguage() {
    return g_language;
}

void CliSetSubcommand(const std::string& name) {
    g_subcommand = name;
}

void CliPrintOut(const std::string& cp932) {
    std::fputs(Cp932::ToUtf8(cp932).c_str(), stdout);
}

void CliPrintErr(const std::string& cp932) {
    std::fputs(Cp932::ToUtf8(cp932).c_str(), stderr);
}

cmcGTex& CliTable() {
    static cmcGTex table;
    static bool loaded = table.SetLines(BuiltinTable::LinesFor(g_language));
    (void)loaded;
    return table;
}

std::string CliCompanionFile(const std::string& name) {
    return cmcCompanionFiles::ForThisProgram().PathOf(name);
}

int CliUsageError(const std::string& message) {
    std::fprintf(stderr, "mxr77c-cli: %s\n", message.c_str());
    const std::string help =
        g_subcommand.empty() ? "mxr77c-cli --help" : "mxr77c-cli " + g_subcommand + " --help";
    std::fprintf(stderr, "Try '%s'.\n", help.c_str());
    return CliExit::kUsage;
}
