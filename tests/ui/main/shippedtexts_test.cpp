// The main menus in the shipped texts: built without texts every entry shows its key; built with
// the shipped texts, in English and in German and at every user level, none may still show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/shipped_texts.h"
#include "tests/ui/main/main_fixture.h"

namespace {

// The labels of the menu and of its sub-menus, depth first; separators left out.
void Walk(HMENU menu, std::vector<std::string>* labels)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[300] = "";
        MENUITEMINFOA info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, i, TRUE, &info);
        if (info.fType & MFT_SEPARATOR) continue;
        labels->push_back(text);
        if (info.hSubMenu) Walk(info.hSubMenu, labels);
    }
}

}  // namespace

class ShippedTextsTest : public MainTest {
protected:
    // The shipped texts would stand in for the keys that later tests compare with.
    void TearDown() override
    {
        SetRsLanguage("default");
        FreeRsTables();
        MainTest::TearDown();
    }
};

TEST_F(ShippedTextsTest, MainMenusNameEveryEntryInBothLanguages)
{
    const int levels[] = {1, 2, 3, 40};
    auto build = [&] {
        std::vector<std::string> labels;
        for (int level : levels) {
            BuildMenus(level);
            Walk(reinterpret_cast<HMENU>(bar_), &labels);
            DestroyMenus();
        }
        return labels;
    };
    const std::vector<std::string> keys = build();
    ASSERT_GT(keys.size(), 100u);
    for (const char* language : {"default", "german"}) {
        LoadShippedTexts(dir() / "texts", language);
        const std::vector<std::string> shown = build();
        ASSERT_EQ(shown.size(), keys.size()) << language;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!IsKeyLike(keys[i])) continue;  // "1:50", "- 45": not texts of the resources
            EXPECT_NE(shown[i], keys[i]) << language << ": no text";
        }
    }
}

// The messages of a file that cannot be opened name it: each shipped text takes the file's name
// once, in English and in German.
TEST_F(ShippedTextsTest, OpenFailuresNameTheFile)
{
    for (const char* language : {"default", "german"}) {
        LoadShippedTexts(dir() / "texts", language);
        for (const char* key :
             {"NotZrFile", "CannotReadFile", "DamagedZrFile", "BadVersion", "WritePermissionDenied",
              "UnrecoverableLoadProblem", "SeriousLoadProblem"}) {
            const std::string text = GetRs("ZR", key);
            EXPECT_NE(text, key) << language;
            size_t first = text.find('%');
            EXPECT_EQ(text.substr(first == std::string::npos ? 0 : first, 2), "%s")
                << language << " " << key << ": " << text;
            EXPECT_EQ(text.find('%', first + 1), std::string::npos)
                << language << " " << key << ": " << text;
        }
    }
}
