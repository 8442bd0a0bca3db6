/*
 * Shows the about dialog over its owner: the window icon, a label with the document's about text
 * for the program revision, and an OK button. The owner is disabled while the box exists and is
 * enabled again, with focus, when the box is destroyed. Key presses on the box, its button or its
 * label go to the optional key handler as single ASCII characters.
 */
#include "app/gui/cuiAboutBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/cmcDocument.h"
#include "app/cmcRevision.h"
#include "sheet/qt/cmcQtFont.h"
#include "sheet/qt/cmcQtText.h"
#include "text/cmcGTex.h"

using cmcQtText::FromCp932;

namespace {

// The revision text keeps its first three characters, as the label has room
// for "1.0" and the like.
std::string Revision() {
    return ProgramRevisionText();
}

}  // namespace

cuiAboutBox::cuiAboutBox(QWidget& owner, cmcGTex& table, cmcDocument& document, KeyHandler onKey)
    : QDialog(&owner), m_owner(owner), m_onKey(std::move(onKey)) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(FromCp932(table.GetLine("GI_App_About_Caption", 0)));
    QFont font = this->font();
    font.setFamilies(cmcQtFont::Substitutes(QStringLiteral(u"ＭＳ Ｐゴシック")));
    setFont(font);
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* label = new QLabel(FromCp932(document.AboutLabel(Revision())), this);
    label->setObjectName(QStringLiteral("aboutLabel"));
    auto* ok = new QPushButton(FromCp932(table.GetLine("GI_App_About_Button", 0)), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    // The filter sits on every widget a key can be delivered to; eventFilter then counts only the
    // first delivery.
    for (QWidget* child :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(ok), static_cast<QWidget*>(label)}) {
        child->installEventFilter(this);
    }
    m_owner.setEnabled(false);
    // The box, a child of the owner, is enabled explicitly right after the owner is disabled, so
    // it keeps taking input.
    setEnabled(true);
}

cuiAboutBox::~cuiAboutBox() {
    m_owner.setEnabled(true);
    m_owner.setFocus();
}

bool cuiAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // A key the focused widget passes on reaches the box's filter again on
    // its way up: it counts once, where it was first delivered.
    if (event->type() == QEvent::KeyPress && m_onKey && watched == FirstReceiver()) {
        QString text = static_cast<QKeyEvent*>(event)->text();
        // Only a single character below 0x80 reaches the handler. Longer texts, non-ASCII texts
        // and keys with no text are skipped.
        if (text.size() == 1 && text[0].unicode() < 0x80) {
            m_onKey(static_cast<char>(text[0].unicode()));
        }
    }
    // The event is never consumed here; it always continues to the base filter.
    return QDialog::eventFilter(watched, event);
}

// Returns the focused widget when it lies inside the box, and otherwise the box itself.
QObject* cuiAboutBox::FirstReceiver() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && isAncestorOf(focus) ? focus : this;
}
