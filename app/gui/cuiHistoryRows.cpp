/*
 * Turns a history entry into the seven cells the history window shows, and decides whether a
 * search needle matches it. The constructor reads the table's words for the stored operation and
 * result words once, in kWords order, and Word maps a stored word to them by position. Matches
 * runs the history's own name search over several fields in turn and stops at the first one that
 * matches.
 */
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
    // Only deviceName is set, so the name filter compares the needle with the given text,
    // whichever field it came from.
    indHistoryEntry probe;
    probe.deviceName = text;
    indHistory::Filter filter;
    filter.name = needle;
    return indHistory::Matches(filter, probe);
}

}  // namespace

cuiHistoryRows::cuiHistoryRows(cmcGTex& table) {
    // m_words[i] holds the word for kWords[i], so the two must stay the same length.
    static_assert(kWords.size() == std::tuple_size_v<decltype(m_words)>);
    for (size_t i = 0; i < kWords.size(); ++i) {
        m_words[i] = table.GetLine(kTexts, kWords[i].second);
    }
}

const std::string& cuiHistoryRows::Word(const std::string& stored) const {
    for (size_t i = 0; i < kWords.size(); ++i) {
        if (stored == kWords[i].first) {
            return m_words[i];
        }
    }
    // An unknown word comes back as the argument itself, so the reference lasts only as long as
    // that string; Cell copies it at once.
    return stored;
}

std::vector<std::string> cuiHistoryRows::Cells(const indHistoryEntry& e) const {
    std::vector<std::string> cells;
    for (int c = 0; c < kColumns; ++c) {
        cells.push_back(Cell(e, c));
    }
    return cells;
}

std::string cuiHistoryRows::Cell(const indHistoryEntry& e, int column) const {
    switch (column) {
        case 0:
            return e.time;
        case 1:
            return Word(e.operation);
        case 2:
            return e.port;
        case 3:
            return indHistory::DeviceId(e);
        case 4:
            return e.deviceName;
        case 5:
            return e.model;
        case 6:
            return Word(e.verified);
        default:
            return {};
    }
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
