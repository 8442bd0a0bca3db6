#pragma once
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
    // An empty needle keeps every entry; ASCII letters match in either case.
    bool Matches(const indHistoryEntry& entry, const std::string& needle) const;

private:
    // The table's word for a stored operation or result; the stored word
    // when the table has none (an entry from a newer program).
    std::string Word(const std::string& stored) const;

    cmcGTex& m_table;
};
