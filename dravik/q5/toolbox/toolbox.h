// The series' toolbox packages: seven pages under DravikQ5, each a package of its own whose page
// offers choices (finishes, depths, heights) and select entries for classes of the series (and
// of DravikMain). A page offers only what the class registries know: an entry whose class is not
// linked is left out with its pairings, a divider and its choice go with their group, and a page
// with nothing to pick gets no tab.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/pkg/pkg.h"

struct HChoice;
struct CChoice;
struct Graph;
struct Snapper;
struct SnapperClass;
struct TbWidget;

// ---- The packages ----

void InitDravikQ5Shelves();
void InitDravikQ5Cabinets38();
void InitDravikQ5Cabinets38II();
void InitDravikQ5ShelfAcc();
void InitDravikQ5GableAcc();
void InitDravikQ5Sindor();
void InitDravikQ5Arrangement();

// An entry of a page: the class, its package and its select layer.
struct Q5PageEntry {
    const char* className;
    const char* classPkg;
};
// Every entry a page can offer, for the decision whether it has a tab.
struct Q5PageDef {
    const char* pkg;
    const char* folder;
    const Q5PageEntry* entries;
    size_t count;
};
const Q5PageDef* GetQ5PageDefs(size_t* count);
const Q5PageDef* FindQ5PageDef(const char* pkg);
// Whether a class is linked: known to its package's registry (the series' list, or a lazy
// initialiser or class already registered), without defining it.
int32_t IsQ5ClassLinked(const char* classPkg, const char* className);
// Whether any entry of the page is linked.
int32_t Q5PageOffersAny(const char* pkg);

// ---- Building blocks of the pages ----

struct Q5Page {
    const char* pkg;
    ZrWidget control;  // the toolbox control: parent of dividers, pictures and buttons
    double dividerW;
};
// Page start: the divider width, the toolbox control, the data bases, the layout cursor.
Q5Page StartQ5Page(const char* pkg, bool readDividerWidth = true);
void Q5Divider(const Q5Page& page, const char* widget, const char* textKey);
struct Q5ChoiceItem {
    const char* name;
    const char* labelKey;
};
typedef void (*Q5ChoiceFn)(HChoice* choice, const char* label, const char* name, int programmatic);
// A fixed choice (on a new row unless told otherwise), its default selected without running the
// callback: the page is not complete yet.
HChoice* Q5FixedChoice(const Q5Page& page, const char* name, const char* captionKey,
                       std::initializer_list<Q5ChoiceItem> items, const char* dflt, double spacing,
                       Q5ChoiceFn callback, bool newRow = true);
// The same with items known only at run time.
HChoice* Q5FixedChoice(const Q5Page& page, const char* name, const char* captionKey,
                       const std::vector<Q5ChoiceItem>& items, const char* dflt, double spacing,
                       Q5ChoiceFn callback, bool newRow = true);
typedef void* (*Q5ColourChoiceFn)(CChoice* choice, const char* text);
// A colour choice on a new row filled from a table of the series' data base: rows in key order,
// "code" its item, "isOther" one of the Other list, a non-empty "table" a group of the Other list
// holding that table's rows; the last "isDefault" row is selected. The Other entry comes last.
CChoice* Q5TableChoice(const Q5Page& page, const char* name, const char* captionKey,
                       const char* table, double spacing, Q5ColourChoiceFn callback);
// The spacing named by the page's resource key "2" (2 when the key is missing).
double Q5KeySpacing(const Q5Page& page);
// A select entry of the class at the cursor, when the class is linked; 1 when placed.
int32_t Q5Entry(const Q5Page& page, const char* className, int32_t layer,
                const char* classPkg = "DravikQ5");
// The same through the class's own entry function of the series (toolbox package, a, b).
typedef SnapperClass* (*Q5SelectFn)(const char* toolboxPkg, int32_t a, int32_t b);
int32_t Q5EntryBy(const Q5Page& page, const char* className, Q5SelectFn select);
int32_t Q5Offers(const Q5Page& page, const char* className, const char* classPkg = "DravikQ5");
int32_t Q5OffersAny(const Q5Page& page, std::initializer_list<const char*> classNames);
// target takes the height (or width) of reference, when both are on the page.
void Q5SameHeight(const Q5Page& page, const char* reference, const char* target);
void Q5SameWidth(const Q5Page& page, const char* reference, const char* target);
// Parks the cursor far below the page: what is built there is hidden.
void Q5ParkBelowPage();
void Q5Hide(TbWidget* widget, int redraw);
// The package's name under the page, in developer mode only.
void Q5DeveloperLabel(const Q5Page& page);
int32_t Q5Units(double n);
void RefreshQ5Page(const char* pkg);

// ---- The pages ----

intptr_t BuildShelvesToolbox(PkgObject* pkg);
intptr_t SaveShelvesChoices(PkgObject* pkg);
intptr_t LoadShelvesChoices(PkgObject* pkg);
void OnShelfTypeChanged(HChoice*, const char*, const char*, int);
void OnUprightTypeChanged(HChoice*, const char*, const char*, int);
void OnShelfDepthChanged(HChoice* choice, const char* label, const char* name, int);
void UpdateShelfHeightChoices();
void ShowShelfHeightChoice(const char* finish, const char* depth);
// The height choice that shows for the shelf type, upright and depth (none for a missing part).
const char* PickShelfHeightChoice(const char* type, const char* upright, const char* depth);
void RefreshShelvesToolbox();

intptr_t BuildArrangementToolbox(PkgObject* pkg);
void UpdateArrangementLabel();
int BrowseArrangements(ZrWidget button);
// The bare file name the label shows for the preference's path ("" for none).
void ArrangementLabelText(const char* path, char* out, size_t size);
// What the page asks of DravikMain's arrangements, filled when they are built: the popup that
// picks a file and the page icon; unset, the browse button is greyed and the series' icon shows.
struct Q5ArrangementHooks {
    void (*showPopup)();
    Graph* (*makeTabIcon)();
};
void SetQ5ArrangementHooks(const Q5ArrangementHooks& hooks);
const Q5ArrangementHooks& GetQ5ArrangementHooks();

intptr_t BuildCabinets38Toolbox(PkgObject* pkg);
intptr_t BuildCabinets38IIToolbox(PkgObject* pkg);
intptr_t BuildGableAccToolbox(PkgObject* pkg);
intptr_t BuildShelfAccToolbox(PkgObject* pkg);
intptr_t BuildSindorToolbox(PkgObject* pkg);
Graph* MakeSindorTabIcon(Snapper* prototype);

// The frame colour of ETV and computer shelves: the page's choice when the object was picked
// from the shelf accessory page (or from no page), else "BeechFoil"; null when that page's choice
// is absent or has nothing selected.
const char* GetETVShelfColorName(const Snapper* obj);
void SetFrameColorFromShelfAcc(Snapper* obj);
