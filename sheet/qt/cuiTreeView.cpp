/*
 * Shows a cuiTree model as a one-column Qt tree, keeping two hash maps that pair each widget item
 * with its model node so that either side can find the other. Rebuild and RefreshChildren make
 * items depth-first through AddItems and ShowNode, and Forget drops a branch from both maps before
 * its items are deleted. A current-item change selects the node in the model at once. The model's
 * selected cell reaches onSelectionChanged only when a single-shot timer fires or FlushChange
 * runs. Expanding or collapsing an item writes the node's flag back and calls onExpandedChanged.
 */
#include "sheet/qt/cuiTreeView.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <utility>

#include "runtime/cmcEvent.h"
#include "sheet/cuiTree.h"
#include "sheet/qt/cmcQtColor.h"
#include "sheet/qt/cmcQtFont.h"
#include "sheet/qt/cmcQtText.h"

cuiTreeView::cuiTreeView(cuiTree& model, QList<QIcon> images, QWidget* parent, cmcEvMan* events,
                         OverlayImages overlays)
    : QTreeWidget(parent),
      m_model(model),
      m_images(std::move(images)),
      m_overlays(overlays),
      m_listener(events, cmcMethod<const cmcEvent&>(this, &cuiTreeView::OnEvent)) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each current-item change restarts this single-shot timer, so a quick run of changes is
    // reported once, after the delay.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(kDefaultChangeDelayMs);
    connect(&m_changeTimer, &QTimer::timeout, this, &cuiTreeView::ReportChange);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { CurrentChanged(current); });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { ExpandedChanged(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { ExpandedChanged(item, false); });
    Rebuild();
}

// The items go before the maps that name them, without reporting anything.
cuiTreeView::~cuiTreeView() {
    const QSignalBlocker quiet(this);
    clear();
}

void cuiTreeView::SetChangeDelay(int ms) {
    m_changeTimer.setInterval(ms);
}

void cuiTreeView::ApplyLook() {
    QPalette look = palette();
    look.setColor(QPalette::Base, cmcQtColor::ToQColor(m_model.BackgroundColor(), look));
    if (const cmcFont* font = m_model.Font()) {
        setFont(cmcQtFont::ToQFont(*font));
        look.setColor(QPalette::Text, cmcQtColor::ToQColor(font->color, look));
    }
    // The selection stays visible while another part has the focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        look.setColor(QPalette::Inactive, role, look.color(QPalette::Active, role));
    }
    setPalette(look);
}

// Signals stay blocked throughout, so building items neither writes expanded flags back nor
// selects in the model, and any pending report is dropped. The model's selection is restored last;
// when it is null or has no item, nothing is current.
void cuiTreeView::Rebuild() {
    const QSignalBlocker quiet(this);
    m_changeTimer.stop();
    clear();
    m_nodes.clear();
    m_items.clear();
    ApplyLook();
    for (const auto& node : m_model.TopNodes()) {
        AddItems(nullptr, *node);
    }
    if (QTreeWidgetItem* selected = ItemOf(m_model.Selected())) {
        setCurrentItem(selected);
    }
}

void cuiTreeView::AddItems(QTreeWidgetItem* parentItem, cuiTreeNode& node) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    m_nodes.insert(item, &node);
    m_items.insert(&node, item);
    ShowNode(*item, node);
    for (const auto& child : node.children) {
        AddItems(item, *child);
    }
    item->setExpanded(node.expanded);
}

void cuiTreeView::ShowNode(QTreeWidgetItem& item, const cuiTreeNode& node) {
    item.setText(0, cmcQtText::FromCp932(node.caption));
    item.setIcon(0, NodeIcon(node));
    item.setData(0, kOverlayRole, node.overlayIndex);
}

// The subtree leaves both maps children first. take() gives the item's node, or null for an
// unmapped item, and that node is the key removed from m_items. The caller deletes the items
// themselves.
void cuiTreeView::Forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
        Forget(item->child(i));
    }
    m_items.remove(m_nodes.take(item));
}

// The items are dropped before the model deletes the nodes, so the maps never keep freed node
// pointers; a node with no item changes only the model.
void cuiTreeView::DeleteChildren(cuiTreeNode& node) {
    QTreeWidgetItem* item = ItemOf(&node);
    if (item) {
        // The model forgets a selection inside the branch; so does the view,
        // which moves it to the node.
        QTreeWidgetItem* current = currentItem();
        // The current item is inside the branch when it or one of its ancestors has the node's
        // item as parent. For example, with N > C > G and G current, G's parent is C and C's
        // parent is N, so N becomes current.
        for (QTreeWidgetItem* at = current; at; at = at->parent()) {
            if (at->parent() == item) {
                // This runs before the blocker, so CurrentChanged selects the node in the model
                // and starts the report.
                setCurrentItem(item);
                break;
            }
        }
        const QSignalBlocker quiet(this);
        for (QTreeWidgetItem* child : item->takeChildren()) {
            Forget(child);
            delete child;
        }
    }
    m_model.DeleteChildren(node);
}

