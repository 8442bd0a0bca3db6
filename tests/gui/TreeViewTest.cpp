// The navigation tree rendered from its description.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "app/gui/cmcImageLists.h"
#include "model/iuiTree.h"
#include "sheet/qt/cuiTreeView.h"
#include "tests/gui/FakeDocHost.h"

namespace {

// Renders an icon at 16×16 in one fixed pixel format, so icons built separately can be compared by
// their pixels rather than as objects.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Member order matters: images, host, model and view are built in declaration order, and each uses
// the ones above it. The model gets host.context, the event source and kHostId; the view gets the
// model, the images and the same event source.
class TreeView : public ::testing::Test {
protected:
    static constexpr int32_t kHostId = 7;

    // The callbacks are set only after the model is built, the view rebuilt and the window shown,
    // so reported and toggled collect only what the test body causes.
    TreeView() {
        model.Build();
        view.Rebuild();
        EXPECT_TRUE(guitest::ShowWindow(view, 240, 320));
        view.onSelectionChanged = [this](const cmcCellObj* cell) {
            // A missing cell, or one without an argument, is recorded as "-" so that the report
            // still shows in the list.
            reported.push_back(cell && cell->argument ? *cell->argument : "-");
        };
        view.onExpandedChanged = [this](cuiTreeNode& node) { toggled.push_back(&node); };
    }

    QTreeWidgetItem* Top() { return view.topLevelItem(0); }
    // Looks a sheet up by its argument and maps the node to its widget item, so tests do not
    // depend on the row order.
    QTreeWidgetItem* ItemFor(const char* sheet) { return view.ItemOf(view.FindByArgument(sheet)); }
    void Click(QTreeWidgetItem* item) {
        // Clicks the centre of the item's rectangle in viewport coordinates; this works only for
        // an item on screen, which the shown window provides.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.visualItemRect(item).center());
    }

    QList<QIcon> images = cmcImageLists::Tree();
    guitest::CommandDocHost host;
    iuiTree model{host.context, "GI_Tree_Main_HH", {4, 5, 6, 7}, {}, &host.Events(), kHostId};
    cuiTreeView view{model, images, nullptr, &host.Events()};
    std::vector<std::string> reported;
    std::vector<cuiTreeNode*> toggled;
};

// The top item has no text, starts expanded and uses images[0]. Its three sheets use images[2] and
// carry -1 in kOverlayRole, meaning no mark.
TEST_F(TreeView, ShowsTheTopPageAndItsThreeSheetsWithTheirImages) {
    ASSERT_EQ(view.topLevelItemCount(), 1);
    ASSERT_EQ(Top()->childCount(), 3);
    EXPECT_EQ(Top()->text(0), QString());
    EXPECT_TRUE(Top()->isExpanded());
    EXPECT_EQ(Top()->child(0)->text(0), QStringLiteral("本体設定"));
    EXPECT_EQ(Top()->child(2)->text(0), QStringLiteral("グループリスト設定"));
    // Without this check, two null pictures would compare equal and the image checks below would
    // pass without testing anything.
    ASSERT_FALSE(Picture(images[0]).isNull());
    EXPECT_EQ(Picture(Top()->icon(0)), Picture(images[0]));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Picture(Top()->child(i)->icon(0)), Picture(images[2])) << i;
        EXPECT_EQ(Top()->child(i)->data(0, cuiTreeView::kOverlayRole).toInt(), -1);
    }
    // The BasicCell's font, 12 pixels high, and the window colour behind it.
    EXPECT_EQ(view.font().pixelSize(), 12);
    EXPECT_EQ(view.palette().color(QPalette::Base), QPalette().color(QPalette::Base));
}

// MarkChecks takes errors first and warnings second. GroupList is in both lists and ends with the
// error overlay, so an error outranks a warning on the same node.
TEST_F(TreeView, CheckMarksArePaintedOverTheNodesImages) {
    model.MarkChecks({"GI_Sheet_GroupList"}, {"GI_Sheet_BaseSettings", "GI_Sheet_GroupList"});
    // Marks appear only after RefreshImages; the painted icons must differ from the plain image
    // and from each other.
    view.RefreshImages();
    QTreeWidgetItem* error = ItemFor("GI_Sheet_GroupList");
    QTreeWidgetItem* warning = ItemFor("GI_Sheet_BaseSettings");
    QTreeWidgetItem* plain = ItemFor("GI_Sheet_SelCallList");
    EXPECT_EQ(error->data(0, cuiTreeView::kOverlayRole).toInt(), cuiTree::kOverlayError);
    EXPECT_EQ(warning->data(0, cuiTreeView::kOverlayRole).toInt(), cuiTree::kOverlayWarning);
    EXPECT_EQ(Picture(plain->icon(0)), Picture(images[2]));
    EXPECT_NE(Picture(error->icon(0)), Picture(images[2]));
    EXPECT_NE(Picture(warning->icon(0)), Picture(images[2]));
    EXPECT_NE(Picture(error->icon(0)), Picture(warning->icon(0)));

    // With both lists empty, the same item object gets its plain image back, so items are reused
    // across refreshes.
    model.MarkChecks({}, {});
    view.RefreshImages();
    EXPECT_EQ(Picture(error->icon(0)), Picture(images[2]));
}

