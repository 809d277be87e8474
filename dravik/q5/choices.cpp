// The series' toolbox choices and the catalogue tables behind them.
#include "dravik/q5/choices.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/common.h"
#include "dravik/q5/init.h"

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"

// Turns what the user has selected in the toolbox into properties of a snapper. A selection name
// is either compared with known names or built into a row key of ShelfLookupTable, and that row
// names the height or width table to walk and the choice that picks a height. Which toolbox is
// asked often depends on the object's SelectPkg, and a missing selection mostly ends in a fixed
// default. Sindor objects skip many of the choices and take fixed values or the fixed Sindor row.
// State kept between calls is limited to the height code cache, which is tied to the table
// database's generation.
ZR_SOURCE_NAME("dravik/q5/choices");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kLookup[] = "ShelfLookupTable";
constexpr const char kSindorKey[] = "SindorChrome52";
constexpr double kSame = 1e-10;

// Null never matches, not even another null, so a missing selection drops through a chain of
// comparisons to its default without a check of its own.
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// An empty selection name becomes null, so callers have one case of "nothing selected" to handle.
const char* Sel(const char* toolbox, const char* choice)
{
    const char* sel = GetToolboxChoiceSelName(toolbox, choice);
    return sel && *sel ? sel : nullptr;
}
const char* SelOf(const Snapper* obj, const char* choice)
{
    return Sel(DravikQ5SelectingToolbox(obj), choice);
}

// Gives an empty string instead of null, because the result goes straight into a "%s" when row
// keys are built.
const char* ColourName(const Snapper* obj)
{
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    return name ? name : "";
}

// Brings a depth back to the number used in row keys: 0.383 gives 38 and 0.52 gives 52.
int32_t Cm(double metres) { return RoundToInt(metres * 100); }

// The package holding the row, or null.
const char* LookupRow(const char* key) { return FindTuplePkg(kPkg, kLookup, key); }

// A missing cell reads as an empty string, since callers build a std::string from the result and
// that must not be done from null.
const char* LookupColumn(const char* holder, const char* key, const char* column)
{
    const char* text = GetTupleSTR(holder, kLookup, key, column);
    return text ? text : "";
}

// The rows of the named table in the text order of their keys.
template <class Fn> void ForEachRow(const char* table, Fn fn)
{
    // A table that no package holds calls fn zero times, so callers set their default beforehand.
    // The key passed to fn lives only for that one call and has to be copied to be kept.
    const char* holder = FindTablePkg(kPkg, table);
    if (!holder) return;
    for (const std::string& key : DravikSortedTupleKeys(holder, table)) fn(holder, key.c_str());
}

// The (height in mm, code) rows of a lookup row's height table in key order, read once while the
// tables stay: a price recalculation asks for a code per gable.
using HeightCodes = std::vector<std::pair<int32_t, const char*>>;

// The returned reference holds only until the next call, which may clear the cache or overwrite
// the spare list. The lists keep the code pointers as GetTupleSTR returned them, not copies of the
// text, so no entry may be used past the table generation it was read in.
const HeightCodes& HeightCodesOf(const char* key)
{
    static std::unordered_map<std::string, HeightCodes> cache;
    static uint32_t generation = 0;
    static HeightCodes last;
    // Must come before the lookup, or a hit could hand out pointers read from an earlier
    // generation of the tables.
    if (GetTableDbGeneration() != generation) {
        cache.clear();
        generation = GetTableDbGeneration();
    }
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    HeightCodes codes;
    if (const char* holder = LookupRow(key)) {
        const std::string table = LookupColumn(holder, key, "heightTable");
        ForEachRow(table.c_str(), [&](const char* rows, const char* row) {
            const char* c = GetTupleSTR(rows, table.c_str(), row, "code");
            codes.emplace_back(GetTupleINT(rows, table.c_str(), row, "height"), c ? c : "");
        });
    }
    // Reading may have loaded a table: then the rows are good for this answer only.
    if (GetTableDbGeneration() != generation) {
        // The stored generation is left as it was, so the next call sees the difference, clears
        // the cache and reads the rows again.
        last = std::move(codes);
        return last;
    }
    // A key without a lookup row is cached too, as an empty list, so it is not searched for again
    // while the tables stay.
    return cache.emplace(key, std::move(codes)).first->second;
}

