/*
 * Keeps each toolbox page's select objects, choices and widgets in three tables by page name, and
 * shows one page at a time in the toolbox window. ShowToolbox hides the current page, lets the
 * hooks load and activate the new one, rebuilds its entries if that is due, shows them and records
 * the name in the current drawing. SaveAndClearToolboxes empties the tables and remembers the page
 * for RestoreToolbox. The last functions write choices and field texts to the binary file and read
 * them back; each load has to read exactly what its save wrote, in the same order.
 */
#include "kernel/core/ui/tbpages.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/layer.h"
#include "kernel/core/select/select.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/custcol.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"

ZR_SOURCE_NAME("kernel/core/ui/tbpages");

namespace {

// Errors about a missing page are reported under this source name, not under the file's own.
constexpr const char* kToolboxSource = "kernel/core/toolbox";
constexpr int32_t kSlotRepeatSelection = 29;
// Each hook may be empty and is tested before it is called.
ToolboxPageHooks gHooks {};
// Owned here and allocated by Dup; holds the page name between SaveAndClearToolboxes and
// RestoreToolbox.
char* gSavedPage = nullptr;

// Finds a page's table of the kind the member pointer names: objects, choices or widgets. With
// create at 0 it just looks, and null means there is no such page.
StrHash* Table(StrHash* ToolboxTables::*kind, const char* page, int32_t create = 0)
{
    if (!page) return nullptr;
    return GetToolboxTable(&(GetToolboxTables().*kind), page, create);
}

// Calls fn on a copy of the values, so fn may change the table or delete what it holds. A value
// can die through an earlier call, so callbacks on objects have to test that theirs is alive.
// Values come in bucket order, not in the order they were put in.
template <class Fn> void ForEach(StrHash* table, Fn fn)
{
    if (!table) return;
    std::vector<intptr_t> values;
    // mask is the highest bucket index, so the bound is inclusive: a mask of 7 means eight
    // buckets.
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
            values.push_back(e->value);
    for (intptr_t v : values) fn(v);
}

// The property marks the exception: an entry without it reads as 0 and is wanted.
bool IsEntryWanted(const Snapper* obj) { return GetPropOrNil(obj, &zsp::selectUnwanted) == 0; }

// Gives the HChoice behind a widget: the widget itself, or the colour list inside a CChoice. The
// type name is compared first, because the static casts check nothing.
HChoice* ColoursOf(TbWidget* w)
{
    if (!w || !w->typeName) return nullptr;
    if (std::strcmp(w->typeName, "HChoice") == 0) return static_cast<HChoice*>(w);
    if (std::strcmp(w->typeName, "CChoice") == 0) return static_cast<CChoice*>(w)->colours;
    return nullptr;
}

CChoice* ColourChoice(const char* page, const char* name)
{
    TbWidget* w = GetToolboxChoice(page, name);
    return w && w->typeName && std::strcmp(w->typeName, "CChoice") == 0 ? static_cast<CChoice*>(w)
                                                                        : nullptr;
}

// Turns null into an empty string, so the result can be used as text; it has to be released with
// free, not delete[].
char* Dup(const char* text) { return strdup(text ? text : ""); }

// A string value of the current binary file; false when it could not be read.
bool ReadString(std::string* out)
{
    int errors = BinErrorCount();
    int size = 200;
    char* buffer = new char[size];
    // The error count is compared as well, so a read that returned something but raised an error
    // is refused. The buffer and its size go in by address, so the buffer deleted below is the one
    // the pointer holds after the call.
    bool ok = BinGetStr(&buffer, &size) && BinErrorCount() == errors;
    if (ok) *out = buffer;
    delete[] buffer;
    return ok;
}

RectValue ScreenBox(View* view, Snapper* obj)
{
    // Two opposite corners are converted rather than one corner and a size, since the view's scale
    // changes the size too.
    RectValue box = GetObjBoundBox(obj);
    PointValue a = ModelToScreen(view, MakePoint(box.x, box.y));
    PointValue b = ModelToScreen(view, MakePoint(box.x + box.width, box.y + box.height));
    return MakeRectFromCorners(a, b);
}

void AddExtent(RectValue* extent, bool* any, RectValue r)
{
    // The first rectangle is copied, not merged: joined with the empty start value at 0,0, the
    // extent would wrongly reach to the origin.
    if (!*any) {
        *extent = r;
        *any = true;
    } else {
        ExtendRect(extent, r);
    }
}

}  // namespace

