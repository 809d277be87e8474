// The compact series' choices and the catalogue tables behind its sizes.
#include "dravik/tiskel/choices.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"

// Turns the selections of the toolbox page into properties of a new object, and finds catalogue
// sizes and codes in two steps: a key of colour and depth picks a row of the lookup table, and
// that row names the table with the heights or widths. A size list found this way is put on the
// object as a property, and the object is then fitted to the list it holds. The last functions
// decide whether an accessory may stand above a gable top, from the two gable heights of its
// section and the top decorations connected to that section.
ZR_SOURCE_NAME("dravik/tiskel/choices");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr const char kLookup[] = "UprightLookupTable";
// Gable heights closer than this count as equal, so that rounding in sums of metres does not
// decide which gable is the lower one.
constexpr double kSame = 1e-10;

// Null on either side compares unequal, so a missing selection falls into the same branch as an
// unknown one.
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

const char* Sel(const char* choice)
{
    // Folds an empty selection into null, so that callers need a single test before they take
    // their default.
    const char* sel = GetToolboxChoiceSelName(kPkg, choice);
    return sel && *sel ? sel : nullptr;
}

const char* ColourName(const DravikColor* colour)
{
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    return name ? name : "";
}

// "<colour><depth in cm>", the key of the colour's and depth's row.
std::string RowKey(const DravikColor* colour, double depth)
{
    char key[200];
    // Rounding matters here: 0.187 gives 18.7 and so 19, 0.367 gives 37, and a colour named Chrome
    // yields "Chrome19" or "Chrome37". Truncation would give 18 and 36 and miss those rows. A null
    // colour leaves the depth alone as the key.
    mSafeSPrintfN(key, sizeof key, "%s%d", ColourName(colour), RoundToInt(depth * 100));
    return key;
}

// Each missing key is told once: a price recalculation asks per gable.
void TellOnce(const char* what, const std::string& key)
{
    // The set lives as long as the program. The caller's name is part of the entry, so a key
    // missing for both heights and widths is told once for each.
    static std::set<std::string> told;
    if (told.insert(std::string(what) + key).second)
        zprintf("    %s:  No such tuple %s\n", what, key.c_str());
}

// The sizes of the row's table, in the byte order of the table's keys; null for none.
fseq* RowSizes(const std::string& key, const char* tableColumn, const char* column, double unit)
{
    const char* holder = FindTuplePkg(kPkg, kLookup, key.c_str());
    if (!holder) return nullptr;
    const char* table = GetTupleSTR(holder, kLookup, key.c_str(), tableColumn);
    const char* rows = table && *table ? FindTablePkg(kPkg, table) : nullptr;
    if (!rows) return nullptr;
    fseq* values = nullptr;
    for (const std::string& row : DravikSortedTupleKeys(rows, table)) {
        // The tables hold whole numbers and unit brings them to metres: a height of 2100 over 1000
        // gives 2.1, a width of 60 over 100 gives 0.6.
        const double v = GetTupleINT(rows, table, row.c_str(), column) / unit;
        // Rows without a positive size are skipped, and the list is made only for the first good
        // one. A table with no usable size therefore answers null, just like a missing row, and
        // never an empty list.
        if (!(v > 0)) continue;
        if (!values) values = NewFSeq(8);
        AppendFSeq(values, v);
    }
    return values;
}

void BuildSizes(Snapper* obj, const DravikColor* colour, double depth, const char* what,
                const char* tableColumn, const char* column, double unit, EnumSym symbol)
{
    const std::string key = RowKey(colour, depth);
    // The property is replaced only when there is a new list; otherwise the object keeps the sizes
    // it had.
    if (fseq* sizes = RowSizes(key, tableColumn, column, unit))
        PutProp(obj, symbol, reinterpret_cast<intptr_t>(sizes));
    else
        TellOnce(what, key);
}

}  // namespace

int32_t DravikTiskelIsAlignBack() { return Is(Sel("AlignShelfChoice"), "Back") ? 1 : 0; }

double DravikTiskelChosenDepth() { return Is(Sel("ShelfDepthChoice"), "19") ? 0.187 : 0.367; }

void DravikTiskelPutShelfDepth(Snapper* obj)
{
    if (obj) PutRealProp(obj, &zcs::depth, DravikTiskelChosenDepth());
}

void DravikTiskelPutPlateColor(Snapper* obj)
{
    const char* name = Sel("PlateColorChoice");
    DravikQ5PutStdColor(obj, &DravikProp::ShelfColor, name ? name : "ClearGlass");
}

void DravikTiskelPutMetalShelfColor(Snapper* obj)
{
    const char* name = Sel("MetalShelfColorChoice");
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, name ? name : "Chrome");
}

void DravikTiskelPutChromeFrame(Snapper* obj)
{
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "Chrome");
}

