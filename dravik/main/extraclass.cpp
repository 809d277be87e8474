// The class ExtraComponents: its list symbol, its snap, its double click and its items.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dravik/main/article.h"
#include "dravik/main/extra.h"
#include "dravik/main/extradlg.h"
#include "dravik/main/price.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/select/single.h"
#include "kernel/item/item.h"
#include "std/common/classkit.h"
#include "std/common/room/room.h"

// Draws the list symbol and turns its table into quotation items. The class is made on its first
// lookup and fills some slots of a class derived from the object cursor class; enter and double
// click also run the parent's handler. Each reshape builds the graphs anew, because the height of
// the label band depends on the zoom of the view. The items are made from a copy of the table,
// which is freed at the end.
ZR_SOURCE_NAME("dravik/main/extraclass");

namespace {

constexpr const char kMain[] = "DravikMain";
constexpr const char kClass[] = "ExtraComponents";
constexpr double kWidth = 1, kHeight = 1.25, kMargin = 0.06;
constexpr double kLabelHeight = 0.12, kDefaultBand = 0.08;
constexpr double kSnapAngle = 4.71238898038469;
constexpr int32_t kItemKeySize = 1000;

// The cast is unchecked, so Fn has to be the signature of that slot.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(GetObjCursorClass())[slot]);
}

// The label band: the label's box in drawing units at the view's zoom.
double LabelBand(const Snapper* obj, const char* label)
{
    // The object's own view comes first, then the current one. Without a view, or with a zoom not
    // above 0, the default band avoids a division by zero. A box height of 12 at zoom 100 gives a
    // band of 0.12.
    View* view = GetObjView(obj) ? GetObjView(obj) : GetCurView();
    const double zoom = view ? GetViewZoom(view) : 0;
    if (zoom <= 0) return kDefaultBand;
    const RectValue box =
        GetTextRect(MakePoint(0, 0), DravikGetTextHeight(), MakeFont(1, 0, 0), label, zoom, 1);
    return box.height > 0 ? box.height / zoom : kDefaultBand;
}

Graph* NewExtraGraph(const Snapper* obj)
{
    const char* label = GetRs(kMain, "ExtraComponentsTbLabel");
    // The class's own graph is made with no object, hence the default band.
    const double s = obj ? LabelBand(obj, label) : kDefaultBand;
    Graph* graph = NewGraph();
    SetGraphFillColorIndex(
        AddGRect(graph, -kWidth / 2 - kMargin, 0, kWidth + 2 * kMargin, kHeight, &gd::Rect), 13);
    // With the default band of 0.08, y0 is 0.14 and f is 1.25 - 0.08 - 0.12 = 1.05, so the field
    // ends at 1.19, one margin below the top.
    const double y0 = s + kMargin, f = kHeight - s - 2 * kMargin;
    SetGraphFillColorIndex(AddGRect(graph, -kWidth / 2, y0, kWidth, f, &gd::Rect), 8);
    AddGText(graph, kLabelHeight, label, -kWidth / 2, s, 1, 0, 0, &gd::Text);
    const double d = f / 15;
    // Fourteen lines cut the field into 15 strips, 0.07 apart when f is 1.05. The tolerance keeps
    // rounding from adding a fifteenth line on the upper edge.
    for (int k = 1; k * d < f - 1e-12; ++k)
        SetGraphLineWidth(
            AddGVector(graph, -kWidth / 2, y0 + k * d, kWidth / 2, y0 + k * d, &gd::Line), 18);
    return graph;
}

Graph* NewExtraOutline()
{
    Graph* outline = NewGraph();
    // Has the size of kWidth by kHeight without the side margins, so the background reaches 0.06
    // beyond it on both sides.
    AddGRect(outline, -0.5, 0, 1, 1.25, &gd::None);
    return outline;
}

// With a previous snap, the reshape has to begin before NewSnapXY is called, and the previous one
// is returned. ExtraReshape can therefore drop the result.
Snap* NewExtraSnaps(Snap* previous)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap =
        NewSnapXY(kMain, GetBasicSnapClass(), nullptr, 0, 0, kSnapAngle, &zt::NilSnap, &zn::none);
    return previous ? previous : snap;
}

void ExtraReshape(Snapper* obj)
{
    PutObjGraphs(obj, NewExtraGraph(obj), NewExtraOutline());
    NewExtraSnaps(obj->snap);
    // Comes after the new graphs are in place, since a box worked out from the old ones no longer
    // fits.
    InvalidateBoundBox(obj);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto fn = ObjSlot<void (*)(Snapper*)>(obj, kStdUpdateStateChange)) fn(obj);
}

void ExtraEnter(Snapper* obj, PointValue p)
{
    UpdateStateChange(obj);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)(obj, p);
    // Last, so that LabelBand measures with the view the object has after the parent's enter.
    ExtraReshape(obj);
}

void ExtraClick2(Snapper* obj, PointValue p)
{
    UpdateStateChange(obj);
    // The popup stays closed during an animation, while the parent's double click runs in both
    // cases.
    if (!IsAnimating(obj)) DravikOpenExtraPopup();
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdClick2)(obj, p);
}

