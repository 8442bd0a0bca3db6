#include "app/gui/cuiHistoryRows.h"

#include <array>
#include <utility>

#include "files/indHistory.h"
#include "text/cmcGTex.h"

namespace {

const char kTexts[] = "GI_AppInd_History";

// Stored words and their lines in the texts entry.
constexpr std::array<std::pair<const char*, int>, 7> kWords = {{
    {"read", 14},
    {"write", 15},
    {"memwrite", 16},
    {"verify", 17},
    {"before write", 18},
    {"same", 19},
    {"differs", 20},
}};

// The history's own name search: double-byte characters whole, ASCII
// letters in either case, never a match that starts on a trail byte.
bool Contains(const std::string& text, const std::string& needle) {
    indHistoryEntry probe;
    probe.deviceName = text;
    indHistory::Filter filter;
    filter.name = needle;
    return indHistory::Matches(filter, probe);
}

}  // namespace

cuiHistoryRows::cuiHistoryRows(cmcGTex& table) : m_table(table) {}

std::string cuiHistoryRows::Word(const std::string& stored) const {
    for (const auto& [word, line] : kWords) {
        if (stored == word) {
            return m_table.GetLine(kTexts, line);
        }
    }
    return stored;
}

std::vector<std::string> cuiHistoryRows::Cells(const indHistoryEntry& e) const {
    return {e.time,       Word(e.operation), e.port,          indHistory::DeviceId(e),
            e.deviceName, e.model,           Word(e.verified)};
}

bool cuiHistoryRows::Matches(const indHistoryEntry& e, const std::string& needle) const {
    if (needle.empty()) {
        return true;
    }
    for (const std::string& field :
         {indHistory::DeviceId(e), e.deviceName, e.time, e.operation, Word(e.operation)}) {
        if (Contains(field, needle)) {
            return true;
        }
    }
    return false;
}
