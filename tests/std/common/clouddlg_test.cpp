// The revision-cloud dialog on clouds of a drawing: it opens with the selected cloud's colour, OK
// on and Apply off; a colour from the chooser applied recolours every arc of the selected cloud in
// one undo step and leaves the other cloud alone; "All" reaches every cloud and nothing else; a
// selected object that is no cloud leaves only Cancel enabled; "Its group" and "All in the room"
// reach the clouds joined to the selected one and those of its room.
#include <windows.h>

#include <filesystem>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/cloud/cloud.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/app_paths.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/files_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

// The widget is looked up again on each call, so the tests hold no handle from one opening of the
// dialog to the next.
ZrWidget Dlg(const char* name) { return ZrGetWidgetExact("StdCommon", "RevisionCloud", name); }

// The cast works because a ZrWidget holds the window's HWND on this platform; the state comes from
// Windows itself, not from anything the dialog remembers.
bool Enabled(const char* name) { return IsWindowEnabled(reinterpret_cast<HWND>(Dlg(name))); }

rgb gChosen = 0;
int gAsked = 0;
rgb gSeed = 0;

// Only the fourth entry is filled. It answers at once with gChosen, so pressing "ColorButton"
// opens no real chooser that would wait for a user.
const PlatformDialogs kChooser = {nullptr, nullptr, nullptr, [](ZrWidget, rgb seed) {
                                      gAsked++;
                                      gSeed = seed;
                                      return gChosen;
                                  }};

class CloudDialog : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        EndsDialog("StdCommon", "RevisionCloud");
        InitClassLayer();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        RegisterStdCommonClasses();
        // The constant has only the top bit set, which is beyond the largest positive int32_t,
        // hence the unsigned literal and the cast.
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        SetPlatformDialogs(&kChooser);
        // The counter outlives a single test, and the first test expects exactly 1 after one
        // press.
        gAsked = 0;
        // Emptied last, so that the checks at the end of each test see only what the test itself
        // caused.
        Reports().clear();
    }
    void TearDown() override
    {
        SetPlatformDialogs(nullptr);
        ShippedDialogTest::TearDown();
    }

    // A closed square cloud of four arcs with its lower left corner at x.
    std::vector<Snapper*> Cloud(double x)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "RevisionCloud"));
        const std::vector<PointValue> corners = {{x, 0}, {x + 2, 0}, {x + 2, 2}, {x, 2}};
        std::vector<Snapper*> arcs;
        for (size_t i = 0; i < corners.size(); i++) {
            const PointValue& a = corners[i];
            // The remainder leads the last arc back to the first corner: with x = 0, arc 3 runs
            // from (0, 2) to (0, 0).
            const PointValue& b = corners[(i + 1) % corners.size()];
            Snapper* arc = Place(klass, a.x, a.y, 0, 0);
            // The end point is stored relative to the arc's own place: the first arc of Cloud(10)
            // gets (2, 0), not (12, 0).
            PutPointProp(arc, &StdCommonProp::LinePoint, b.x - a.x, b.y - a.y);
            RefreshObj(arc, [&] { ReshapeObj(arc); });
            // Four arcs need four joints: 0-1, 1-2 and 2-3 are made here as each arc arrives, and
            // 3-0 by the next line, where the last arc counts as the earlier one.
            if (!arcs.empty()) Join(arcs.back(), arc);
            if (i + 1 == corners.size()) Join(arc, arcs[0]);
            // The arc is picked up with no offset and dropped where it stands, so it goes through
            // a move without changing place.
            BeginAnimation(arc, MakePoint(0, 0), arc->rot);
            DropObj(arc, arc->p);
            // Closes the step for each arc, so that drawing the clouds stays apart from the
            // recolouring that is undone later.
            CommitUndoStep();
            arcs.push_back(arc);
        }
        return arcs;
    }

    // A joint is recorded from both sides: the later arc by its LineEnd snap, the earlier one by
    // its LineBase snap.
    static void Join(Snapper* earlier, Snapper* later)
    {
        ConnectSnap(later, earlier, FindSnap(later, &StdCommonZname::LineEnd),
                    &StdCommonZgroup::LineEnd);
        ConnectSnap(earlier, later, FindSnap(earlier, &StdCommonZname::LineBase),
                    &StdCommonZgroup::LineBase);
    }

    // The live arcs of the drawing left (x below 5) and right, by colour.
    static std::vector<rgb> Colours(bool left)
    {
        // The arcs are found through the view, not through the pointers Cloud() returned, so this
        // also holds if an undo puts other objects in their place. The size of the result checks
        // the number of arcs too.
        std::vector<rgb> colours;
        View* view = GetCurView();
        for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next)
            if (e->link && IsRevisionCloud(e->link->obj) && (e->link->obj->p.x < 5) == left)
                colours.push_back(
                    static_cast<rgb>(GetPropOrNil(e->link->obj, &StdCommonProp::Color)));
        return colours;
    }

    // Gives the first match in the view's order, or null if that side has no cloud.
    static Snapper* AnyArc(bool left)
    {
        View* view = GetCurView();
        for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next)
            if (e->link && IsRevisionCloud(e->link->obj) && (e->link->obj->p.x < 5) == left)
                return e->link->obj;
        return nullptr;
    }
};

