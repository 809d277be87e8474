// The height and radius dialog of the free-standing series' lamp, tree and barrel in Dravik Design
// (zr.exe, level 22, started as its new user): each let go on the plan from the Pavonex page and
// its dialog opened from its context menu ("Height and radius..."). The lamp shows 20 and 50 cm; a
// radius of 30 comes back as its largest, 25, once OK has closed the dialog; the tree has no
// radius, and its height of 300 ends at 100 through Use, the dialog staying; the barrel's height
// of 10 becomes its least, 32. The dialog is one window, built once; with nothing chosen only
// Cancel works. German chosen in the control panel while the lamp's dialog is open builds the
// user interface again: the dialog comes back in German with the lamp's sizes. Pictures go to
// artifacts/pvnextra.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/harness/inproc.h"

namespace pvnextra {

using namespace mainwin;
namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/pvnextra");
constexpr const char kTitle[] = "Lamp, barrel and tree";

// A loaded machine only takes longer: the scenario's waits are this long.
constexpr DWORD kLong = 60000;

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

// The dialog opened from the context menu of the thing at the point.
HWND OpenFor(shipped::Run& run, POINT at)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        run.Focus();
        planner::ClickAt(at);
        planner::ClickAt(at, true);
        if (!WaitForPopupMenu(run.Process().pid, 3000)) continue;
        if (!harness::HighlightMenuEntry(run.Window(), "Height and radius...")) {
            planner::Keys({VK_ESCAPE});
            continue;
        }
        planner::Keys({VK_RETURN});
        if (HWND dialog = WaitForShownPopup(run.Process().pid, kTitle, kLong)) return dialog;
    }
    return nullptr;
}

// The radius and the height field, top to bottom.
std::vector<HWND> Fields(HWND dialog)
{
    std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    return edits;
}

// The number typed over what the field holds, as a user types it.
void Type(HWND dialog, HWND field, const std::string& text)
{
    SetForegroundWindow(dialog);
    RECT r {};
    GetWindowRect(field, &r);
    harness::MouseClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(field, EM_SETSEL, 0, -1);
    harness::PostText(field, text);
    WaitUntil([&] { return harness::FieldText(field) == text; }, kLong);
}

bool Shown(HWND dialog) { return IsWindow(dialog) && IsWindowVisible(dialog); }

// The button clicked, then waited for what it does: the dialog gone, unless the condition given
// tells it has been taken.
bool Press(HWND dialog, const char* button, const std::function<bool()>& taken = nullptr)
{
    HWND b = harness::VisibleWithText(dialog, "Button", button);
    if (!b) return false;
    SetForegroundWindow(dialog);
    harness::MouseClickCentre(b);
    const std::function<bool()> gone = [&] { return !Shown(dialog); };
    WaitUntil(taken ? taken : gone, kLong);
    return true;
}

