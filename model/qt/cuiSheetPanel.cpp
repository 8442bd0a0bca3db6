/*
 * Shows one sheet inside a QWidget: a title label, hidden until needed, stacked above a cuiGrid,
 * with the sheet object owned here. ShowSheet builds the sheet through the factory and checks that
 * the text table describes it. It then drops the old sheet, attaches the new one to the grid,
 * rebuilds it, sets the title and refits the grid. Clear detaches the grid before the sheet is
 * freed, and the destructor calls it. Position and RestorePosition let a caller take the scroll
 * and selection of one sheet and reapply them to a sheet shown later.
 */
#include "model/qt/cuiSheetPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "sheet/qt/cmcQtColor.h"
#include "sheet/qt/cmcQtFont.h"
#include "sheet/qt/cmcQtText.h"

#include "model/indActiveCell.h"
#include "model/indDocHost.h"
#include "model/iuiSh_Factory.h"
#include "sheet/qt/cuiGrid.h"
#include "text/cmcGTex.h"

cuiSheetPanel::cuiSheetPanel(indDocHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    auto* layout = new QVBoxLayout(this);
    // No margins or spacing, so the title bar and the grid fill the panel edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_title->setLineWidth(2);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setAutoFillBackground(true);
    m_title->hide();
    layout->addWidget(m_title);
    m_grid = new cuiGrid(this);
    layout->addWidget(m_grid);
}

cuiSheetPanel::~cuiSheetPanel() {
    Clear();
}

bool cuiSheetPanel::ShowSheet(const std::string& request) {
    const cmcCellContext cells{m_host.Table(), indActiveCell::Names()};
    // The document is the sheet's context: handlers reach the model through
    // it, and a sheet without one never draws error or warning marks.
    std::unique_ptr<cuiSheet> sheet = iuiSh_Factory::Create(request, cells, nullptr, 0, 0, &m_host);
    // Checked first: a missing description is fatal inside the build.
    for (const char* part : {"_Style", "_BasicCell", "_Cells"}) {
        // The three description keys are tested before Clear, so a request for an unknown sheet
        // returns false and the sheet already on screen stays shown.
        if (!m_host.Table().HasKey(sheet->Name() + part)) {
            return false;
        }
    }
    // The old sheet is detached and freed before the new one takes its place.
    Clear();
    m_sheet = std::move(sheet);
    // The font scale is set before Rebuild so that the build already uses it.
    m_sheet->SetFontSizePercent(m_fontPercent);
    m_grid->Attach(m_sheet.get(), indActiveCell::LinkFor(m_host), &m_host.Events());
    m_sheet->Rebuild();
    ShowTitle(*m_sheet);
    m_grid->Refit();
    return true;
}

void cuiSheetPanel::ShowTitle(const cuiSheet& sheet) {
    const cuiSheetStyle& style = sheet.Style();
    if (style.titleText.empty()) {
        m_title->hide();
        return;
    }
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::Window, cmcQtColor::ToQColor(style.titleColor, palette));
    QFont font = this->font();
    // Without a title font the panel's own font and the palette's text colour stay in use; only
    // the background takes the style's title colour.
    if (style.titleFont) {
        font = cmcQtFont::ToQFont(*style.titleFont);
        palette.setColor(QPalette::WindowText,
                         cmcQtColor::ToQColor(style.titleFont->color, palette));
    }
    m_title->setPalette(palette);
    m_title->setFont(font);
    m_title->setText(cmcQtText::FromCp932(style.titleText));
    // Height is the font's line height plus the frame on both sides plus 8 of padding; with a
    // 16-pixel font and a line width of 2 that is 16 + 4 + 8 = 28.
    m_title->setFixedHeight(QFontMetrics(font).height() + 2 * m_title->lineWidth() + 8);
    m_title->show();
}

void cuiSheetPanel::Clear() {
    m_title->hide();
    // The grid is detached first so it holds no pointer to the sheet while reset frees it.
    m_grid->Attach(nullptr, nullptr, nullptr);
    m_sheet.reset();
}

std::array<int32_t, 4> cuiSheetPanel::Position() const {
    if (!m_sheet) {
        // With no sheet shown all four values are zero.
        return {};
    }
    return {m_grid->LeftCol(), m_grid->TopRow(), m_sheet->CurrentCol(), m_sheet->CurrentRow()};
}

void cuiSheetPanel::RestorePosition(const std::array<int32_t, 4>& position) {
    if (!m_sheet) {
        return;
    }
    // A cell that is no longer selectable leaves the sheet where it opened.
    m_sheet->SelectCell(position[2], position[3]);
    // Scrolling comes after selecting, so the saved scroll position is applied after any move the
    // selection makes.
    m_grid->ScrollTo(position[0], position[1]);
}
