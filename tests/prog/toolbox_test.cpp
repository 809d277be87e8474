// Showing a package's toolbox page: a package without a toolbox, or with a toolbox but no page,
// shows none and says nothing; a package that makes its page in its toolbox slot gets it shown;
// a name that no package has is reported.
#include <string>

#include "kernel/core/toolbox.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/toolbox.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

int gBuilds = 0;

intptr_t MakesPage(PkgObject*)
{
    gBuilds++;
    NewToolbox("WithPage");
    return 0;
}

intptr_t MakesNothing(PkgObject*)
{
    gBuilds++;
    return 0;
}

class ShowPkgToolboxTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gBuilds = 0;
        Package("NoToolbox", 0, nullptr);
        Package("NoPage", 1, &MakesNothing);
        Package("WithPage", 1, &MakesPage);
    }
    void TearDown() override
    {
        FreeToolboxRebuilds();
        FreeToolboxObjects();
        FreeToolboxChoices();
        FreeToolboxWidgets();
        FreePkgInfo();
        CurDrawingTest::TearDown();
    }
    static void Package(const char* name, int hasToolbox, PkgHookFn build)
    {
        PkgClass* klass = NewPkgClass(name, nullptr);
        if (build) SetPkgSlot(klass, kSlotBuildToolbox, build);
        PkgObject* pkg = NewPkg(klass);
        PutPkg(name, pkg);
        PutProp(pkg, &cCurPkgSym::hasToolBox, hasToolbox);
    }
};

TEST_F(ShowPkgToolboxTest, OnlyAPackageWithAPageShowsOne)
{
    struct Case {
        const char* pkg;
        const char* shown;  // the current page afterwards
        int builds;         // toolbox slots run so far
        const char* report;
    } const cases[] = {
        {"NoToolbox", nullptr, 0, nullptr},
        {"NoPage", nullptr, 1, nullptr},
        {"NoPage", nullptr, 1, nullptr},  // loaded once: its slot is not run again
        {"WithPage", "WithPage", 2, nullptr},
        {"NoPage", "WithPage", 2, nullptr},  // the shown page stays
        {"Unknown", "WithPage", 2, "no such toolbox (Unknown)"},
        {"", "WithPage", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pkg);
        Reports().clear();
        ShowPkgToolbox(c.pkg);
        const char* current = GetCurrentToolbox();
        EXPECT_EQ(std::string(current ? current : "-"), std::string(c.shown ? c.shown : "-"));
        EXPECT_EQ(gBuilds, c.builds);
        if (c.report) {
            ASSERT_EQ(Reports().size(), 1u);
            EXPECT_NE(Reports()[0].find(c.report), std::string::npos) << Reports()[0];
        } else {
            EXPECT_TRUE(Reports().empty()) << Reports().front();
        }
    }
}

}  // namespace
