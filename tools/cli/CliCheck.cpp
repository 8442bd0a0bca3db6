// Opening and saving image files for every subcommand, and check: the
// program's own message first, then a line naming the file and the reason.
#include <cstdio>
#include <string>

#include "files/FileErr.h"
#include "files/cmcFileProblem.h"
#include "files/cmcRcfFile.h"
#include "files/indImageFile.h"
#include "model/indModelRules.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliPrompt.h"

// An empty reason prints nothing, so callers may pass an unknown reason through.
void CliNameProblem(const std::string& path, const std::string& reason) {
    if (!reason.empty()) {
        std::fprintf(stderr, "mxr77c-cli: %s: %s\n", path.c_str(), reason.c_str());
    }
}

// The image is sized to the model's image size before opening. The file's own prompt shows the
// program's message first, then the file name and reason follow.
int CliOpenImage(const std::string& path, cmcEeprom& image) {
    CliPrompt prompt;
    image.SetSize(indModelRules::kImageSize);
    const int result = indImageFile(CliTable(), &prompt).Open(path, image);
    if (result != FileErr::kNone) {
        CliNameProblem(path, cmcFileProblem::OfImageFile(path, result));
    }
    return result;
}

// Returns 0 when writable. Otherwise it shows the program's file-open message, names the reason,
// and returns kFileOpen.
int CliCheckWritable(const std::string& path) {
    const std::string reason = cmcFileProblem::OfWriting(path);
    if (reason.empty()) {
        return 0;
    }
    CliPrompt prompt;
    cmcRcfFile(CliTable(), &prompt).ShowFileError(FileErr::kFileOpen);
    CliNameProblem(path, reason);
    return FileErr::kFileOpen;
}

int CliSaveImage(const std::string& path, cmcEeprom& image) {
    CliPrompt prompt;
    const int result = indImageFile(CliTable(), &prompt).Save(path, image);
    if (result != FileErr::kNone) {
        const std::string reason = cmcFileProblem::OfWriting(path);
        // When the save failed but no writing problem can be named, the file is said to be only
        // partly written.
        CliNameProblem(path, reason.empty() ? "could not be written in full" : reason);
    }
    return result;
}

// The exit status of check is the FileErr code of opening the file.
int CliCheck(const std::string& file) {
    cmcEeprom image;
    return CliOpenImage(file, image);
}
