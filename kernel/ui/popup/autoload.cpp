// The batch load popup, built in code.
#include "kernel/ui/popup/autoload.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/autoload.h"
#include "kernel/custom/folderlist.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

ZR_SOURCE_NAME("kernel/ui/popup/autoload");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "AutoLoad";
constexpr int kCountTextSize = 2000;

BatchAutoLoadFn gRun = AutoLoadFolder;

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

const char* Text(const char* key) { return GetRs("ZRAutoLoad", key); }

// A box that does not exist counts as not ticked.
int32_t Checked(const char* group, const char* item)
{
    ZrWidget box = Find(group);
    return box && ZrIsCheckBoxWidgetSelected2(box, item) ? 1 : 0;
}

// The pattern is used only when it holds one "%d" and no other conversion ("%%" stays a "%").
bool IsCountPattern(const char* pattern)
{
    if (!pattern) return false;
    int counts = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%') continue;
        // Steps over both signs, so in "%%d" the d is plain text and not a count.
        if (p[1] == '%') {
            ++p;
        } else if (p[1] == 'd') {
            ++counts;
            ++p;
        } else {
            // Widths and flags are refused as well: "%5d" fails here just as "%s" does.
            return false;
        }
    }
    // "%d of %d" is refused too, since only one number is supplied.
    return counts == 1;
}

// The field, the sub-folder box and the showing of the popup all lead to the same update, so the
// count and the Apply button follow every input that affects them.
void FieldChanged(ZrWidget, const void*) { UpdateAutoLoadCount(); }
void SubDirChanged(ZrWidget, const char*, const char*) { UpdateAutoLoadCount(); }
void Shown(ZrWidget) { UpdateAutoLoadCount(); }

int Browse(ZrWidget)
{
    char folder[kComDialPathSize] = "";
    if (ChooseFolderDialog(folder, ZrGetMainWindow(), Text("TitleChooseFolder"), nullptr))
        ZrSetTextFieldInput(Find("DirectoryTF"), folder);
    // Called directly, so the count is right whether or not a text set from code triggers the
    // field's change callback.
    UpdateAutoLoadCount();
    return 0;
}

// Differs from Apply only in its answer: 1 lets the popup close, 0 keeps it open for another run.
int Ok(ZrWidget)
{
    StartAutoLoadRun();
    return 1;
}

int Apply(ZrWidget)
{
    StartAutoLoadRun();
    return 0;
}

// Works from top to bottom, because each position is taken from the finished size of the widget
// before it, and label widths depend on the language.
void BuildAutoLoadPopup()
{
    if (!GetRSPkgParent("ZRAutoLoad")) PutRSPkg("ZRAutoLoad", kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenAutoLoadPopup);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 1, nullptr, nullptr, 100,
                    100, Text("AutoLoadDrawings"), 0, 0, 1, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);

    ZrWidget files = CreateContainer(control, nullptr, 10, 10, 100, 100, Text("Directory"));
    Put("FileContainer", files);
    ZrWidget field = CreateTxtField(files, nullptr, &FieldChanged, nullptr, 10, 20, 80, 48, nullptr,
                                    0, 0, nullptr, 1);
    Put("DirectoryTF", field);
    ZrWidget browse = CreateButton(files, &Browse, ZrGetWidgetRight(field) + 6, ZrGetWidgetY(field),
                                   Text("Browse"), 0, 0, nullptr);
    Put("BrowseButton", browse);
    ZrWidget subdir = CreateCheckBox(files, &SubDirChanged, ZrGetWidgetX(field),
                                     ZrGetWidgetDown(field) + 12, nullptr, 0, 0, 0, nullptr);
    ZrAppendCheckBox(subdir, Text("UseSubDir"), "subdir");
    Put("UseSubDirCHB", subdir);
    ZrWidget count =
        CreateMessage(files, ZrGetWidgetRight(subdir) + 6, ZrGetWidgetY(subdir) + 2, "", nullptr);
    Put("NoOfDrawingsMSG", count);
    // Fits the box only after its last child is in, and before the next container is placed by its
    // lower edge.
    ZrAutoSizeWidget(files, 5);

    ZrWidget settings = CreateContainer(control, nullptr, 10, ZrGetWidgetDown(files) + 12, 100, 100,
                                        Text("PerformTests"));
    Put("SettingsContaier", settings);
    struct Check {
        const char* widget;
        const char* item;
        const char* label;
    };
    // StartAutoLoadRun asks for these widget and item names literally, so they must stay the same
    // in both places; the third entry is only the key of the label text.
    const Check checks[] = {{"SaveReloadCHB", "save", "SaveAndReload"},
                            {"ThreeDCHB", "threeD", "Render3D"},
                            {"PartsCHB", "parts", "CalculateParts"}};
    int x = 10;
    for (const Check& c : checks) {
        ZrWidget box = CreateCheckBox(settings, nullptr, x, 20, nullptr, 0, 0, 0, nullptr);
        ZrAppendCheckBox(box, Text(c.label), c.item);
        Put(c.widget, box);
        x = ZrGetWidgetRight(box) + 6;
    }
    ZrAutoSizeWidget(settings, 5);

    // Both containers as wide as the wider; the buttons right-aligned below them.
    int width = std::max(ZrGetWidgetWidth(files), ZrGetWidgetWidth(settings));
    ZrSetWidgetWidth(files, width);
    ZrSetWidgetWidth(settings, width);
    int y = ZrGetWidgetDown(settings) + 12;
    // The buttons start at x 0, as their widths are known only once they exist.
    ZrWidget apply = CreateButton(control, &Apply, 0, y, Text("Apply"), 0, 0, nullptr);
    ZrWidget cancel =
        CreateButton(control, &ZrAllowPopupClose, 0, y, Text("Cancel"), 0, 1, nullptr);
    ZrWidget ok = CreateButton(control, &Ok, 0, y, Text("OK"), 1, 0, nullptr);
    Put("ApplyButton", apply);
    Put("CancelButton", cancel);
    Put("OkButton", ok);
    // Placed from right to left with gaps of 6: with a right edge of 310 and widths of 60, 70 and
    // 40, Apply lands at 250, Cancel at 174 and OK at 128.
    ZrSetWidgetX(apply, ZrGetWidgetRight(settings) - ZrGetWidgetWidth(apply));
    ZrSetWidgetX(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel));
    ZrSetWidgetX(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok));
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

