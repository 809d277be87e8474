// The widget registry (joined keys, fall-back through the resource packages, removal by handle),
// the widget tree, geometry, visibility conditions and window placements.
#include <string>

#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// These tests run the registry on made-up handles and the tree, geometry and visibility functions
// on real child windows of top_. SetUp starts the tree, the registry and the resource tables
// afresh, so no key or parent link passes from one test to the next. The packages it declares form
// the chain that the fall-back lookup climbs.
class WidgetTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        InitRs();
        // Each package names its parent, and parents are put first: DravikMain leads to StdCommon,
        // then ZR, then the unnamed root.
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("StdCommon", "ZR");
        PutRSPkg("DravikMain", "StdCommon");
    }
    void TearDown() override
    {
        // The null-name test has already freed the registry when it gets here, so freeing it a
        // second time has to do nothing.
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        FreeRsTables();
        SysdepTest::TearDown();
    }
    // Two fake handles are enough for the registry: it never asks the system about them.
    static ZrWidget H(intptr_t n) { return reinterpret_cast<ZrWidget>(n); }
};

}  // namespace

TEST_F(WidgetTest, LookupFallsBackThroughTheResourcePackages)
{
    // Registered under the middle package alone: the plain lookup from DravikMain climbs one step
    // to it, while the exact lookup does not climb.
    ZrPutWidget("StdCommon", "Room", "Window", H(0x10));
    EXPECT_EQ(ZrGetWidget("DravikMain", "Room", "Window"), H(0x10));
    EXPECT_EQ(ZrGetWidgetExact("DravikMain", "Room", "Window"), nullptr);
    EXPECT_EQ(ZrGetWidgetExact("StdCommon", "Room", "Window"), H(0x10));
    // The package's own registration shadows its parent's.
    ZrPutWidget("DravikMain", "Room", "Window", H(0x20));
    EXPECT_EQ(ZrGetWidget("DravikMain", "Room", "Window"), H(0x20));
    // An undeclared package tries its exact key only.
    EXPECT_EQ(ZrGetWidget("Unknown", "Room", "Window"), nullptr);
    // No separator: the names run together.
    EXPECT_EQ(ZrGetWidgetExact("Std", "CommonRoom", "Window"), H(0x10));
    // The handle leads back to its joined key, and that key finds the handle again without naming
    // the parts.
    EXPECT_STREQ(ZrGetWidgetKey(H(0x10)), "StdCommonRoomWindow");
    EXPECT_EQ(ZrGetWidgetByKey("StdCommonRoomWindow"), H(0x10));
}

TEST_F(WidgetTest, RemovingAnOlderHandleKeepsTheNewerWidgetRegistered)
{
    ZrPutWidget("ZR", "Dialog", "NoLabel", H(0x10));
    // The same key a second time: the newer handle takes it over, but the older one is still known
    // until it is removed.
    ZrPutWidget("ZR", "Dialog", "NoLabel", H(0x20));
    EXPECT_EQ(ZrGetWidgetExact("ZR", "Dialog", "NoLabel"), H(0x20));
    // Removal by handle must check that the key still belongs to that handle. Deleting by key
    // alone would unregister 0x20 here, whose window is still in use.
    ZrRemoveWidgetHandle(H(0x10));
    EXPECT_EQ(ZrGetWidgetExact("ZR", "Dialog", "NoLabel"), H(0x20));
    EXPECT_EQ(ZrGetWidgetKey(H(0x10)), nullptr);
    ZrRemoveWidgetHandle(H(0x20));
    EXPECT_EQ(ZrGetWidgetExact("ZR", "Dialog", "NoLabel"), nullptr);

    ZrPutWidget("ZR", "Dialog", "Ok", H(0x30));
    // Removal by name clears both directions, from key to handle and from handle to key.
    ZrRemoveWidget("ZR", "Dialog", "Ok");
    EXPECT_EQ(ZrGetWidgetExact("ZR", "Dialog", "Ok"), nullptr);
    EXPECT_EQ(ZrGetWidgetKey(H(0x30)), nullptr);
}

