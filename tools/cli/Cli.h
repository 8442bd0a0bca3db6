#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/indCellEdit.h"
#include "model/indImageDiff.h"

class cmcEeprom;
class cmcGTex;

// Exit statuses of the command-line tool beyond the result codes it passes on.
namespace CliExit {
constexpr int kUsage = 64;
// set: an edit the cell refused, or with --strict one it adjusted; nothing
// is written.
constexpr int kEditRefused = 24;
constexpr int kEditAdjusted = 25;
// A read, write or verify ended by Ctrl+C (128 + SIGINT, as shells count).
constexpr int kInterrupted = 130;
constexpr int kDiffTrouble = 2;
}  // namespace CliExit

// Where a clone command talks to the radio: COM port number N (0: the port
// the application has selected) or a device path.
struct CliPortArgs {
    int port = 0;
    std::string device;
};

struct CliPrintArgs {
    std::string file;
    std::string sheet;  // or all
    bool all = false;
    std::string out;
    int dpi = 600;
};

struct CliBatchArgs {
    std::string templateFile;
    std::string radios;
    std::string log;
    int waitSeconds = 60;
    std::vector<int> ports;  // both empty: the selected port
    std::vector<std::string> devices;
    bool backup = false;  // each radio read and kept in the history before its write
};

struct CliHistoryArgs {
    std::string deviceId;
    std::string name;  // UTF-8
    std::string since;
    std::string operation;
    bool json = false;
};

// Subcommands, their arguments parsed; each returns the exit status.
int CliText(const std::string& key, int line);  // line -1: the whole body
int CliCheck(const std::string& file);
int CliDump(const std::string& file, bool json);
int CliNew(const std::string& out);
int CliSheet(const std::string& file, const std::string& sheet);
// strict: an edit the cell adjusted counts as refused.
int CliSet(const std::string& file, const std::vector<std::string>& edits, const std::string& out,
           bool strict);
int CliExportCsv(const std::string& file, uint32_t chType, const std::string& out);
int CliImportCsv(const std::string& file, uint32_t chType, const std::string& csv,
                 const std::string& out);
int CliInfo(const CliPortArgs& port);
int CliRead(const std::string& out, const CliPortArgs& port);
// backup: the radio is read and kept in the history first; a failed read
// writes nothing and is the exit status.
int CliWrite(const std::string& file, const CliPortArgs& port, bool backup = false);
int CliMemWrite(const std::string& file, const CliPortArgs& port);
int CliVerify(const std::string& file, const CliPortArgs& port);
int CliSearch();
// The connection test: 0 when every check passes, else the first failing
// check's number (1-7).
int CliDoctor(const CliPortArgs& port);
// In the tool: runs the printing program with these arguments; in the
// printing program: prints.
int CliPrint(const CliPrintArgs& args);
int CliBatch(const CliBatchArgs& args);
// history: the entries, newest first; show: entry number's image saved to out.
int CliHistory(const CliHistoryArgs& args);
int CliHistoryShow(int64_t number, const std::string& out);

// diff: 0 when the two files hold the same, 1 when they differ, 2 when one
// cannot be opened (its error shown on standard error).
int CliDiffImages(const std::string& first, const std::string& second, bool json);
// The differences as a table (sheet, row, item, first, second; tab-separated)
// or as JSON.
void CliPrintDifferences(const std::vector<indImageDiff::Difference>& differences, bool json);

// The language of the texts (BuiltinTable's), set before the table is first
// used; and the subcommand being run, named by usage errors.
void CliSetLanguage(int32_t language);
int32_t CliLanguage();
void CliSetSubcommand(const std::string& name);

// The built-in text table, loaded on first use.
cmcGTex& CliTable();

// The path of a file that ships with the programs (beside this executable in a
// build tree, in share/mxr77c when installed).
std::string CliCompanionFile(const std::string& name);

// Opens an image file with every check of File > Open into image; problems
// are reported on standard error. Returns the file error code.
int CliOpenImage(const std::string& path, cmcEeprom& image);
// Saves an image file as Save does; a failure is reported with the file's
// name and reason. Returns the file error code.
int CliSaveImage(const std::string& path, cmcEeprom& image);
// Before any work whose result goes to path: 0 when it can be written, else
// the open error shown with the file's name and reason, and its code (1).
int CliCheckWritable(const std::string& path);
// "mxr77c-cli: PATH: REASON" on standard error; nothing for an empty reason.
void CliNameProblem(const std::string& path, const std::string& reason);

// Writes code page 932 text to a stream as UTF-8.
void CliPrintOut(const std::string& cp932);
void CliPrintErr(const std::string& cp932);

// An edit that did not take effect as given, as set and batch both say it:
// "TARGET adjusted, RECEIVER gets 'SHOWN'" or "TARGET 'TEXT' refused" (UTF-8).
std::string CliEditReport(const indCellEdit& edit, indCellEdit::Outcome outcome,
                          const std::string& receiver);

// Reports a usage error on standard error and returns kUsage; the hint
// names the subcommand's own help when one was given.
int CliUsageError(const std::string& message);