// Divides whole table numbers by unit to get metres: a height of 440 with 1000.0 gives 0.44, a
// width of 83 with 100.0 gives 0.83. The values follow the text order of the row keys, in which
// "100" comes before "83", and are not sorted by size here.
fseq* TableValues(const char* table, const char* column, double unit)
{
    fseq* values = NewFSeq(8);
    ForEachRow(table, [&](const char* holder, const char* key) {
        AppendFSeq(values, GetTupleINT(holder, table, key, column) / unit);
    });
    return values;
}

// The property receives the sequence's pointer as an integer; nothing here frees the sequence
// afterwards.
void PutSeq(Snapper* obj, EnumSym symbol, fseq* values)
{
    PutProp(obj, symbol, reinterpret_cast<intptr_t>(values));
}

// "38" stands for 0.383, not 0.38, and Cm turns it back into 38 for the keys. An unknown name and
// null both give the caller's fallback.
double DepthOf(const char* sel, double otherwise)
{
    if (Is(sel, "25")) return 0.25;
    if (Is(sel, "38")) return 0.383;
    if (Is(sel, "52")) return 0.52;
    if (Is(sel, "60")) return 0.6;
    return otherwise;
}

}  // namespace

// The SelectPkg value serves directly as a toolbox name. A null object, one without the property
// and one whose property is null all give the series' own package, so the result is never null.
const char* DravikQ5SelectingToolbox(const Snapper* obj)
{
    const auto* pkg = obj && HasProp(obj, &DravikProp::SelectPkg)
                          ? reinterpret_cast<const char*>(GetPropOrNil(obj, &DravikProp::SelectPkg))
                          : nullptr;
    return pkg ? pkg : kPkg;
}

// Both sides get the same values. Upright type 3 is the light one, which DravikQ5BuildValidHeights
// tests for, and everything else is 1. A Sindor section has no wall side and type 1 whatever is
// selected.
void DravikQ5SetTypesFromChoices(Snapper* section)
{
    int32_t wall = 0, upright = 1;
    if (!DravikQ5IsSindor(section)) {
        wall = Is(SelOf(section, "ShelfTypeChoice"), "Wand") ? 1 : 0;
        upright = Is(SelOf(section, "UprightTypeChoice"), "UprightQ5Light") ? 3 : 1;
    }
    PutProp(section, &DravikProp::LeftIsWand, wall);
    PutProp(section, &DravikProp::RightIsWand, wall);
    PutProp(section, &DravikProp::LeftUprightType, upright);
    PutProp(section, &DravikProp::RightUprightType, upright);
}

// Sindor is fixed at 0.52; without a usable selection other sections get 0.383.
void DravikQ5SetDepthFromChoice(Snapper* section)
{
    const double depth =
        DravikQ5IsSindor(section) ? 0.52 : DepthOf(SelOf(section, "ShelfDepthChoice"), 0.383);
    PutRealProp(section, &zcs::depth, depth);
}

