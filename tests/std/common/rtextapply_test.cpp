// The label dialog applied to the selected label of a drawing: a changed text is shown in bold
// until applied and then reaches the selected label only, what was not changed (the size) stays,
// the colour is written, and the preferences of new labels are written once. A changed text for a
// group of three labels asks first: Yes gives it to all three, No to the selected one only,
// Cancel to none.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/boldmark.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/text/rtext.h"
#include "std/common/text/rtextdata.h"
#include "tests/support/app_paths.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/files_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

ZrWidget Dlg(const char* name) { return ZrGetWidgetExact("StdCommon", "RText", name); }

class LabelDialog : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        EndsDialog("StdCommon", "RText");
        InitClassLayer();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        RegisterStdCommonClasses();
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        measurePx_ = GetCurView() ? ZrGetPxWindow(DrawWidget()) : nullptr;
        ZrSetTextMeasurePixWindowFn([] { return measurePx_; });
        Reports().clear();
    }
    void TearDown() override
    {
        ZrSetTextMeasurePixWindowFn(nullptr);
        ShippedDialogTest::TearDown();
    }
    Snapper* Label(double x, const char* line)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "RText"));
        if (!klass) return nullptr;
        Snapper* obj = Place(klass, x, 1);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
        GetRTextData(obj)->lines = {line};
        ReshapeObj(obj);
        return obj;
    }
    static inline PixWindowRec* measurePx_ = nullptr;
};

TEST_F(LabelDialog, ChangedTextReachesTheSelectedLabelOnly)
{
    Snapper* a = Label(1, "Kitchen");
    Snapper* b = Label(3, "Hall");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    GetRTextData(a)->colour = MakeRgb(200, 0, 0);
    ASSERT_EQ(SetSelectObj(a, FindSnap(a, &zn::center)), 0);
    OpenRTextDialog();
    ASSERT_NE(Dlg("Window"), nullptr);
    RefreshRTextDialog(a);
    EXPECT_EQ(ZrIsWidgetTextBold(Dlg("TextTF")), 0);
    EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(Dlg("ApplyButton"))));

    // Typed into: marked, and Apply may be pressed.
    HWND field = reinterpret_cast<HWND>(Dlg("TextTF"));
    HWND edit = FindWindowExA(field, nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : std::string("Kitchen\rnorth wall")) SendMessageA(edit, WM_CHAR, c, 0);
    EXPECT_EQ(ZrIsWidgetTextBold(Dlg("TextTF")), 1);
    ASSERT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(Dlg("ApplyButton"))));
    HWND apply = reinterpret_cast<HWND>(Dlg("ApplyButton"));
    SendMessageA(GetParent(apply), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(apply), BN_CLICKED),
                 reinterpret_cast<LPARAM>(apply));

    EXPECT_EQ(GetRTextData(a)->lines, std::vector<std::string>({"Kitchen", "north wall"}));
    EXPECT_EQ(GetRTextData(b)->lines, std::vector<std::string>({"Hall"}));
    // The size was not touched; the colour (red) is written as it is.
    EXPECT_DOUBLE_EQ(GetRTextData(a)->height, 0.132);
    EXPECT_EQ(GetRTextData(a)->colour, MakeRgb(200, 0, 0));
    EXPECT_EQ(ZrIsWidgetTextBold(Dlg("TextTF")), 0);
    EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(Dlg("ApplyButton"))));
    // The preferences of new labels, in the preference file.
    EXPECT_DOUBLE_EQ(GetPrefREAL("StdCommon", "RTextHeight"), 0.132);
    EXPECT_EQ(GetPrefINT("StdCommon", "RTextFont"), 1);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GetUserDataDir()) / "pref.dat"));
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(LabelDialog, AGroupsNewTextAsksAndNoGivesItToTheSelectedLabelOnly)
{
    struct Case {
        const char* answer;
        bool selected, others;
    };
    const Case cases[] = {{"No", true, false}, {"Yes", true, true}, {"Cancel", false, false}};
    for (const Case& c : cases) {
        // Three labels joined in one group; the middle one selected.
        std::vector<Snapper*> labels = {Label(1, "Kitchen"), Label(3, "Hall"), Label(5, "Bath")};
        for (Snapper* l : labels) ASSERT_NE(l, nullptr);
        ConnectBoth(labels[0], labels[1], 0, &zg::dflt);
        ConnectBoth(labels[1], labels[2], 0, &zg::dflt);
        ASSERT_EQ(SetSelectObj(labels[1], FindSnap(labels[1], &zn::center)), 0);
        OpenRTextDialog();
        RefreshRTextDialog(labels[1]);
        ZrSelectDropDownListBoxStr2(Dlg("AreaListDropDown"), "Group");
        HWND edit = FindWindowExA(reinterpret_cast<HWND>(Dlg("TextTF")), nullptr, "Edit", nullptr);
        ASSERT_NE(edit, nullptr);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        for (char ch : std::string("Store")) SendMessageA(edit, WM_CHAR, ch, 0);
        HWND apply = reinterpret_cast<HWND>(Dlg("ApplyButton"));
        NoticeAnswerer answerer(c.answer, "Change text");
        const int32_t saves = GetPrefSaveCount();
        SendMessageA(GetParent(apply), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(apply), BN_CLICKED),
                     reinterpret_cast<LPARAM>(apply));
        EXPECT_TRUE(answerer.Found()) << "no question for " << c.answer;
        // The preferences of new labels written once for the apply, however many labels took it
        // (a text cancelled still applies the other settings).
        EXPECT_EQ(GetPrefSaveCount() - saves, 1) << c.answer;
        const std::vector<std::string> store = {"Store"};
        EXPECT_EQ(GetRTextData(labels[1])->lines == store, c.selected) << c.answer;
        EXPECT_EQ(GetRTextData(labels[0])->lines == store, c.others) << c.answer;
        EXPECT_EQ(GetRTextData(labels[2])->lines == store, c.others) << c.answer;
        EXPECT_EQ(GetRTextData(labels[0])->lines == std::vector<std::string>({"Kitchen"}),
                  !c.others)
            << c.answer;
        for (Snapper* l : labels) PutInDeadpool(l, 1);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