void SetToolboxPageHooks(const ToolboxPageHooks& hooks) { gHooks = hooks; }

// ---- Page tables ----

void NewToolbox(const char* page)
{
    if (!page) return;
    Table(&ToolboxTables::objects, page, 1);
    Table(&ToolboxTables::choices, page, 1);
    Table(&ToolboxTables::widgets, page, 1);
}

int32_t HasToolboxPage(const char* page) { return Table(&ToolboxTables::objects, page) != nullptr; }

// The page has to exist already, made by NewToolbox. The table then holds the choice until
// SaveAndClearToolboxes deletes it.
void PutToolboxChoice(const char* page, const char* name, TbWidget* choice)
{
    StrHash* t = Table(&ToolboxTables::choices, page);
    if (!t || !name) {
        ZR_ERROR_AS(kToolboxSource, "ERROR", "no such toolbox (%s)", page ? page : "");
        return;
    }
    PutStrHash(t, name, reinterpret_cast<intptr_t>(choice));
}

TbWidget* GetToolboxChoice(const char* page, const char* name)
{
    StrHash* t = Table(&ToolboxTables::choices, page);
    return t && name ? reinterpret_cast<TbWidget*>(GetStrHash(t, name)) : nullptr;
}

// As with choices, a widget put here is destroyed by SaveAndClearToolboxes.
void PutToolboxWidget(const char* page, const char* name, ZrWidget widget)
{
    StrHash* t = Table(&ToolboxTables::widgets, page);
    if (!t || !name) {
        ZR_ERROR_AS(kToolboxSource, "ERROR", "no such toolbox (%s)", page ? page : "");
        return;
    }
    PutStrHash(t, name, reinterpret_cast<intptr_t>(widget));
}

ZrWidget GetToolboxWidget(const char* page, const char* name)
{
    StrHash* t = Table(&ToolboxTables::widgets, page);
    return t && name ? reinterpret_cast<ZrWidget>(GetStrHash(t, name)) : nullptr;
}

Snapper* GetToolboxSelectObj(const char* page, const char* name)
{
    StrHash* t = Table(&ToolboxTables::objects, page);
    if (!t || !name) return nullptr;
    char key[100];
    // The object of "Door" is found under the key "_DoorSelect".
    mSafeSPrintf(key, "_%sSelect", name);
    return reinterpret_cast<Snapper*>(GetStrHash(t, key));
}

const char* GetToolboxChoiceSelName(const char* page, const char* name)
{
    HChoice* c = ColoursOf(GetToolboxChoice(page, name));
    return c ? GetHChoiceSelName(c) : nullptr;
}

const char* GetToolboxChoiceSelLabel(const char* page, const char* name)
{
    HChoice* c = ColoursOf(GetToolboxChoice(page, name));
    return c ? GetHChoiceSelLabel(c) : nullptr;
}

void* GetToolboxSelectRepeat()
{
    Snapper* sel = GetWindowSelectObj(GetCurToolboxWindow());
    if (!sel || !IsFullyAlive(sel)) return nullptr;
    return reinterpret_cast<void*>(CallObjSlot(sel, kSlotRepeatSelection, 0));
}

const char* GetCurrentToolbox()
{
    CurDrawing* d = GetCurDrawing();
    return d ? d->currentToolbox : nullptr;
}

