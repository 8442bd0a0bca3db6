// mxr77c-cli: the command-line companion of the application. Argument handling
// and output only; every rule lives in the core.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/indSettingsPlace.h"
#include "model/cmcChType.h"
#include "text/BuiltinTable.h"
#include "text/cmcGTex.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliSettings.h"

namespace {

// The top-level help footer, printed by --help and help. Each subcommand's footer points here
// rather than repeating it, so any new exit status belongs in this text.
const char kExitStatus[] =
    "Exit status: 0 on success; check, dump and new return the file error code\n"
    "(1 open, 2 access, 3 model, 4 extra code, 5 map revision, 6 format,\n"
    "7 coverage, 8 data); 64 for a usage error.\n"
    "export-csv and import-csv return those codes or the CSV codes: 10 entry\n"
    "number out of range, 12 no header for the list, 13 header mismatch; the\n"
    "error box goes to standard error, the import report to standard output.\n"
    "set and sheet return the file error code of the open or the save; set\n"
    "returns 24 when a cell refused an edit, and with --strict 25 when a cell\n"
    "adjusted one (clamped or cut); then nothing is written.\n"
    "\nPORT is --port N (1-256; by default the port selected in the application\n"
    "or by 'search') or --device PATH. The clone commands\n"
    "return the clone result code (2 port, 3 echo, 4 no answer, 5 bad data,\n"
    "6 counter, 7 size, 8 overflow, 9 not this radio's image, 10 write not\n"
    "accepted, 11 port write, 12 radio information, 13 no port answered);\n"
    "refused before writing: 20 data errors, 21 another extra code, 22 the\n"
    "file was rejected or could not be saved, 23 no serial port support;\n"
    "130 when Ctrl+C ended a read, write or verify.\n"
    "verify returns 30 when the radio holds other data than the file over the\n"
    "ranges a write sends (the differences on standard output), or the clone\n"
    "result code of its read. diff returns 0 when the files hold the same, 1\n"
    "when they differ, 2 when one cannot be opened. batch returns 0 when every\n"
    "row is verified (now or in an earlier run with the same log), 31 otherwise,\n"
    "22 when a file is rejected.\n"
    "doctor returns 0 when every check passes, else the number of the first\n"
    "that failed: 1 the port exists, 2 permission to open it, 3 no other\n"
    "program holds it, 4 no service that takes USB serial adapters runs, 5 the\n"
    "adapter and its driver, 6 latency, 7 the radio answers.\n"
    "write --backup and batch --backup read the radio first and keep that image\n"
    "in the history; when that read fails nothing is written and the exit status\n"
    "is the read's clone result code (batch: the row fails).\n"
    "history returns 41 when the history cannot be read; history show returns 40\n"
    "when there is no entry with that number, 41 when its image cannot be read,\n"
    "22 when the file cannot be saved. A history that cannot be written is a\n"
    "warning on standard error; the exit status stays the clone's.\n"
    "\nLanguage: --lang, else the language chosen in the application. Texts of the\n"
    "program (messages, sheets, labels and values as the sheets show them) come\n"
    "in that language; the tool's own words (usage, reports, the field names of\n"
    "dump and its JSON) are English. Entry numbers in edits count from 0 (the\n"
    "sheets number their rows from 1).\n";

// The subcommands, for the nearest one to a misspelled name.
const char* const kSubcommands[] = {"text",  "check", "dump",       "new",        "sheet",
                                    "set",   "diff",  "export-csv", "import-csv", "info",
                                    "read",  "write", "memwrite",   "verify",     "search",
                                    "batch", "print", "doctor",     "history"};

// Edit distance (insertions, deletions and substitutions), kept in a single row of the table. For
// example, Distance("reed", "read") is 1 and Distance("veryfy", "verify") is 1.
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        // diagonal carries the previous row's value at j-1, which is overwritten before the
        // substitution case can read it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The three terms are deletion, insertion, and substitution; a substitution is free
            // when the characters match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The first word that is no option names the subcommand; an unknown one is
// said as such, with the nearest name, instead of "a subcommand is required".
std::optional<std::string> UnknownSubcommand(int argc, char** argv) {
    // Only the first word that is not an option is examined: once one is found, the loop always
    // returns, so the arguments after the subcommand are never looked at.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // --lang takes its value as the next word, which must not be taken for the subcommand. The
        // form --lang=en starts with '-' and is skipped below.
        if (word == "--lang") {
            ++i;
            continue;
        }
        if (word.rfind("-", 0) == 0) {
            continue;
        }
        // A known name is left for CLI11 to parse, and any error in its arguments is reported by
        // the parser.
        for (const char* name : kSubcommands) {
            if (word == name) {
                return std::nullopt;
            }
        }
        // The comparison is strict, so a tie keeps the name that comes earlier in kSubcommands,
        // starting from "text".
        std::string nearest = kSubcommands[0];
        for (const char* name : kSubcommands) {
            if (Distance(word, name) < Distance(word, nearest)) {
                nearest = name;
            }
        }
        std::string message = "'" + word + "' is not a subcommand";
        // A suggestion is offered only within two edits. "reed" suggests "read"; a word far from
        // every name gets the bare message.
        if (Distance(word, nearest) <= 2) {
            message += "; did you mean '" + nearest + "'?";
        }
        return message;
    }
    // With no word that is not an option, the parser's own missing-subcommand error is left to
    // report it.
    return std::nullopt;
}

