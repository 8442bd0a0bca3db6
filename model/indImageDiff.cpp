/*
 * Compares two radio images as a person would see them. Each sheet the main tree opens is painted
 * over both images into grids of cell texts. Cells whose texts differ are reported with the
 * sheet's title and the row and column labels. The sheets are built once in the constructor; for
 * each painting they are attached to a host over one image and detached again, so between calls no
 * sheet is linked to any host. Bytes that differ but change no painted text are reported raw by
 * address. ExpectedAfterWrite and WrittenDifferences check a clone write: what the radio should
 * hold after the file was sent, and where it does not.
 */
#include "model/indImageDiff.h"

#include <algorithm>

#include "model/indActiveCell.h"
#include "model/indImageHost.h"
#include "model/indModelRules.h"
#include "model/iuiSh_Factory.h"
#include "sheet/cmcCellContext.h"
#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetPlainMeasurer.h"
#include "text/cmcGTex.h"
#include "util/cmcStr.h"

namespace {

// The sheets the tree opens are the ones a person edits and reads.
const char kTreeKey[] = "GI_Tree_Main_HH_Body";
// The marker that comes before each sheet name in the tree's body; the name runs up to the next
// ')' or '}'.
const char kCallSheet[] = "%CallSheet:";

// Collects, in order of appearance, every name that follows the marker, so a sheet called twice is
// listed twice. A body containing "%CallSheet:Base)" gives "Base"; a name with no closing bracket
// runs to the end of the body.
std::vector<std::string> TreeSheets(cmcGTex& table) {
    std::vector<std::string> names;
    const std::string body = table.GetBody(kTreeKey);
    for (size_t at = body.find(kCallSheet); at != std::string::npos;
         at = body.find(kCallSheet, at + 1)) {
        // sizeof counts the array's terminating zero, hence the minus one: first is the index just
        // past the colon.
        const size_t first = at + sizeof(kCallSheet) - 1;
        const size_t end = body.find_first_of(")}", first);
        names.push_back(body.substr(first, end == std::string::npos ? end : end - first));
    }
    return names;
}

}  // namespace

indImageDiff::indImageDiff(cmcGTex& table) : m_table(table) {
    // Static, so the measurer handed to every sheet exists for the life of the program, not just
    // for this constructor.
    static const cuiSheetPlainMeasurer measurer;
    const cmcCellContext context{table, indActiveCell::Names()};
    // The sheets are built over a blank image of the model's size; the rows and columns they build
    // here are the ones Paint walks for every image later.
    cmcEeprom blank;
    blank.SetSize(indModelRules::kImageSize);
    indImageHost host(blank, table);
    for (const std::string& name : TreeSheets(table)) {
        std::unique_ptr<cuiSheet> sheet =
            iuiSh_Factory::Create(name, context, nullptr, 0, 0, nullptr);
        sheet->SetMeasurer(&measurer);
        sheet->SetLink(indActiveCell::LinkFor(host));
        sheet->Rebuild();
        // The link is removed because the host is local to the constructor; Paint attaches a link
        // of its own for each image it paints.
        sheet->SetLink({});
        m_sheets.push_back(std::move(sheet));
    }
}

indImageDiff::~indImageDiff() = default;

std::vector<indImageDiff::Grid> indImageDiff::Paint(const cmcEeprom& image) {
    // Painting goes through a host over a copy, so the caller's image is only read.
    cmcEeprom copy = image;
    indImageHost host(copy, m_table);
    std::vector<Grid> grids;
    for (const std::unique_ptr<cuiSheet>& sheet : m_sheets) {
        sheet->SetLink(indActiveCell::LinkFor(host));
        // One entry per sheet row, each filled with ColCount texts in column order, so
        // grid[row][col] is the text of cell (col, row).
        Grid grid(static_cast<size_t>(sheet->RowCount()));
        for (int32_t row = 0; row < sheet->RowCount(); ++row) {
            for (int32_t col = 0; col < sheet->ColCount(); ++col) {
                grid[static_cast<size_t>(row)].push_back(CellText(*sheet, col, row));
            }
        }
        // Detached again before the local host ends, leaving the sheet unlinked for the next
        // painting.
        sheet->SetLink({});
        grids.push_back(std::move(grid));
    }
    return grids;
}

// The fixed columns' texts name the row: the entry number of a list, the
// item of the base settings.
std::string indImageDiff::RowLabel(const cuiSheet& sheet, const Grid& grid, int32_t row) const {
    // Left to right through the fixed columns; the first non-blank text wins, and a row with none
    // gets an empty label.
    for (int32_t col = 0; col < sheet.FixedCols() && col < sheet.ColCount(); ++col) {
        const std::string text = cmcStr::Trim(grid[static_cast<size_t>(row)][static_cast<size_t>(col)]);
        if (!text.empty()) {
            return text;
        }
    }
    return {};
}

// The nearest heading above the cell in the fixed rows; a heading spread over
// several columns stands in its first one.
std::string indImageDiff::ColLabel(const cuiSheet& sheet, const Grid& grid, int32_t col) const {
    // From the lowest fixed row upward, so the heading nearest the data wins; with three fixed
    // rows the search starts at row 2.
    for (int32_t row = std::min(sheet.FixedRows(), sheet.RowCount()) - 1; row >= 0; --row) {
        int32_t origin = col;
        // Walks left over cells joined to their left neighbour, to the column where the spread
        // heading's text is painted.
        while (origin > 0 && sheet.Cell(origin, row).obj.joinLeft) {
            --origin;
        }
        const std::string text =
            cmcStr::Trim(grid[static_cast<size_t>(row)][static_cast<size_t>(origin)]);
        if (!text.empty()) {
            return text;
        }
    }
    return {};
}