// ---- Showing and hiding ----

void ShowToolboxObject(Snapper* obj, int32_t show)
{
    View* view = GetCurToolboxView();
    if (!obj || !view || !IsFullyAlive(obj)) return;
    if (show) {
        if (IsInViewOf(view, obj)) return;
        PointValue p = GetPointPropOrZero(obj, &zp::selectIconPos);
        InsertAndShow(view, obj, p, 0);
    } else if (IsInViewOf(view, obj)) {
        RemoveFromViewErase(obj);
    }
}

// Records the wish on the object, so it outlasts a change of page, and returns 1 if the entry
// exists.
int32_t SetToolboxEntryWanted(const char* page, const char* name, int32_t wanted)
{
    Snapper* obj = GetToolboxSelectObj(page, name);
    if (!obj || !IsFullyAlive(obj)) return 0;
    // The symbols have to exist before one is used as a property key below.
    EnsureSelectSymbols();
    if (wanted)
        RemovePropIfAny(obj, &zsp::selectUnwanted);
    else
        PutProp(obj, &zsp::selectUnwanted, 1);
    const char* current = GetCurrentToolbox();
    // Just the page on show changes at once; another page follows the property when ShowToolbox
    // next brings it up.
    if (current && page && std::strcmp(current, page) == 0) ShowToolboxObject(obj, wanted);
    return 1;
}

int32_t IsToolboxEntryWanted(const char* page, const char* name)
{
    Snapper* obj = GetToolboxSelectObj(page, name);
    return obj && IsFullyAlive(obj) && IsEntryWanted(obj) ? 1 : 0;
}

// Takes the page's objects out of the view and hides its choices and widgets. The tables stay
// filled and the drawing's current page name is not changed, so ShowToolbox can bring the page
// back.
void HideToolbox(const char* page)
{
    if (!HasToolboxPage(page)) {
        ZR_ERROR_AS(kToolboxSource, "ERROR", "no such toolbox (%s)", page ? page : "");
        return;
    }
    // An insertion under way is cancelled first, while the page's objects are still in view; the
    // window class may have no such function.
    if (CanvasWindow* toolbox = GetCurToolboxWindow())
        if (auto fn = reinterpret_cast<WindowFn>(GetWindowSlot(toolbox->klass, kWinOnCancelInsert)))
            fn(toolbox);
    ForEach(Table(&ToolboxTables::objects, page),
            [](intptr_t v) { ShowToolboxObject(reinterpret_cast<Snapper*>(v), 0); });
    ForEach(Table(&ToolboxTables::choices, page), [](intptr_t v) {
        if (v) HideTbWidget(reinterpret_cast<TbWidget*>(v), 0);
    });
    ForEach(Table(&ToolboxTables::widgets, page), [](intptr_t v) {
        if (v) ZrClearWidgetGroupShown(reinterpret_cast<ZrWidget>(v));
    });
}

