// The wall package's three dialogs built from their shipped layout scripts, in English and
// German: every widget is made, the captions come from the scripts' texts, and the check boxes'
// items carry the values the objects keep (door angle 0 to 2, 3D type 0 and 1). The floor
// dialog's Browse asks the system's open dialog for a picture and puts the choice in the path.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/common/fileloc.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "std/wall/dialog/coving.h"
#include "std/wall/dialog/walldialog.h"
#include "std/wall/floor/floordlg.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

// Returns the window's caption through the ANSI call. A caption of 256 bytes or more comes back
// cut to 255.
std::string Text(ZrWidget widget)
{
    // Zeroed so that a failed read gives an empty string, which then fails the caption comparison
    // instead of reading stray bytes.
    char text[256] = "";
    GetWindowTextA(reinterpret_cast<HWND>(widget), text, sizeof text);
    return text;
}

// One row per dialog: the popup name finds and destroys it, the function builds it, and the listed
// widgets must exist afterwards. The two captions are compared exactly with the one widget's text.
struct Dialog {
    const char* popup;
    void (*open)();
    std::vector<const char*> widgets;
    const char* captioned;  // a widget whose caption the language changes
    const char* english;
    const char* german;
};

// Captions are bytes as the ANSI window call returns them. The last literal is split after its hex
// escape because the following "be" are hex digits too and would be taken into the escape.
const Dialog kDialogs[] = {
    {"Wall",
     &OpenWallDialog,
     {"Control", "WallContainer", "WallWidthDF", "WallDepthDF", "WallHeightDF", "WindowContainer",
      "WindowStartHeightDF", "WindowHeightDF", "DoorContainer", "DoorHeightDF", "DoorAngleCheckBox",
      "PillarContainer", "PillarHeightDF", "In3DCheckBox", "ExecuteButton", "CancelButton",
      "ApplyButton"},
     "CancelButton",
     "Cancel",
     "Abbrechen"},
    {"Floor",
     &OpenFloorDialog,
     {"Control", "WidthTF", "DepthTF", "Path", "PathTF", "BrowseButton", "ScaleTF", "OkButton",
      "CancelButton"},
     "PathMSG",
     "Texture",
     "Textur"},
    {"Lists",
     &OpenListsDialog,
     {"Control", "HeightDF", "CovingCheckBox", "SkirtingCheckBox", "ApplyToArea", "ExecuteButton",
      "CancelButton", "ApplyButton"},
     "ApplyButton",
     "Apply",
     "\xdc"
     "bernehmen"},
};

// The open dialog as a script: what it was asked, and the file it answers (null: cancelled).
struct OpenAsked {
    int calls = 0;
    // Parallel lists: the label at an index belongs to the pattern at the same index.
    std::vector<std::string> labels, patterns;
    std::string folder;
} gAsked;
// Set before each click. Only the pointer is kept, so the string behind it must outlive the click.
const char* gAnswer = nullptr;

// Stands in the first slot of PlatformDialogs. It answers as the dialog would: the choice copied
// into the caller's buffer and that buffer returned, or null for a cancel.
char* ChooseScripted(char* path, ZrWidget, const strpseq* filters, int*, const char* folder,
                     FileDialogHook*)
{
    gAsked.calls++;
    // The lists describe the latest call only, while the call count keeps running until the test
    // resets it.
    gAsked.labels.clear();
    gAsked.patterns.clear();
    for (int i = 0; i < CountSeq(filters); i++) {
        gAsked.labels.push_back(GetStrPSeq(filters, i)->key);
        gAsked.patterns.push_back(static_cast<const char*>(GetStrPSeq(filters, i)->value));
    }
    // A std::string must not be assigned from null, so a missing folder is recorded as empty.
    gAsked.folder = folder ? folder : "";
    // A cancel returns before the copy, leaving the caller's buffer as it was.
    if (!gAnswer) return nullptr;
    std::strcpy(path, gAnswer);
    return path;
}