TEST_F(CloudDialog, RecoloursWholeCloudsAndOnlyClouds)
{
    // The test never paints the clouds red; this is the colour a new arc is expected to have.
    const rgb red = MakeRgb(255, 0, 0);
    const rgb blue = MakeRgb(0, 0, 255);
    std::vector<Snapper*> left = Cloud(0);
    std::vector<Snapper*> right = Cloud(10);
    auto* labelClass = static_cast<SnapperClass*>(GetClass("StdCommon", "RText"));
    ASSERT_NE(labelClass, nullptr);
    // At x = 20 the label lies on the right side, but Colours() skips it because it is no cloud.
    Snapper* label = Place(labelClass, 20, 1);

    // Just one of the four arcs is selected, yet all four must change below.
    ASSERT_EQ(SetSelectObj(left[1], nullptr), 0);
    OpenRevisionCloudPopup();
    ASSERT_NE(Dlg("Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(Dlg("Window")));
    EXPECT_TRUE(Enabled("OKButton"));
    EXPECT_FALSE(Enabled("ApplyButton"));
    EXPECT_TRUE(Enabled("ColorButton"));

    gChosen = blue;
    PressButton(Dlg("ColorButton"));
    EXPECT_EQ(gAsked, 1);
    EXPECT_EQ(gSeed, red) << "the chooser starts from the cloud's colour";
    EXPECT_TRUE(Enabled("ApplyButton"));
    // Counted after the colour is chosen and before Apply, so the one step more expected below is
    // Apply's own.
    const size_t steps = GetUndoList().size();
    PressButton(Dlg("ApplyButton"));
    CommitUndoStep();
    EXPECT_EQ(Colours(true), std::vector<rgb>(4, blue));
    EXPECT_EQ(Colours(false), std::vector<rgb>(4, red));
    EXPECT_FALSE(Enabled("ApplyButton"));
    EXPECT_TRUE(ZrIsPopupVisible(Dlg("Window"))) << "Apply leaves the dialog open";
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    // A single undo has to bring back all four arcs.
    Undo();
    EXPECT_EQ(Colours(true), std::vector<rgb>(4, red));

    // Every cloud of the drawing, and nothing else.
    ASSERT_EQ(SetSelectObj(AnyArc(false), nullptr), 0);
    // The dialog is still open from Apply and now works on the newly selected right cloud.
    ZrSelectDropDownListBoxStr2(Dlg("AreaListDropDown"), "All");
    PressButton(Dlg("ColorButton"));
    PressButton(Dlg("OKButton"));
    CommitUndoStep();
    EXPECT_EQ(Colours(true), std::vector<rgb>(4, blue));
    EXPECT_EQ(Colours(false), std::vector<rgb>(4, blue));
    EXPECT_EQ(GetPropOrNil(label, &StdCommonProp::Color), 0);

    // Another object selected: only Cancel is left.
    OpenRevisionCloudPopup();
    // Selected while the dialog is open, so the buttons must follow the change of selection.
    ASSERT_EQ(SetSelectObj(label, nullptr), 0);
    EXPECT_FALSE(Enabled("ColorButton"));
    EXPECT_FALSE(Enabled("OKButton"));
    EXPECT_TRUE(Enabled("CancelButton"));
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// "Its group" reaches the clouds joined to the selected one, and only those; "All in the room"
// the clouds among the room's members; a cloud in no room is told so and keeps its colour.
TEST_F(CloudDialog, TheGroupAndTheRoomReachTheirClouds)
{
    const rgb red = MakeRgb(255, 0, 0);
    const rgb blue = MakeRgb(0, 0, 255);
    std::vector<Snapper*> a = Cloud(0);
    std::vector<Snapper*> b = Cloud(2);  // drawn on from a's corner
    std::vector<Snapper*> c = Cloud(10);
    // Both arcs start at (2, 0). This single joint links the two rings, so "Group" has to reach
    // all eight arcs through it.
    ConnectBoth(b[0], a[1], 0, &zg::dflt);
    auto* labelClass = static_cast<SnapperClass*>(GetClass("StdCommon", "RText"));
    // A text label serves as the room; what makes it one here is the pair of properties, RoomSet
    // on the label and Room on each arc of c.
    Snapper* room = Place(labelClass, 20, 5);
    HashSet* members = NewHash(8);
    for (Snapper* arc : c) {
        PutHashSet(members, reinterpret_cast<intptr_t>(arc));
        PutProp(arc, &zp::Room, reinterpret_cast<intptr_t>(room));
    }
    PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(members));
    // The folders must exist first, since copy_file does not create them.
    std::filesystem::create_directories(dir() / "home/res/draw");
    std::filesystem::copy_file(ZR_SHIPPED_HOME "/res/draw/common.res",
                               dir() / "home/res/draw/common.res");
    LoadResFileIn((dir() / "home").string().c_str(), "/res/draw/common.res", 0);
    // Reads by pointer because Colours() could not tell a from b: both lie left of x = 5.
    auto colours = [](const std::vector<Snapper*>& arcs) {
        std::vector<rgb> out;
        for (Snapper* arc : arcs)
            out.push_back(static_cast<rgb>(GetPropOrNil(arc, &StdCommonProp::Color)));
        return out;
    };
    const std::vector<rgb> reds(4, red), blues(4, blue);
    struct Case {
        Snapper* selected;
        const char* area;
        std::vector<rgb> a, b, c;
        const char* notice;
    };
    // The first case starts from a[2], not from the joined a[1], so the search must also go round
    // a's own ring. A null notice means that none may appear.
    const Case cases[] = {
        {a[2], "Group", blues, blues, reds, nullptr},
        {c[0], "Room", reds, reds, blues, nullptr},
        {a[0], "Room", reds, reds, reds, "The selected object belongs to no room."},
    };
    gChosen = blue;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.area);
        // Each case starts with all twelve arcs red, whatever the case before it painted.
        for (const std::vector<Snapper*>* cloud : {&a, &b, &c})
            for (Snapper* arc : *cloud)
                PutProp(arc, &StdCommonProp::Color, static_cast<intptr_t>(red));
        ASSERT_EQ(SetSelectObj(k.selected, nullptr), 0);
        OpenRevisionCloudPopup();
        ZrSelectDropDownListBoxStr2(Dlg("AreaListDropDown"), k.area);
        PressButton(Dlg("ColorButton"));
        {
            // Set up before the press, so that it is ready for a notice raised while PressButton
            // runs; the block ends it before the colours are compared.
            NoticeAnswerer answerer("Continue");
            PressButton(Dlg("ApplyButton"));
            if (k.notice)
                EXPECT_EQ(answerer.Text(), k.notice);
            else
                EXPECT_FALSE(answerer.Stop()) << answerer.Text();
        }
        CommitUndoStep();
        EXPECT_EQ(colours(a), k.a);
        EXPECT_EQ(colours(b), k.b);
        EXPECT_EQ(colours(c), k.c);
    }
    // The notice of the third case is an answer to the user and must not count as a report.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