void ShowToolbox(const char* page)
{
    CurDrawing* d = GetCurDrawing();
    // A page without tables has nothing to show; the current page stays.
    if (!d || !HasToolboxPage(page)) {
        ZR_ERROR_AS(kToolboxSource, "ERROR", "no such toolbox (%s)", page ? page : "");
        return;
    }
    EnsureSelectSymbols();
    std::string name = page;  // page may be the current name that is replaced below
    ZrWidget control = ZrGetWidget("ZR", "Main", "ToolboxControl");
    // Frozen so that the page is not painted piece by piece. A return added between here and the
    // thaw near the end would leave the toolbox frozen.
    if (control) ZrFreezeWidget(control, 1);
    ClearStatusText();
    if (d->currentToolbox) HideToolbox(d->currentToolbox);
    // Package and page are made ready before the tables are read, so that entries a package adds
    // while loading are shown as well.
    if (gHooks.loadPkg) gHooks.loadPkg(name.c_str());
    if (gHooks.activatePage) gHooks.activatePage(name.c_str());
    if (const char* mainPkg = GetMainPkgName()) UpdatePkgStatusText(mainPkg);
    // Set when the page's entries have to be rebuilt before they are shown; later showings skip
    // that work.
    bool firstShow = TakeToolboxRebuild(name.c_str(), d) != 0;
    View* view = GetCurToolboxView();
    RectValue extent = MakeRect(0, 0, 0, 0);
    bool any = false;
    ForEach(Table(&ToolboxTables::objects, name.c_str()), [&](intptr_t v) {
        auto* obj = reinterpret_cast<Snapper*>(v);
        if (!obj || !IsFullyAlive(obj)) return;
        if (firstShow) {
            bool size = HasProp(obj, &zsp::sizeSelect) != 0;
            const char* classPkg =
                reinterpret_cast<const char*>(GetPropOrNil(obj, &zsp::selectPkg));
            const char* className =
                reinterpret_cast<const char*>(GetPropOrNil(obj, &zsp::selectClassName));
            RebuildToolboxEntry(name.c_str(), obj, classPkg, className);
            // The rebuild may have ended the object, so it is tested again before it is reshaped
            // and drawn.
            if (!IsFullyAlive(obj)) return;
            CallObjSlot(obj, kSlotReshape, 0);
            RedrawSnapper(obj, size ? 0 : 1);
        }
        // Tested after the rebuild, so an unwanted entry is up to date too if it is wanted later.
        if (!IsEntryWanted(obj)) return;
        ShowToolboxObject(obj, 1);
        // Counts just what really got into the view, so the toolbox is not widened for an entry
        // that could not be shown.
        if (view && IsInViewOf(view, obj)) AddExtent(&extent, &any, ScreenBox(view, obj));
    });
    ForEach(Table(&ToolboxTables::choices, name.c_str()), [&](intptr_t v) {
        auto* w = reinterpret_cast<TbWidget*>(v);
        // What the page keeps hidden (a choice that stands in for another) stays so.
        if (!w || !IsTbWidgetWanted(w)) return;
        ShowTbWidget(w, 0);
        int flag = 0;
        AddExtent(&extent, &any, GetTbWidgetBounds(w, &flag));
    });
    ForEach(Table(&ToolboxTables::widgets, name.c_str()), [&](intptr_t v) {
        auto w = reinterpret_cast<ZrWidget>(v);
        if (!w) return;
        // Noted as on a shown page, so that a field its page wants later (a size's "Other")
        // shows at once.
        ZrSetWidgetGroupShown(w);
        ZrShowWidget(w);
        AddExtent(&extent, &any, ZrGetWidgetRect(w));
    });
    // Replaced only now, since HideToolbox needed the old name and page itself may point to it;
    // from here on the copy in name is used.
    std::free(d->currentToolbox);
    d->currentToolbox = Dup(name.c_str());
    // An empty page leaves any false and the toolbox keeps its width.
    if (any && gHooks.widenToolbox) gHooks.widenToolbox(extent);
    if (gHooks.refreshModel) gHooks.refreshModel();
    if (gHooks.isToolboxVisible && gHooks.isToolboxVisible())
        if (CanvasWindow* w = GetCurToolboxWindow()) RefreshWindow(w);
    AskPkgRemoveToolbox(name.c_str());
    if (control) {
        ZrFreezeWidget(control, 0);
        ZrInvalidateWidget(control, 1);
    }
    if (ZrWidget canvas = ZrGetWidget("ZR", "Main", "DrawCanvas")) ZrInvalidateWidget(canvas, 1);
}

void InvalidateToolboxWidgets(const char* page, RectValue rect)
{
    ForEach(Table(&ToolboxTables::widgets, page), [&](intptr_t v) {
        auto w = reinterpret_cast<ZrWidget>(v);
        if (!w) return;
        RectValue r = ZrGetWidgetRect(w);
        // Touching counts: the widget's edge may be part of what was drawn over.
        RectValue grown = GrowRect(r, 0.5);
        if (IsRectOverlap(&grown, &rect)) ZrInvalidateWidget(w, 0);
    });
}

