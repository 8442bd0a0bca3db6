// The cell description language end to end: the input is a sheet written in
// the language (its style line, its basic cell, then its cell lines), added
// to the built-in table beside this radio's cell models and sheets. The
// sheet is built, every cell painted, and then driven by keys, typing and
// the mouse as the first line of the input says, and painted again. Each
// time every cell answers: its rectangle lies in the grid, the request the
// sheet prepares for it names it, and its paint shows the text and the mark
// the link answered for the first cell of its joined span (or, unlinked, its
// own text). A description that the program ends with a fatal report is
// expected; nothing else may go wrong.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "model/indActiveCell.h"
#include "sheet/cmcCellCapsule.h"
#include "sheet/cmcCellContext.h"
#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetPlainMeasurer.h"
#include "sheet/cuiSheetView.h"

namespace {

class QuietView : public cuiSheetView {
public:
    Range Visible() const override { return {0, 0, 40, 40}; }
    int32_t LeftCol() const override { return m_left; }
    int32_t TopRow() const override { return m_top; }
    void ScrollTo(int32_t left, int32_t top) override {
        m_left = left;
        m_top = top;
    }
    bool HasScrollBars() const override { return true; }
    bool HasFocus() const override { return true; }
    void ShowCell(int32_t, int32_t) override {}
    void RepaintCell(int32_t, int32_t) override {}
    void RepaintAll() override {}
    void OpenEditor(int32_t, int32_t, const std::string& text, int32_t, int32_t) override {
        m_open = true;
        m_text = text;
    }
    void CloseEditor() override { m_open = false; }
    bool EditorVisible() const override { return m_open; }
    std::string EditorText() const override { return m_text; }
    void PopupMenu(const std::string&) override {}
    void ChoiceMade() override {}

private:
    int32_t m_left = 0;
    int32_t m_top = 0;
    bool m_open = false;
    std::string m_text;
};

std::vector<std::string> Split(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(data[i]));
        }
    }
    return lines;
}

// The built-in table with the input's sheet "T_Fuzz" before its end line.
std::vector<std::string> TableWithSheet(const std::vector<std::string>& input) {
    std::vector<std::string> lines = BuiltinTable::Lines();
    const std::string end = lines.back();
    lines.pop_back();
    const char* const keys[] = {"#T_Fuzz_Style", "#T_Fuzz_BasicCell", "#T_Fuzz_Cells"};
    for (size_t i = 1; i < input.size(); ++i) {
        if (i - 1 < std::size(keys)) {
            lines.push_back(keys[i - 1]);
        }
        lines.push_back(input[i]);
    }
    lines.push_back(end);
    return lines;
}

// The link: answers every cell with a text of its own, of two lines for an
// odd index, and a query with a warning or an error mark by the index; keeps
// what it was last asked and answered.
struct Answers {
    int asked = 0;
    const cmcCellObj* cell = nullptr;
    bool action = false;
    std::string text;
    uint32_t state = 0;

    int Answer(cmcCellCapsule& capsule, bool act) {
        if (capsule.cell == nullptr) {
            return 0;
        }
        cmcCellObj& obj = *capsule.cell;
        if (!obj.text) {
            obj.text = std::string("A\x82\xA0");
        }
        capsule.outText = "L" + std::to_string(obj.link) + (obj.index % 2 != 0 ? "\n" : " ") +
                          std::to_string(obj.index);
        if (!act) {
            const uint32_t marks[] = {0, cmcCellCapsule::kStateWarning,
                                      cmcCellCapsule::kStateError};
            capsule.state |= marks[static_cast<uint32_t>(obj.index) % 3];
        }
        ++asked;
        cell = &obj;
        action = act;
        text = capsule.outText;
        state = capsule.state;
        return 0;
    }
};

std::string Painted(const cuiSheetPaint& paint) {
    std::string text;
    for (size_t i = 0; i < paint.lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + paint.lines[i].text;
    }
    return text;
}

cuiSheetPaint::Mark MarkOf(uint32_t state) {
    if (state & cmcCellCapsule::kStateError) {
        return cuiSheetPaint::Mark::Error;
    }
    return state & cmcCellCapsule::kStateWarning ? cuiSheetPaint::Mark::Warning
                                                 : cuiSheetPaint::Mark::None;
}

