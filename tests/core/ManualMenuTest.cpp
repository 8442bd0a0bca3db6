// The manual names every command of the main menu, as the Japanese and the
// English interface label it, so a user of either finds the command in it.
// The menu is built from the built-in tables by the program's own menu code,
// so a command added to the menu without a word in the manual fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/indLinkNames.h"
#include "sheet/cmcCellCapsule.h"
#include "sheet/cmcCellContext.h"
#include "sheet/cmcCellLink.h"
#include "sheet/cuiMenu.h"
#include "text/BuiltinTable.h"
#include "text/cmcGTex.h"
#include "util/Cp932.h"

namespace {

std::string ReadManual() {
    std::ifstream in(MX_MANUAL);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The label as the manual writes it: no accelerator mark, whether a
// "(&F)" after the text or a "&" inside it, and no "..." of a dialog.
std::string Label(const std::string& caption) {
    std::string label;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption.compare(i, 2, "(&") == 0 && i + 3 < caption.size() && caption[i + 3] == ')') {
            i += 3;
        } else if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                label += '&';
                ++i;
            }
        } else {
            label += caption[i];
        }
    }
    if (label.ends_with("...")) {
        label.erase(label.size() - 3);
    }
    while (!label.empty() && label.back() == ' ') {
        label.pop_back();
    }
    return label;
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An English label counts only as a word of its own: "Save" inside "Saved"
// is not the command.
bool Mentions(const std::string& text, const std::string& label) {
    for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
        const bool before = at > 0 && IsAsciiLetter(text[at - 1]);
        const size_t end = at + label.size();
        const bool after = end < text.size() && IsAsciiLetter(text[end]);
        if (!before && !after) {
            return true;
        }
    }
    return false;
}

struct Wanted {
    std::string path;   // where the item sits, for the failure message
    std::string words;  // what the manual must say
};

class ManualMenuTest : public ::testing::TestWithParam<BuiltinTable::Language> {
protected:
    ManualMenuTest() { table.SetLines(BuiltinTable::LinesFor(GetParam())); }

    // Every item of the menu but the separators, depth first.
    void Collect(const cuiMenuItem& item, const std::string& path, std::vector<Wanted>& out) {
        for (const auto& child : item.children) {
            if (child->separator) {
                continue;
            }
            const std::string label = Label(Cp932::ToUtf8(child->caption));
            const std::string here = path.empty() ? label : path + " > " + label;
            const int32_t link = child->cell->link;
            if (link == names.LinkId("CL_Menu_File_Recent")) {
                // The four recent-file slots show the files' names at run
                // time, never the placeholder caption of the table.
                continue;
            }
            if (link == names.LinkId("CL_Menu_View_FontSize")) {
                // A text size is its percentage; the "&1" and the (small),
                // (large) beside it are not what a reader looks for.
                out.push_back({here, std::to_string(child->cell->index) + "%"});
            } else {
                out.push_back({here, label});
            }
            Collect(*child, here, out);
        }
    }

    cmcGTex table;
    indLinkNames names;
    cmcCellContext context{table, names};
};

TEST_P(ManualMenuTest, EveryMainMenuCommandIsNamedInTheManual) {
    const std::string manual = ReadManual();
    ASSERT_GT(manual.size(), 1000u) << "cannot read " << MX_MANUAL;
    cuiMenu menu(context, "GI_Menu_Main",
                 [](cmcCellCapsule&, bool) { return cmcCellLinkResult::kDone; });
    menu.Build();
    std::vector<Wanted> wanted;
    Collect(menu.Root(), "", wanted);
    // The six headings and their commands: an empty or half-read menu
    // would pass for the wrong reason.
    ASSERT_GE(wanted.size(), 35u);
    std::string missing;
    for (const Wanted& w : wanted) {
        if (!Mentions(manual, w.words)) {
            missing += "\n  " + w.path + ": \"" + w.words + "\"";
        }
    }
    EXPECT_TRUE(missing.empty()) << "the manual does not name:" << missing;
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualMenuTest,
                         ::testing::Values(BuiltinTable::kJapanese, BuiltinTable::kEnglish),
                         [](const ::testing::TestParamInfo<BuiltinTable::Language>& language) {
                             return language.param == BuiltinTable::kEnglish ? "English"
                                                                             : "Japanese";
                         });

}  // namespace