// Any stored value other than English, including no stored value, selects Japanese.
void UseStoredLanguage() {
    const std::optional<int32_t> stored =
        CliKeyStore().ReadInt(indSettingsPlace::kViewGroup, "Language");
    CliSetLanguage(stored.value_or(BuiltinTable::kJapanese) == BuiltinTable::kEnglish
                       ? BuiltinTable::kEnglish
                       : BuiltinTable::kJapanese);
}

// What runs once the arguments are parsed.
using Job = std::function<int()>;

// Registers a subcommand whose job is only chosen, not run, during parsing. The callback stores
// run into job, which main calls after the parse and the language setting.
CLI::App* Command(CLI::App& app, const std::string& name, const std::string& what, Job& job,
                  Job run) {
    CLI::App* sub = app.add_subcommand(name, what);
    sub->footer("Exit statuses: see 'mxr77c-cli --help'.");
    // job is captured by reference, so it must outlive the parse; main's local does. sub is
    // captured for its name, which the usage-error hint uses.
    sub->parse_complete_callback([sub, &job, run = std::move(run)] {
        CliSetSubcommand(sub->get_name());
        job = run;
    });
    return sub;
}

// Both options write into the one CliPortArgs the caller passes in. A port left at 0 means the
// selected port is used. --device excludes --port, so giving both is a parse error.
void AddPort(CLI::App* sub, CliPortArgs& port) {
    CLI::Option* number =
        sub->add_option("--port", port.port,
                        "COM port number N (default: the port selected in the application)")
            ->check(CLI::Range(1, 256));
    sub->add_option("--device", port.device, "the serial device at PATH")->excludes(number);
}

// The values are static because the captureless jobs read them after this function has returned.
// Subcommands share them, since require_subcommand(1) means only one subcommand's options are ever
// filled.
void AddFileCommands(CLI::App& app, Job& job) {
    static std::string file;
    static std::string second;
    static std::string out;
    // json is shared by dump and diff; both read it through their own --json flag.
    static bool json = false;
    // -1 means no LINE was given, and CliText then prints the whole body.
    static int line = -1;
    static std::vector<std::string> edits;
    // For text, file holds the KEY, and for new it holds OUT; second serves as SHEET for sheet and
    // B for diff.
    CLI::App* text = Command(app, "text", "show a text of the built-in table", job,
                             [] { return CliText(file, line); });
    text->add_option("KEY", file, "the key")->required();
    text->add_option("LINE", line, "one line of it, from 0")->check(CLI::Range(0, 1000000));
    CLI::App* check = Command(app, "check", "check an image file as File > Open does", job,
                              [] { return CliCheck(file); });
    check->add_option("FILE", file)->required();
    CLI::App* dump = Command(app, "dump", "show the settings an image file holds", job,
                             [] { return CliDump(file, json); });
    dump->add_option("FILE", file)->required();
    dump->add_flag("--json", json, "as JSON");
    CLI::App* created = Command(app, "new", "write a new document as File > New, then Save", job,
                                [] { return CliNew(file); });
    created->add_option("OUT", file)->required();
    CLI::App* sheet = Command(app, "sheet", "print the texts of a sheet over an image file", job,
                              [] { return CliSheet(file, second); });
    sheet->add_option("FILE", file)->required();
    sheet->add_option("SHEET", second)->required();
    static bool strict = false;
    CLI::App* set = Command(app, "set",
                            "edit cells as the sheets do, then Save; an edit a cell adjusts is "
                            "reported, one it refuses writes nothing",
                            job, [] { return CliSet(file, edits, out, strict); });
    set->add_option("FILE", file)->required();
    set->add_option("EDIT", edits,
                    "[CT_X.]CL_Y[n] then =TEXT, + (Space), - (Backspace) or @V (choose list "
                    "value V); n counts from 0, the category CT_X of a list link may be left "
                    "out")
        ->required();
    set->add_option("-o", out, "save to OUT instead of FILE");
    set->add_flag("--strict", strict, "an edit a cell adjusts (clamps, cuts) counts as refused");
    CLI::App* diff = Command(app, "diff",
                             "the differences of two image files as the sheets show "
                             "them",
                             job, [] { return CliDiffImages(file, second, json); });
    diff->add_option("A", file)->required();
    diff->add_option("B", second)->required();
    diff->add_flag("--json", json, "as JSON");
}