// Builds a row key from the three shelf choices, then finds the selected height code in that row's
// height table. Gable, UprightQ5Light and 52 give "ChromeLight52"; a row there with height 440
// under the selected code gives 0.44. Choices that are not set count as Gable, UprightQ5 and 38.
// When the lookup row, its choice or the code is missing, h keeps its starting 0.44.
void DravikQ5SetHeightFromChoice(Snapper* section)
{
    double h = 0.44;
    char key[100];
    if (DravikQ5IsSindor(section)) {
        mSafeSPrintfN(key, sizeof key, "%s", kSindorKey);
    } else {
        const char* depth = SelOf(section, "ShelfDepthChoice");
        const char* type = SelOf(section, "ShelfTypeChoice");
        const char* upright = SelOf(section, "UprightTypeChoice");
        if (Is(type ? type : "Gable", "Wand"))
            mSafeSPrintfN(key, sizeof key, "Wand");
        else if (Is(upright ? upright : "UprightQ5", "UprightQ5Light"))
            mSafeSPrintfN(key, sizeof key, "ChromeLight%s", depth ? depth : "38");
        else
            mSafeSPrintfN(key, sizeof key, "Chrome%s", depth ? depth : "38");
    }
    // The row supplies both the name of the toolbox choice to ask and the table that explains its
    // codes, so one can't be changed without the other.
    if (const char* holder = LookupRow(key)) {
        const std::string choice = LookupColumn(holder, key, "cchoice");
        const std::string table = LookupColumn(holder, key, "heightTable");
        if (!choice.empty()) {
            // A height picked from the choice's Other list counts by its own code.
            char picked[200];
            DravikQ5CChoiceColorName(DravikQ5SelectingToolbox(section), choice.c_str(), picked,
                                     sizeof picked);
            const std::string code = picked;
            ForEachRow(table.c_str(), [&](const char* rows, const char* row) {
                if (Is(GetTupleSTR(rows, table.c_str(), row, "code"), code.c_str()))
                    h = GetTupleINT(rows, table.c_str(), row, "height") / 1000.0;
            });
        }
    }
    // The section and both of its sides start out equally high.
    PutRealProp(section, &zcs::height, h);
    PutRealProp(section, &DravikProp::LeftHeight, h);
    PutRealProp(section, &DravikProp::RightHeight, h);
}

// The key is the colour name followed by the depth in centimetres: Chrome at 0.383 looks up
// "Chrome38". Without a colour the key is the depth alone.
void DravikQ5BuildValidWidths(Snapper* section, const DravikColor* colour, double depth)
{
    char key[200];
    if (DravikQ5IsSindor(section)) {
        mSafeSPrintfN(key, sizeof key, "%s", kSindorKey);
    } else {
        const char* name = colour ? DravikGetColorName(colour) : nullptr;
        mSafeSPrintfN(key, sizeof key, "%s%d", name ? name : "", Cm(depth));
    }
    if (const char* holder = LookupRow(key)) {
        const std::string table = LookupColumn(holder, key, "widthTable");
        PutSeq(section, &DravikProp::Widths, TableValues(table.c_str(), "width", 100.0));
    } else {
        zprintf("    DravikQ5BuildValidWidths:  No such tuple %s\n", key);
    }
    // Runs after the new list is in place, and also when no row was found; Widths is then still
    // what it was before the call.
    DravikFitWidth(section);
}

// The order of the tests matters: a wall side takes the "Wand" row even in a Sindor section, and
// colour, depth and upright type then play no part. A light upright puts "Light" between colour
// and depth, as in "ChromeLight38", the same form DravikQ5SetHeightFromChoice uses.
void DravikQ5BuildValidHeights(Snapper* section, const DravikColor* colour, double depth,
                               int32_t wall, int32_t uprightType)
{
    char key[200];
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    if (wall)
        mSafeSPrintfN(key, sizeof key, "Wand");
    else if (DravikQ5IsSindor(section))
        mSafeSPrintfN(key, sizeof key, "%s", kSindorKey);
    else if (uprightType == 3)
        mSafeSPrintfN(key, sizeof key, "%s%s%d", name ? name : "", "Light", Cm(depth));
    else
        mSafeSPrintfN(key, sizeof key, "%s%d", name ? name : "", Cm(depth));
    const char* holder = LookupRow(key);
    // The section keeps the Heights it had.
    if (!holder) {
        zprintf("    DravikQ5BuildValidHeights:  No such tuple %s\n", key);
        return;
    }
    const std::string table = LookupColumn(holder, key, "heightTable");
    PutSeq(section, &DravikProp::Heights, TableValues(table.c_str(), "height", 1000.0));
}

