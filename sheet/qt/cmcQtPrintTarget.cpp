/*
 * Draws printed pages on a paged Qt device. The constructor lays out the page frame from the frame
 * font's height and sets a palette with white paper and black text. DrawFrame writes the title and
 * maker lines right-aligned and fills the two black bars. PrintBlock needs a sheet set through
 * SetSheet; it writes the sheet's title and then paints each page cell from the sheet's paint
 * description, clipped to that cell. Links that fill areas draw through FillRect, which uses the
 * same palette.
 */
#include "sheet/qt/cmcQtPrintTarget.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include "sheet/cuiSheet.h"
#include "sheet/cuiSheetPrint.h"
#include "sheet/qt/cmcQtCanvas.h"
#include "sheet/qt/cmcQtColor.h"
#include "sheet/qt/cmcQtText.h"
#include "sheet/qt/cuiGridPainter.h"

namespace {

// Corners are inclusive: left 10 and right 20 cover 11 pixels.
QRect ToQRect(const cmcRect& rect) {
    return cmcQtCanvas::ToQRect(rect);
}

// Bars are given edge to edge: the lower edge is the next line.
QRect BarRect(const cmcRect& bar) {
    // Width is right minus left: left 10 and right 20 fill pixels 10 to 19.
    return QRect(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
}

}  // namespace

cmcQtPrintTarget::cmcQtPrintTarget(QPagedPaintDevice& device, QPainter& painter,
                                   const cmcRect& rect, const QFont& frameFont, FrameTexts texts,
                                   std::function<bool()> cancelled)
    : m_device(device),
      m_painter(painter),
      m_rect(rect),
      m_frameFont(frameFont),
      m_texts(std::move(texts)),
      m_cancelled(std::move(cancelled)) {
    // The frame is laid out once, from the frame font's line height on this device.
    m_frame = cmcPrintLayout::PageFrame(m_rect, QFontMetrics(m_frameFont, &m_device).height());
    // Paper is white whatever the desktop's colours are.
    m_palette.setColor(QPalette::Window, Qt::white);
    m_palette.setColor(QPalette::Base, Qt::white);
    m_palette.setColor(QPalette::WindowText, Qt::black);
    m_palette.setColor(QPalette::Text, Qt::black);
}

void cmcQtPrintTarget::NewPage() {
    m_device.newPage();
}

void cmcQtPrintTarget::DrawFrame() {
    // save and restore keep the frame's font and pen from reaching the pages' cells.
    m_painter.save();
    m_painter.setFont(m_frameFont);
    m_painter.setPen(Qt::black);
    DrawRightAligned(m_texts.titleWithRevision, m_frame.titleRight, m_frame.titleTop);
    const int32_t height = QFontMetrics(m_frameFont, &m_device).height();
    // The maker line ends on makerBottom: with bottom 999 and height 20 its top is 980.
    DrawRightAligned(m_texts.maker, m_frame.makerRight, m_frame.makerBottom + 1 - height);
    m_painter.fillRect(BarRect(m_frame.topBar), Qt::black);
    m_painter.fillRect(BarRect(m_frame.bottomBar), Qt::black);
    m_painter.restore();
}

void cmcQtPrintTarget::DrawRightAligned(const std::string& text, int32_t right, int32_t top) {
    const QFontMetrics metrics(m_frameFont, &m_device);
    const QString shown = cmcQtText::FromCp932(text);
    const int32_t width = metrics.horizontalAdvance(shown);
    // drawText takes a baseline, so the ascent is added to the top.
    m_painter.drawText(QPoint(right - width, top + metrics.ascent()), shown);
}

void cmcQtPrintTarget::PrintBlock(const cmcPrintBlock& block, const cmcRect& at) {
    // Before SetSheet, or between sheets, a block draws nothing.
    if (!m_sheet) {
        return;
    }
    cuiSheet& sheet = m_sheet->Sheet();
    m_painter.save();
    const std::string title = sheet.GetTitle();
    if (!title.empty()) {
        const QFont font = m_frameFont;
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        m_painter.drawText(QPoint(at.left, at.top + QFontMetrics(font, &m_device).ascent()),
                           cmcQtText::FromCp932(title));
    }
    for (const cuiSheetPrint::PageCell& cell : m_sheet->PageCells(block, at)) {
        // Each cell is clipped to its own clip rectangle; the restore below removes the last clip.
        m_painter.setClipRect(ToQRect(cell.clip));
        // Passing this as the canvas sends a link's fills to the page through FillRect.
        const cuiSheetPaint paint = sheet.PaintCell(cell.col, cell.row, cell.rect, false,
                                                    static_cast<cmcCellCanvas*>(this));
        cuiGridPainter::Draw(m_painter, paint, m_palette);
    }
    m_painter.restore();
}

bool cmcQtPrintTarget::Cancelled() const {
    // Without a callback the print is never cancelled.
    return m_cancelled && m_cancelled();
}

void cmcQtPrintTarget::FillRect(const cmcRect& rect, uint32_t color) {
    cmcQtCanvas(m_painter, m_palette).FillRect(rect, color);
}