// The lists map is only needed while the options are built: CheckedTransformer keeps its own copy
// and turns "indv" or "group" into the list type, rejecting any other word.
void AddCsvCommands(CLI::App& app, Job& job) {
    static std::string file;
    static std::string csv;
    static std::string out;
    // kNone is never passed on, because --list is required by both commands.
    static uint32_t list = cmcChType::kNone;
    const std::map<std::string, uint32_t> lists = {{"indv", cmcChType::kIndvList},
                                                   {"group", cmcChType::kGrpList}};
    CLI::App* exported = Command(app, "export-csv", "write one list of an image file as CSV", job,
                                 [] { return CliExportCsv(file, list, out); });
    exported->add_option("FILE", file)->required();
    exported->add_option("--list", list, "indv or group")
        ->required()
        ->transform(CLI::CheckedTransformer(lists));
    exported->add_option("-o", out, "the CSV file")->required();
    CLI::App* imported =
        Command(app, "import-csv",
                "read a list from CSV and save the image to OUT (or FILE); nothing is written "
                "on failure",
                job, [] { return CliImportCsv(file, list, csv, out); });
    imported->add_option("FILE", file)->required();
    imported->add_option("IN", csv, "the CSV file")->required();
    imported->add_option("--list", list, "indv or group")
        ->required()
        ->transform(CLI::CheckedTransformer(lists));
    imported->add_option("-o", out, "save to OUT instead of FILE");
}

// Every clone command fills the same file and port. Each calls AddPort, so --port and --device are
// accepted after any of them.
void AddCloneCommands(CLI::App& app, Job& job) {
    static std::string file;
    static CliPortArgs port;
    CLI::App* info = Command(app, "info", "show the radio's model name and revision", job,
                             [] { return CliInfo(port); });
    AddPort(info, port);
    CLI::App* read = Command(app, "read", "read the radio into an image file", job,
                             [] { return CliRead(file, port); });
    read->add_option("-o", file, "the image file")->required();
    AddPort(read, port);
    static bool backup = false;
    CLI::App* write = Command(app, "write", "write an image file to the radio", job,
                              [] { return CliWrite(file, port, backup); });
    write->add_option("FILE", file)->required();
    write->add_flag("--backup", backup,
                    "read the radio first and keep its image in the history (operation "
                    "'before write'); when that read fails nothing is written");
    AddPort(write, port);
    // memwrite and verify take the same arguments, so one table row each registers them with
    // identical options.
    const struct {
        const char* name;
        const char* what;
        int (*run)(const std::string&, const CliPortArgs&);
    } sending[] = {
        {"memwrite", "write only the memory part of an image file", CliMemWrite},
        {"verify", "read the radio and compare it with FILE over the ranges a write sends",
         CliVerify},
    };
    for (const auto& s : sending) {
        // run is captured by value because s belongs to the loop, while file and port are statics
        // reached without capture.
        CLI::App* sub =
            Command(app, s.name, s.what, job, [run = s.run] { return run(file, port); });
        sub->add_option("FILE", file)->required();
        AddPort(sub, port);
    }
    CLI::App* doctor = Command(app, "doctor",
                               "test the connection: the port, its permission, other programs, "
                               "services that take USB serial adapters, the adapter, its latency "
                               "and the radio's answer, each with what to do",
                               job, [] { return CliDoctor(port); });
    AddPort(doctor, port);
    // search takes no options at all: it finds the port itself and saves the selection.
    Command(app, "search",
            "find the port the radio answers on, print its number and select it (saved in the "
            "settings, for the application and this tool)",
            job, [] { return CliSearch(); });
}

// --port and --device fill vectors here, so each may be repeated, unlike in the single-radio
// commands.
void AddBatch(CLI::App& app, Job& job) {
    static CliBatchArgs args;
    CLI::App* batch = Command(app, "batch",
                              "program a fleet: each row of RADIOS.csv applied to TEMPLATE, "
                              "written to a radio and verified, one radio per port at a time",
                              job, [] { return CliBatch(args); });
    batch->add_option("TEMPLATE", args.templateFile, "the image every radio starts from")
        ->required();
    batch->add_option("--radios", args.radios, "the per-radio values, one row per radio")
        ->required();
    batch->add_option("--port", args.ports,
                      "COM port number N (repeatable; default: the selected port)")
        ->check(CLI::Range(1, 256));
    batch->add_option("--device", args.devices, "a serial device (repeatable)");
    batch->add_option("--log", args.log, "append a line per radio; rows verified are skipped");
    // The range allows up to one day in seconds; 0 is accepted and, as the help says, means no
    // limit.
    batch
        ->add_option("--wait", args.waitSeconds,
                     "seconds a port waits for a radio to answer (default 60, 0 no limit)")
        ->check(CLI::Range(0, 86400));
    batch->add_flag("--backup", args.backup,
                    "read each radio first and keep its image in the history; a radio whose "
                    "read fails is not written");
}