// Rebuilds the section's one Heights list for the side being worked on, chosen by left, since the
// two sides may differ in wall and upright type.
void DravikQ5UpdateWandHeights(Snapper* section, int32_t left)
{
    if (!section) return;
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    int32_t wallL = 0, wallR = 0, upL = 0, upR = 0;
    DravikQ5GetWandSides(section, l.own, r.own, &wallL, &wallR);
    DravikQ5GetUprightTypes(section, l.own, r.own, &upL, &upR);
    const int32_t wall = left ? wallL : wallR;
    const int32_t old = static_cast<int32_t>(GetPropOrNil(section, &DravikProp::IsWandHeights));
    // The wall list hangs on the fixed "Wand" key alone, so it needn't be built twice in a row. A
    // list for uprights depends on colour, depth and type and is rebuilt on each call.
    if (wall && old) return;
    DravikQ5BuildValidHeights(
        section,
        reinterpret_cast<const DravikColor*>(GetPropOrNil(section, &DravikProp::FrameColor)),
        GetRealPropOrZero(section, &zcs::depth), wall, left ? upL : upR);
    PutProp(section, &DravikProp::IsWandHeights, wall ? 1 : 0);
}

void DravikQ5SetWireShelfDepth(Snapper* shelf)
{
    if (DravikQ5IsSindor(shelf)) {
        PutRealProp(shelf, &zcs::depth, 0.52);
        PutProp(shelf, &DravikProp::AutoDepth, 0);
        return;
    }
    const char* sel = SelOf(shelf, "WireShelfDepthChoice");
    if (Is(sel, "Auto")) {
        // Just the flag is set; the depth stays as it was.
        PutProp(shelf, &DravikProp::AutoDepth, 1);
        return;
    }
    // "60" and anything else: the deepest shelf.
    PutRealProp(shelf, &zcs::depth, Is(sel, "60") ? 0.6 : DepthOf(sel, 0.6));
    PutProp(shelf, &DravikProp::AutoDepth, 0);
}

// Returns an empty string, never null, when the key has no row or no row has this height.
const char* DravikQ5GetHeightCode(Snapper* section, double height, int32_t wall)
{
    char key[200];
    if (wall)
        mSafeSPrintfN(key, sizeof key, "Wand");
    else
        mSafeSPrintfN(key, sizeof key, "%s%d", ColourName(section),
                      Cm(GetRealPropOrZero(section, &zcs::depth)));
    // Heights are compared as whole millimetres, so a computed 0.4399999 still meets the row with
    // 440.
    const int32_t mm = RoundToInt(height * 1000);
    const char* code = "";
    // Of equal heights the last row in key order gives the code.
    for (const auto& [rowMm, rowCode] : HeightCodesOf(key))
        if (rowMm == mm) code = rowCode;
    return code;
}

// Asks the shelf page itself, not the page an object came from; no selection counts as 0.
int32_t DravikQ5IsAlignShelfBack()
{
    return Is(Sel("DravikQ5Shelves", "AlignShelfChoice"), "Back") ? 1 : 0;
}

// Returns whether the choice was found, and leaves out empty when it was not, so callers can test
// the text alone. With s2 "Other" the result is s4 if set, otherwise "Other" itself.
int32_t DravikQ5CChoiceColorName(const char* toolbox, const char* choice, char* out, int32_t size)
{
    if (size > 0) out[0] = 0;
    ToolboxChoiceState state {};
    const int32_t found = GetToolboxChoiceState(toolbox, choice, &state);
    // The colour's code, not its shown (translated) label; of the "Other" entry, the code of the
    // colour picked in its tree.
    if (found) {
        const char* code = state.s2 ? state.s2 : "";
        mSafeSPrintfN(out, size, "%s", Is(code, "Other") && state.s4 ? state.s4 : code);
    }
    // Must follow the copy into out, because code points at strings held by the state.
    FreeToolboxChoiceState(&state);
    return found;
}

// ---- Colours ----