TEST(PavonexExtraE2E, TheLampTreeAndBarrelTakeTheirSizesFromTheirDialogInDravikDesign)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "Lamp"))
        << "System > Product range > Pavonex free-standing shows no Lamp";
    const RECT plan = run.Plan();
    const POINT lamp {plan.left + 200, plan.top + 200}, tree {plan.left + 400, plan.top + 200},
        barrel {plan.left + 600, plan.top + 200};
    for (const auto& [caption, at] :
         {std::pair<const char*, POINT> {"Lamp", lamp}, {"Tree", tree}, {"Barrel", barrel}}) {
        const POINT entry = run.Entry(caption);
        ASSERT_GE(entry.x, 0) << "the page shows no " << caption;
        plankit::Drop(run, entry, at);
    }
    Keep(run.Window(), "placed");

    // The lamp: 20 and 50 cm; a radius of 30 is cut to 25 when OK takes it.
    HWND dialog = OpenFor(run, lamp);
    ASSERT_NE(dialog, nullptr) << "the lamp's context menu opened no " << kTitle;
    std::vector<HWND> fields = Fields(dialog);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(harness::FieldText(fields[0]), "20");
    EXPECT_EQ(harness::FieldText(fields[1]), "50");
    EXPECT_TRUE(IsWindowEnabled(fields[0]));
    Keep(dialog, "lamp");
    Type(dialog, fields[0], "30");
    ASSERT_TRUE(Press(dialog, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !Shown(dialog); })) << "OK left the dialog open";
    HWND again = OpenFor(run, lamp);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, dialog) << "the dialog was built again";
    EXPECT_EQ(harness::FieldText(Fields(again)[0]), "25");
    ASSERT_TRUE(Press(again, "Cancel"));

    // The tree: no radius; a height of 300 ends at its largest, 100, and Use keeps the dialog.
    dialog = OpenFor(run, tree);
    ASSERT_NE(dialog, nullptr) << "the tree's context menu opened no " << kTitle;
    fields = Fields(dialog);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_FALSE(IsWindowEnabled(fields[0])) << "a tree has no radius to set";
    Type(dialog, fields[1], "300");
    // Use taken: the field shows the height the tree took.
    ASSERT_TRUE(Press(dialog, "Use", [&] { return harness::FieldText(fields[1]) != "300"; }));
    EXPECT_TRUE(Shown(dialog)) << "Use closed the dialog";
    Keep(dialog, "tree-used");
    ASSERT_TRUE(Press(dialog, "Cancel"));
    dialog = OpenFor(run, tree);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(harness::FieldText(Fields(dialog)[1]), "100");
    ASSERT_TRUE(Press(dialog, "Cancel"));

    // The barrel: a height of 10 becomes its least, 32.
    dialog = OpenFor(run, barrel);
    ASSERT_NE(dialog, nullptr) << "the barrel's context menu opened no " << kTitle;
    fields = Fields(dialog);
    ASSERT_EQ(fields.size(), 2u);
    Type(dialog, fields[1], "10");
    ASSERT_TRUE(Press(dialog, "OK"));
    dialog = OpenFor(run, barrel);
    ASSERT_NE(dialog, nullptr);
    fields = Fields(dialog);
    EXPECT_EQ(harness::FieldText(fields[1]), "32");

    // Nothing chosen any more: the fields, OK and Use grey, Cancel still works.
    run.Focus();
    planner::ClickAt(POINT {plan.left + 400, plan.top + 500});
    planner::Keys({VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(fields[1]); }, kLong))
        << "the height stays open with nothing chosen";
    HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
    HWND cancel = harness::VisibleWithText(dialog, "Button", "Cancel");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(IsWindowEnabled(ok));
    EXPECT_TRUE(IsWindowEnabled(cancel));
    SetForegroundWindow(dialog);
    Keep(dialog, "nothing-chosen");
    ASSERT_TRUE(Press(dialog, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !Shown(dialog); }));

    // German chosen in the control panel while the lamp's dialog is open: the user interface is
    // built again, and the dialog with it, in German, still the lamp's.
    ASSERT_NE(OpenFor(run, lamp), nullptr);
    ASSERT_TRUE(run.Menu('F', {"&Control Panel..."})) << "File > Control Panel... is missing";
    HWND panel = WaitForShownPopup(run.Process().pid, "Control panel");
    ASSERT_NE(panel, nullptr) << "the control panel did not open";
    std::vector<HWND> combos;
    std::vector<std::string> languages;
    WaitUntil([&] {
        combos = harness::VisibleDescendants(panel, "ComboBox");
        languages = combos.empty() ? std::vector<std::string> {} : shipped::ListTexts(combos[0]);
        return !languages.empty();
    });
    const auto german = std::find(languages.begin(), languages.end(), "German");
    ASSERT_NE(german, languages.end());
    shipped::ChooseByKeys(combos[0], LRESULT(german - languages.begin()));
    ASSERT_TRUE(shipped::CloseWith(panel, "OK")) << "the control panel stayed";
    HWND deutsch = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            deutsch = shipped::VisiblePopup(run, "Lampe, Fass und B\344umchen", 0);
            return deutsch && harness::VisibleWithText(deutsch, "Button", "Abbrechen");
        },
        30000))
        << "the dialog was not shown again in German";
    ASSERT_NE(deutsch, nullptr);
    EXPECT_NE(harness::VisibleWithText(deutsch, "Static", "Radius (cm)"), nullptr);
    EXPECT_NE(harness::VisibleWithText(deutsch, "Static", "H\366he (cm)"), nullptr);
    EXPECT_NE(harness::VisibleWithText(deutsch, "Button", "Anwenden"), nullptr);
    fields = Fields(deutsch);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(harness::FieldText(fields[0]), "25");
    EXPECT_EQ(harness::FieldText(fields[1]), "50");
    Keep(deutsch, "lamp-german");
    ASSERT_TRUE(Press(deutsch, "Abbrechen"));
    EXPECT_TRUE(WaitUntil([&] { return !Shown(deutsch); }));
    ASSERT_TRUE(run.FindWindowAgain()) << "no main window after the change of language";
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 5000))
        harness::ClickDialogButton(question, "Nicht speichern");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}

}  // namespace pvnextra