// showing is set by the nested show subcommand's callback. The history job reads it only when it
// runs after the whole parse, so the order of the two callbacks does not matter.
void AddHistory(CLI::App& app, Job& job) {
    static CliHistoryArgs args;
    static bool showing = false;
    static int64_t number = 0;
    static std::string out;
    CLI::App* history =
        Command(app, "history",
                "list the reads and writes kept in the history, newest first (the folder: the "
                "settings' HistoryFolder, else $XDG_DATA_HOME/mxr77c/history)",
                job, [] { return showing ? CliHistoryShow(number, out) : CliHistory(args); });
    history->add_option("--device-id", args.deviceId, "only the radio MAKER-INDIVIDUAL (12-3456)");
    history->add_option("--name", args.name, "only radios whose name holds TEXT (any case)");
    history->add_option("--since", args.since, "only from the UTC date (2024-05-01[T12:00])");
    history->add_option("--operation", args.operation,
                        "only read, write, memwrite, verify or 'before write'");
    history->add_flag("--json", args.json, "as JSON");
    CLI::App* show = history->add_subcommand("show", "save entry N's image as an image file");
    show->parse_complete_callback([] { showing = true; });
    // PositiveNumber rejects 0 and negative numbers, so N must be at least 1.
    show->add_option("N", number, "the entry's number")->required()->check(CLI::PositiveNumber);
    show->add_option("-o", out, "the image file")->required();
}

void AddPrint(CLI::App& app, Job& job) {
    static CliPrintArgs args;
    CLI::App* print =
        Command(app, "print",
                "print sheets of an image file to a PDF file (A4, 600 dpi by "
                "default)",
                job, [] {
                    // This is true when both or neither of --sheet and --all are given. With
                    // neither, all is false and !sheet.empty() is false, so the usage error
                    // follows. Both together are already refused by excludes.
                    if (args.all == !args.sheet.empty()) {
                        return CliUsageError("print takes either --sheet NAME or --all");
                    }
                    return CliPrint(args);
                });
    print->add_option("FILE", args.file)->required();
    CLI::Option* sheet = print->add_option("--sheet", args.sheet, "the sheet to print");
    print->add_flag("--all", args.all, "every sheet of the tree")->excludes(sheet);
    print->add_option("-o", args.out, "the PDF file")->required();
    // The default resolution comes from CliPrintArgs; only the range is checked here.
    print->add_option("--dpi", args.dpi, "resolution")->check(CLI::Range(72, 2400));
}

}  // namespace

// The order of main is: build the options, screen the first words, parse, resolve the language,
// then run the chosen job.
int main(int argc, char** argv) {
    CLI::App app("The command-line companion of MX-R77C.", "mxr77c-cli");
    app.footer(kExitStatus);
    // Exactly one top-level subcommand is allowed; a second word naming another subcommand is not
    // taken as one.
    app.require_subcommand(1);
    // --lang may come after the subcommand's own arguments.
    app.fallthrough();
    std::string language;
    app.add_option("--lang", language, "the language of the texts")
        ->check(CLI::IsMember({"ja", "en"}));
    Job job;
    AddFileCommands(app, job);
    AddCsvCommands(app, job);
    AddCloneCommands(app, job);
    AddBatch(app, job);
    AddPrint(app, job);
    AddHistory(app, job);
    // With no arguments at all, the help goes to standard error with the usage status, as an
    // error.
    if (argc < 2) {
        std::fputs(app.help().c_str(), stderr);
        return CliExit::kUsage;
    }
    // A first word of help is handled before UnknownSubcommand, which would otherwise reject it
    // because help is not in kSubcommands.
    if (std::string(argv[1]) == "help") {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    }
    // The screening runs before the parse, so a misspelled subcommand gets the nearest-name hint
    // instead of CLI11's message.
    if (const std::optional<std::string> unknown = UnknownSubcommand(argc, argv)) {
        return CliUsageError(*unknown);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // app.exit prints the help and returns CLI11's status for a help request.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Every other parse error goes through CliUsageError, so it carries the subcommand hint
        // and the usage exit status.
        return CliUsageError(e.what());
    }
    // The language must be set before the job runs. CliTable loads its lines once, on its first
    // call, in whatever language is set at that moment.
    if (language.empty()) {
        UseStoredLanguage();
    } else {
        CliSetLanguage(language == "en" ? BuiltinTable::kEnglish : BuiltinTable::kJapanese);
    }
    // job stays empty only if no subcommand's callback ran; the fallback still reports this as a
    // usage error.
    return job ? job() : CliUsageError("no subcommand");
}