namespace {

// One toolbox choice, with the colour for objects that come from another toolbox.
struct ColourGetter {
    const char* toolbox;
    const char* choice;
    const char* otherwise;
};

// An object from another toolbox gets the default name. One from this toolbox gets the selection,
// which is null when nothing is selected, so users of the getters below must expect null; the
// setters cover it through PutNamed.
const char* ColourFrom(const Snapper* obj, const ColourGetter& g)
{
    return Is(DravikQ5SelectingToolbox(obj), g.toolbox) ? Sel(g.toolbox, g.choice) : g.otherwise;
}

void PutNamed(Snapper* obj, EnumSym symbol, const char* name, const char* otherwise)
{
    DravikQ5PutStdColor(obj, symbol, name && *name ? name : otherwise);
}

// Each default here is repeated in the matching setter below, where it covers an empty selection.
// Change both together, or the colour will depend on which of the two cases applied.
const ColourGetter kWoodCabinet {"DravikQ5Cabinets38", "WoodCabinetColorChoice", "BeechFoil"};
const ColourGetter kCabinetWSF {"DravikQ5Cabinets38II", "CabinetWSFColorChoice", "WalnutVeneer"};
const ColourGetter kCabWSFront {"DravikQ5Cabinets38II", "CabWSFrontColorChoice", "WalnutVeneer"};
const ColourGetter kCabWSFrontGlass {"DravikQ5Cabinets38II", "CabWSFrontGlassColorChoice",
                                     "MilkGlass"};
const ColourGetter kPralve {"DravikQ5Cabinets38", "PralveCabinetColorChoice", "BlackMetallic"};
const ColourGetter kPralve2 {"DravikQ5Cabinets38", "Pralve2CabinetColorChoice", "Black"};

}  // namespace

// The colour is made, handed over and deleted within this call, so callers have nothing to free. A
// null object is ignored.
void DravikQ5PutStdColor(Snapper* obj, const void* symbol, const char* name)
{
    if (!obj) return;
    DravikColor* colour = DravikNewStdColor(name);
    PutStructProp(obj, symbol, reinterpret_cast<intptr_t>(colour));
    DravikDeleteColor(&colour);
}

const char* DravikQ5GetWoodCabinetColor(const Snapper* obj)
{
    return ColourFrom(obj, kWoodCabinet);
}
const char* DravikQ5GetCabinetWSFColor(const Snapper* obj) { return ColourFrom(obj, kCabinetWSF); }
const char* DravikQ5GetCabWSFrontColor(const Snapper* obj) { return ColourFrom(obj, kCabWSFront); }
const char* DravikQ5GetCabWSFrontGlassColor(const Snapper* obj)
{
    return ColourFrom(obj, kCabWSFrontGlass);
}
const char* DravikQ5GetPralveCabinetColor(const Snapper* obj) { return ColourFrom(obj, kPralve); }
const char* DravikQ5GetPralve2CabinetColor(const Snapper* obj) { return ColourFrom(obj, kPralve2); }
const char* DravikQ5GetGlassDoorColor() { return Sel("DravikQ5Cabinets38", "GlassDoorColor"); }

// Writes DravikColor on whatever object it is given, while DravikQ5SetSindorFrameColor reads the
// same choice but writes FrameColor, and on Sindor objects alone. Both go through
// DravikQ5CChoiceColorName, so a colour picked under "Other" counts.
void DravikQ5SetSindorWoodColor(Snapper* obj)
{
    char name[200];
    DravikQ5CChoiceColorName("DravikQ5Sindor", "SindorWoodColorChoice", name, sizeof name);
    PutNamed(obj, &DravikProp::DravikColor, name, "GreyLaminate");
}

void DravikQ5SetSindorFrameColor(Snapper* obj)
{
    if (!DravikQ5IsSindor(obj)) return;
    char name[200];
    DravikQ5CChoiceColorName("DravikQ5Sindor", "SindorWoodColorChoice", name, sizeof name);
    PutNamed(obj, &DravikProp::FrameColor, name, "GreyLaminate");
}