TEST_F(WidgetTest, KeysAreCutAt199Characters)
{
    // The key would be 2 + 150 + 61 = 213 characters. Cut at 199 it keeps 47 of the n's and loses
    // the final A or B, so both names meet in one key.
    std::string window(150, 'w');
    std::string a = std::string(60, 'n') + "A";  // differs after character 199
    std::string b = std::string(60, 'n') + "B";
    ZrPutWidget("ZR", window.c_str(), a.c_str(), H(0x10));
    EXPECT_EQ(ZrGetWidgetExact("ZR", window.c_str(), b.c_str()), H(0x10));
    EXPECT_EQ(std::string(ZrGetWidgetKey(H(0x10))).size(), 199u);
    ASSERT_FALSE(Reports().empty());
    // The buffer of 200 counts the terminator, which leaves 199 characters for the key.
    EXPECT_NE(Reports()[0].find("mSafeSPrintf: buffer overwrite, size 200"), std::string::npos)
        << Reports()[0];
}

TEST_F(WidgetTest, AKeyOf199CharactersIsKeptWhole)
{
    // 2 + 150 + 47 = 199, the longest key that fits with its terminator.
    const std::string window(150, 'w'), name(47, 'n');
    ZrPutWidget("ZR", window.c_str(), name.c_str(), H(0x10));
    EXPECT_EQ(std::string(ZrGetWidgetKey(H(0x10))), "ZR" + window + name);
    EXPECT_EQ(ZrGetWidgetExact("ZR", window.c_str(), name.c_str()), H(0x10));
    // One character more is cut back to the same key and so finds the same widget.
    EXPECT_EQ(ZrGetWidgetExact("ZR", window.c_str(), (name + "x").c_str()), H(0x10));
    // One character less is a different key: the lookup compares whole keys, not beginnings.
    EXPECT_EQ(ZrGetWidgetExact("ZR", window.c_str(), name.substr(1).c_str()), nullptr);
    ZrRemoveWidget("ZR", window.c_str(), name.c_str());
    EXPECT_EQ(ZrGetWidgetByKey(("ZR" + window + name).c_str()), nullptr);
    // Only the lookup one character longer was cut.
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(WidgetTest, NullNamesAreReportedAndBeforeInitNothingIsFound)
{
    EXPECT_EQ(ZrGetWidget("ZR", nullptr, "x"), nullptr);
    ZrPutWidget("ZR", "Main", "x", nullptr);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_NE(Reports()[0].find("(sysdep) nil ptr in ZrGetWidget"), std::string::npos);
    EXPECT_NE(Reports()[1].find("(sysdep) nil ptr in ZrPutWidget"), std::string::npos);
    // Without a registry the lookup returns before it looks at the names, so three null names add
    // no report to the two above.
    ZrFreeWidgetRegistry();
    EXPECT_EQ(ZrGetWidget(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(WidgetTest, TreeGathersDescendantsAndDeletionLeavesTheRegistry)
{
    HWND container = Child(top_, 0, 0, 200, 100);
    HWND b1 = Child(container, 0, 0, 20, 20);
    HWND b2 = Child(container, 30, 0, 20, 20);
    ZrPutChild(W(top_), W(container), "Control", ZR_WK_CONTROL);
    ZrPutChild(W(container), W(b1), "Button", ZR_WK_BUTTON);
    ZrPutChild(W(container), W(b2), "Button", ZR_WK_BUTTON);
    ZrPutWidget("ZR", "Dialog", "B1", W(b1));

    HashSet* all = ZrGatherDescendants(W(top_));
    // The container and its two buttons: grandchildren are counted, top_ itself is not.
    EXPECT_EQ(all->count, 3);
    // The gathered set belongs to the caller, who deletes it.
    DeleteHash(all);
    EXPECT_EQ(ZrGetWidgetKind(W(b1)), ZR_WK_BUTTON);
    EXPECT_STREQ(ZrGetChildKindName(W(b1)), "Button");

    // Taking a widget out of the tree also drops its registry entry, so a name cannot lead to a
    // deleted widget. The last check of this test covers that for B1.
    ZrDeleteChild(W(b1));
    ZrDeleteChild(W(b2));
    EXPECT_EQ(ZrCountChildren(W(container)), 0);
    EXPECT_EQ(ZrGetWidgetKind(W(b1)), ZR_WK_NIL);
    EXPECT_EQ(ZrGetWidgetExact("ZR", "Dialog", "B1"), nullptr);
}

TEST_F(WidgetTest, GeometryRoundsHalvesUpAndMeasuresFromTheParent)
{
    HWND w = Child(top_, 100, 10, 50, 20);
    // Halves go towards positive infinity: 10.5 becomes 11 and -2.5 becomes -2, where rounding
    // away from zero would give -3.
    ZrSetWidgetPos(W(w), 10.5, -2.5);
    EXPECT_EQ(ZrGetWidgetX(W(w)), 11);
    EXPECT_EQ(ZrGetWidgetY(W(w)), -2);
    ZrSetWidgetX(W(w), 100);
    // Setting the right edge keeps x and changes the width: 250 - 100 = 150.
    ZrSetWidgetRight(W(w), 250);
    EXPECT_EQ(ZrGetWidgetWidth(W(w)), 150);
    EXPECT_EQ(ZrGetWidgetRight(W(w)), 250);
    // A window with neither parent nor owner stands at 0, 0.
    EXPECT_EQ(ZrGetWidgetX(W(top_)), 0);
    EXPECT_EQ(ZrGetWidgetX(nullptr), 0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("(sysdep) nil ptr in ZrGetWidgetX"), std::string::npos);
}

TEST_F(WidgetTest, VisibilityConditionsKeepWidgetsOutOfTheCascade)
{
    HWND panel = Child(top_, 0, 0, 200, 100);
    HWND tool = Child(panel, 0, 0, 20, 20);
    HWND label = Child(panel, 30, 0, 20, 20);
    ZrPutChild(W(top_), W(panel), "Control", ZR_WK_CONTROL);
    ZrPutChild(W(panel), W(tool), "Button", ZR_WK_BUTTON);
    ZrPutChild(W(panel), W(label), "Message", ZR_WK_MESSAGE);
    // Reads the window's own style bit. IsWindowVisible would also ask the parents, and could not
    // tell a hidden child from a shown one in a hidden window.
    auto visible = [](HWND h) { return (GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) != 0; };

    // Hiding the panel clears the visible bit of its children as well, so showing it again has to
    // decide for each child.
    ZrHideWidget(W(panel));
    EXPECT_FALSE(visible(tool));
    ZrSetWidgetGroupShown(W(tool));  // mask 1: group shown, not wanted
    // The cascade shows label, which has no conditions, and passes over tool, which has one of its
    // two.
    ZrShowWidget(W(panel));
    EXPECT_TRUE(visible(label));
    EXPECT_FALSE(visible(tool));
    // With both conditions met the widget appears at once, and losing either hides it again, as
    // the next step shows.
    ZrSetWidgetWanted(W(tool));
    EXPECT_TRUE(visible(tool));
    ZrClearWidgetGroupShown(W(tool));
    EXPECT_FALSE(visible(tool));
}

TEST_F(WidgetTest, WindowPlacementsAreKeptAsTenPreferences)
{
    ZrWindowPlacement* saved = ZrNewWindowPlacement();
    saved->showCmd = 1;
    // A negative value makes the round trip too, since -1 must not be read back as a missing
    // preference.
    saved->minX = -1;
    saved->left = 10;
    saved->top = 20;
    saved->right = 300;
    saved->bottom = 400;
    // Each field becomes a preference of its own, named by the placement's name, a slash and the
    // field.
    ZrSaveWindowPlacement("ZR", "TestPlacement", saved);
    EXPECT_EQ(GetPrefINT("ZR", "TestPlacement/rcNormalPosition.right"), 300);

    ZrWindowPlacement* loaded = ZrNewWindowPlacement();
    EXPECT_EQ(ZrLoadWindowPlacement("ZR", "TestPlacement", loaded), 1);
    EXPECT_EQ(loaded->showCmd, 1);
    EXPECT_EQ(loaded->minX, -1);
    EXPECT_EQ(loaded->top, 20);
    EXPECT_EQ(loaded->bottom, 400);

    // One missing preference is enough for the load to answer 0, so a partly stored placement is
    // not taken for a whole one.
    RemovePref("ZR", "TestPlacement/flags");
    EXPECT_EQ(ZrLoadWindowPlacement("ZR", "TestPlacement", loaded), 0);
    static const char* const names[] = {"showCmd",
                                        "ptMinPosition.x",
                                        "ptMinPosition.y",
                                        "ptMaxPosition.x",
                                        "ptMaxPosition.y",
                                        "rcNormalPosition.left",
                                        "rcNormalPosition.right",
                                        "rcNormalPosition.top",
                                        "rcNormalPosition.bottom"};
    // Removes the nine that are left, so that the test leaves no preferences behind.
    for (const char* n : names) RemovePref("ZR", (std::string("TestPlacement/") + n).c_str());
    ZrFreeWindowPlacement(saved);
    ZrFreeWindowPlacement(loaded);
}