// Works like DeleteChildren, but rebuilds the items from the node's present children and leaves
// the model as it is.
void cuiTreeView::RefreshChildren(cuiTreeNode& node) {
    QTreeWidgetItem* item = ItemOf(&node);
    if (!item) {
        return;
    }
    const QSignalBlocker quiet(this);
    for (QTreeWidgetItem* child : item->takeChildren()) {
        Forget(child);
        delete child;
    }
    for (const auto& child : node.children) {
        AddItems(item, *child);
    }
    ShowNode(*item, node);
    item->setExpanded(node.expanded);
}

void cuiTreeView::RefreshImages() {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        ShowImagesBelow(*topLevelItem(i));
    }
}

void cuiTreeView::ShowImagesBelow(QTreeWidgetItem& item) {
    // Unmapped items keep their picture, though their children are still visited.
    if (const cuiTreeNode* node = NodeOf(&item)) {
        item.setIcon(0, NodeIcon(*node));
        item.setData(0, kOverlayRole, node->overlayIndex);
    }
    for (int i = 0; i < item.childCount(); ++i) {
        ShowImagesBelow(*item.child(i));
    }
}

QIcon cuiTreeView::NodeIcon(const cuiTreeNode& node) const {
    QIcon icon(Composed(node.imageIndex, node.overlayIndex));
    // A separate pixmap for the Selected mode is added only when the two indexes differ.
    if (node.selectedImageIndex != node.imageIndex) {
        icon.addPixmap(Composed(node.selectedImageIndex, node.overlayIndex), QIcon::Selected);
    }
    return icon;
}

// The node's image with its mark painted over it; an empty picture for an
// image index the list does not hold.
QPixmap cuiTreeView::Composed(int32_t image, int32_t overlay) const {
    // Without a valid icon size the picture is 16×16. Image and mark both fill the whole picture,
    // with the mark on top. The overlay index picks an entry of m_overlays, which is itself an
    // index into m_images: overlay 1 with m_overlays {-1, 4} paints image 4. Out-of-range indexes
    // paint nothing.
    const QSize size = iconSize().isValid() ? iconSize() : QSize(16, 16);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (image >= 0 && image < m_images.size()) {
        m_images.at(image).paint(&painter, picture.rect());
    }
    if (overlay >= 0 && overlay < static_cast<int32_t>(m_overlays.size())) {
        const int32_t mark = m_overlays[static_cast<size_t>(overlay)];
        if (mark >= 0 && mark < m_images.size()) {
            m_images.at(mark).paint(&painter, picture.rect());
        }
    }
    return picture;
}

bool cuiTreeView::SelectNode(const cuiTreeNode* node) {
    // Returns false for a null or unmapped node and leaves the selection alone. Otherwise
    // CurrentChanged follows, unless the item was already current, since Qt then emits nothing.
    QTreeWidgetItem* item = ItemOf(node);
    if (!item) {
        return false;
    }
    setCurrentItem(item);
    return true;
}

bool cuiTreeView::SelectFirst() {
    return topLevelItemCount() > 0 && SelectNode(NodeOf(topLevelItem(0)));
}

cuiTreeNode* cuiTreeView::FindByArgument(std::string_view text) const {
    return m_model.FindByArgument(text);
}

cuiTreeNode* cuiTreeView::NodeOf(const QTreeWidgetItem* item) const {
    return m_nodes.value(item, nullptr);
}

QTreeWidgetItem* cuiTreeView::ItemOf(const cuiTreeNode* node) const {
    return m_items.value(node, nullptr);
}

void cuiTreeView::CurrentChanged(QTreeWidgetItem* current) {
    // The node is null when nothing is current or the item is unmapped.
    m_model.Select(NodeOf(current));
    m_changeTimer.start();
}

void cuiTreeView::ExpandedChanged(QTreeWidgetItem* item, bool expanded) {
    cuiTreeNode* node = NodeOf(item);
    if (!node) {
        return;
    }
    node->expanded = expanded;
    if (onExpandedChanged) {
        onExpandedChanged(*node);
    }
}

void cuiTreeView::FlushChange() {
    // Only a pending report is given, so no change is reported twice.
    if (m_changeTimer.isActive()) {
        m_changeTimer.stop();
        ReportChange();
    }
}

void cuiTreeView::ReportChange() {
    if (onSelectionChanged) {
        onSelectionChanged(m_model.SelectedCell());
    }
}

void cuiTreeView::OnEvent(const cmcEvent& event) {
    // The view empties without reporting and is not rebuilt here.
    if (event.code == cuiTree::kEventGoingAway && m_model.Closed()) {
        const QSignalBlocker quiet(this);
        m_changeTimer.stop();
        clear();
        m_nodes.clear();
        m_items.clear();
    }
}