// Both clicks land within the 400 ms delay. Nothing is reported at once; after waiting (up to 3000
// ms) only the second sheet is reported, and the model's selection matches it.
TEST_F(TreeView, ASelectionIsReportedOnceAfterTheDelay) {
    view.SetChangeDelay(400);
    Click(ItemFor("GI_Sheet_SelCallList"));
    Click(ItemFor("GI_Sheet_GroupList"));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(view.ChangePending());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reported.empty(); }, 3000));
    EXPECT_EQ(reported, (std::vector<std::string>{"GI_Sheet_GroupList"}));
    ASSERT_NE(model.SelectedCell(), nullptr);
    EXPECT_EQ(*model.SelectedCell()->argument, "GI_Sheet_GroupList");
    EXPECT_FALSE(view.ChangePending()) << "nothing more is on its way";
    EXPECT_EQ(reported.size(), 1u);
}

// Selecting a sheet that is not in the tree returns false. SelectFirst picks the top item, and
// FlushChange delivers the pending report without waiting for the delay.
TEST_F(TreeView, SelectingByProgramIsReportedLikeAClick) {
    EXPECT_FALSE(view.SelectNode(view.FindByArgument("GI_Sheet_Nothing")));
    ASSERT_TRUE(view.SelectFirst());
    EXPECT_EQ(view.currentItem(), Top());
    view.FlushChange();
    EXPECT_EQ(reported, (std::vector<std::string>{"GI_Sheet_TopPage"}));
    EXPECT_FALSE(view.ChangePending());
}

// The view needs focus to receive the key. Left on the expanded current item closes it, and the
// callback gets the model's own node with its expanded flag already cleared.
TEST_F(TreeView, ClosingANodeWithTheKeyboardIsReported) {
    view.setFocus();
    ASSERT_TRUE(view.SelectFirst());
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_FALSE(Top()->isExpanded());
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0], model.TopNodes()[0].get());
    EXPECT_FALSE(toggled[0]->expanded);
}

// Deleting the children of the node holding the selection moves the selection up to that node,
// both in the widget and in the model.
TEST_F(TreeView, ABranchDeletedAndBuiltAgainShowsFreshNodes) {
    cuiTreeNode& top = *model.TopNodes()[0];
    ASSERT_TRUE(view.SelectNode(view.FindByArgument("GI_Sheet_GroupList")));
    view.DeleteChildren(top);
    EXPECT_EQ(Top()->childCount(), 0);
    // The selection moves up to the node whose branch went.
    EXPECT_EQ(view.currentItem(), Top());
    EXPECT_EQ(model.Selected(), &top);

    // AddBody returns 3, the number of nodes it adds. RefreshChildren then builds new items that
    // map to the new model nodes, and the sheet lookup finds them.
    EXPECT_EQ(model.AddBody(&top, "GI_Tree_Main_HH_Body", 1), 3u);
    view.RefreshChildren(top);
    ASSERT_EQ(Top()->childCount(), 3);
    EXPECT_EQ(view.NodeOf(Top()->child(1)), top.children[1].get());
    EXPECT_EQ(ItemFor("GI_Sheet_SelCallList"), Top()->child(1));
}

// A going-away event carrying another host's id leaves the tree alone. The matching kHostId
// empties it, and NodeOf(nullptr) then gives null.
TEST_F(TreeView, EmptiesWhenItsHostGoesAway) {
    host.Events().Send(cuiTree::kEventGoingAway, 0, kHostId + 1);
    EXPECT_EQ(view.topLevelItemCount(), 1);
    host.Events().Send(cuiTree::kEventGoingAway, 0, kHostId);
    EXPECT_EQ(view.topLevelItemCount(), 0);
    EXPECT_EQ(view.NodeOf(nullptr), nullptr);
}

}  // namespace
