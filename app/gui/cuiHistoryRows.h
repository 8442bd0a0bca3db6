#pragma once
#include <array>
#include <string>
#include <vector>

#include "files/indHistoryEntry.h"

class cmcGTex;

// What the history window shows of an entry and what its search finds in
// it, in code page 932: the stored operation and result words become the
// table's words, and the search looks at the device ID, the device name, the
// time and the operation (either word, so a person may type what they see or
// what the tool prints).
class cuiHistoryRows {
public:
    static constexpr int kColumns = 7;

    explicit cuiHistoryRows(cmcGTex& table);

    std::vector<std::string> Cells(const indHistoryEntry& entry) const;
    // One of Cells, made alone: the view asks for cells one at a time.
    std::string Cell(const indHistoryEntry& entry, int column) const;
    // An empty needle keeps every entry; ASCII letters match in either case.
    bool Matches(const indHistoryEntry& entry, const std::string& needle) const;

private:
    // The table's word for a stored operation or result; the stored word
    // when the table has none (an entry from a newer program).
    const std::string& Word(const std::string& stored) const;

    // The table's words, looked up once: the search asks for one per entry.
    std::array<std::string, 7> m_words;
};