class WallDialogsBuilt : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // A failed copy ends SetUp here and the test body does not run, but TearDown still does,
        // with main_ still null.
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        ZrInitControls();
        // Created without WS_VISIBLE, so no main window appears during the run. It is then
        // registered by name for code that looks it up.
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        // Each package is registered before the one that names it as its second argument: the
        // empty name, ZR, StdCommon, then StdCommonWall.
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        InitStdCommonWall();
        RegisterWallClasses();
        RegisterWallSymbols();
        // The package's texts, as its start loads them.
        PutRSPkg("StdCommon", "ZR");
        PutRSPkg("StdCommonWall", "StdCommon");
        LoadPkgRes("StdCommonWall", static_cast<int32_t>(0x80000000u));
    }
    void TearDown() override
    {
        // Runs for all three dialogs whichever the test opened; Destroy copes with one that was
        // never built.
        for (const Dialog& d : kDialogs) Destroy(d.popup);
        // The scripted table is a local of the test that installed it and is gone by now, so the
        // setting is cleared.
        SetPlatformDialogs(nullptr);
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        // The language is shared state and the two-language test ends in German; later tests must
        // start from the default.
        SetRsLanguage("");
        FilesTest::TearDown();
    }
    static ZrWidget W(const char* popup, const char* name)
    {
        return ZrGetWidgetExact("StdCommonWall", popup, name);
    }
    // The dialog gone, so that the next open builds it again.
    static void Destroy(const char* popup)
    {
        // Destroying the top window takes its child windows with it. The name is removed as well,
        // so a later lookup cannot return the dead handle.
        if (ZrWidget window = W(popup, "Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("StdCommonWall", popup, "Window");
    }
    HWND main_ = nullptr;
};

TEST_F(WallDialogsBuilt, FromTheShippedScriptsInBothLanguages)
{
    for (const char* language : {"", "german"}) {
        // Set before the dialogs are opened, as the captions are taken while they are built.
        SetRsLanguage(language);
        for (const Dialog& d : kDialogs) {
            SCOPED_TRACE(std::string(d.popup) + " " + language);
            // Without this the German pass would find the English dialogs of the first pass still
            // standing.
            Destroy(d.popup);
            d.open();
            ASSERT_NE(W(d.popup, "Window"), nullptr);
            // EXPECT rather than ASSERT, so one run names every missing widget.
            for (const char* name : d.widgets) EXPECT_NE(W(d.popup, name), nullptr) << name;
            EXPECT_EQ(Text(W(d.popup, d.captioned)), *language ? d.german : d.english);
        }
        struct Items {
            const char* popup;
            const char* group;
            std::vector<const char*> names;
        } const items[] = {
            {"Wall", "DoorAngleCheckBox", {"0", "1", "2"}},
            {"Wall", "In3DCheckBox", {"0", "1"}},
            {"Lists", "CovingCheckBox", {"OnOff"}},
        };
        for (const Items& it : items)
            for (const char* name : it.names) {
                // Selecting by name and reading the name back proves that the item exists under
                // that value. The names are the same in both languages, unlike the captions.
                ZrSelectCheckBoxWidget(W(it.popup, it.group), name);
                EXPECT_STREQ(ZrCheckBoxWidgetSelected2(W(it.popup, it.group)), name) << it.group;
            }
        // The wall dialog's two columns stand clear of each other, its buttons under the right
        // one and flush with it.
        auto w = [](const char* name) { return W("Wall", name); };
        // At least 20 units between the columns: a left column ending at 200 needs the right one
        // to start at 220 or later.
        EXPECT_GE(ZrGetWidgetX(w("DoorContainer")), ZrGetWidgetRight(w("WallContainer")) + 20);
        EXPECT_EQ(ZrGetWidgetWidth(w("WallContainer")), ZrGetWidgetWidth(w("WindowContainer")));
        EXPECT_EQ(ZrGetWidgetRight(w("ApplyButton")), ZrGetWidgetRight(w("PillarContainer")));
        EXPECT_GT(ZrGetWidgetY(w("ExecuteButton")), ZrGetWidgetDown(w("PillarContainer")));
        EXPECT_EQ(ZrGetWidgetY(w("ExecuteButton")), ZrGetWidgetY(w("ApplyButton")));
        EXPECT_LT(ZrGetWidgetRight(w("ExecuteButton")), ZrGetWidgetX(w("CancelButton")));
        // The drop-down is checked by its entries' keys, which stay the same in German.
        EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("Lists", "ApplyToArea")), "SelectObj");
        EXPECT_STREQ(ZrGetDropDownListBoxFromIndex2(W("Lists", "ApplyToArea"), 3), "All");
    }
    // Checked after both passes, so a report from either language fails the test.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(WallDialogsBuilt, FloorBrowseChoosesAPictureIntoThePath)
{
    const std::filesystem::path pictures = dir() / "pictures", textures = dir() / "textures";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(textures);
    PutTexturePath(textures.string().c_str());
    // Only the open dialog is scripted; this test needs none of the other three slots.
    const PlatformDialogs scripted {&ChooseScripted, nullptr, nullptr, nullptr};
    SetPlatformDialogs(&scripted);
    OpenFloorDialog();
    ZrWidget path = W("Floor", "PathTF");
    HWND browse = reinterpret_cast<HWND>(W("Floor", "BrowseButton"));
    ASSERT_NE(browse, nullptr);
    // As a selected floor shows it.
    for (HWND w = browse; w && w != reinterpret_cast<HWND>(W("Floor", "Window")); w = GetParent(w))
        EnableWindow(w, TRUE);
    // Neither picture is created: only the folder matters. The Q: path must name a folder that
    // does not exist on the machine.
    const std::string oak = (pictures / "oak.jpg").string(), kept = "Q:\\nowhere\\tile.tga";
    // In the first row old.jpg is missing but its folder exists, so browsing starts in pictures
    // and oak.jpg replaces the field. In the second the typed folder is missing, so it starts in
    // textures. The last two cancel, and the field keeps its text, empty or not.
    struct Case {
        std::string typed;
        const char* answer;
        std::string folder;  // where the open dialog starts
        std::string path;    // the field afterwards
    } const cases[] = {
        {(pictures / "old.jpg").string(), oak.c_str(), pictures.string(), oak},
        {kept, "C:\\maps\\slate.bmp", textures.string(), "C:\\maps\\slate.bmp"},
        {"", nullptr, textures.string(), ""},
        {kept, nullptr, textures.string(), kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " -> " + (c.answer ? c.answer : "cancelled"));
        ZrSetTextFieldInput(path, c.typed.c_str());
        // Back to zero calls, so that the count below belongs to this case alone.
        gAsked = {};
        gAnswer = c.answer;
        // SendMessage returns only after the click has been handled, so the recorded call and the
        // field can be read at once.
        SendMessageA(browse, BM_CLICK, 0, 0);
        ASSERT_EQ(gAsked.calls, 1);
        // Compared as paths, so a slash and a backslash count as the same separator.
        EXPECT_EQ(std::filesystem::path(gAsked.folder), std::filesystem::path(c.folder));
        EXPECT_EQ(ZrTextFieldInput(path), c.path);
    }
    // Every picture kind of a texture first, then all files, each under its text.
    ASSERT_EQ(gAsked.patterns.size(), 6u);
    EXPECT_EQ(gAsked.labels.front(), "Pictures (*.jpg, *.tif, *.tga, *.bmp)");
    // Looked for inside the first pattern string, which holds several kinds. It must include
    // *.jpeg although the label does not mention it.
    for (const char* kind : {"*.jpg", "*.jpeg", "*.tif", "*.tga", "*.bmp"})
        EXPECT_NE(gAsked.patterns.front().find(kind), std::string::npos) << kind;
    EXPECT_EQ(gAsked.patterns.back(), "*.*");
    EXPECT_EQ(gAsked.labels.back(), "All files (*.*)");
    EXPECT_TRUE(ZrIsPopupVisible(W("Floor", "Window"))) << "Browse closed the dialog";
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
