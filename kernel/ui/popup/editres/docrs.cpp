// The export of missing translations.
#include "kernel/ui/popup/editres/docrs.h"

#include <algorithm>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resdoc.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/langtree.h"
#include "kernel/ui/popup/editres/ressheet.h"

ZR_SOURCE_NAME("kernel/ui/popup/editres/docrs");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "EditResDocRs";

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }

TreeView* Tree(const char* name) { return TreeViewFromWidget(Find(name)); }

int SavePressed(ZrWidget)
{
    const std::vector<std::string> from = GatherDocRsTree(Tree("FromLanguagesTV"));
    const std::vector<std::string> to = GatherDocRsTree(Tree("ToLanguagesTV"));
    if (to.empty()) {
        EditResNotice("DocRs", Text("SelectToLangs"), kNoticeIconInfo);
        return 0;
    }
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, Text("FilterText"), const_cast<char*>("*.txt"));
    AppendStrPSeq(filters, Text("FilterAll"), const_cast<char*>("*.*"));
    int index = 0;
    char file[kFileDialogPathSize] = "";
    char* chosen = OpenFileDialog(file, nullptr, filters, &index, nullptr, nullptr);
    DeleteStrPSeq(filters);
    if (chosen && *chosen) SaveDocRsTo(chosen, from, to);
    return 0;
}

int CancelPressed(ZrWidget) { return 1; }

void Reopen(double x, double y, float, float);

TreeView* AddTree(ZrWidget box, const char* name, int x, int y)
{
    TreeViewCallbacks callbacks {};
    TreeView* tree = TreeViewCreateWithChecks(box, x, y, 200, 250, 0, &callbacks);
    if (tree) Put(name, tree->container);
    return tree;
}

ZrWidget AddOption(ZrWidget box, const char* name, const char* label, int y)
{
    ZrWidget group = CreateCheckBox(box, nullptr, 10, y, "", 0, 1, 0, nullptr);
    ZrAppendCheckBox(group, Text(label), "all");
    Put(name, group);
    return group;
}

void Build()
{
    if (!GetRSPkgParent("ZREditResDocRs")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), nullptr, nullptr, 1, nullptr, nullptr, 450,
                    400, Text("EditResDocRsLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 450, 400, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 430, 380, "");
    Put("DocRsContainer", box);
    ZrWidget fromMsg = CreateMessage(box, 10, 10, Text("FromLanguage"), nullptr);
    Put("FromLanguagesMSG", fromMsg);
    TreeView* from = AddTree(box, "FromLanguagesTV", 10, ZrGetWidgetDown(fromMsg) + 12);
    ZrWidget fromTree = Find("FromLanguagesTV");
    const int toX = std::max(ZrGetWidgetRight(fromMsg), ZrGetWidgetRight(fromTree)) + 6;
    ZrWidget toMsg = CreateMessage(box, toX, 10, Text("ToLanguage"), nullptr);
    Put("ToLanguagesMSG", toMsg);
    TreeView* to = AddTree(box, "ToLanguagesTV", toX, ZrGetWidgetDown(toMsg) + 12);
    ZrWidget showRef =
        AddOption(box, "ShowRefResCHB", "ShowRefRes", ZrGetWidgetDown(fromTree) + 12);
    ZrWidget parsed = AddOption(box, "ParsedResCHB", "ShowParsedRes", ZrGetWidgetDown(showRef) + 6);
    ZrWidget save = CreateButton(box, &SavePressed, 10, 10, Text("Save"), 1, 0, nullptr);
    Put("SaveBTN", save);
    ZrWidget cancel = CreateButton(box, &CancelPressed, 10, 10, Text("Cancel"), 0, 1, nullptr);
    Put("CancelBTN", cancel);
    ZrSetWidgetPos(save, ZrGetWidgetRight(Find("ToLanguagesTV")) - ZrGetWidgetWidth(save),
                   ZrGetWidgetY(parsed));
    ZrSetWidgetPos(cancel, ZrGetWidgetX(save) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(parsed));
    FillDocRsTree(from);
    FillDocRsTree(to);
    ZrAutoSizeWidget(box, 5);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

}  // namespace

void OpenDocRs()
{
    if (!Find("Window")) Build();
    ZrPopupShow(Find("Window"));
}

void FillDocRsTree(TreeView* tree) { FillLanguageTree(tree); }

std::vector<std::string> GatherDocRsTree(TreeView* tree)
{
    // The export names languages by their label, "german" or "default(imperial)".
    std::vector<std::string> labels;
    ResDb* db = GetResSheetData();
    for (const std::string& key : GatherCheckedLanguageKeys(tree)) {
        char label[200];
        LangArchDisplayName(db, LangArchIdByKey(db, key.c_str()), label, sizeof label);
        labels.push_back(*label ? label : key);
    }
    return labels;
}

int SaveDocRsTo(const char* path, const std::vector<std::string>& from,
                const std::vector<std::string>& to)
{
    strseq* show = NewStrSeq(int(from.size()) + 1);
    strseq* missing = NewStrSeq(int(to.size()) + 1);
    for (const std::string& l : from) AppendStrSeq(show, l.c_str());
    for (const std::string& l : to) AppendStrSeq(missing, l.c_str());
    const int32_t written = DocRsToFile(path, show, missing);
    DeleteStrSeq(show);
    DeleteStrSeq(missing);
    if (!written)
        EditResNotice("DocRs", FormatEditResText("ResSaveError", {path ? path : ""}),
                      kNoticeIconStop);
    return written;
}
