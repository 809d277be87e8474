// The language tree of the resource editor.
#include "kernel/ui/popup/editres/langtree.h"

#include <algorithm>
#include <map>
#include <set>

#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/iconfile.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/editres/ressheet.h"

// Builds a tree of languages with tick boxes from a flat list and a resource database, and turns
// the ticks back into the languages the sheet shows. Filling first adds missing ancestors, then
// places the languages without a parent and hangs the others below them by recursion. The path of
// each added item goes into FillOrder, and gathering walks that record rather than the widget.
// Paths are built from item keys, which lets GetLanguageTreePath lead from a language key to its
// item.
ZR_SOURCE_NAME("kernel/ui/popup/editres/langtree");

namespace {

constexpr const char* kImageFolder = "$ZR_HOME/res/draw/icon/win32/treeview/";

// The paths of each tree's items in the order they were filled: depth first, parent before
// children, siblings in tree order.
std::vector<std::string>& FillOrder(TreeView* tree)
{
    static std::map<TreeView*, std::vector<std::string>> orders;
    return orders[tree];
}

ZrWidget Find(const char* name) { return ZrGetWidgetExact("ZR", "EditRes", name); }

TreeView* WindowTree() { return TreeViewFromWidget(Find("LanguageInheritTV")); }

// The item's key is language, "_" and variant, so plain German becomes "German_". Returns null
// when the tree refuses the item, and the callers then leave out its children.
TreeViewItem* AddItem(TreeView* tree, TreeViewItem* parent, const LangArch& la)
{
    TreeViewItem* item = TreeViewNewItem();
    TreeViewPutItemTitle(item, LanguageTreeLabel(la.language.c_str()).c_str());
    TreeViewPutItemKey(item, (la.language + "_" + la.arch).c_str());
    if (!TreeViewAppendItem(tree, parent, item)) {
        TreeViewFreeItem(item);
        return nullptr;
    }
    TreeViewPutItemStateImage(item, "unchecked");
    // Recorded only after the append, when the item stands below its parent and has its full path.
    FillOrder(tree).push_back(TreeViewGetItemPath(item));
    return item;
}

const LangArch* Plain(ResDb* db, const std::string& language)
{
    return GetLangArch(db, language.c_str(), "");
}

bool Listed(const LanguagePairs& list, const std::string& language)
{
    for (const auto& [label, name] : list)
        if (name == language) return true;
    return false;
}

// Every ancestor of a listed language joins the list once, after the languages listed.
void AddMissingAncestors(ResDb* db, LanguagePairs* list)
{
    // Goes by index because the loop appends to the list it walks: an added ancestor is visited
    // later and brings its own parent. With Swiss under German under default, a list of Swiss
    // alone grows to Swiss, German, default. Listed lets each name in once, which also ends a
    // cycle.
    for (size_t i = 0; i < list->size(); ++i) {
        const LangArch* la = Plain(db, (*list)[i].second);
        int32_t parent = 0;
        if (!la || !FollowLangInherit(db, la->id, &parent)) continue;
        char label[200];
        LangArchDisplayName(db, parent, label, sizeof label);
        if (!*label || Listed(*list, label)) continue;
        char upper[200];
        std::string plain;
        // Backslashes are dropped from the label key only; the name keeps them, since it is looked
        // up in the database.
        for (const char* p = label; *p; ++p)
            if (*p != '\\') plain += *p;
        LangCapitalize(upper, plain.c_str());
        list->emplace_back(upper, label);
    }
}

// Scans the whole list at every level, so siblings keep the list's order. Only direct children of
// parentId are placed here; the recursion places theirs.
void Children(ResDb* db, int32_t parentId, TreeView* tree, TreeViewItem* parent,
              const LanguagePairs& list, std::set<int32_t>* placed)
{
    for (const auto& [label, name] : list) {
        const LangArch* la = Plain(db, name);
        int32_t up = 0;
        if (!la || placed->count(la->id) || !FollowLangInherit(db, la->id, &up) || up != parentId)
            continue;
        // Marked before the recursion, so neither a duplicate in the list nor a cycle of parents
        // can place the language again.
        placed->insert(la->id);
        if (TreeViewItem* item = AddItem(tree, parent, *la))
            Children(db, la->id, tree, item, list, placed);
    }
}

}  // namespace

// Without a control panel list the result is empty; a null key or value becomes "".
LanguagePairs GetLanguageChoices()
{
    LanguagePairs list;
    if (const strpseq* offered = GetControlPanelLanguages())
        for (int i = 0; i < CountSeq(offered); ++i) {
            const StrPair* pair = GetStrPSeq(offered, i);
            list.emplace_back(pair->key ? pair->key : "",
                              pair->value ? static_cast<const char*>(pair->value) : "");
        }
    return list;
}

std::string LanguageTreeLabel(const char* language)
{
    const char* mainPkg = GetMainPkgName();
    return GetRs(mainPkg ? mainPkg : "ZR", ResSheetLanguageDisplayName(language).c_str());
}

void PutLanguageTreeImages(TreeView* tree)
{
    if (!tree || TreeViewGetStateImageList(tree)) return;
    TreeImageList* states = TreeImageListNew(16, 16, 3);
    // A Win32 tree view takes state image 0 as no image, so "dummy" fills that place and the two
    // real states follow it.
    const char* const kImages[][2] = {
        {"dummy", "unchecked.ico"}, {"unchecked", "unchecked.ico"}, {"checked", "checked.ico"}};
    for (const auto& image : kImages) {
        char path[kPathBufSize];
        mSafeSPrintf(path, "%s%s", kImageFolder, image[1]);
        HICON__* icon = ZrLoadIconFile(path, 16);
        TreeImageListAddIcon(states, image[0], icon);
        if (icon) ZrDestroyIcon(icon);
    }
    TreeViewPutStateImageList(tree, states);
}

