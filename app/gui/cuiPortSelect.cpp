/*
 * Builds the modal port selection dialog: a notice, one input, and OK and Cancel buttons whose
 * texts and width come from the text table. The Typed variant uses a line edit holding the current
 * number. The other variants use a combo box filled by the caller's lister at construction,
 * whenever it drops down, and whenever a followed port watch reports a change. Accept reads the
 * text by variant through cmcPortChoice. It then either stores the port and closes, or shows an
 * out-of-range message and keeps the dialog open with focus on the input.
 */
#include "app/gui/cuiPortSelect.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QVBoxLayout>

#include "link/cmcPortWatch.h"
#include "runtime/cmcPrompt.h"
#include "sheet/qt/cmcQtFont.h"
#include "sheet/qt/cmcQtText.h"
#include "text/cmcGTex.h"

using cmcQtText::FromCp932;
using cmcPortChoice::Variant;

namespace {

constexpr int kTypedMaxLength = 4;

// The drop-down refills itself from the lister every time it opens.
class cuiPortCombo : public QComboBox {
public:
    cuiPortCombo(QWidget* parent, std::function<void()> beforeShow)
        : QComboBox(parent), m_beforeShow(std::move(beforeShow)) {}
    // Refilling just before the popup opens makes it list ports plugged in since it was last
    // shown.
    void showPopup() override {
        m_beforeShow();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforeShow;
};

}  // namespace

cuiPortSelect::cuiPortSelect(QWidget* owner, cmcGTex& table, cmcPrompt& prompt, Variant variant,
                             int32_t current, Lister lister)
    : QDialog(owner),
      m_table(table),
      m_prompt(prompt),
      m_variant(variant),
      m_lister(std::move(lister)),
      m_port(current) {
    setObjectName(QStringLiteral("portSelect"));
    setWindowTitle(FromCp932(table.GetLine("GI_AppInd_Opt_ComSel_Caption", 0)));
    QFont font = this->font();
    // The families are cmcQtFont's substitutes for the named font, at 9 points; every width below
    // is measured in this font.
    font.setFamilies(cmcQtFont::Substitutes(QStringLiteral(u"ＭＳ Ｐゴシック")));
    font.setPointSize(9);
    setFont(font);
    QFontMetrics metrics(font);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(FromCp932(table.GetLine("GI_AppInd_Opt_ComSel_Notice", 0)), this));
    QWidget* input = nullptr;
    if (variant == Variant::Typed) {
        m_edit = new QLineEdit(QString::number(current), this);
        m_edit->setMaxLength(kTypedMaxLength);
        // The field's fixed width is the advance of a sample text, independent of what is typed.
        m_edit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("255WWWW")));
        input = m_edit;
    } else {
        m_list = new cuiPortCombo(this, [this] { Refill(); });
        m_list->setEditable(false);
        // The Registry variant gets a short sample and the Named variant a long one shaped like a
        // described device; the closed box keeps this width.
        const char* sample = variant == Variant::Registry
                                 ? "9999WWWW"
                                 : "1: Norv USB-to-Serial Comm. Port (COM1)WW";
        m_list->setFixedWidth(metrics.horizontalAdvance(QLatin1String(sample)));
        Refill();
        // findText gives -1 when no item names the current port, which leaves the combo box with
        // no selection.
        m_list->setCurrentIndex(m_list->findText(ItemFor(current)));
        input = m_list;
    }
    input->setObjectName(QStringLiteral("portInput"));
    column->addWidget(input);
    auto* buttons = new QHBoxLayout;
    // Both buttons take the width of a sizing text from the table, not of their own labels.
    int buttonWidth =
        metrics.horizontalAdvance(FromCp932(table.GetLine("GI_AppInd_Opt_ComSel_SizeOfButtons", 0)));
    auto* ok = new QPushButton(FromCp932(table.GetLine("GI_AppInd_Opt_ComSel_Buttons", 0)), this);
    auto* cancel = new QPushButton(FromCp932(table.GetLine("GI_AppInd_Opt_ComSel_Buttons", 1)), this);
    ok->setObjectName(QStringLiteral("portOk"));
    cancel->setObjectName(QStringLiteral("portCancel"));
    for (QPushButton* button : {ok, cancel}) {
        button->setFixedWidth(buttonWidth);
        buttons->addWidget(button);
    }
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addLayout(buttons);
    // Centred over the owner once its size is known; without an owner the window system places it.
    if (owner != nullptr) {
        adjustSize();
        move(owner->geometry().center() - rect().center());
    }
}

cuiPortSelect::~cuiPortSelect() = default;

void cuiPortSelect::Follow(std::unique_ptr<cmcPortWatch> watch) {
    m_watch = std::move(watch);
    if (m_watch) {
        m_watch->OnChange([this](const std::vector<int>&, const std::vector<int>&) { Refill(); });
    }
}

QWidget* cuiPortSelect::Input() const {
    // Exactly one of the two exists, chosen by variant in the constructor.
    return m_edit != nullptr ? static_cast<QWidget*>(m_edit) : static_cast<QWidget*>(m_list);
}

QString cuiPortSelect::ItemFor(int32_t port) const {
    if (m_list == nullptr) {
        return {};
    }
    for (int i = 0; i < m_list->count(); ++i) {
        // Items match by the number NumberOfText finds in them, so a described item still matches
        // a plain port number.
        if (cmcPortChoice::NumberOfText(cmcQtText::ToCp932(m_list->itemText(i))) == port) {
            return m_list->itemText(i);
        }
    }
    return {};
}

void cuiPortSelect::Refill() {
    if (m_list == nullptr || !m_lister) {
        return;
    }
    // The current text is kept so the same item is selected again by text after the refill; if it
    // is gone, the index becomes -1.
    QString chosen = m_list->currentText();
    QStringList items = m_lister();
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i) {
        shown << m_list->itemText(i);
    }
    // Items are replaced only when the lister's list differs from the shown one, item by item in
    // order.
    if (items != shown) {
        m_list->clear();
        m_list->addItems(items);
    }
    m_list->setCurrentIndex(m_list->findText(chosen));
    // The Named popup is widened to the widest item plus two W advances, plus a scroll bar when
    // there are more items than maxVisibleItems. For example, widest 300 and W 10 gives 320, or
    // 320 plus the bar's width when scrolling.
    if (m_variant == Variant::Named) {
        QFontMetrics metrics(m_list->font());
        int widest = 0;
        for (const QString& item : items) {
            widest = std::max(widest, metrics.horizontalAdvance(item));
        }
        int width = widest + metrics.horizontalAdvance(QStringLiteral("WW"));
        if (items.size() > m_list->maxVisibleItems()) {
            width += m_list->view()->verticalScrollBar()->sizeHint().width();
        }
        m_list->view()->setMinimumWidth(width);
    }
}

void cuiPortSelect::Accept() {
    QString text = m_edit != nullptr ? m_edit->text() : m_list->currentText();
    // IsValid decides the accepted range, 1 to 256 by the header.
    int32_t port = cmcPortChoice::Read(m_variant, cmcQtText::ToCp932(text));
    if (!cmcPortChoice::IsValid(port)) {
        m_prompt.Message(m_table.GetLine("GI_AppInd_Opt_ComSel_OutofRange", 0),
                         m_table.GetLine("GI_Sys_AppTitle", 0), cmcPrompt::Icon::Stop,
                         cmcPrompt::Buttons::Ok);
        Input()->setFocus();
        return;
    }
    // m_port changes only on a valid OK, so Port() after Cancel is still the starting value.
    m_port = port;
    accept();
}
