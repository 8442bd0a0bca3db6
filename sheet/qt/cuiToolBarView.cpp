/*
 * Mirrors a cuiToolBar model's button list as actions on a QToolBar, adding further bars under it
 * for line breaks. m_actions holds one entry per model button at the same index n, null for a line
 * break that opened a row, so ShowStates, ActionFor and Click all work by that index. Rebuild
 * always clears first; Refresh asks the model to update and then shows every button's state, while
 * the model's refresh event only shows states.
 */
#include "sheet/qt/cuiToolBarView.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <utility>

#include "runtime/cmcEvent.h"
#include "sheet/cuiToolBar.h"
#include "sheet/qt/cmcQtAction.h"
#include "sheet/qt/cmcQtText.h"

cuiToolBarView::cuiToolBarView(cuiToolBar& model, QToolBar* bar, QList<QIcon> images,
                               cmcEvMan* events)
    : m_model(model),
      m_bar(bar),
      m_images(std::move(images)),
      m_listener(events, cmcMethod<const cmcEvent&>(this, &cuiToolBarView::OnEvent)) {
    Rebuild();
}

cuiToolBarView::~cuiToolBarView() {
    Clear();
}

void cuiToolBarView::Clear() {
    // An action may be in the middle of reporting its click, so the buttons
    // go when it is over.
    for (const QPointer<QAction>& action : m_actions) {
        // QPointer entries go null once their action is deleted, so deleted or placeholder entries
        // are skipped.
        if (action) {
            if (m_bar) {
                m_bar->removeAction(action);
            }
            disconnect(action, nullptr, this, nullptr);
            action->deleteLater();
        }
    }
    m_actions.clear();
    for (const QPointer<QToolBar>& row : m_rows) {
        if (!row) {
            continue;
        }
        // The break is removed with the row so the area keeps no empty line for it.
        if (auto* window = qobject_cast<QMainWindow*>(row->parentWidget())) {
            window->removeToolBarBreak(row);
            window->removeToolBar(row);
        }
        row->deleteLater();
    }
    m_rows.clear();
}

void cuiToolBarView::Rebuild() {
    Clear();
    if (!m_bar) {
        return;
    }
    QToolBar* row = m_bar;
    const std::vector<cuiToolButton>& buttons = m_model.Buttons();
    for (size_t n = 0; n < buttons.size(); ++n) {
        const cuiToolButton& button = buttons[n];
        switch (button.kind) {
            case cuiToolButton::Kind::Separator:
                m_actions.emplace_back(row->addSeparator());
                break;
            case cuiToolButton::Kind::LineBreak:
                // With no main window to hold a new row, a line break becomes a separator on the
                // current row.
                if (QToolBar* next = NextRow()) {
                    row = next;
                    // An empty entry keeps m_actions aligned with the button indices.
                    m_actions.emplace_back();
                } else {
                    m_actions.emplace_back(row->addSeparator());
                }
                break;
            case cuiToolButton::Kind::Button:
                m_actions.emplace_back(MakeButton(row, n, button));
                break;
        }
    }
    // States are shown once, after every button exists.
    Refresh();
}

// The bar itself does not wrap; a new row is a bar of its own under it.
// Null when the bar sits in no main window.
QToolBar* cuiToolBarView::NextRow() {
    auto* window = qobject_cast<QMainWindow*>(m_bar->parentWidget());
    if (!window) {
        return nullptr;
    }
    const Qt::ToolBarArea area = window->toolBarArea(m_bar);
    auto* next = new QToolBar(window);
    // Each extra row gets the main bar's name plus its number, so a bar named "tools" gets
    // "tools_row1" for its first extra row.
    next->setObjectName(m_bar->objectName() + QStringLiteral("_row%1").arg(m_rows.size() + 1));
    next->setMovable(m_bar->isMovable());
    next->setIconSize(m_bar->iconSize());
    // The break goes in before the bar, so the new bar starts its own line in the same area.
    window->addToolBarBreak(area);
    window->addToolBar(area, next);
    // isVisibleTo follows the main bar's own hidden state even before the window is shown.
    next->setVisible(m_bar->isVisibleTo(window));
    m_rows << next;
    return next;
}

QAction* cuiToolBarView::MakeButton(QToolBar* row, size_t n, const cuiToolButton& button) {
    auto* action = new QAction(row);
    const QString hint = cmcQtText::FromCp932(button.hint);
    action->setText(hint);
    action->setToolTip(hint);
    // The slot captures the model index, not the action, so the click reaches the model as button
    // n.
    connect(action, &QAction::triggered, this, [this, n] { Click(n); });
    row->addAction(action);
    ShowState(*action, button);
    return action;
}

void cuiToolBarView::Refresh() {
    m_model.Refresh();
    ShowStates();
}

void cuiToolBarView::ShowStates() {
    const std::vector<cuiToolButton>& buttons = m_model.Buttons();
    // Bounded by both sizes, so a button list that has grown since Rebuild is never indexed past
    // m_actions.
    for (size_t n = 0; n < buttons.size() && n < m_actions.size(); ++n) {
        QAction* action = m_actions[n];
        // Separators, line breaks and deleted actions are skipped.
        if (action && buttons[n].kind == cuiToolButton::Kind::Button) {
            ShowState(*action, buttons[n]);
        }
    }
}

void cuiToolBarView::ShowState(QAction& action, const cuiToolButton& button) {
    cmcQtAction::ShowState(action, button.checkStyle, button.down, button.enabled, m_images,
                           button.imageIndex);
}

void cuiToolBarView::SetVisible(bool visible) {
    for (QToolBar* bar : Bars()) {
        bar->setVisible(visible);
    }
}

QAction* cuiToolBarView::ActionFor(size_t n) const {
    // Out of range gives nullptr, as do line-break placeholders and deleted actions.
    return n < m_actions.size() ? m_actions[n].data() : nullptr;
}

QList<QToolBar*> cuiToolBarView::Bars() const {
    QList<QToolBar*> bars;
    if (m_bar) {
        bars << m_bar;
    }
    for (const QPointer<QToolBar>& row : m_rows) {
        if (row) {
            bars << row;
        }
    }
    return bars;
}

void cuiToolBarView::Click(size_t n) {
    // The command may close the window and take the view with it.
    QPointer<cuiToolBarView> alive(this);
    m_model.Click(n);
    if (alive) {
        Refresh();
    }
}

void cuiToolBarView::OnEvent(const cmcEvent& event) {
    // Only the model's refresh event is handled, and it does not ask the model to update again.
    if (event.code == cuiToolBar::kEventRefresh) {
        ShowStates();
    }
}
