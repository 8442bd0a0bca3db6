#include "files/indFleetRadios.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "files/cmcFileProblem.h"
#include "files/indFleetCsv.h"
#include "util/Cp932.h"
#include "util/cmcStr.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool Blank(const std::vector<std::string>& line) {
    for (const std::string& field : line) {
        if (!Trimmed(field).empty()) {
            return false;
        }
    }
    return true;
}

// A field as the program keeps it, code page 932; what is wrong with it, or
// empty. Control characters mean the file is no text at all.
std::string Decode(std::string& field, bool utf8) {
    for (char c : field) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            return "a control character: the file is not a text file";
        }
    }
    if (!utf8) {
        return Cp932::IsWellFormed(field) ? std::string()
                                          : "the text is neither UTF-8 nor code page 932";
    }
    const std::optional<std::string> converted = Cp932::FromUtf8(field);
    if (!converted) {
        return "'" + field + "' holds a character the radio cannot hold";
    }
    field = *converted;
    return {};
}

// Where a field stands: the header or a radio's row (1 for the first line
// after the header), and its column.
std::string Place(size_t line, size_t column) {
    const int col = static_cast<int>(column + 1);
    return line == 0 ? cmcStr::Format("header column %d: ", col)
                     : cmcStr::Format("row %d, column %d: ", static_cast<int>(line), col);
}

}  // namespace

std::string indFleetRadios::Load(const std::string& path) {
    const std::string problem = cmcFileProblem::OfReading(path);
    if (!problem.empty()) {
        return problem;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "cannot be opened";
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Parse(bytes.str());
}

std::string indFleetRadios::Parse(const std::string& bytes) {
    const bool marked = bytes.compare(0, kBom.size(), kBom) == 0;
    const std::string text = marked ? bytes.substr(kBom.size()) : bytes;
    // Without a mark, bytes that are well-formed UTF-8 are UTF-8: what
    // printf and the editors of this system write. Code page 932 text with
    // any double-byte character is almost never well-formed UTF-8.
    const bool utf8 = marked || Cp932::IsUtf8(text);
    std::vector<std::vector<std::string>> lines = indFleetCsv::Split(text);
    if (lines.empty()) {
        return "the file has no header line";
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        for (size_t i = 0; i < lines[n].size(); ++i) {
            const std::string error = Decode(lines[n][i], utf8);
            if (!error.empty()) {
                return Place(n, i) + error;
            }
        }
    }
    m_columns.assign(lines[0].size(), indCellEdit{});
    for (size_t i = 0; i < lines[0].size(); ++i) {
        const std::string error =
            indCellEdit::ParseTarget(Trimmed(lines[0][i]), m_columns[i], true);
        if (!error.empty()) {
            return cmcStr::Format("header column %d: ", static_cast<int>(i + 1)) + error;
        }
    }
    m_rows.clear();
    for (size_t n = 1; n < lines.size(); ++n) {
        if (Blank(lines[n])) {
            continue;
        }
        if (lines[n].size() > m_columns.size()) {
            return cmcStr::Format("line %d has more fields than the header",
                                  static_cast<int>(n + 1));
        }
        lines[n].resize(m_columns.size());
        m_rows.push_back({static_cast<int32_t>(n), lines[n]});
    }
    return {};
}

std::vector<indCellEdit> indFleetRadios::EditsOf(const Row& row) const {
    std::vector<indCellEdit> edits;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (Trimmed(row.values[i]).empty()) {
            continue;
        }
        indCellEdit edit = m_columns[i];
        edit.SetCommit(row.values[i]);
        edits.push_back(std::move(edit));
    }
    return edits;
}
