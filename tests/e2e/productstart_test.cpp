// The product's start as a dealer sees it the first time: at the dealers' user level 20 (the
// planner probe's "level20") and with the registry saying the About box is due, the product's
// About box greets the user with its picture and legal notice; the registry then says it has
// been seen, and Close puts it away. The picture goes to artifacts/product-start-about.bmp.
#include "tests/e2e/mainwin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"

using namespace mainwin;

TEST(ProductStartE2E, TheAboutBoxGreetsADealerAtTheFirstStart)
{
    harness::AboutDue due;
    MainWindowRun run("", PlannerPath(), {"level20"});
    ASSERT_TRUE(run.Ready());
    const DWORD pid = run.Process().pid;
    HWND about = WaitForShownPopup(pid, "About Dravik Design", 30000);
    ASSERT_NE(about, nullptr) << "no About box at the first start";
    // The product's own box: its legal notice, not the standard one's.
    auto notice = [&] {
        for (HWND edit : harness::VisibleDescendants(about, "Edit"))
            if (harness::FieldText(edit).find("Ostravend Software for Dravik Interiors AB") !=
                std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(notice, 10000)) << "the box shows no legal notice";
    EXPECT_NE(harness::VisibleWithText(about, "Button", "Close"), nullptr);
    SetForegroundWindow(about);
    std::filesystem::create_directories("artifacts");
    const harness::Capture shot = harness::CaptureWhen(
        about, [](const harness::Capture& c) { return c.DistinctColours() > 16; }, 15000);
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/product-start-about.bmp"));
    EXPECT_GT(shot.DistinctColours(), 16u) << "the box shows no picture";
    // Seen: the next start does not show it again.
    EXPECT_EQ(harness::ShowAboutValue(run.Sandbox().BaseName()), 0);
    harness::MouseClickCentre(harness::VisibleWithText(about, "Button", "Close"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(about); }));
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The flag dialog of the first start bears the name of the edition started, as its main window
// does.
TEST(ProductStartE2E, TheFlagDialogBearsTheNameOfEachEdition)
{
    for (const harness::Edition edition : {harness::Edition::Design, harness::Edition::Full}) {
        shipped::Run run(edition);
        ASSERT_TRUE(run.Ready()) << run.Why();
        HWND flags = nullptr;
        WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)) != nullptr; },
                  60000);
        ASSERT_NE(flags, nullptr) << "no flag dialog at the first start";
        const std::string name = run.Installation().ProductName();
        EXPECT_EQ(harness::WindowText(flags), name);
        EXPECT_NE(harness::WindowText(run.Window()).find(name), std::string::npos)
            << harness::WindowText(run.Window());
        ASSERT_TRUE(run.ContinueInEnglish()) << name;
        EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u) << name;
    }
}
