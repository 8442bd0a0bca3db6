/*
 * Tests cuiMenu, which builds a tree of cuiMenuItem from the table lines "#<stem>_BasicCell" and
 * "#<stem>_Body", asks a link handler for each item's state and sends clicks to it. The fixtures
 * use a FakeLink whose answers set flags, captions and images, and which records every request it
 * sees. Outline flattens the tree into indented text, so structure can be compared as strings.
 * Build comes before UpdateAll, Activate or FindByLink. Menus given a cmcEvMan also react to
 * refresh events and to pop-up attach and delete events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiModelTestSupport.h"
#include "runtime/cmcEvMan.h"
#include "runtime/cmcVirtualTimerHost.h"
#include "sheet/cuiMenu.h"
#include "util/Cp932.h"

namespace {

using uitest::FakeLink;
using uitest::SeenRequest;
using uitest::Sj;

// Captions are kept as CP932 bytes; converting them lets them be compared with the UTF-8 literals
// here.
std::string Utf8(const std::string& cp932) {
    return Cp932::ToUtf8(cp932);
}

// One line per item: depth by indentation, then caption, shortcut, image.
void Outline(const cuiMenuItem& item, int depth, std::vector<std::string>& out) {
    for (const auto& child : item.children) {
        std::string line(depth, ' ');
        line += child->separator ? "----" : Utf8(child->caption);
        if (!child->shortcut.empty())
            line += " [" + child->shortcut + "]";
        if (child->imageIndex >= 0)
            line += " img" + std::to_string(child->imageIndex);
        out.push_back(line);
        Outline(*child, depth + 1, out);
    }
}

std::vector<std::string> Outline(cuiMenu& menu) {
    std::vector<std::string> out;
    Outline(menu.Root(), 0, out);
    return out;
}

class BuiltinMenuTest : public uitest::UiModelTest {
protected:
    FakeLink fake;
};

TEST_F(BuiltinMenuTest, MainMenuHasTheSixHeadingsAndTheirItems) {
    cuiMenu menu(context, "GI_Menu_Main", fake.Handler());
    menu.Build();
    const auto& top = menu.Root().children;
    ASSERT_EQ(top.size(), 6u);
    // Children per heading. The outline indexes below follow from these counts: the file heading
    // is at 0, and its 18 items plus the two print sub-items fill 1-20. So the edit heading is at
    // 21 and, after its two items, the view heading at 24.
    const size_t counts[] = {18, 2, 5, 3, 6, 3};
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i]->children.size(), counts[i]) << i;
        // Every heading's cell carries CL_Null, which FindByLinkWalksDepthFirst relies on.
        EXPECT_EQ(top[i]->cell->link, Link("CL_Null"));
    }
    EXPECT_EQ(Utf8(top[0]->caption), "ファイル(&F)");
    const std::vector<std::string> outline = Outline(menu);
    EXPECT_EQ(outline[1], " 新規作成(&N) [Ctrl+N]");
    EXPECT_EQ(outline[5], " ----");
    EXPECT_EQ(outline[8], " 比較(&D)...");
    EXPECT_EQ(outline[9], " 履歴(&H)...");
    EXPECT_EQ(outline[11], " 印刷(&P)");
    EXPECT_EQ(outline[12], "  表示中のシート(&C)...");
    EXPECT_EQ(outline[13], "  全てのシート(&A)...");
    EXPECT_EQ(outline[14], " ----");
    EXPECT_EQ(outline[20], " 終了(&X) [Alt+F4]");
    EXPECT_EQ(outline[21], "編集(&E)");
    EXPECT_EQ(outline[22], " 元に戻す(&U) [Ctrl+Z]");
    EXPECT_EQ(outline[23], " やり直し(&R) [Ctrl+Y;Ctrl+Shift+Z]");
    EXPECT_EQ(outline[24], "表示(&V)");
}

TEST_F(BuiltinMenuTest, IndexesInBracketsReachTheItemCells) {
    cuiMenu menu(context, "GI_Menu_Main", fake.Handler());
    menu.Build();
    // First item under the third heading; its five children share one link and differ only by cell
    // index.
    const cuiMenuItem& sizes = *menu.Root().children[2]->children[0];
    ASSERT_EQ(sizes.children.size(), 5u);
    EXPECT_EQ(sizes.children[3]->cell->link, Link("CL_Menu_View_FontSize"));
    EXPECT_EQ(sizes.children[3]->cell->index, 120);
    const cuiMenuItem& file = *menu.Root().children[0];
    EXPECT_EQ(file.children[15]->cell->index, 3);  // the fourth recent-file slot
    const cuiMenuItem& languages = *menu.Root().children[2]->children[4];
    ASSERT_EQ(languages.children.size(), 2u);
    EXPECT_EQ(languages.children[1]->cell->link, Link("CL_Menu_View_Language"));
    EXPECT_EQ(languages.children[1]->cell->index, 1);
}

TEST_F(BuiltinMenuTest, PopupMenusTakeTheirCategoryFromTheBasicCell) {
    cuiMenu menu(context, "GI_PMenu_CopyPaste", fake.Handler());
    menu.Build();
    EXPECT_EQ(Outline(menu), (std::vector<std::string>{
                                 "編集... [Enter]", "----", "コピー [Ctrl+C]", "貼り付け [Ctrl+V]",
                                 "----", "１つ上へ [Ctrl+Up]", "１つ下へ [Ctrl+Down]"}));
    // No item names a category of its own; all of them carry CT_PopupMenu.
    for (const auto& item : menu.Root().children) {
        EXPECT_EQ(item->cell->category, names.CategoryId("CT_PopupMenu"));
    }
}

TEST_F(BuiltinMenuTest, TheNoItemMenuNamesItsCategoryInTheItem) {
    cuiMenu menu(context, "GI_PMenu_NoItem", fake.Handler());
    menu.Build();
    ASSERT_EQ(menu.Root().children.size(), 1u);
    const cmcCellObj& cell = *menu.Root().children[0]->cell;
    EXPECT_EQ(cell.category, names.CategoryId("CT_PopupMenu"));
    EXPECT_EQ(cell.link, Link("CL_PMenu_NoItem"));
}

// A second Build replaces the tree rather than appending to it: it still holds the seven items
// listed above.
TEST_F(BuiltinMenuTest, BuildingAgainGivesTheSameItemsOnce) {
    cuiMenu menu(context, "GI_PMenu_CopyPaste", fake.Handler());
    menu.Build();
    menu.Build();
    EXPECT_EQ(menu.Root().children.size(), 7u);
}

// Menus of the tests' own, to show the depth rule.
class MenuDepthTest : public uitest::UiModelTest {
protected:
    // Each menu is "#<stem>_BasicCell" with its cell, then "#<stem>_Body" with one "+" line per
    // item, where spaces before "+" set the depth. T2 shows that a line less indented than the
    // first ends the menu, so c and d are dropped. T3 shows that a line without "+" is skipped. T4
    // shows that depth can rise by one and fall back.
    MenuDepthTest()
        : UiModelTest({
              "#T1_BasicCell", "{}",  "#T1_Body",      " +a",
              "  +b",          " +c",  // b under a, c a sibling of a
              "#T2_BasicCell", "{}",  "#T2_Body",      "  +a",
              "  +b",          "+c",  "  +d",  // c ends the level
              "#T3_BasicCell", "{}",  "#T3_Body",      "+a",
              "no plus here",  "+b",  "#T4_BasicCell", "{}",
              "#T4_Body",      "+a",  " +b",           "  +c",
              " +d",           "+e",
          }) {}
    FakeLink fake;

    // Each call builds a fresh menu, so cases share no state.
    std::vector<std::string> Build(const char* stem) {
        cuiMenu menu(context, stem, fake.Handler());
        menu.Build();
        return Outline(menu);
    }
};

TEST_F(MenuDepthTest, IndentationMakesTheNesting) {
    EXPECT_EQ(Build("T1"), (std::vector<std::string>{"a", " b", "c"}));
    EXPECT_EQ(Build("T2"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Build("T3"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Build("T4"), (std::vector<std::string>{"a", " b", "  c", " d", "e"}));
}

// The recent-file and view items answered by a fake handler.
class MenuStateTest : public uitest::UiModelTest {
protected:
    // host's address is the sender passed with every query, as the first test checks.
    MenuStateTest() {
        menu.SetHost(&host);
        menu.Build();
    }
    cuiMenuItem& Item(size_t top, size_t n) { return *menu.Root().children[top]->children[n]; }

    FakeLink fake;
    int host = 0;
    // menu is declared after fake and host, so both already exist when its initializer calls
    // fake.Handler() and the constructor passes &host.
    cuiMenu menu{context, "GI_Menu_Main", fake.Handler()};
};

// Answers for three links become checked, disabled and a replaced caption. Every query must be a
// non-action request 0 sent from the host.
TEST_F(MenuStateTest, FlagsBecomeCheckedHiddenDisabledAndCaption) {
    fake.answers[Link("CL_Menu_View_ToolBar")].flags = cuiMenuItem::kFlagChecked;
    fake.answers[Link("CL_Menu_File_Save")].flags = cuiMenuItem::kFlagDisabled;
    FakeLink::Answer recent;
    recent.flags = cuiMenuItem::kFlagCaptionReplaced;
    recent.caption = "&1 radio.rcf";
    fake.answers[Link("CL_Menu_File_Recent")] = recent;
    menu.UpdateAll();
    EXPECT_TRUE(Item(2, 2).checked);
    EXPECT_FALSE(Item(2, 0).checked);
    EXPECT_FALSE(Item(0, 2).enabled);
    EXPECT_TRUE(Item(0, 1).enabled);
    EXPECT_EQ(Item(0, 12).caption, "&1 radio.rcf");
    EXPECT_TRUE(Item(0, 12).visible);
    for (const SeenRequest& seen : fake.Seen()) {
        EXPECT_FALSE(seen.action);
        EXPECT_EQ(seen.request, 0);
        EXPECT_EQ(seen.sender, &host);
    }
}

// A hidden flag from one update must not linger: once the answer is removed, the next UpdateAll
// shows the item again.
TEST_F(MenuStateTest, StatesAreClearedBeforeEachQuery) {
    fake.answers[Link("CL_Menu_File_Recent")].flags = cuiMenuItem::kFlagHidden;
    menu.UpdateAll();
    EXPECT_FALSE(Item(0, 12).visible);
    fake.answers.clear();
    menu.UpdateAll();
    EXPECT_TRUE(Item(0, 12).visible);
}

// A caption in the answer is ignored unless kFlagCaptionReplaced is set, so the table's caption
// stays.
TEST_F(MenuStateTest, CaptionStaysWithoutTheReplaceFlag) {
    FakeLink::Answer recent;
    recent.caption = "ignored";
    fake.answers[Link("CL_Menu_File_Recent")] = recent;
    menu.UpdateAll();
    EXPECT_EQ(Utf8(Item(0, 12).caption), "最近使用したファイル");
}

TEST_F(MenuStateTest, ImageFollowsTheHandler) {
    FakeLink::Answer image;
    image.imageIndex = 5;
    fake.answers[Link("CL_Menu_File_Open")] = image;
    menu.UpdateAll();
    EXPECT_EQ(Item(0, 1).imageIndex, 5);
    // No answer was given for this item, so it keeps -1, which Outline treats as no image.
    EXPECT_EQ(Item(0, 0).imageIndex, -1);
}

// The click comes first, as an action with kRequestEnter and the current cell's link as its
// related link. The requests after it are the refresh of every item.
TEST_F(MenuStateTest, DefaultClickSendsEnterWithTheCurrentCellThenRefreshes) {
    cmcCellObj current;
    current.link = Link("CL_IndvList_Name");
    menu.SetCurrentCell([&current]() { return &current; });
    menu.Activate(Item(4, 0));  // read from the radio
    ASSERT_FALSE(fake.Seen().empty());
    const SeenRequest& click = fake.Seen().front();
    EXPECT_EQ(click.link, Link("CL_Menu_Clone_Read"));
    EXPECT_EQ(click.request, cmcCellCapsule::kRequestEnter);
    EXPECT_TRUE(click.action);
    EXPECT_EQ(click.relatedLink, Link("CL_IndvList_Name"));
    // Then every item of the menu was asked again.
    EXPECT_GT(fake.Seen().size(), 20u);
}

// All six headings share CL_Null, so the first one in depth-first order is returned. A link that
// is not in the menu gives nullptr.
TEST_F(MenuStateTest, FindByLinkWalksDepthFirst) {
    EXPECT_EQ(menu.FindByLink(Link("CL_Menu_File_Print_All")), Item(0, 10).children[1].get());
    EXPECT_EQ(menu.FindByLink(Link("CL_Null")), menu.Root().children[0].get());
    EXPECT_EQ(menu.FindByLink(Link("CL_PMenu_Copy")), nullptr);
}

// An edit menu item that carries the current cell's pop-up menu.
class EditMenuTest : public uitest::UiModelTest {
protected:
    // "Edit" carries CL_Menu_Edit_Top and one placeholder child. The pop-up items give a link and,
    // after ":", a shortcut inside braces, and the pop-up's basic cell names CT_PopupMenu.
    EditMenuTest()
        : UiModelTest({
              "#GI_Menu_T_BasicCell",
              "{}",
              "#GI_Menu_T_Body",
              "+Edit	{(%CL_Menu_Edit_Top)}",
              " +placeholder",
              "#GI_PMenu_T_BasicCell",
              "{(%CT_PopupMenu.)}",
              "#GI_PMenu_T_Body",
              "+Copy	{(%CL_PMenu_Copy:Ctrl+C)}",
              "+Paste	{(%CL_PMenu_Paste:Ctrl+V)}",
          }) {
        menu.Build();
    }

    // timers and events are declared before menu, which is given &events and from then on reacts
    // to what is sent there.
    cmcVirtualTimerHost timers;
    cmcEvMan events{timers};
    FakeLink fake;
    cuiMenu menu{context, "GI_Menu_T", fake.Handler(), {}, &events};
    const int32_t editTop = Link("CL_Menu_Edit_Top");
};

// DeleteSub removes the placeholder. AttachSub then builds "GI_PMenu_T" under the item named by
// the event's second value. The click resolver, given the first value 7, supplies the handler for
// the new items, so Copy records 7000 plus its link.
TEST_F(EditMenuTest, EventsTenAndElevenSwapThePopupUnderTheEditItem) {
    events.Send(cuiMenu::kEventDeleteSub, 0, editTop);
    EXPECT_TRUE(menu.FindByLink(editTop)->children.empty());
    std::vector<int32_t> chosen;
    menu.SetClickResolver([&chosen](int32_t p1) {
        return [&chosen, p1](cuiMenuItem& item) { chosen.push_back(p1 * 1000 + item.cell->link); };
    });
    events.SendData(cuiMenu::kEventAttachSub, 7, editTop, "GI_PMenu_T");
    cuiMenuItem& edit = *menu.FindByLink(editTop);
    ASSERT_EQ(edit.children.size(), 2u);
    EXPECT_EQ(edit.children[1]->shortcut, "Ctrl+V");
    EXPECT_EQ(edit.children[1]->cell->category, names.CategoryId("CT_PopupMenu"));
    menu.Activate(*edit.children[0]);
    EXPECT_EQ(chosen, (std::vector<int32_t>{7000 + Link("CL_PMenu_Copy")}));
}

// After the second menu is destroyed, a refresh reaches only this menu: Edit and its placeholder
// give two requests. Forget clears what was recorded before.
TEST_F(EditMenuTest, EventNineRefreshesAndTheMenuStopsListeningWhenGone) {
    fake.answers[Link("CL_Menu_Edit_Top")].flags = cuiMenuItem::kFlagDisabled;
    events.Send(cuiMenu::kEventRefresh, 0, 0);
    EXPECT_FALSE(menu.Root().children[0]->enabled);
    {
        cuiMenu other(context, "GI_Menu_T", fake.Handler(), {}, &events);
        other.Build();
    }
    fake.Forget();
    events.Send(cuiMenu::kEventRefresh, 0, 0);
    EXPECT_EQ(fake.Seen().size(), 2u);  // only this menu's two items
}

// The handler deletes the very item being activated. Activate must cope with that, and afterwards
// the edit item has no children.
TEST_F(EditMenuTest, ARemovedItemCanRemoveItselfWhileChosen) {
    // A pop-up command that makes the sheet rebuild its menu.
    menu.AttachBody(editTop, "GI_PMenu_T",
                    [this](cuiMenuItem&) { events.Send(cuiMenu::kEventDeleteSub, 0, editTop); });
    menu.Activate(*menu.FindByLink(editTop)->children[0]);
    EXPECT_TRUE(menu.FindByLink(editTop)->children.empty());
}

}  // namespace