void FillLanguageTree(TreeView* tree)
{
    LanguagePairs list = GetLanguageChoices();
    FillLanguageTreeFrom(tree, GetResSheetData(), &list);
}

void FillLanguageTreeFrom(TreeView* tree, ResDb* db, LanguagePairs* list)
{
    if (!tree || !list) return;
    TreeViewDeleteAllItems(tree);
    // Cleared together with the items; otherwise gathering would walk paths of the previous fill.
    FillOrder(tree).clear();
    PutLanguageTreeImages(tree);
    // Added before the database is checked, so the caller's list has "default" even when no tree
    // can be built.
    if (!Listed(*list, "default")) list->emplace_back("AmericanEnglish", "default");
    if (!db) return;
    AddMissingAncestors(db, list);
    std::set<int32_t> placed;
    for (const auto& [label, name] : *list) {
        const LangArch* la = Plain(db, name);
        int32_t up = 0;
        // Only languages without a parent start a branch here; one with a parent is left to
        // Children.
        if (!la || placed.count(la->id) || FollowLangInherit(db, la->id, &up)) continue;
        placed.insert(la->id);
        if (TreeViewItem* item = AddItem(tree, nullptr, *la))
            Children(db, la->id, tree, item, *list, &placed);
    }
}

void AddLanguageChildren(ResDb* db, int32_t parentId, TreeView* tree, TreeViewItem* parent,
                         LanguagePairs* list)
{
    if (!db || !tree || !list) return;
    AddMissingAncestors(db, list);
    // The parent counts as placed, so it cannot turn up below itself. Paths recorded earlier stay,
    // and the new ones follow them.
    std::set<int32_t> placed {parentId};
    Children(db, parentId, tree, parent, *list, &placed);
}

void CheckShownLanguages(TreeView* tree)
{
    if (!tree) return;
    // Only adds ticks: a language without an item is skipped, and items ticked before stay ticked.
    for (const std::string& key : GetResSheetLanguages())
        if (TreeViewItem* item = TreeViewFindItem(tree, GetLanguageTreePath(key.c_str()).c_str()))
            TreeViewPutItemStateImage(item, "checked");
}

// "Swiss_" under "German_" under "default_" gives "/default_/German_/Swiss_". A key the database
// does not know gives "/" and the key, a null or empty one gives "". The set of seen keys ends a
// cycle of parents.
std::string GetLanguageTreePath(const char* languageKey)
{
    ResDb* db = GetResSheetData();
    std::string path;
    std::string key = languageKey ? languageKey : "";
    std::set<std::string> seen;
    // From the language up to its root; each step puts the parent in front.
    while (!key.empty() && seen.insert(key).second) {
        path = "/" + key + path;
        const int32_t id = LangArchIdByKey(db, key.c_str());
        int32_t parent = id;
        if (id < 0 || !FollowLangInherit(db, id, &parent)) break;
        const char* parentKey = GetLangKey(db, parent);
        key = parentKey ? parentKey : "";
    }
    // A path over 499 characters loses its end.
    return path.substr(0, 499);
}

std::vector<std::string> GatherCheckedLanguageKeys(TreeView* tree)
{
    std::vector<std::string> keys;
    GatherCheckedLanguages(tree, nullptr, &keys);
    return keys;
}

void GatherCheckedLanguages(TreeView* tree, TreeViewItem* item, std::vector<std::string>* list)
{
    if (!list || !tree) return;
    // The closing slash keeps out the item itself and siblings that merely begin alike:
    // "/German_/" does not match "/German_x".
    const std::string under = item ? std::string(TreeViewGetItemPath(item)) + "/" : "/";
    for (const std::string& path : FillOrder(tree)) {
        if (path.compare(0, under.size(), under) != 0) continue;
        // The record holds paths, not items, so one that no longer leads to an item is passed
        // over.
        TreeViewItem* found = TreeViewFindItem(tree, path.c_str());
        const char* state = found ? TreeViewGetItemStateImage(found) : nullptr;
        if (state && std::string(state) == "checked") list->push_back(TreeViewGetItemName(found));
    }
}

void ApplyCheckedLanguages()
{
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    SetResSheetLanguages(GatherCheckedLanguageKeys(WindowTree()));
    if (ZrWidget dd = Find("CurrentResDD")) {
        // Entries are found by the file id written as text; without a current file the first entry
        // is selected.
        if (GetResSheetFile()) {
            char name[30];
            mSafeSPrintf(name, "%d", int(GetResSheetFile()));
            ZrSelectDropDownListBoxStr2(dd, name);
        } else {
            ZrSelectDropDownListBox(dd, 0);
        }
        ZrApplySelectCB(dd);
    }
    // The selected cell and the two text fields go with the columns shown before, so they are
    // emptied.
    ResSheetSetSelected(-1, -1);
    if (ZrWidget edit = Find("ResourceEditMTF")) ZrSetTextFieldInput(edit, "");
    if (ZrWidget show = Find("ResourceShowMTF")) ZrSetTextFieldInput(show, "");
    if (pushed) ZrPopCursor();
}

std::string GetSelectedTreeLanguage()
{
    TreeViewItem* item = TreeViewGetCurrentItem(WindowTree());
    if (!item) return "";
    // The key is the language, "_" and its variant: the language part names the parent.
    const std::string key = TreeViewGetItemName(item);
    // Cutting at the last underscore keeps those inside a name: "My_Lang_" gives "My_Lang".
    const size_t cut = key.rfind('_');
    return cut == std::string::npos ? key : key.substr(0, cut);
}