// Null brings back the built-in AutoLoadFolder, so tests can undo their own runner.
void SetBatchAutoLoadRunner(BatchAutoLoadFn run) { gRun = run ? run : AutoLoadFolder; }

void ShowAutoLoadPopup()
{
    if (!Find("Window")) BuildAutoLoadPopup();
    ZrPopupShow(Find("Window"));
}

// Always builds anew, then restores only the position; the size comes from the layout of the new
// texts.
void ReopenAutoLoadPopup(double x, double y, float, float)
{
    BuildAutoLoadPopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

// Takes all its settings from the widgets at the moment of the call, so nothing has to be kept
// between runs. A missing folder text is passed on as an empty one.
void StartAutoLoadRun()
{
    const char* folder = ZrTextFieldInput(Find("DirectoryTF"));
    if (!gRun) return;
    gRun(folder ? folder : "", Checked("UseSubDirCHB", "subdir"), Checked("SaveReloadCHB", "save"),
         Checked("ThreeDCHB", "threeD"), Checked("PartsCHB", "parts"));
}

// Looks at the first character only: "C:\drawings" passes, while "..\old", "\temp" and a text with
// a leading space do not.
int32_t IsPlainFolderText(const char* text)
{
    return text && *text && !std::strchr(" /\\.", *text) ? 1 : 0;
}

// Expands the pattern by hand instead of passing a translated text to printf as its format. With a
// count of 12, "%d drawings (100%%)" becomes "12 drawings (100%)".
void FormatDrawingCount(char* out, int size, const char* pattern, int32_t count)
{
    if (!out || size <= 0) return;
    if (!IsCountPattern(pattern)) {
        // Falls back first to the default language's pattern and then to the bare number, so the
        // count appears whatever the translation holds.
        const char* fallback = GetRsIn("ZRAutoLoadDrawingsInDirectory", "default");
        pattern = IsCountPattern(fallback) ? fallback : "%d";
    }
    std::string text;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '%' && p[1] == '%') {
            text += '%';
            ++p;
        } else if (*p == '%' && p[1] == 'd') {
            text += std::to_string(count);
            ++p;
        } else {
            text += *p;
        }
    }
    // A text longer than the buffer is cut and still ends with a zero.
    std::snprintf(out, size_t(size), "%s", text.c_str());
}

void UpdateAutoLoadCount()
{
    ZrWidget message = Find("NoOfDrawingsMSG");
    ZrWidget apply = Find("ApplyButton");
    // A callback that arrives while the popup is still being built finds no message or Apply
    // button yet and leaves here.
    if (!message || !apply) return;
    const char* folder = ZrTextFieldInput(Find("DirectoryTF"));
    // The text is tested first, so a null or empty folder never reaches IsDirectory. On refusal
    // the message is hidden as well, or the count of the previous folder would stay on view.
    if (!IsPlainFolderText(folder) || IsDirectory(folder) != 1) {
        ZrHideWidget(message);
        ZrEnableWidget(apply, 0);
        return;
    }
    // Counting with sub-folders can take a while. The cursor is popped only if the push succeeded,
    // which keeps the two balanced.
    int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    int32_t count = CountDrawingFiles(folder, Checked("UseSubDirCHB", "subdir"));
    if (pushed) ZrPopCursor();
    char text[kCountTextSize];
    FormatDrawingCount(text, sizeof text, Text("DrawingsInDirectory"), count);
    ZrSetMessageLabelStr(message, text);
    ZrShowWidget(message);
    ZrEnableWidget(apply, 1);
}