void CheckCell(cuiSheet& sheet, Answers& answers, int32_t col, int32_t row, int64_t width,
               int64_t height) {
    const cmcRect rect = sheet.CellRect(col, row);
    fuzz::Check(rect.left >= 0 && rect.top >= 0 && rect.right < width && rect.bottom < height);
    fuzz::Check(rect.right - rect.left + 1 == sheet.ColWidth(col) &&
                rect.bottom - rect.top + 1 == sheet.RowHeight(row));
    cmcCellCapsule request;
    sheet.PrepareCapsule(col, row, request);
    const bool current = col == sheet.CurrentCol() && row == sheet.CurrentRow();
    fuzz::Check(request.cell == &sheet.Cell(col, row).obj && request.sheet == &sheet);
    fuzz::Check(request.rect.left == rect.left && request.rect.top == rect.top &&
                request.rect.right == rect.right && request.rect.bottom == rect.bottom);
    fuzz::Check(((request.state & cmcCellCapsule::kStateCurrent) != 0) == current);

    answers.asked = 0;
    const cuiSheetPaint paint = sheet.PaintCell(col, row, rect, (row + col) % 2 == 0);
    fuzz::Check(paint.draw == (sheet.ColWidth(col) > 0 && sheet.RowHeight(row) > 0));
    if (!paint.draw) {
        fuzz::Check(answers.asked == 0);
        return;
    }
    // The cell drawn is the first of the span joined to this one.
    fuzz::Check(paint.col >= 0 && paint.col <= col);
    fuzz::Check(paint.col == 0 || !sheet.Cell(paint.col, row).obj.joinLeft);
    for (int32_t joined = paint.col + 1; joined <= col; ++joined) {
        fuzz::Check(sheet.Cell(joined, row).obj.joinLeft);
    }
    fuzz::Check(paint.rect.left == sheet.CellRect(paint.col, row).left &&
                paint.rect.right == rect.right);
    const cmcCellObj& shown = sheet.Cell(paint.col, row).obj;
    if (shown.link == cmcCellObj::kNoLink) {
        fuzz::Check(answers.asked == 0 && Painted(paint) == shown.DisplayText());
        fuzz::Check(paint.mark == cuiSheetPaint::Mark::None);
        return;
    }
    fuzz::Check(answers.asked == 1 && answers.cell == &shown && !answers.action);
    fuzz::Check(Painted(paint) == answers.text && paint.mark == MarkOf(answers.state));
}

void PaintAll(cuiSheet& sheet, Answers& answers) {
    int64_t width = 0;
    int64_t height = 0;
    for (int32_t col = 0; col < sheet.ColCount(); ++col) {
        width += sheet.ColWidth(col);
    }
    for (int32_t row = 0; row < sheet.RowCount(); ++row) {
        height += sheet.RowHeight(row);
    }
    for (int32_t row = 0; row < sheet.RowCount() && row < 200; ++row) {
        for (int32_t col = 0; col < sheet.ColCount() && col < 50; ++col) {
            CheckCell(sheet, answers, col, row, width, height);
        }
    }
}

void Drive(cuiSheet& sheet, const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(script[i]);
        const int32_t col = b % 8;
        const int32_t row = b / 8 % 16;
        switch (b % 10) {
            case 0:
                sheet.KeyDown(static_cast<cuiSheet::Key>(b / 10 % 11), (b & 0x40) != 0,
                              (b & 0x80) != 0);
                break;
            case 1:
                sheet.TypeByte(i + 1 < script.size() ? static_cast<uint8_t>(script[++i]) : b);
                break;
            case 2:
                sheet.MousePress(col, row);
                sheet.MouseMove(col + 1, row + 1);
                sheet.MouseRelease(col + 1, row + 1);
                break;
            case 3:
                sheet.DoubleClick(col, row);
                break;
            case 4:
                sheet.RightClick(col, row);
                break;
            case 5:
                sheet.EditorKey(static_cast<cuiSheet::Key>(b / 10 % 11));
                break;
            case 6:
                sheet.CommitEditor();
                break;
            case 7:
                sheet.Wheel(static_cast<int32_t>(b / 10) - 12);
                break;
            case 8:
                sheet.SelectCell(col, row);
                break;
            default:
                sheet.Move(b / 10 % 3 - 1, b / 30 % 3 - 1);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CatchFatal();
    const std::vector<std::string> input = Split(data, size);
    cmcGTex table;
    try {
        if (!table.SetLines(TableWithSheet(input))) {
            return 0;
        }
        const cmcCellContext context{table, indActiveCell::Names()};
        const cuiSheetPlainMeasurer measurer;
        QuietView view;
        // Any context: with one, the sheet paints the marks the link answers.
        int markContext = 0;
        cuiSheet sheet(context, nullptr, 0, 0, "T_Fuzz", &markContext);
        sheet.SetMeasurer(&measurer);
        sheet.SetView(&view);
        Answers answers;
        sheet.SetLink([&answers](cmcCellCapsule& capsule, bool action) {
            return answers.Answer(capsule, action);
        });
        sheet.Rebuild();
        PaintAll(sheet, answers);
        sheet.FocusIn();
        Drive(sheet, input[0]);
        PaintAll(sheet, answers);
    } catch (const fuzz::FatalReport&) {
    }
    return 0;
}