void indImageDiff::CellDifferences(size_t index, const Grid& first, const Grid& second,
                                   std::vector<Difference>& out) const {
    const cuiSheet& sheet = *m_sheets[index];
    // Only the data area is compared; the fixed rows and columns hold the labels.
    for (int32_t row = sheet.FixedRows(); row < sheet.RowCount(); ++row) {
        for (int32_t col = sheet.FixedCols(); col < sheet.ColCount(); ++col) {
            const std::string& a = first[static_cast<size_t>(row)][static_cast<size_t>(col)];
            const std::string& b = second[static_cast<size_t>(row)][static_cast<size_t>(col)];
            // Cells with no link carry no setting of the image, so a change in their text is not
            // reported.
            if (a == b || sheet.Cell(col, row).obj.link == cmcCellObj::kNoLink) {
                continue;
            }
            // The last field is -1 for a cell difference; Compare puts the byte's address there
            // for a raw one.
            Difference d{cmcStr::Trim(sheet.GetTitle()),
                         RowLabel(sheet, first, row),
                         ColLabel(sheet, first, col),
                         cmcStr::Trim(a),
                         cmcStr::Trim(b),
                         -1};
            // With no column heading, the row's label becomes the item and the row field is left
            // empty.
            if (d.item.empty()) {
                std::swap(d.item, d.row);
            }
            out.push_back(std::move(d));
        }
    }
}

// A byte is shown when taking it alone from the other image changes a text,
// tried both ways: a name's second letter shows only behind a first one.
bool indImageDiff::Shown(const cmcEeprom& first, const cmcEeprom& second, int32_t address,
                         const std::vector<Grid>& firstPainted,
                         const std::vector<Grid>& secondPainted) {
    // First try: the first image with only this byte taken from the second.
    cmcEeprom probe = first;
    probe.SetByte(address, second.GetByte(address));
    if (Paint(probe) != firstPainted) {
        return true;
    }
    // Second try, the other way round. Each try paints every sheet, so one byte can cost two full
    // paintings.
    probe = second;
    probe.SetByte(address, first.GetByte(address));
    return Paint(probe) != secondPainted;
}

std::vector<indImageDiff::Difference> indImageDiff::Compare(const cmcEeprom& first,
                                                            const cmcEeprom& second) {
    const std::vector<Grid> a = Paint(first);
    const std::vector<Grid> b = Paint(second);
    std::vector<Difference> out;
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        CellDifferences(i, a[i], b[i], out);
    }
    // The whole of the first image, closed by the list's end marker; DifferingAddresses also
    // passes on the smaller of the two sizes.
    const AddrRangeList whole = {{0, first.GetSize() - 1}, kAddrRangeEnd};
    for (int32_t address : DifferingAddresses(first, second, whole)) {
        // Bytes that no sheet shows are listed raw: address 0x1A2 gives the item "0x01A2", and the
        // two bytes are written as two hex digits each, such as "0F" and "10".
        if (!Shown(first, second, address, a, b)) {
            out.push_back({"", "", cmcStr::Format("0x%04X", address),
                           cmcStr::Format("%02X", first.GetByte(address)),
                           cmcStr::Format("%02X", second.GetByte(address)), address});
        }
    }
    return out;
}

std::vector<int32_t> indImageDiff::DifferingAddresses(const cmcEeprom& first,
                                                      const cmcEeprom& second,
                                                      const AddrRangeList& ranges) {
    std::vector<int32_t> out;
    // The smaller size is handed to ForEachValidRange along with the ranges, so addresses are
    // compared only against it.
    const int32_t size = std::min(first.GetSize(), second.GetSize());
    ForEachValidRange(ranges, size, [&](const AddrRange& range) {
        // Range ends are inclusive: a range {0, 3} compares four bytes.
        for (int32_t at = range.first; at <= range.last; ++at) {
            if (first.GetByte(at) != second.GetByte(at)) {
                out.push_back(at);
            }
        }
    });
    return out;
}

cmcEeprom indImageDiff::ExpectedAfterWrite(const cmcEeprom& file, const cmcEeprom& radio) {
    // The file goes through the same preparation as before saving, on a copy, so the bytes
    // compared are the ones that would be sent.
    cmcEeprom sent = file;
    indModelRules::BeforeSave(sent);
    // The result starts from the radio's own bytes. Only the clone-write ranges are overwritten
    // from the sent file, so bytes outside them are expected to stay as the radio had them.
    cmcEeprom expected = radio;
    const AddrRangeList ranges = indModelRules::GetRangeList(indModelRules::kRangeCloneWrite);
    ForEachValidRange(ranges, std::min(sent.GetSize(), expected.GetSize()),
                      [&](const AddrRange& range) {
                          for (int32_t at = range.first; at <= range.last; ++at) {
                              expected.SetByte(at, sent.GetByte(at));
                          }
                      });
    return expected;
}

std::vector<int32_t> indImageDiff::WrittenDifferences(const cmcEeprom& file,
                                                      const cmcEeprom& radio) {
    const AddrRangeList whole = {{0, radio.GetSize() - 1}, kAddrRangeEnd};
    // An empty result means the radio holds exactly what the write should have left it with.
    return DifferingAddresses(ExpectedAfterWrite(file, radio), radio, whole);
}

std::string indImageDiff::CellText(cuiSheet& sheet, int32_t col, int32_t row) {
    // Painted in its own rectangle, so the text is split into lines as it is on screen.
    const cuiSheetPaint paint = sheet.PaintCell(col, row, sheet.CellRect(col, row), false);
    std::string text;
    // Lines are joined with one space: lines "CH" and "12" give "CH 12".
    for (const cuiSheetPaint::Line& line : paint.lines) {
        text += text.empty() ? line.text : " " + line.text;
    }
    return text;
}