// Empties all pages of the toolbox, after noting which one was on show. Contents are deleted
// before each table is cleared, and the packages are marked as not loaded at the end, so that they
// can fill the empty tables again.
void SaveAndClearToolboxes()
{
    CurDrawing* d = GetCurDrawing();
    std::free(gSavedPage);
    gSavedPage = d && d->currentToolbox ? Dup(d->currentToolbox) : nullptr;
    if (d) {
        std::free(d->currentToolbox);
        // Without a current page, the ShowToolbox in RestoreToolbox does not try to hide one whose
        // contents are gone.
        d->currentToolbox = nullptr;
    }
    ToolboxTables& tables = GetToolboxTables();
    // The inner tables stay (emptied); their contents go.
    ForEach(tables.objects, [](intptr_t inner) {
        auto* t = reinterpret_cast<StrHash*>(inner);
        ForEach(t, [](intptr_t v) {
            auto* obj = reinterpret_cast<Snapper*>(v);
            // Deleting one entry may have taken another with it, and the copied values would still
            // name it.
            if (!IsAlive(obj) || !obj->klass) return;
            // The entry's select class stays registered: the rebuild of the page finds it again.
            RemoveFromAllViews(obj);
            DeleteSnapper(obj);
        });
        ClearStrHash(t);
    });
    ForEach(tables.choices, [](intptr_t inner) {
        auto* t = reinterpret_cast<StrHash*>(inner);
        ForEach(t, [](intptr_t v) {
            if (v) DeleteTbWidget(reinterpret_cast<TbWidget*>(v));
        });
        ClearStrHash(t);
    });
    ForEach(tables.widgets, [](intptr_t inner) {
        auto* t = reinterpret_cast<StrHash*>(inner);
        ForEach(t, [](intptr_t v) {
            if (v) ZrDestroyWindow(reinterpret_cast<ZrWidget>(v));
        });
        ClearStrHash(t);
    });
    ClearPkgsLoaded();
}

void RestoreToolbox()
{
    if (!gSavedPage) return;
    char* page = gSavedPage;
    // The global is emptied before the page is shown: if a hook came back to
    // SaveAndClearToolboxes, it would otherwise free the name still in use here.
    gSavedPage = nullptr;
    ShowToolbox(page);
    std::free(page);
}

// ---- Choice state with the drawing ----

int32_t GetToolboxChoiceState(const char* page, const char* name, ToolboxChoiceState* out)
{
    if (!out) return 0;
    *out = ToolboxChoiceState {Dup(""), Dup(""), Dup(""), Dup(""), nullptr};
    // A page's choices come from its package, so an unloaded one is loaded before the lookup.
    if (page && !IsPkgLoaded(page)) LoadPkg(page);
    CChoice* c = ColourChoice(page, name);
    if (!c) return 0;
    CChoiceValue v {};
    GetCChoiceValue(c, &v);
    // Releases the empty strings put in above before the real ones take their place.
    FreeToolboxChoiceState(out);
    *out =
        ToolboxChoiceState {Dup(v.valueLabel), Dup(v.valueName), Dup(v.otherLabel),
                            Dup(v.otherName), CopyCustCol(static_cast<CustCol*>(v.customColour))};
    return 1;
}

void FreeToolboxChoiceState(ToolboxChoiceState* s)
{
    if (!s) return;
    for (char** p : {&s->s1, &s->s2, &s->s3, &s->s4}) {
        // Together with the reset below this leaves no stale pointers, so the strings are not
        // freed twice if the state is released again.
        std::free(*p);
        *p = nullptr;
    }
    FreeCustCol(s->custom);
    s->custom = nullptr;
}