// Whatever angle is proposed becomes 0, so the symbol stays upright.
void ExtraLimitRot(Snapper*, double* angle, double) { *angle = 0; }

// Drops the class pointer that DravikInitExtraComponentsClass returns, to fit the callback of
// PutLazyClassInit.
void InitClass() { DravikInitExtraComponentsClass(); }

}  // namespace

// Walks up the parents, so an object of a derived class counts too. Name and package must both
// match; a null object gives 0.
int32_t DravikIsExtraComponents(const Snapper* obj)
{
    for (auto* k = static_cast<const ClassRecord*>(obj ? obj->klass : nullptr); k;
         k = static_cast<const ClassRecord*>(k->parent))
        if (k->name && k->pkgName && !std::strcmp(k->name, kClass) &&
            !std::strcmp(k->pkgName, kMain))
            return 1;
    return 0;
}

SnapperClass* DravikInitExtraComponentsClass()
{
    SnapperClass* klass = NewSnapperClass(kMain, kClass, GetObjCursorClass(),
                                          NewExtraGraph(nullptr), NewExtraOutline());
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &ExtraReshape);
    SetStdSlot(klass, kStdEnter, &ExtraEnter);
    SetStdSlot(klass, kStdClick2, &ExtraClick2);
    SetStdSlot(klass, kStdLimitRot, &ExtraLimitRot);
    SetStdSlot(klass, kStdGetParts, &DravikExtraGetParts);
    PutClassSnaps(klass, NewExtraSnaps(nullptr), 0.9, nullptr);
    PutProp(klass, &DravikProp::textHeight, 0);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    // The first free article of an object thus gets the key "NewArticle_1".
    PutProp(klass, &DravikProp::NoOfDrawers, 1);
    PutProp(klass, &DravikProp::ExtraCompSymTab, reinterpret_cast<intptr_t>(NewHash(4)));
    return klass;
}

void DravikRegisterExtraComponentsClass() { PutLazyClassInit(kMain, kClass, &InitClass); }

void DravikExtraComponentsSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    DefSelectFromOtherPkg(toolboxPkg, kMain, kClass, 10, a, b, GetSingleSelectClass());
}

const char* DravikGetExtraItemKey(Item* item)
{
    // One static buffer serves all calls: the text holds until the next call, so compare or copy
    // it before asking for another key.
    static char key[kItemKeySize];
    const auto* order =
        reinterpret_cast<const char*>(GetPropOrNil(item, &DravikProp::itemSortOrder));
    const auto* article =
        reinterpret_cast<const char*>(GetPropOrNil(item, &DravikProp::itemArticleNumber));
    const int n = std::snprintf(key, sizeof key, "Dravik_%s_%s_Extra", order ? order : "",
                                article ? article : "");
    // n leaves out the terminator: a text of 1000 characters needs 1001 bytes and is reported as 1
    // over, and the key is cut to 999.
    if (n >= kItemKeySize)
        ZR_ERROR("ERROR", "mysprintf: buffer owerwrite, buf[%d] by %d char", kItemKeySize,
                 n + 1 - kItemKeySize);
    return key;
}

// A free article's entry key joins its item key: two free rows stay two quotation lines, each
// with its own description, whatever their numbers.
void DravikExtraGetParts(Snapper* obj, ItemList* list)
{
    if (!obj || !list) return;
    ExtraTable* work = DravikCopyExtraTable(DravikGetExtraTable(obj));
    const char* pkgName = GetObjPkgName(obj);
    const double roomQuantity =
        GetRoomQuantity(static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room)));
    for (int32_t i = 0; i < DravikCountExtraEntries(work); ++i) {
        const ExtraComponentRecord* entry = DravikGetExtraEntry(work, i);
        Item* item = NewItem(GetItemClass("BasicItemClass"), &DravikGetExtraItemKey);
        // A catalogue article is looked up by its untranslated text, so it follows the language in
        // force now and not that of the day it was picked.
        const char* text = entry->descriptionKey.empty()
                               ? entry->description.c_str()
                               : GetRs(kMain, entry->descriptionKey.c_str());
        char description[512];
        mSafeSPrintf(description, "%s %s", text ? text : "", entry->extraText.c_str());
        const bool free = entry->key.compare(0, 10, "NewArticle") == 0;
        DravikPutItemArticle(item, pkgName, entry->article.c_str(), entry->amount, roomQuantity,
                             description, "ExtraArticles", free ? entry->key.c_str() : "", "");
        PutRealProp(item, &cCurPkgSym::itemQuantity, entry->amount);
        // The key's group prefix, set when the catalogue was built, decides the price list:
        // "VNBasic_" entries are priced from "VN", the others, free articles included, from
        // "System".
        const bool partner = entry->key.compare(0, 8, "VNBasic_") == 0;
        PutRealProp(item, &DravikProp::itemBaseCost,
                    DravikGetArticlePrice(entry->article.c_str(), partner ? "VN" : "System"));
        PutProp(item, &DravikProp::itemPackage, 1);
        AddItem(list, item);
    }
    DravikFreeExtraTable(&work);
}