void DravikQ5SetWoodPlateColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::ShelfColor, SelOf(obj, "WoodPlateColor"), "Chrome");
}
void DravikQ5SetGlassPlateColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::ShelfColor, SelOf(obj, "GlassPlateColor"), "Clear");
}
void DravikQ5SetTopdecoColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::DravikColor, SelOf(obj, "TopdecoColor"), "Chrome");
}
void DravikQ5SetWoodCabinetColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::FrameColor, DravikQ5GetWoodCabinetColor(obj), "BeechFoil");
}
void DravikQ5SetCabinetWSFColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::FrameColor, DravikQ5GetCabinetWSFColor(obj), "WalnutVeneer");
}
void DravikQ5SetCabWSFrontColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::FrameColor, DravikQ5GetCabWSFrontColor(obj), "WalnutVeneer");
}
void DravikQ5SetCabWSFrontGlassColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::FrameColor, DravikQ5GetCabWSFrontGlassColor(obj), "MilkGlass");
}
void DravikQ5SetAluFrameColor(Snapper* obj)
{
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "ALU");
}
void DravikQ5SetGlassDoorColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::DravikColor, DravikQ5GetGlassDoorColor(), "Clear");
}
void DravikQ5SetPralveCabinetColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::FrameColor, DravikQ5GetPralveCabinetColor(obj), "BlackMetallic");
}
void DravikQ5SetPralve2CabinetColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::FrameColor, DravikQ5GetPralve2CabinetColor(obj), "Black");
}
// Reads a fixed page, whatever the object's SelectPkg says.
void DravikQ5SetDeskColor(Snapper* obj)
{
    PutNamed(obj, &DravikProp::DravikColor, Sel("DravikQ5GableAcc", "DeskColor"), "Black");
}

// Picked from the shelf-accessory page (an object without SelectPkg counts as picked there): that
// page's choice; otherwise beech foil.
void DravikQ5SetETVShelfColor(Snapper* obj)
{
    if (!obj) return;
    // The missing property needs its own test: DravikQ5SelectingToolbox would answer "DravikQ5"
    // for such an object, which doesn't match the accessory page.
    const bool fromPage = !HasProp(obj, &DravikProp::SelectPkg) ||
                          Is(DravikQ5SelectingToolbox(obj), "DravikQ5ShelfAcc");
    PutNamed(obj, &DravikProp::FrameColor,
             fromPage ? Sel("DravikQ5ShelfAcc", "ETVShelfColor") : nullptr, "BeechFoil");
}

// ---- Other defaults ----

void DravikQ5InitWheelType(Snapper* obj)
{
    // A type already present stays, even if it is 0.
    if (obj && !HasProp(obj, &DravikProp::WheelType)) PutProp(obj, &DravikProp::WheelType, 1);
}

// The table's name is the object's class name followed by "Length", so each class using this needs
// a table of that name. The row with the selected code sets length and width together; with no
// selection, table or matching row both stay as they were. The values are stored unscaled, unlike
// the whole-number heights and widths of the other tables.
void DravikQ5SetVospetLength(Snapper* obj)
{
    if (!obj || !obj->klass) return;
    const char* sel =
        Sel(DravikQ5IsSindor(obj) ? "DravikQ5Sindor" : "DravikQ5GableAcc", "VospetLength");
    char table[256];
    mSafeSPrintfN(table, sizeof table, "%sLength", ObjClass(obj)->name);
    if (!sel) return;
    ForEachRow(table, [&](const char* rows, const char* row) {
        if (!Is(GetTupleSTR(rows, table, row, "code"), sel)) return;
        PutRealProp(obj, &DravikProp::VospetL, GetTupleFLOAT(rows, table, row, "VospetLength"));
        PutRealProp(obj, &zcs::width, GetTupleFLOAT(rows, table, row, "Width"));
    });
}