void SetToolboxChoiceState(const char* page, const char* name, const char* s1, const char* s2,
                           const char* s3, const char* s4, const CustCol* custom, int32_t notify)
{
    CChoice* c = ColourChoice(page, name);
    // A colour the choice does not know, by its name s2 and other name s4, leaves the present
    // value alone.
    if (!c || !HasCChoiceColour(c, s2, s4)) return;
    SetCChoiceValue(c, s1, s2, s3, s4, custom, notify);
}

// Writes four strings and a custom colour even if the choice is missing; the strings are then
// empty, and the file keeps the layout LoadToolboxChoice expects.
void SaveToolboxChoice(const char* page, const char* name)
{
    ToolboxChoiceState s {};
    GetToolboxChoiceState(page, name, &s);
    for (const char* text : {s.s1, s.s2, s.s3, s.s4}) BinPutStr(text);
    SaveCustCol(s.custom);
    FreeToolboxChoiceState(&s);
}

// Reads the whole record before it looks at the choice, so that the file stands at the next record
// even if the choice no longer exists. The answer 0 means a read error, not a missing or unknown
// colour.
int32_t LoadToolboxChoice(const char* page, const char* name)
{
    std::string s[4];
    for (std::string& text : s)
        if (!ReadString(&text)) return 0;
    CustCol* custom = nullptr;
    // A file of version 232 or later holds the present colour form; 231 still goes to the older
    // branch, whose bytes must be read past to reach what follows.
    if (BinLoadVersion() > 231) {
        int errors = BinErrorCount();
        custom = LoadCustCol();
        if (BinErrorCount() != errors) {
            FreeCustCol(custom);
            return 0;
        }
    } else {
        // The older colour form: four bytes and four strings, not used any more.
        int errors = BinErrorCount();
        for (int i = 0; i < 4; i++) BinGetByte();
        if (BinErrorCount() != errors) return 0;
        std::string ignored;
        for (int i = 0; i < 4; i++)
            if (!ReadString(&ignored)) return 0;
    }
    // An empty name, as saved for a missing choice, is not applied, nor is "Other" without the
    // name of the other colour.
    if (!s[1].empty() && (s[1] != "Other" || !s[3].empty()))
        SetToolboxChoiceState(page, name, s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str(),
                              custom, 1);
    // Still owned here, whether or not the value was applied.
    FreeCustCol(custom);
    return 1;
}

void SaveToolboxChoiceSelName(const char* page, const char* name)
{
    BinPutStr(GetToolboxChoiceSelName(page, name));
}

int32_t LoadToolboxChoiceSelName(const char* page, const char* name)
{
    std::string sel;
    // Read before the choice is looked up, so a missing choice does not leave the string in the
    // file's way.
    if (!ReadString(&sel)) return 0;
    TbWidget* w = GetToolboxChoice(page, name);
    if (HChoice* c = ColoursOf(w)) {
        SelectHChoiceNameNoRedraw(c, sel.c_str());
        // The outer widget is drawn, not just the list inside it, and only when it is on show; a
        // hidden one has its new selection when its page is next shown.
        if (IsTbWidgetShown(w) && IsTbWidgetDrawn(w)) w->drawFn(w);
    }
    return 1;
}

void SaveToolboxFieldText(const char* page, const char* name)
{
    ZrWidget field = GetToolboxWidget(page, name);
    // A missing field is written as an empty text, so that LoadToolboxFieldText still finds its
    // string.
    BinPutStr(field ? ZrGetTextFieldText(field) : "");
}

int32_t LoadToolboxFieldText(const char* page, const char* name)
{
    std::string text;
    if (!ReadString(&text)) return 0;
    // Without the field the text has been read and is dropped, which still counts as success.
    if (ZrWidget field = GetToolboxWidget(page, name)) ZrSetTextFieldInput(field, text.c_str());
    return 1;
}
