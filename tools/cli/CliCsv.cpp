/*
 * Opens an image file and exports one channel list to CSV, or imports a CSV list into it and saves
 * the result. CsvRun owns the image, the initial image, the prompt and an event manager on a
 * virtual timer host, and builds the CSV file over them. Open must succeed first. Import also
 * needs LoadInitial, which gives the CSV file the initial image. A successful import prints the
 * CSV file's report lines, then saves to the output path or over the input image.
 */
#include "runtime/cmcEvMan.h"
#include "runtime/cmcVirtualTimerHost.h"
#include "files/FileErr.h"
#include "files/cmcCsvFile.h"
#include "files/cmcFileProblem.h"
#include "files/indImageFile.h"
#include "model/cmcChType.h"
#include "model/cmcEeprom.h"
#include "model/indModelRules.h"
#include "text/cmcGTex.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliPrompt.h"

// CSV export and import of one list of an image file, as the Import and
// Export commands run them on the document.
namespace {

class CsvRun {
public:
    // The CSV file is declared last, so the event manager, prompt and image it is given are
    // already constructed.
    CsvRun() : m_csv(m_events, CliTable(), &m_prompt) {
        m_csv.SetIds(indModelRules::kModelCode, indModelRules::kExtraCode);
        m_csv.SetImage(&m_image);
    }
    int Open(const std::string& path) { return CliOpenImage(path, m_image); }
    int LoadInitial() {
        indImageFile files(CliTable(), &m_prompt);
        // The initial image is the companion file named by the table's GI_App_InitialFile line.
        const std::string path = CliCompanionFile(CliTable().GetLine("GI_App_InitialFile", 0));
        m_initial.SetSize(indModelRules::kImageSize);
        const int result = files.LoadInitial(path, m_initial);
        // On failure the program's own message for the initial file is shown and the code is
        // returned, so the import is skipped.
        if (result != FileErr::kNone) {
            files.ShowInitialFileError(path);
        }
        m_csv.SetInitialImage(&m_initial);
        return result;
    }
    cmcCsvFile& Csv() { return m_csv; }
    int Save(const std::string& path) { return CliSaveImage(path, m_image); }

private:
    cmcVirtualTimerHost m_host;
    cmcEvMan m_events{m_host};
    CliPrompt m_prompt;
    cmcEeprom m_image;
    cmcEeprom m_initial;
    cmcCsvFile m_csv;
};

// Any list type other than kIndvList is named "group".
const char* ListName(uint32_t chType) {
    return chType == cmcChType::kIndvList ? "indv" : "group";
}

// The file and the reason after the import's own box: why the file could not
// be read, or which list it holds when it is the other list's.
void ExplainImport(cmcCsvFile& csv, const std::string& path, uint32_t chType, int result) {
    if (result == FileErr::kFileOpen) {
        CliNameProblem(path, cmcFileProblem::OfReading(path));
    } else if (result == cmcCsvFile::kInvalidHeader) {
        // If the header belongs to the other list, the user is told which --list to use. Importing
        // a file with an indv header as group gives "holds the indv list; import it with --list
        // indv".
        const uint32_t other = csv.ListOfFile(path);
        CliNameProblem(path, other != cmcChType::kNone && other != chType
                                 ? std::string("holds the ") + ListName(other) +
                                       " list; import it with --list " + ListName(other)
                                 : "its header is that of neither list");
    }
}

}  // namespace

// An open failure returns its code unchanged. Only open or access failures of the output get a
// reason line.
int CliExportCsv(const std::string& file, uint32_t chType, const std::string& out) {
    CsvRun run;
    const int opened = run.Open(file);
    if (opened != FileErr::kNone) {
        return opened;
    }
    const int result = run.Csv().ExportSheet(out, chType);
    if (result == FileErr::kFileOpen || result == FileErr::kFileAccess) {
        CliNameProblem(out, cmcFileProblem::OfWriting(out));
    }
    return result;
}

// Each step runs only if the previous one succeeded; any failure returns its code without saving.
int CliImportCsv(const std::string& file, uint32_t chType, const std::string& csv,
                 const std::string& out) {
    CsvRun run;
    int result = run.Open(file);
    if (result == FileErr::kNone) {
        result = run.LoadInitial();
    }
    if (result == FileErr::kNone) {
        result = run.Csv().ImportSheet(csv, chType);
        ExplainImport(run.Csv(), csv, chType, result);
    }
    if (result != FileErr::kNone) {
        return result;
    }
    for (const std::string& line : run.Csv().ReportLines()) {
        CliPrintOut(line + "\n");
    }
    // An empty output path saves over the input image.
    return run.Save(out.empty() ? file : out);
}
