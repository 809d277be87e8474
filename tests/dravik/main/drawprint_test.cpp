// The drawing pages: a room fitted to the page (1.1 times the larger of the box's ratios to the
// page's drawing rectangle, the width's on equality; a side of the rectangle that is not above 0
// gives no ratio), and the drawing's own texts rebuilt in the print language for the time the
// drawing is drawn, then in the screen's again.
#include "dravik/main/drawprint.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dravik/main/symbols.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

TEST(DravikDrawingPages, RoomFitZoom)
{
    const struct {
        double boxW, boxH, rectW, rectH, zoom;
    } cases[] = {
        {10, 4, 0.2, 0.1, 55},       // width 50 against height 40
        {4, 10, 0.2, 0.1, 110},      // height 100 against width 20
        {2, 1, 0.2, 0.1, 11},        // both 10
        {10, 4, 0, 0.1, 44},         // no width: the height's 40
        {10, 4, 0.2, -1, 55},        // no height: the width's 50
        {10, 4, 0, 0, 0},            // no rectangle
        {0.5, 0.2, 0.25, 0.2, 2.2},  // width 2 against height 1
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DravikRoomFitZoom(c.boxW, c.boxH, c.rectW, c.rectH), c.zoom, 1e-9)
            << c.boxW << "x" << c.boxH << " in " << c.rectW << "x" << c.rectH;
}

// The label each object's class made last, in the language current then.
std::map<Snapper*, std::string> gLabels;

void ReshapeLabel(Snapper* obj)
{
    const char* text = GetRs("DravikMain", "ExtraComponentsTbLabel");
    gLabels[obj] = text ? text : "";
}

}  // namespace

class DrawingLanguage : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("DravikMain", "ZR");
        DravikRegisterSymbols();
        PkgClass* klass = NewPkgClass("DravikMain", nullptr);
        DravikInitPrintDefaults(klass);
        pkg_ = NewPkg(klass);
        PutPkg("DravikMain", pkg_);
        PutRs("DravikMainExtraComponentsTbLabel", "default", CopyStr("Extra articles"));
        gLabels.clear();
    }
    void TearDown() override
    {
        DravikEndDrawingLanguage(nullptr);
        FreePkgInfo();
        FreeRsTables();
        CurDrawingTest::TearDown();
    }
    PkgObject* pkg_ = nullptr;
};

TEST_F(DrawingLanguage, TheDrawingsTextsFollowThePrintLanguageAndComeBack)
{
    SnapperClass* klass = MakeShelfClass();
    ClassSlots(klass)[kSlotReshape] = reinterpret_cast<SnapperMethod>(&ReshapeLabel);
    Snapper* a = Place(klass, 0, 0);
    Snapper* b = Place(klass, 2, 0);
    const struct {
        const char* language;
        const char* printed;
    } cases[] = {
        {"swedish", "Till\xE4ggsartiklar"},
        {"german", "Zusatzartikel"},
        {"finnish", "Extra articles"},  // no text of its own: the default one
        {"", "Extra articles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        PutRs("DravikMainExtraComponentsTbLabel", "swedish", CopyStr("Till\xE4ggsartiklar"));
        PutRs("DravikMainExtraComponentsTbLabel", "german", CopyStr("Zusatzartikel"));
        PutStrProp(pkg_, &cCurPkgSym::language, c.language);
        gLabels.clear();
        DravikBeginDrawingLanguage(nullptr);
        EXPECT_TRUE(DravikInDrawingLanguage());
        EXPECT_EQ(gLabels[a], c.printed);
        EXPECT_EQ(gLabels[b], c.printed);
        // A second beginning inside the drawing keeps the screen's language to come back to.
        DravikBeginDrawingLanguage(nullptr);
        DravikEndDrawingLanguage(nullptr);
        EXPECT_FALSE(DravikInDrawingLanguage());
        EXPECT_STREQ(GetRsLanguage(), "default");
        EXPECT_EQ(gLabels[a], "Extra articles");
        EXPECT_EQ(gLabels[b], "Extra articles");
    }
    // An end without a beginning changes nothing.
    gLabels.clear();
    DravikEndDrawingLanguage(nullptr);
    EXPECT_STREQ(GetRsLanguage(), "default");
    EXPECT_TRUE(gLabels.empty());
}
