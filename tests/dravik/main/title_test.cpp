// The product's title of the main window: it names the kernel's version and the edition's as a
// saved drawing's preview names them.
#include "dravik/main/title.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dravik/main/preview.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/core/previewFile.h"
#include "tests/support/model_fixture.h"

namespace {

class DravikTitleTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        InitRs();
        PutRs("DravikMainDravikLightMainTitle", "default", CopyStr("Light"));
        PutRs("DravikMainDravikMainTitle", "default", CopyStr("Full"));
        PutRs("DravikMainDrvLightVersion", "default", CopyStr("Light %s"));
        PutRs("DravikMainDrvOstravendKernelVersion", "default", CopyStr("Kernel %s"));
        PutRs("DravikMainDrvDrawingCreator", "default", CopyStr("%s"));
    }
    void TearDown() override
    {
        SetTestUserLevel(0);
        FreeRsTables();
        ModelTest::TearDown();
    }
};

struct ListDeleter {
    void operator()(PreviewDataSeq* list) const { DeletePreviewDataSeq(list); }
};

TEST_F(DravikTitleTest, TheTitleNamesTheVersionsThePreviewShows)
{
    char title[kDravikTitleSize] = "";
    // The build's fixed user level is the light edition's.
    EXPECT_STREQ(DravikFormatTitle(title), "Ostravend V5.60 Light V5.2");
    EXPECT_STREQ(DravikGetMainTitle(nullptr, title), "Ostravend V5.60 Light V5.2");

    // A saved drawing's items, read back (with the kernel's version) and made into lines.
    std::unique_ptr<PreviewDataSeq, ListDeleter> list(NewPreviewDataSeq());
    DravikFillPreviewData(nullptr, list.get());
    AddPreviewInt(list.get(), 3, 560);
    DravikFillPreviewData(nullptr, list.get());
    std::string lines;
    for (int i = list->first; i <= list->last; ++i)
        if (PreviewEntryCode(list->cells[i]->key) == 10)
            lines += std::string(static_cast<const char*>(list->cells[i]->value)) + "\n";
    EXPECT_EQ(lines, "Light V5.20\nKernel V5.60\n");
}

// The other levels name the full system and the product data's version.
TEST_F(DravikTitleTest, OtherLevelsNameTheProductDataVersion)
{
    char title[kDravikTitleSize] = "";
    for (int32_t level : {3, 20, 21, 30}) {
        SetTestUserLevel(level);
        EXPECT_STREQ(DravikFormatTitle(title), "Ostravend V5.60 Full V5.2 [6.52]") << level;
    }
    SetTestUserLevel(22);
    EXPECT_STREQ(DravikFormatTitle(title), "Ostravend V5.60 Light V5.2");
}

}  // namespace
