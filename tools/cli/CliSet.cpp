// set FILE EDIT... [-o OUT] [--strict]: edits an image file cell by cell,
// through the same link handler, and with the same requests, as the sheets
// use. Every edit takes effect as given or is reported: one the cell adjusted
// (clamped, cut) is a warning, one it refused stops the command before
// anything is written.
#include <cstdio>
#include <string>
#include <vector>

#include "files/FileErr.h"
#include "model/cmcEeprom.h"
#include "model/indCellEdit.h"
#include "model/indModelRules.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliDocHost.h"
#include "util/Cp932.h"

std::string CliEditReport(const indCellEdit& edit, indCellEdit::Outcome outcome,
                          const std::string& receiver) {
    if (outcome == indCellEdit::Outcome::Refused) {
        return edit.Target() + " '" + Cp932::ToUtf8(edit.Text()) + "' refused";
    }
    std::string shown = Cp932::ToUtf8(edit.ShownText());
    shown.erase(0, shown.find_first_not_of(' '));
    return edit.Target() + " adjusted, " + receiver + " gets '" + shown + "'";
}

int CliSet(const std::string& file, const std::vector<std::string>& texts, const std::string& out,
           bool strict) {
    std::vector<indCellEdit> edits(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string error = indCellEdit::Parse(texts[i], edits[i]);
        if (!error.empty()) {
            return CliUsageError(error);
        }
    }
    const std::string target = out.empty() ? file : out;
    if (CliCheckWritable(target) != 0) {
        return FileErr::kFileOpen;
    }
    cmcEeprom image;
    image.SetSize(indModelRules::kImageSize);
    int result = CliOpenImage(file, image);
    if (result != FileErr::kNone) {
        return result;
    }
    CliDocHost host(image);
    int status = 0;
    for (indCellEdit& edit : edits) {
        const indCellEdit::Outcome outcome = edit.Apply(host);
        if (outcome == indCellEdit::Outcome::Applied) {
            continue;
        }
        const bool refused = outcome == indCellEdit::Outcome::Refused;
        std::fprintf(stderr, "mxr77c-cli: %s%s\n", CliEditReport(edit, outcome, "the file").c_str(),
                     refused ? "" : (strict ? " (--strict: refused)" : ""));
        if (refused) {
            status = CliExit::kEditRefused;
        } else if (strict && status == 0) {
            status = CliExit::kEditAdjusted;
        }
    }
    if (status != 0) {
        std::fprintf(stderr, "mxr77c-cli: nothing is written\n");
        return status;
    }
    return CliSaveImage(target, image);
}
