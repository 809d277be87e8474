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
#include "kernel/ui/popup/editres/dialog.h"
#include "kernel/ui/popup/editres/langtree.h"
#include "kernel/ui/popup/editres/ressheet.h"

ZR_SOURCE_NAME("kernel/ui/popup/editres/docrs");

namespace {

constexpr const char* kPopup = "EditResDocRs";

ZrWidget Find(const char* name) { return EditResDialogWidget(kPopup, name); }
void Put(const char* name, ZrWidget widget) { PutEditResDialogWidget(kPopup, name, widget); }

TreeView* Tree(const char* name) { return TreeViewFromWidget(Find(name)); }

int SavePressed(ZrWidget)
{
    const std::vector<std::string> from = GatherDocRsTree(Tree("FromLanguagesTV"));
    const std::vector<std::string> to = GatherDocRsTree(Tree("ToLanguagesTV"));
    if (to.empty()) {
        EditResNotice("DocRs", EditResText("SelectToLangs"), kNoticeIconInfo);
        return 0;
    }
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, EditResText("FilterText"), const_cast<char*>("*.txt"));
    AppendStrPSeq(filters, EditResText("FilterAll"), const_cast<char*>("*.*"));
    int index = 0;
    char file[kFileDialogPathSize] = "";
    char* chosen = OpenFileDialog(file, nullptr, filters, &index, nullptr, nullptr);
    DeleteStrPSeq(filters);
    if (chosen && *chosen) SaveDocRsTo(chosen, from, to);
    return 0;
}

int CancelPressed(ZrWidget) { return 1; }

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
    ZrAppendCheckBox(group, EditResText(label), "all");
    Put(name, group);
    return group;
}

void Build()
{
    ZrWidget control =
        BeginEditResDialog<&Find, &Build>(kPopup, nullptr, nullptr, 450, 400, "EditResDocRsLabel");
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 430, 380, "");
    Put("DocRsContainer", box);
    ZrWidget fromMsg = CreateMessage(box, 10, 10, EditResText("FromLanguage"), nullptr);
    Put("FromLanguagesMSG", fromMsg);
    TreeView* from = AddTree(box, "FromLanguagesTV", 10, ZrGetWidgetDown(fromMsg) + 12);
    ZrWidget fromTree = Find("FromLanguagesTV");
    const int toX = std::max(ZrGetWidgetRight(fromMsg), ZrGetWidgetRight(fromTree)) + 6;
    ZrWidget toMsg = CreateMessage(box, toX, 10, EditResText("ToLanguage"), nullptr);
    Put("ToLanguagesMSG", toMsg);
    TreeView* to = AddTree(box, "ToLanguagesTV", toX, ZrGetWidgetDown(toMsg) + 12);
    ZrWidget showRef =
        AddOption(box, "ShowRefResCHB", "ShowRefRes", ZrGetWidgetDown(fromTree) + 12);
    ZrWidget parsed = AddOption(box, "ParsedResCHB", "ShowParsedRes", ZrGetWidgetDown(showRef) + 6);
    ZrWidget save = CreateButton(box, &SavePressed, 10, 10, EditResText("Save"), 1, 0, nullptr);
    Put("SaveBTN", save);
    ZrWidget cancel =
        CreateButton(box, &CancelPressed, 10, 10, EditResText("Cancel"), 0, 1, nullptr);
    Put("CancelBTN", cancel);
    ZrSetWidgetPos(save, ZrGetWidgetRight(Find("ToLanguagesTV")) - ZrGetWidgetWidth(save),
                   ZrGetWidgetY(parsed));
    ZrSetWidgetPos(cancel, ZrGetWidgetX(save) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(parsed));
    FillDocRsTree(from);
    FillDocRsTree(to);
    ZrAutoSizeWidget(box, 5);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(Find("Window"));
}

}  // namespace

void OpenDocRs() { ShowEditResDialog<&Find, &Build>(); }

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
