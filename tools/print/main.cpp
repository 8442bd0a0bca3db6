// mxr77c-print: the print subcommand of mxr77c-cli as a program of its own,
// the one part of the tool that needs the window libraries. The tool checks
// the arguments and runs it with them; see 'mxr77c-cli print --help'.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "text/BuiltinTable.h"
#include "tools/cli/Cli.h"

int main(int argc, char** argv) {
    CLI::App app("Prints sheets of an image file to a PDF file for 'mxr77c-cli print'.",
                 "mxr77c-print");
    CliPrintArgs args;
    std::string language = "ja";
    app.add_option("--lang", language, "the language of the texts")
        ->check(CLI::IsMember({"ja", "en"}));
    app.add_option("FILE", args.file)->required();
    CLI::Option* sheet = app.add_option("--sheet", args.sheet, "the sheet to print");
    app.add_flag("--all", args.all, "every sheet of the tree")->excludes(sheet);
    app.add_option("-o,--out", args.out, "the PDF file")->required();
    app.add_option("--dpi", args.dpi, "resolution")->check(CLI::Range(72, 2400));
    CliSetSubcommand("print");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return CliUsageError(e.what());
    }
    if (args.all == !args.sheet.empty()) {
        return CliUsageError("print takes either --sheet NAME or --all");
    }
    CliSetLanguage(language == "en" ? BuiltinTable::kEnglish : BuiltinTable::kJapanese);
    return CliPrint(args);
}
