// The languages the product offers to the control panel.
#include "dravik/main/dravikmain.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/basic/seq.h"
#include "kernel/ui/popup/controlpanel/prefs.h"

// Joins the offered languages' values in list order and compares them as one string, so a missing,
// extra or reordered language fails.
TEST(DravikLanguages, TheProductOffersTheLanguagesOfItsTexts)
{
    // Added beforehand to show that the offer replaces earlier entries.
    AddControlPanelLanguage("Klingon", "klingon");
    DravikOfferLanguages(nullptr);
    strpseq* list = GetControlPanelLanguages();
    ASSERT_NE(list, nullptr);
    std::string offered;
    for (int i = 0; i < CountSeq(list); ++i)
        offered += std::string(static_cast<const char*>(GetStrPSeq(list, i)->value)) + " ";
    EXPECT_EQ(offered, "default swedish german french italian ");
    // The list is shared state that would outlast this test.
    ClearControlPanelLanguages();
}
