// The main menu and the pop-up menus rendered from their descriptions, over
// the real link handler and a fake document.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <memory>
#include <vector>

#include "sheet/cuiMenu.h"
#include "sheet/qt/cuiMenuView.h"
#include "tests/gui/FakeDocHost.h"

namespace {

// Turns a menu's actions into their texts, with "-" standing for each separator, so a whole menu
// can be checked against one list in a single expectation.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// Opens a menu of the bar with the mouse, as the user does.
QMenu* OpenFromBar(QMenuBar& bar, QAction& top) {
    // Clicks the centre of the heading's rectangle in the bar; the heading's menu then shows
    // through the event loop, not at once.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(&top).center());
    QMenu* menu = top.menu();
    // Waits up to two seconds for the menu to show. A heading without a menu returns null at once,
    // and a menu that never shows also gives null, so callers' ASSERT_NE ends the test in either
    // case.
    if (menu && !QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
        return nullptr;
    }
    return menu;
}

// Clicks the centre of the item's rectangle. Each caller passes a menu it has already opened,
// through OpenFromBar or Popup, so the click lands on a shown item.
void ClickIn(QMenu& menu, QAction& action) {
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(&action).center());
}

// Delivers pending deferred deletions now, so that anything released with deleteLater is gone
// before a QPointer or a menu's contents are checked.
void FlushDeleted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Members are declared host, window, model, so the model can use the host's context, handler and
// events, and the window's bar is there for the view. The view, made in the constructor after
// Build, is destroyed first.
class MainMenuView : public ::testing::Test {
protected:
    MainMenuView() {
        // The model is built before the view is made, so the view has the built items to render.
        // EditMenuView makes its view first and so needs an extra Rebuild.
        model.Build();
        view = std::make_unique<cuiMenuView>(model, window.menuBar(), &host.Events());
        EXPECT_TRUE(guitest::ShowWindow(window, 640, 480));
    }

    // Finds the first item, searching depth first, whose cell has the named link and the given
    // index, and returns its Qt action. The index tells apart items that share one link, such as
    // the entries under CL_Menu_File_Recent. The result is null when no item matches.
    QAction* Action(const char* link, int32_t index = 0) {
        const cuiMenuItem* item = Find(model.Root(), host.Link(link), index);
        return item ? view->ActionFor(*item) : nullptr;
    }
    // Each child is tested before its own subtree, and the first match wins.
    static const cuiMenuItem* Find(const cuiMenuItem& under, int32_t link, int32_t index) {
        for (const auto& child : under.children) {
            if (child->cell->link == link && child->cell->index == index) {
                return child.get();
            }
            if (const cuiMenuItem* found = Find(*child, link, index)) {
                return found;
            }
        }
        return nullptr;
    }
    // value(n) returns null, not an out-of-range failure, when the bar has fewer than n + 1
    // headings.
    QAction* Top(int n) { return window.menuBar()->actions().value(n); }

    guitest::CommandDocHost host;
    QMainWindow window;
    // The empty braces give the model no click callback, so choices go to the host's handler and
    // show up in host.executed.
    cuiMenu model{host.context, "GI_Menu_Main", host.Handler(), {}, &host.Events()};
    std::unique_ptr<cuiMenuView> view;
};

