// The renderer content marker and its file dialog: the marker's graph by its radius and look,
// its tooltip with the path, the Import menu's command dropping one and opening the dialog,
// Apply writing the path into the selected marker only, and Browse starting where a file can be
// read.
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/rpc/rpc.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::string gStart;
std::string gChosen;
char* ChooseOpen(char* path, ZrWidget, const strpseq*, int*, const char* folder, FileDialogHook*)
{
    gStart = folder ? folder : "";
    std::strcpy(path, gChosen.c_str());
    return gChosen.empty() ? nullptr : path;
}

class RpcMarker : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "RPCObject"));
        ASSERT_NE(klass_, nullptr);
        PlatformDialogs dialogs {};
        dialogs.chooseOpenFile = &ChooseOpen;
        SetPlatformDialogs(&dialogs);
        gChosen.clear();
    }
    void TearDown() override
    {
        SetPlatformDialogs(nullptr);
        CurDrawingTest::TearDown();
    }
    Snapper* Marker(double x)
    {
        Snapper* obj = Place(klass_, x, 0);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
        return obj;
    }
    static ZrWidget W(const char* name) { return ZrGetWidgetExact("StdCommon", "RPCPopup", name); }
    static const char* Path(const Snapper* obj)
    {
        return reinterpret_cast<const char*>(GetPropOrNil(obj, &StdCommonProp::rpcPath));
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(RpcMarker, TheGraphFollowsTheRadiusAndTheArrowShowsOnAPlacedMarker)
{
    struct Case {
        double radius;
        int32_t inToolbox;
        double right;  // the graph's right edge: the outer circle, the arrow's tip on it
    };
    for (Case c : {Case {1.0, 0, 1.0}, Case {0.5, 1, 0.5}, Case {0.5, 0, 0.5}}) {
        Graph* graph = MakeRPCGraph(c.radius, c.inToolbox);
        int circles = 0, vectors = 0;
        for (Graph* g = static_cast<GCollection*>(graph)->first; g; g = g->next) {
            if (g->kind == kGCircle) circles++;
            if (g->kind == kGVector) vectors++;
        }
        EXPECT_EQ(circles, c.inToolbox ? 2 : 3) << c.radius;
        EXPECT_EQ(vectors, c.inToolbox ? 0 : 2) << c.radius;
        DeleteGraph(graph);
    }
    Snapper* obj = Marker(0);
    EXPECT_EQ(GetPropOrNil(obj, &zp::IsInToolbox), 0);
    EXPECT_NEAR(GetSnapPos(obj, &zn::right).x, 0.5, 1e-9);
    EXPECT_EQ(GetPropOrNil(obj, &zp::DTNotOnPrinter), 1);
}

TEST_F(RpcMarker, TheTooltipShowsThePath)
{
    Snapper* obj = Marker(0);
    char tip[4000];
    FormatRPCTooltip(obj, tip, sizeof tip);
    EXPECT_EQ(std::string(tip), std::string(GetRs("StdCommon", "RPCObjectTooltip")) + ":\n");
    PutStrProp(obj, &StdCommonProp::rpcPath, "C:\\content\\tree.rpc");
    ObjSlot<void (*)(Snapper*, PointValue, char*)>(obj, 162)(obj, obj->p, tip);
    EXPECT_EQ(std::string(tip),
              std::string(GetRs("StdCommon", "RPCObjectTooltip")) + ":\nC:\\content\\tree.rpc");
}

// The Import menu's command: the marker dropped in the middle of the view, with the placed look,
// selected, its file dialog open; a second drop leaves the dialog closed.
TEST_F(RpcMarker, TheImportCommandDropsAMarkerInTheMiddleOfTheViewAndOpensItsDialog)
{
    const PointValue centre = GetRectCenter(GetViewModelRect(GetCurView()));
    InsertRpcObjectCmd();
    Snapper* marker = GetSelectObj();
    ASSERT_NE(marker, nullptr) << "no marker selected";
    EXPECT_EQ(ObjClass(marker), klass_);
    EXPECT_NEAR(marker->p.x, centre.x, 1e-9);
    EXPECT_NEAR(marker->p.y, centre.y, 1e-9);
    EXPECT_TRUE(IsDropped(marker));
    EXPECT_FALSE(GetPropOrNil(marker, &zp::IsInToolbox)) << "the marker keeps the toolbox look";
    ASSERT_NE(W("Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(W("Window")));
    ZrPopupHide(W("Window"));
    ObjSlot<void (*)(Snapper*, PointValue)>(marker, kStdDrop)(marker, marker->p);
    EXPECT_FALSE(ZrIsPopupVisible(W("Window")));
}

TEST_F(RpcMarker, TheDialogWritesTheSelectedMarkerOnly)
{
    Snapper* marker = Marker(0);
    Snapper* other = Marker(5);
    SetSelectObj(marker, nullptr);
    OpenRPCPopup();
    ASSERT_NE(W("Window"), nullptr);
    EXPECT_STREQ(ZrTextFieldInput(W("FileTF")), "");
    // Browse: the marker's path cannot be read, so the preference's folder starts.
    PutPrefSTR("Std", "RPCPath", "C:\\rpc");
    PutStrProp(marker, &StdCommonProp::rpcPath, "C:\\gone\\x.rpc");
    gChosen = "C:\\rpc\\oak.rpc";
    BrowseRPCFile();
    EXPECT_EQ(gStart, "C:\\rpc");
    EXPECT_STREQ(ZrTextFieldInput(W("FileTF")), "C:\\rpc\\oak.rpc");
    EXPECT_TRUE(ZrIsWidgetEnabled(W("ApplyButton")));
    const int32_t changes = GetChangeCount();
    ApplyRPCPopup();
    EXPECT_STREQ(Path(marker), "C:\\rpc\\oak.rpc");
    EXPECT_STREQ(Path(other), "");
    EXPECT_GT(GetChangeCount(), changes);
    // A cancelled chooser changes nothing.
    gChosen.clear();
    BrowseRPCFile();
    EXPECT_STREQ(ZrTextFieldInput(W("FileTF")), "C:\\rpc\\oak.rpc");
    // Without a marker selected, Apply changes nothing, not even the drawing's state.
    ClearSelectObj(GetCurWindow());
    const int32_t unchanged = GetChangeCount();
    ApplyRPCPopup();
    EXPECT_EQ(GetChangeCount(), unchanged);
}

}  // namespace