// Type is 0 without a selection, 1 for Glass and 2 for any other name. Width is decided
// separately: "Frame46" gives type 2 but keeps the narrow 0.46, and other type 2 names get 0.85.
void DravikQ5SetSlidingDoorType(Snapper* obj)
{
    if (!obj) return;
    const char* sel = Sel("DravikQ5ShelfAcc", "SlidingDoorType");
    const int32_t type = !sel ? 0 : Is(sel, "Glass") ? 1 : 2;
    const double width = sel && !Is(sel, "Glass") && !Is(sel, "Frame46") ? 0.85 : 0.46;
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "Chrome");
    // The door's colour made again as the standard one of its name; a colour without a name stays.
    const auto* colour = static_cast<const DravikColor*>(GetObjProp(obj, &DravikProp::DravikColor));
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    // The name is copied because it may belong to the very colour that this call replaces; the
    // temporary string lives until the call ends.
    if (name && *name)
        DravikQ5PutStdColor(obj, &DravikProp::DravikColor, std::string(name).c_str());
    PutProp(obj, &DravikProp::SlidingDoorType, type);
    PutRealProp(obj, &zcs::width, width);
}

namespace {

// H117 is the one size where the two door kinds differ, hence the parameter. The up and down
// values are not a split of the height: for H208 they add up to 2.1045 against a height of 2.013.
// Without a known selection the smallest size applies.
void PutDoorHeight(Snapper* obj, const char* choice, double h117Down)
{
    if (!obj) return;
    const char* sel = Sel("DravikQ5ShelfAcc", choice);
    double height = 0.732, down = 0.4574999999999999, up = 0.366;
    if (Is(sel, "H208")) {
        height = 2.013;
        down = 1.1895;
        up = 0.915;
    } else if (Is(sel, "H117")) {
        height = 1.0979999999999999;
        down = h117Down;
        up = 0.5489999999999999;
    }
    PutRealProp(obj, &zcs::DownThick, down);
    PutRealProp(obj, &zcs::UpThick, up);
    PutRealProp(obj, &zcs::height, height);
}

}  // namespace

namespace {

// The tables below fill this by position: up comes before down.
struct RailHeights {
    double height, up, down;
};
struct RailHeightTable {
    const char* choice;
    RailHeights h208, h117, other;
};
// Height and up are 0.021 more than the values in PutDoorHeight for the same choice (2.034 against
// 2.013, 0.936 against 0.915), while down is equal. A change to one set has to be carried over to
// the other.
constexpr RailHeightTable kPlainRails {
    "SlidingDoorHeight", {2.034, 0.936, 1.1895}, {1.119, 0.57, 0.732}, {0.753, 0.387, 0.4575}};
// Differs from the plain rails in its choice and in down for H117, 0.6405 instead of 0.732, just
// as the two door setters below differ.
constexpr RailHeightTable kPralveRails {"PralveSlidingDoorHeight",
                                        {2.034, 0.936, 1.1895},
                                        {1.119, 0.57, 0.6405},
                                        {0.753, 0.387, 0.4575}};

// Any selection other than H208 or H117, or none, takes the table's third set.
void PutRailHeights(Snapper* obj, const RailHeightTable& table)
{
    if (!obj) return;
    const char* sel = Sel("DravikQ5ShelfAcc", table.choice);
    const RailHeights& h = Is(sel, "H208")   ? table.h208
                           : Is(sel, "H117") ? table.h117
                                             : table.other;
    PutRealProp(obj, &zcs::height, h.height);
    PutRealProp(obj, &zcs::UpThick, h.up);
    PutRealProp(obj, &zcs::DownThick, h.down);
}

}  // namespace

void ApplySlidingDoorHeightChoice(Snapper* obj) { PutRailHeights(obj, kPlainRails); }
void DravikQ5ApplyPralveDoorHeight(Snapper* obj) { PutRailHeights(obj, kPralveRails); }

// Uses the same choice as ApplySlidingDoorHeightChoice but writes the same three properties with
// the door's values, so whichever of the two runs last on an object decides.
void DravikQ5SetSlidingDoorHeight(Snapper* obj) { PutDoorHeight(obj, "SlidingDoorHeight", 0.732); }
void DravikQ5SetPralveSlidingDoorHeight(Snapper* obj)
{
    PutDoorHeight(obj, "PralveSlidingDoorHeight", 0.6405);
}
