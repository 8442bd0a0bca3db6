/*
 * Measures one code page 932 line with the Qt font built from a described font, returning its
 * advance width and the font's line height.
 */
#include "sheet/qt/cmcQtMeasurer.h"

#include <QFontMetrics>
#include <string>

#include "sheet/qt/cmcQtFont.h"
#include "sheet/qt/cmcQtText.h"

cmcTextMeasurer::Size cmcQtMeasurer::Measure(const cmcFont& font, std::string_view line) const {
    // The font is built again on each call.
    const QFontMetrics metrics(cmcQtFont::ToQFont(font));
    const QString text = cmcQtText::FromCp932(std::string(line));
    return {metrics.horizontalAdvance(text), metrics.height()};
}
