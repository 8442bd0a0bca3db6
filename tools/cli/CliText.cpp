#include <algorithm>
#include <optional>
#include <string>

#include "text/cmcGTex.h"
#include "tools/cli/Cli.h"
#include "util/Cp932.h"

int CliText(const std::string& keyText, int line) {
    // Keys are ASCII in practice; converting keeps a Japanese key usable too.
    std::optional<std::string> key = Cp932::FromUtf8(keyText);
    if (!key) {
        return CliUsageError("KEY has a character code page 932 cannot hold");
    }
    // An unknown key ends in the table's own error report.
    cmcGTex& table = CliTable();
    const std::string body = table.GetBody(*key);
    if (line < 0) {
        CliPrintOut(body + "\n");
        return 0;
    }
    // The table reads on past a body's end into the next key; the tool says
    // where the body ends instead.
    const int lines = static_cast<int>(std::count(body.begin(), body.end(), '\n')) + 1;
    if (line >= lines) {
        return CliUsageError(keyText + " has " + std::to_string(lines) +
                             (lines == 1 ? " line" : " lines") + " (0 to " +
                             std::to_string(lines - 1) + "); there is no line " +
                             std::to_string(line));
    }
    CliPrintOut(table.GetLine(*key, line) + "\n");
    return 0;
}