void DravikTiskelPutGlassDoorColor(Snapper* obj)
{
    // An empty selection is a name of its own here: only a missing one takes the default.
    const char* name = GetToolboxChoiceSelName(kPkg, "GlassDoorColor");
    DravikQ5PutStdColor(obj, &DravikProp::DravikColor, name ? name : "FiguredGlass");
}

void DravikTiskelBuildValidHeights(Snapper* obj, const DravikColor* colour, double depth)
{
    if (!obj) return;
    BuildSizes(obj, colour, depth, "DravikTiskelBuildValidHeights", "heightTable", "height", 1000.0,
               &DravikProp::Heights);
    // Runs also when no row was found; the height is then fitted to whatever list the object
    // already carried.
    DravikFitHeight(obj);
}

void DravikTiskelBuildValidWidths(Snapper* obj, const DravikColor* colour, double depth)
{
    if (!obj) return;
    BuildSizes(obj, colour, depth, "DravikTiskelBuildValidWidths", "widthTable", "width", 100.0,
               &DravikProp::Widths);
    DravikFitWidth(obj);
}

const char* DravikTiskelGetHeightCode(Snapper* upright, double height)
{
    if (!upright) return "";
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(upright, &DravikProp::FrameColor));
    const std::string key = RowKey(colour, GetRealPropOrZero(upright, &zcs::depth));
    const char* holder = FindTuplePkg(kPkg, kLookup, key.c_str());
    const char* table = holder ? GetTupleSTR(holder, kLookup, key.c_str(), "heightTable") : nullptr;
    const char* rows = table && *table ? FindTablePkg(kPkg, table) : nullptr;
    if (!rows) return "";
    // Compared in whole millimetres, so a height held as 2.0999999 still finds the row of 2100.
    const int32_t mm = RoundToInt(height * 1000);
    const char* code = "";
    // The loop runs on after a match, which is what lets the last of equal heights win. If that
    // last row has no code, the answer is "" even when an earlier one had a code.
    for (const std::string& row : DravikSortedTupleKeys(rows, table))
        if (GetTupleINT(rows, table, row.c_str(), "height") == mm) {
            const char* c = GetTupleSTR(rows, table, row.c_str(), "code");
            code = c ? c : "";
        }
    return code;
}

Snapper* DravikTiskelFindTopdecoAt(Snapper* section, int32_t left)
{
    if (!section) return nullptr;
    // The series' own top decoration; the main series' namesake does not count.
    ClassRecord* topdeco = GetClass(kPkg, "Topdeco");
    // If the lookup yields the very class that DravikQ5 has under this name, it is treated as not
    // found; otherwise decorations of the main series would pass the instance test below.
    if (!topdeco || topdeco == GetClass("DravikQ5", "Topdeco")) return nullptr;
    const PointValue corner =
        TransformAttach(section, left ? &DravikZname::TopLeft : &DravikZname::TopRight);
    Snapper* found = nullptr;
    ForEachConnected(section, 1, [&](Snapper* member) {
        if (IsInstanceOf(topdeco, member) && IsPointInRect(corner, GetObjBoundBox(member)))
            found = member;
    });
    return found;
}

int32_t DravikTiskelHasTopdecoOverLowerGable(Snapper* section)
{
    if (!section) return 0;
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    Snapper* found = nullptr;
    // The corner over the lower gable is searched. With 2.0 on the left and 2.2 on the right only
    // the left corner is asked; with equal heights both tests hold, and the right corner is tried
    // when the left one has nothing.
    if (r.height - l.height > -kSame) found = DravikTiskelFindTopdecoAt(section, 1);
    if (!found && l.height - r.height > -kSame) found = DravikTiskelFindTopdecoAt(section, 0);
    return found ? 1 : 0;
}

int32_t DravikTiskelIsAboveGableTop(Attach* line, double, double y)
{
    if (!line || !line->obj) return 0;
    // d grows as y shrinks, so it is the height of the point above p1 of the line. With p1.y 0 and
    // y -2.1 it is 2.1: above a left gable of 2.0, though below a right one of 2.2, and the answer
    // is 1. A point level with a top is not above it.
    const double d = GetAttachLineGlobal(line).p1.y - y;
    GableInfo l {}, r {};
    DravikGetCommonGables(DravikGetRef0(line->obj), 0, &l, &r);
    return (d - l.height >= kSame) || (d - r.height >= kSame) ? 1 : 0;
}

int32_t DravikTiskelAcceptAccessoryPos(Snapper*, Attach* line, double x, double y)
{
    // A point below both tops, or a missing line, is accepted at once; the members of the section
    // are searched only for points above a top.
    if (!DravikTiskelIsAboveGableTop(line, x, y)) return 1;
    Snapper* owner = line ? line->obj : nullptr;
    return DravikTiskelHasTopdecoOverLowerGable(owner ? DravikGetRef0(owner) : nullptr) ? 0 : 1;
}