// Checks the six headings, then a few fixed positions in the eighteen File items: the first item,
// a separator at 4, the items at 7 and 8, and the last at 17. It also checks a plain shortcut,
// Alt+F4, an item with none, and the one-key and two-key lists.
TEST_F(MainMenuView, ShowsTheSixHeadingsWithTheirItemsAndShortcuts) {
    EXPECT_EQ(Texts(window.menuBar()->actions()),
              (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"),
                           QStringLiteral("表示(&V)"), QStringLiteral("COMポート(&C)"),
                           QStringLiteral("プログラム(&P)"), QStringLiteral("ヘルプ(&H)")}));
    QMenu* file = Top(0)->menu();
    ASSERT_NE(file, nullptr);
    const QStringList items = Texts(file->actions());
    ASSERT_EQ(items.size(), 18);
    EXPECT_EQ(items[0], QStringLiteral("新規作成(&N)"));
    EXPECT_EQ(items[4], QStringLiteral("-"));
    EXPECT_EQ(items[7], QStringLiteral("比較(&D)..."));
    EXPECT_EQ(items[8], QStringLiteral("履歴(&H)..."));
    EXPECT_EQ(items[17], QStringLiteral("終了(&X)"));
    EXPECT_EQ(Action("CL_Menu_File_New")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(Action("CL_Menu_File_Exit")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    EXPECT_TRUE(Action("CL_Menu_File_SaveAs")->shortcut().isEmpty());
    EXPECT_EQ(Action("CL_Menu_Edit_Undo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    // Redo answers to both keys people know it by; the menu shows the first.
    EXPECT_EQ(Action("CL_Menu_Edit_Redo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // The print heading opens its own two items.
    QMenu* print = file->actions()[10]->menu();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(Texts(print->actions()), (QStringList{QStringLiteral("表示中のシート(&C)..."),
                                                    QStringLiteral("全てのシート(&A)...")}));
}

// The host is asked for states only when a menu opens. Before that, each action keeps its default.
TEST_F(MainMenuView, StatesTheHostAnswersShowWhenAMenuOpens) {
    host.states[host.Link("CL_Menu_File_Save")] = cuiMenuItem::kFlagDisabled;
    host.states[host.Link("CL_Menu_View_ToolBar")] = cuiMenuItem::kFlagChecked;
    // The hidden state is given for the link as a whole; the test looks at the Recent item with
    // index 2.
    host.states[host.Link("CL_Menu_File_Recent")] = cuiMenuItem::kFlagHidden;
    // A state of 0 leaves the item plainly enabled. The item's only change is its caption, which
    // the host gives in the code page and the view shows converted.
    host.states[host.Link("CL_Menu_File_Print_Current")] = 0;
    host.captions[host.Link("CL_Menu_File_Print_Current")] = Cp932::FromUtf8("&Sheet").value();
    EXPECT_TRUE(Action("CL_Menu_File_Save")->isEnabled()) << "nobody asked yet";

    QMenu* file = OpenFromBar(*window.menuBar(), *Top(0));
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(Action("CL_Menu_File_Save")->isEnabled());
    EXPECT_TRUE(Action("CL_Menu_File_Open")->isEnabled());
    EXPECT_FALSE(Action("CL_Menu_File_Recent", 2)->isVisible());
    EXPECT_EQ(Action("CL_Menu_File_Print_Current")->text(), QStringLiteral("&Sheet"));
    // The whole menu is asked, so the View menu is current as well.
    QAction* toolbar = Action("CL_Menu_View_ToolBar");
    EXPECT_TRUE(toolbar->isCheckable());
    EXPECT_TRUE(toolbar->isChecked());
    // An item the test gave no state to is expected not to be checkable, so checkability follows
    // the host's flag.
    EXPECT_FALSE(Action("CL_Menu_View_FontSize", 100)->isCheckable());
    // Closes the menu that OpenFromBar left open.
    file->close();
}

TEST_F(MainMenuView, ChoosingAnItemRunsItsCommand) {
    QMenu* file = OpenFromBar(*window.menuBar(), *Top(0));
    ASSERT_NE(file, nullptr);
    ClickIn(*file, *Action("CL_Menu_File_Open"));
    EXPECT_EQ(host.executed, (std::vector<int32_t>{host.Link("CL_Menu_File_Open")}));
    EXPECT_FALSE(file->isVisible());
    // No menu is open by now, since the click closed it, and the shortcut sent to the window still
    // runs New.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(host.executed.back(), host.Link("CL_Menu_File_New"));
}

TEST_F(MainMenuView, ACheckMarkFollowsTheHostNotTheClick) {
    // The command leaves the toolbar on: Qt's own toggle must not show it off.
    const int32_t toolbar = host.Link("CL_Menu_View_ToolBar");
    host.states[toolbar] = cuiMenuItem::kFlagChecked;
    QMenu* viewMenu = OpenFromBar(*window.menuBar(), *Top(2));
    ASSERT_NE(viewMenu, nullptr);
    // The mark comes from the host before any click, so the check after the click tests only the
    // view's answer to Qt's toggle.
    ASSERT_TRUE(Action("CL_Menu_View_ToolBar")->isChecked());
    // Qt toggles a checkable action on a click. The mark must then be set back from the host's
    // state, which still says checked.
    ClickIn(*viewMenu, *Action("CL_Menu_View_ToolBar"));
    EXPECT_EQ(host.executed, (std::vector<int32_t>{toolbar}));
    EXPECT_TRUE(Action("CL_Menu_View_ToolBar")->isChecked());
}

// A main menu with an edit item, which carries the current cell's pop-up menu.
class EditMenuView : public ::testing::Test {
protected:
    // A small description named GI_Menu_T over the built-in table: a File heading with New, and an
    // Edit heading with no items of its own, whose pop-up is attached later by event.
    EditMenuView() {
        table.SetLines(guitest::BuiltinWith({
            "#GI_Menu_T_BasicCell",
            "{($Basic)}",
            "#GI_Menu_T_Body",
            "+ファイル(&F)\t{(%CL_Null)}",
            " +新規作成(&N)\t{(%CL_Menu_File_New:Ctrl+N)}",
            "+編集(&E)\t{(%CL_Menu_Edit_Top)}",
        }));
        // The resolver's argument is ignored. Each click handler it returns records the chosen
        // item's link in chosen.
        model.SetClickResolver([this](int32_t) {
            return [this](cuiMenuItem& item) { chosen.push_back(item.cell->link); };
        });
        model.Build();
        // Here the view was made before Build, because members are set up in declaration order, so
        // Rebuild renders the items built since.
        view.Rebuild();
        EXPECT_TRUE(guitest::ShowWindow(window, 640, 480));
    }

    QAction* Edit() { return view.ActionFor(*model.FindByLink(editTop)); }

    guitest::CommandDocHost host;
    cmcGTex table;
    // Declared after table and before model, which reads the table through it. Declaration order
    // is construction order.
    cmcCellContext context{table, indActiveCell::Names()};
    QMainWindow window;
    cuiMenu model{context, "GI_Menu_T", host.Handler(), {}, &host.Events()};
    cuiMenuView view{model, window.menuBar(), &host.Events()};
    // Set up after host, which it asks for the link number.
    const int32_t editTop = host.Link("CL_Menu_Edit_Top");
    std::vector<int32_t> chosen;
};

TEST_F(EditMenuView, EventElevenGivesTheEditItemThePopupAndTenTakesItAway) {
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Edit()->menu(), nullptr);
    // Attaches the description named in the data as the Edit heading's submenu. The menu is then
    // opened and clicked through the bar like any other.
    host.Events().SendData(cuiMenu::kEventAttachSub, 0, editTop, "GI_PMenu_CopyPaste");
    // A QPointer goes null when Qt deletes the menu, which is how the test sees that the menu was
    // deleted.
    QPointer<QMenu> popup = Edit()->menu();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Texts(popup->actions()),
              (QStringList{QStringLiteral("編集..."), QStringLiteral("-"), QStringLiteral("コピー"),
                           QStringLiteral("貼り付け"), QStringLiteral("-"),
                           QStringLiteral("１つ上へ"), QStringLiteral("１つ下へ")}));
    // Index 2 is the first item after the leading item and its separator.
    EXPECT_EQ(popup->actions()[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

    ASSERT_EQ(OpenFromBar(*window.menuBar(), *Edit()), popup.data());
    ClickIn(*popup, *popup->actions()[0]);
    EXPECT_EQ(chosen, (std::vector<int32_t>{host.Link("CL_PMenu_Edit")}));

    // Detaching clears the action's menu at once, but the QMenu is deleted only later, so popup
    // stays set until FlushDeleted.
    host.Events().Send(cuiMenu::kEventDeleteSub, 0, editTop);
    EXPECT_EQ(Edit()->menu(), nullptr);
    FlushDeleted();
    EXPECT_FALSE(popup);
}

TEST_F(EditMenuView, AnotherPopupReplacesTheItemsInTheSameMenu) {
    ASSERT_NE(Edit(), nullptr);
    host.Events().SendData(cuiMenu::kEventAttachSub, 0, editTop, "GI_PMenu_CopyPaste");
    QMenu* popup = Edit()->menu();
    ASSERT_NE(popup, nullptr);
    host.Events().SendData(cuiMenu::kEventAttachSub, 0, editTop, "GI_PMenu_NoItem");
    // Deferred deletions are delivered before comparing, so a still-matching pointer shows that
    // the same QMenu was refilled, not swapped for a new one.
    FlushDeleted();
    EXPECT_EQ(Edit()->menu(), popup);
    ASSERT_EQ(popup->actions().size(), 1);
    // The single action left is the one the view made for the newly attached item.
    EXPECT_EQ(view.ActionFor(*model.FindByLink(host.Link("CL_PMenu_NoItem"))), popup->actions()[0]);
}

TEST_F(EditMenuView, AChoiceMayRebuildTheMenuItCameFrom) {
    // As a pop-up command that moves the current cell to one with another menu.
    model.SetClickResolver([this](int32_t) {
        // The handler detaches and reattaches the heading's pop-up while its own click is still
        // being handled.
        return [this](cuiMenuItem& item) {
            chosen.push_back(item.cell->link);
            host.Events().Send(cuiMenu::kEventDeleteSub, 0, editTop);
            host.Events().SendData(cuiMenu::kEventAttachSub, 0, editTop, "GI_PMenu_NoItem");
        };
    });
    host.Events().SendData(cuiMenu::kEventAttachSub, 0, editTop, "GI_PMenu_CopyPaste");
    QMenu* popup = OpenFromBar(*window.menuBar(), *Edit());
    ASSERT_NE(popup, nullptr);
    ClickIn(*popup, *popup->actions()[0]);
    // Once deferred deletions have run, the heading must hold the new one-item pop-up, and the
    // click must be recorded only once.
    FlushDeleted();
    EXPECT_EQ(chosen, (std::vector<int32_t>{host.Link("CL_PMenu_Edit")}));
    ASSERT_NE(Edit()->menu(), nullptr);
    EXPECT_EQ(Texts(Edit()->menu()->actions()), (QStringList{QStringLiteral("（なし）")}));
}

// A sheet's pop-up menu shown at a point.
TEST(PopupMenuView, PopsUpAtThePointAndReportsTheChoice) {
    guitest::CommandDocHost host;
    QWidget owner;
    ASSERT_TRUE(guitest::ShowWindow(owner, 200, 200));
    std::vector<int32_t> chosen;
    // Here the click callback is given straight to the model, so choices land in chosen.
    cuiMenu model(host.context, "GI_PMenu_CopyPaste", host.Handler(),
                  [&chosen](cuiMenuItem& item) { chosen.push_back(item.cell->link); });
    model.Build();
    // ForPopup gives a view whose menu belongs to no bar and stays hidden until Popup.
    std::unique_ptr<cuiMenuView> view = cuiMenuView::ForPopup(model, &owner);
    QMenu* menu = view->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isVisible());

    // Popup takes a screen position, so the point inside the owner is mapped to global coordinates
    // first.
    const QPoint at = owner.mapToGlobal(QPoint(20, 30));
    view->Popup(at);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    EXPECT_EQ(menu->pos(), at);
    // The empty clipboard has nothing to paste.
    QAction* paste = view->ActionFor(*model.FindByLink(host.Link("CL_PMenu_Paste")));
    // The states are asked when the menu pops up, as with the bar's menus.
    EXPECT_FALSE(paste->isEnabled());
    ClickIn(*menu, *view->ActionFor(*model.FindByLink(host.Link("CL_PMenu_Edit"))));
    EXPECT_EQ(chosen, (std::vector<int32_t>{host.Link("CL_PMenu_Edit")}));
    EXPECT_FALSE(menu->isVisible());
}

}  // namespace
