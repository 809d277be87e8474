// The planner probe's view of the main series (DravikQ5) for the end-to-end tests:
//   zrplan q5 [PAGE]  once started, shows the series' toolbox page PAGE (DravikQ5Shelves when
//                  no page is named). After each update step that changed it, writes
//                  q5-page.txt in the user data folder, in the toolbox view's pixels: a line
//                  "page NAME" for the page shown, "entry CLASS X Y" for each entry it shows, and
//                  "choice NAME ITEM X Y ENABLED SELECTED LABEL" for each item of the page's
//                  horizontal and colour choices that paint, "label NAME TEXT" for its file
//                  name label and title label, each followed by "labelbox NAME LEFT TOP RIGHT
//                  BOTTOM", where it is drawn; the walls' page lists its Wall entry. With
//                  report also q5.txt after
//                  each update step that changed it: per object of the series its class,
//                  position, turn, width, depth, wheel type, left and right heights, and where
//                  its left and right ends lie in the drawing canvas's pixels, then its bounding
//                  box in those pixels and the line number (from 0) of the object it hangs on:
//                  the plan section behind an elevation it joins, or what it joins directly; -1
//                  when free. After the objects, a line "more N LEFTUP RIGHTUP BACKWARD" per
//                  object (N its line) with the pixels of its snaps left, right, SwitchLeft and
//                  SwitchRight (-1 -1 for one it lacks, or a switch handle not live) and of
//                  an elevation's height handles LeftHeightStretch and RightHeightStretch
//                  (-1 -1 unless live), 1 when it is chosen or marked (else 0), whether it is
//                  open (a tray drawn out, a door opened) and right-handed, the pixels from its
//                  back to its front as the elevation draws its depth and whether its left and
//                  right ends hang on the wall rail (0 or 1) and the number of its reference (0 for
//                  none); then a line "field N NAME TEXT" per
//                  field of the information panel an object shows (while a drag shows it); then
//                  per upright line of an object that is live a line "vline N NAME X1 Y1 X2 Y2"
//                  with its ends in the canvas's pixels; per object with a leaf's Sliding
//                  handle a line "slide N PX PY X": the handle's pixels and the leaf's place
//                  SlidingDoorX; then a line
//                  "wall X1 Y1 X2 Y2 PX1 PY1 PX2 PY2 QX1 QY1 QX2 QY2" per wall: the ends of one
//                  side line in the model and in the canvas's pixels, then those of the other
//                  side line in pixels. A file q5-show.txt of the user data folder naming a page
//                  shows that page at the next update step, as the toolbox menu would, and goes.
//   zrplan q5 writearrangements DIR  writes the shipped arrangement catalogues into DIR and
//                  ends (tools/make-arrangements.sh): straight runs of sections dropped from the
//                  page as a user drops them, each moved to start at the model's origin and
//                  written as a group file with its preview; ends with 1 when a run did not
//                  come out whole.
//   zrplan q5 writefurnished DIR  writes a furnished plan to DIR/furnished.zr and ends
//                  (tools/make-furnished.sh): a room of four walls, a run of sections against
//                  one wall that turns a corner onto the next, accessories on its bays and a
//                  desk, each dropped from its page as a user drops it; prints the
//                  classes placed and ends with 1 when one of them did not come out.
//   zrplan q5 writehome DIR DXF  writes the products' soak's second plan to DIR/home.zr and
//                  ends (tools/make-furnished.sh): the room of four walls with a kitchen run,
//                  lamps and the DXF file imported beside it; ends with 1 when a part is missing.
#include "tests/probe/q5probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/home.h"
#include "kernel/class/select/select.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/progend.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/display.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/toolbox.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"
#include "kernel/ui/test/actions.h"
#include "std/common/classkit.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/import.h"
#include "std/common/dwg/model.h"

namespace {

// The entries the series' pages offer, of every page, and the tests' cabinet.
constexpr const char* kQ5Entries[] = {"Q5Shelf",
                                      "Q5Corner2",
                                      "Q5Corner1",
                                      "Q5ExpandingShelf",
                                      "Q5AntiGable",
                                      "WireShelf",
                                      "WoodShelf",
                                      "TVShelf",
                                      "WineShelf",
                                      "DVDMediaShelf",
                                      "CDMediaShelf",
                                      "GlassPlate",
                                      "WallHolder",
                                      "Vospet",
                                      "Wheel",
                                      "WheelA",
                                      "WheelB",
                                      "WheelC",
                                      "WheelD",
                                      "WallSupport",
                                      "WallSupport2",
                                      "SquareSupport",
                                      "Q5Desk",
                                      "HangingDesk",
                                      "PvnDesk",
                                      "SindorShelf",
                                      "ShoeRack",
                                      "TieHolder",
                                      "GablePlast",
                                      "TestCabinet",
                                      "Arrangement",
                                      "Wall",
                                      "Wand2Gable",
                                      "FlexShelf",
                                      "TerminalShelf",
                                      "ETVShelf",
                                      "WireBasket",
                                      "WireBasket2",
                                      "TrouserHolder",
                                      "BasketShelfExt",
                                      "BasketShelfFix",
                                      "KelmarII",
                                      "CylinderH45",
                                      "Wing",
                                      "Wing2C1",
                                      "Wing2C2",
                                      "GarmentBar2",
                                      "SlidingDoor25D",
                                      "SlidingFreeAcc25D",
                                      "ExtraSlidingDoor",
                                      "ExtraSlidingDoorT2C1",
                                      "ExtraSlidingDoorT2C3",
                                      "ExtraSlidingDoorT2C5",
                                      "SlidingFreeAcc2nd25D",
                                      "SlidingAcc25D",
                                      "SlidingFreeAccPralve25D",
                                      "ExtraSlidingDoorPralveC1",
                                      "DrawerT2C1H18",
                                      "MetalCabinetGDDoorH75",
                                      "ChestExtCarbonDrawers",
                                      "MetalChromeCabinetA113",
                                      "CabinetDoorC5"};
// The wardrobe pieces of the second cabinet page, the garment bar and the coat hanger.
constexpr const char* kQ5WardrobeEntries[] = {"EWardrobeDDGlass", "WardrobeShelves", "GarmentBar",
                                              "Hanger"};
// The free-standing series' decorations that hang on the series' fittings.
constexpr const char* kHungDecorationEntries[] = {"Tie", "Trousers", "Garment", "HangMap"};

// The choices the series' pages offer: horizontal ones, then colour ones.
constexpr const char* kQ5Choices[] = {"ShelfTypeChoice",
                                      "UprightTypeChoice",
                                      "ShelfDepthChoice",
                                      "AlignShelfChoice",
                                      "WireShelfDepthChoice",
                                      "GlassPlateColor",
                                      "VospetLength",
                                      "DeskColor",
                                      "ShelfHeightChrome38Choice",
                                      "ShelfHeightChrome52Choice",
                                      "ShelfHeightChrome60Choice",
                                      "ShelfHeightChrome25Choice",
                                      "ShelfHeightClear38Choice",
                                      "ShelfHeightClear60Choice",
                                      "WandHeightChromeChoice",
                                      "ShelfHeightChromeLight38Choice",
                                      "SlidingDoorKind",
                                      "PralveSlidingDoorHeight",
                                      "SindorWoodColorChoice"};

// The labels the series' pages show.
constexpr const char* kQ5Labels[] = {"ArrangementLabel", "ArrangementTitleLabel"};

const char* PageArgument()
{
    for (int i = 0; ZrGetArgument(i); i++)
        if (std::strcmp(ZrGetArgument(i), "q5") == 0 && ZrGetArgument(i + 1) &&
            std::strncmp(ZrGetArgument(i + 1), "Dravik", 6) == 0)
            return ZrGetArgument(i + 1);
    return "DravikQ5Shelves";
}

// The index among the reported objects of the one the object hangs on, -1 when none: an
// elevation gives its plan section, an accessory what it joins (an elevation by its section).
int HungOn(Snapper* obj, const std::vector<Snapper*>& all)
{
    const auto index = [&](Snapper* o) {
        const auto at = std::find(all.begin(), all.end(), o);
        return at == all.end() ? -1 : static_cast<int>(at - all.begin());
    };
    if (Snapper* section = DravikGetRef0(obj)) return index(section);
    if (std::strncmp(ObjClass(obj)->name, "Q5Shelf", 7) == 0) return -1;
    // An elevation it joins comes first: a shelf that a plate lies on still hangs on its section.
    for (const bool elevations : {true, false})
        for (Snapper* other : all) {
            if (other == obj || !IsConnectedTo(obj, other) ||
                (DravikGetRef0(other) != nullptr) != elevations)
                continue;
            const int on = index(DravikGetRef0(other) ? DravikGetRef0(other) : other);
            if (on >= 0) return on;
        }
    return -1;
}

std::string DescribeQ5(View* view)
{
    std::string text;
    if (!view || !view->objects) return text;
    EnumSym width = nullptr, depth = nullptr;
    FindEnumSymbol("ZR:property(width)", &width);
    FindEnumSymbol("ZR:property(depth)", &depth);
    std::vector<Snapper*> all;
    // With the free-standing series' decorations that hang on the series' fittings.
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && obj->klass &&
            (std::strcmp(GetObjPkgName(obj), "DravikQ5") == 0 ||
             std::strcmp(GetObjPkgName(obj), "DravikPavonex") == 0))
            all.push_back(obj);
    }
    for (Snapper* obj : all) {
        const double w = width ? GetRealPropOrZero(obj, width) : 0.0;
        const PointValue left = ModelToScreen(view, TransformObjPos(obj, MakePoint(0, 0)));
        const PointValue right = ModelToScreen(view, TransformObjPos(obj, MakePoint(w, 0)));
        const RectValue box = GetObjBoundBox(obj);
        const PointValue c1 = ModelToScreen(view, MakePoint(box.x, box.y));
        const PointValue c2 = ModelToScreen(view, MakePoint(box.x + box.width, box.y + box.height));
        char line[400];
        std::snprintf(line, sizeof line,
                      "%s %.4f %.4f %.4f %.4f %.4f %d %.4f %.4f %d %d %d %d %d %d %d %d %d\n",
                      ObjClass(obj)->name, obj->p.x, obj->p.y, obj->rot, w,
                      depth ? GetRealPropOrZero(obj, depth) : 0.0,
                      static_cast<int>(GetPropOrNil(obj, &DravikProp::WheelType)),
                      GetRealPropOrZero(obj, &DravikProp::LeftHeight),
                      GetRealPropOrZero(obj, &DravikProp::RightHeight), static_cast<int>(left.x),
                      static_cast<int>(left.y), static_cast<int>(right.x),
                      static_cast<int>(right.y), static_cast<int>(std::min(c1.x, c2.x)),
                      static_cast<int>(std::min(c1.y, c2.y)),
                      static_cast<int>(std::max(c1.x, c2.x)),
                      static_cast<int>(std::max(c1.y, c2.y)), HungOn(obj, all));
        text += line;
    }
    for (size_t i = 0; i < all.size(); ++i) {
        Snapper* obj = all[i];
        std::string more = "more " + std::to_string(i);
        for (EnumSym flag :
             {&DravikProp::CornerLeftIsUp, &DravikProp::CornerRightIsUp, &DravikProp::Backward})
            more += GetPropOrNil(obj, flag) ? " 1" : " 0";
        for (EnumSym name :
             {&zn::left, &zn::right, &DravikZname::SwitchLeft, &DravikZname::SwitchRight,
              &DravikZname::LeftHeightStretch, &DravikZname::RightHeightStretch}) {
            PointValue at = MakePoint(-1, -1);
            const Snap* snap = FindSnap(obj, name);
            // A switch or height handle counts while it is live.
            if (snap && (name == &zn::left || name == &zn::right || IsSnapShown(snap)))
                at = ModelToScreen(view, TransformObjPos(obj, GetSnapPos(obj, name)));
            more += " " + std::to_string(static_cast<int>(at.x)) + " " +
                    std::to_string(static_cast<int>(at.y));
        }
        more += (IsMarked(obj) || FindSelectingWindow(obj)) ? " 1" : " 0";
        const bool open = GetPropOrNil(obj, &DravikProp::IsOpenDrawer) ||
                          GetPropOrNil(obj, &DravikProp::IsOpenL) ||
                          GetPropOrNil(obj, &DravikProp::IsOpenR);
        more += open ? " 1" : " 0";
        more += GetPropOrNil(obj, &DravikProp::IsOnRight) ? " 1" : " 0";
        // Its depth as the elevation draws it: the pixels from its back to its front.
        const double d = depth ? GetRealPropOrZero(obj, depth) : 0.0;
        const PointValue back =
            ModelToScreen(view, TransformObjPos(obj, DravikProjectPoint(0, 0, 0)));
        const PointValue front =
            ModelToScreen(view, TransformObjPos(obj, DravikProjectPoint(0, d, 0)));
        char drawn[80];
        std::snprintf(drawn, sizeof drawn, " %.2f %.2f", front.x - back.x, front.y - back.y);
        more += drawn;
        for (EnumSym flag : {&DravikProp::LeftIsWand, &DravikProp::RightIsWand})
            more += GetPropOrNil(obj, flag) ? " 1" : " 0";
        const auto* ref = static_cast<const Snapper*>(GetObjPropOrNil(obj, &zp::ref));
        more += " " + std::to_string(ref ? static_cast<int>(GetPropOrNil(ref, &zp::rid)) : 0);
        text += more + "\n";
    }
    // The information panel's fields, by name for a stable order.
    for (size_t i = 0; i < all.size(); ++i) {
        const DisplayPanel* panel = HasDisplay(all[i]) ? GetDisplayPanel(all[i]) : nullptr;
        if (!panel || !panel->fields) continue;
        std::vector<std::string> fields;
        for (int b = 0; b <= panel->fields->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(panel->fields->buckets[b]); e; e = e->next) {
                const auto* field = reinterpret_cast<const DisplayField*>(e->value);
                fields.push_back("field " + std::to_string(i) + " " + e->key + " " +
                                 (field && field->text ? field->text : "") + "\n");
            }
        std::sort(fields.begin(), fields.end());
        for (const std::string& f : fields) text += f;
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (const auto& [name, word] :
             {std::pair<EnumSym, const char*> {&DravikZname::LeftVert, "LeftVert"},
              {&DravikZname::LeftVert2, "LeftVert2"},
              {&DravikZname::RightVert, "RightVert"},
              {&DravikZname::RightVert2, "RightVert2"},
              {&DravikZname::Sliding, "Sliding"}}) {
            const Attach* line = FindAttach(all[i], name);
            if (!line || !IsAttachLine(line) || !IsAttachActive(line)) continue;
            const LineValue at = GetAttachLineGlobal(line);
            const PointValue a = ModelToScreen(view, at.p1), b = ModelToScreen(view, at.p2);
            char row[200];
            std::snprintf(row, sizeof row, "vline %zu %s %d %d %d %d\n", i, word,
                          static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                          static_cast<int>(b.y));
            text += row;
        }
    for (size_t i = 0; i < all.size(); ++i) {
        const Snap* handle = FindSnap(all[i], &DravikZname::Sliding);
        if (!handle || !IsSnapShown(handle)) continue;
        const PointValue at =
            ModelToScreen(view, TransformObjPos(all[i], GetSnapPos(all[i], &DravikZname::Sliding)));
        char row[200];
        std::snprintf(row, sizeof row, "slide %zu %d %d %.4f\n", i, static_cast<int>(at.x),
                      static_cast<int>(at.y), GetRealPropOrZero(all[i], &DravikProp::SlidingDoorX));
        text += row;
    }
    // The walls after them: their ends in the model and in the canvas's pixels.
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass || std::strcmp(ObjClass(obj)->name, "Wall") != 0) continue;
        const double w = width ? GetRealPropOrZero(obj, width) : 0.0;
        const PointValue a = TransformObjPos(obj, MakePoint(0, 0));
        const PointValue b = TransformObjPos(obj, MakePoint(w, 0));
        const PointValue pa = ModelToScreen(view, a), pb = ModelToScreen(view, b);
        // The other side line, a wall's thickness away.
        const double thick = depth ? GetRealPropOrZero(obj, depth) : 0.0;
        const PointValue qa = ModelToScreen(view, TransformObjPos(obj, MakePoint(0, thick)));
        const PointValue qb = ModelToScreen(view, TransformObjPos(obj, MakePoint(w, thick)));
        char line[200];
        std::snprintf(line, sizeof line, "wall %.4f %.4f %.4f %.4f %d %d %d %d %d %d %d %d\n", a.x,
                      a.y, b.x, b.y, static_cast<int>(pa.x), static_cast<int>(pa.y),
                      static_cast<int>(pb.x), static_cast<int>(pb.y), static_cast<int>(qa.x),
                      static_cast<int>(qa.y), static_cast<int>(qb.x), static_cast<int>(qb.y));
        text += line;
    }
    return text;
}

std::string DescribePage()
{
    std::string text;
    char line[300];
    const char* page = GetCurrentToolbox();
    if (!page) return text;
    text = std::string("page ") + page + "\n";
    std::vector<const char*> entries(std::begin(kQ5Entries), std::end(kQ5Entries));
    entries.insert(entries.end(), std::begin(kQ5WardrobeEntries), std::end(kQ5WardrobeEntries));
    entries.insert(entries.end(), std::begin(kHungDecorationEntries),
                   std::end(kHungDecorationEntries));
    if (View* toolbox = GetCurToolboxView())
        for (const char* className : entries)
            if (Snapper* entry = GetToolboxSelectObj(page, className)) {
                // What the page shows: an entry sharing its place with others may be out of view.
                if (!IsInViewOf(toolbox, entry)) continue;
                const RectValue box = GetObjBoundBox(entry);
                const PointValue at = ModelToScreen(
                    toolbox, MakePoint(box.x + box.width / 2, box.y + box.height / 2));
                std::snprintf(line, sizeof line, "entry %s %d %d\n", className,
                              static_cast<int>(at.x), static_cast<int>(at.y));
                text += line;
            }
    for (const char* name : kQ5Choices) {
        TbWidget* w = GetToolboxChoice(page, name);
        // Only what paints: a colour choice lists its buttons.
        if (!w || !w->typeName || !TbMayPaint(w)) continue;
        HChoice* choice = nullptr;
        if (std::strcmp(w->typeName, "HChoice") == 0) choice = static_cast<HChoice*>(w);
        if (std::strcmp(w->typeName, "CChoice") == 0) choice = static_cast<CChoice*>(w)->colours;
        if (!choice) continue;
        double row = 0;
        RectValue all = GetHChoiceTitleBox(choice, nullptr, &row);
        for (int i = 0; i < CountHChoiceItems(choice); ++i) {
            const RectValue box = GetHChoiceItemBox(choice, i, all, row);
            ExtendRect(&all, box);
            std::snprintf(line, sizeof line, "choice %s %s %d %d %d %d %s\n", name,
                          GetHChoiceItemName(choice, i), static_cast<int>(box.x + box.width / 2),
                          static_cast<int>(box.y + box.height / 2),
                          choice->items[size_t(i)]->enabled && (w->flags & kTbEnabled) ? 1 : 0,
                          choice->selected == i ? 1 : 0, GetHChoiceItemLabel(choice, i));
            text += line;
        }
    }
    for (const char* name : kQ5Labels) {
        TbWidget* w = GetToolboxChoice(page, name);
        if (!w || !w->typeName || std::strcmp(w->typeName, "Label") != 0) continue;
        std::snprintf(line, sizeof line, "label %s %s\n", name,
                      static_cast<Label*>(w)->text.c_str());
        text += line;
        const RectValue box = GetLabelBounds(static_cast<Label*>(w));
        std::snprintf(line, sizeof line, "labelbox %s %d %d %d %d\n", name, int(box.x), int(box.y),
                      int(box.x + box.width), int(box.y + box.height));
        text += line;
    }
    return text;
}

// The text into the file of the user data folder, whole or not at all for the test that reads
// it meanwhile. While the test holds the file open it cannot be replaced: answers whether it
// was, so that the next update step tries again.
bool WriteWhole(const char* name, const std::string& text)
{
    const std::string path = std::string(GetUserDataDir()) + "\\" + name;
    const std::string part = path + ".part";
    FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written) return false;
    std::remove(path.c_str());
    return std::rename(part.c_str(), path.c_str()) == 0;
}

void UpdateQ5Page()
{
    const std::string request = std::string(GetUserDataDir()) + "\\q5-show.txt";
    if (FILE* in = std::fopen(request.c_str(), "rb")) {
        char page[80] = "";
        const bool named = std::fscanf(in, "%79s", page) == 1;
        std::fclose(in);
        std::remove(request.c_str());
        if (named) {
            SelectToolboxPkg(page);
            ShowPkgToolbox(page);
        }
    }
    static std::string last = "-";
    const std::string text = DescribePage();
    if (text != last && WriteWhole("q5-page.txt", text)) last = text;
}

void UpdateQ5Report()
{
    static std::string last = "-";
    const std::string text = DescribeQ5(GetCurView());
    if (text != last && WriteWhole("q5.txt", text)) last = text;
}

// The series' objects of the view, in view order.
std::vector<Snapper*> Q5Objects(View* view)
{
    std::vector<Snapper*> all;
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && obj->klass && std::strcmp(GetObjPkgName(obj), "DravikQ5") == 0)
            all.push_back(obj);
    }
    return all;
}

intptr_t WinSlot(CanvasWindow* w, int32_t slot, PointValue p)
{
    auto m =
        reinterpret_cast<intptr_t (*)(CanvasWindow*, PointValue)>(GetWindowSlot(w->klass, slot));
    return m ? m(w, p) : 0;
}

// The entry taken from the page and let go at the point (the canvas's pixels), the pointer
// coming from the right as a user's does; the fresh one the cursor keeps then goes.
void DropEntryAt(CanvasWindow* w, const char* page, const char* entryName, PointValue at)
{
    Snapper* entry = GetToolboxSelectObj(page, entryName);
    if (!entry) return;
    if (auto init = ClassSlots(ObjClass(entry))[kSelInitMap])
        reinterpret_cast<void (*)(Snapper*)>(init)(entry);
    if (auto next = ClassSlots(ObjClass(entry))[kSelNextMap])
        reinterpret_cast<intptr_t (*)(Snapper*)>(next)(entry);
    auto enter = reinterpret_cast<intptr_t (*)(CanvasWindow*, PointValue, int32_t)>(
        GetWindowSlot(w->klass, kWinOnEnter));
    if (enter) enter(w, MakePoint(at.x + 60, at.y), 1);
    TestUpdateStep();
    for (PointValue p : {MakePoint(at.x + 20, at.y), at}) {
        WinSlot(w, kWinOnMove, p);
        TestUpdateStep();
    }
    WinSlot(w, kWinOnPress, at);
    TestUpdateStep();
    WinSlot(w, kWinOnClick, at);
    TestUpdateStep();
    WinSlot(w, kWinOnExit, at);
    TestUpdateStep();
}

// zrplan q5 writearrangements DIR: the shipped arrangement catalogues, each arrangement a run of
// the series' sections dropped as a user drops them and written as a group file with its
// preview to DIR/<catalogue>/<name>.zr; then the program ends.
void WriteArrangementsAndQuit()
{
    const char* dir = nullptr;
    for (int i = 1; i + 1 < ZrCountArguments(); i++)
        if (std::strcmp(ZrGetArgument(i), "writearrangements") == 0) dir = ZrGetArgument(i + 1);
    if (!dir) return;
    struct Arrangement {
        const char* catalogue;
        const char* name;
        int sections;
    };
    const Arrangement arrangements[] = {
        {"wall shelving", "single bay", 1},  {"wall shelving", "two bays", 2},
        {"wall shelving", "three bays", 3},  {"wall shelving", "four bays", 4},
        {"storage rooms", "pantry pair", 2}, {"storage rooms", "cellar row", 3},
        {"storage rooms", "garage wall", 4}, {"storage rooms", "attic run", 3},
    };
    CanvasWindow* w = GetCurWindow();
    View* view = GetCurView();
    if (!w || !view) QuitProgram(1);
    const char* page = PageArgument();
    int written = 0;
    for (const Arrangement& a : arrangements) {
        ClearDrawing();
        TestUpdateStep();
        PointValue at = MakePoint(GetWindowWidth(w) * 0.15, GetWindowHeight(w) * 0.5);
        for (int k = 0; k < a.sections; ++k) {
            const std::vector<Snapper*> before = Q5Objects(view);
            if (k > 0) {
                // The right end of the run so far: its plan sections' rightmost end.
                EnumSym width = nullptr;
                FindEnumSymbol("ZR:property(width)", &width);
                bool found = false;
                for (Snapper* obj : before) {
                    if (DravikGetRef0(obj)) continue;
                    const double wd = width ? GetRealPropOrZero(obj, width) : 0.0;
                    const PointValue end =
                        ModelToScreen(view, TransformObjPos(obj, MakePoint(wd, 0)));
                    if (!found || end.x > at.x) at = end;
                    found = true;
                }
            }
            DropEntryAt(w, page, "Q5Shelf", at);
        }
        const std::vector<Snapper*> placed = Q5Objects(view);
        // The run's sections are one group, or it is no arrangement (the elevations ride on
        // their sections).
        int32_t sections = 0;
        Snapper* root = nullptr;
        for (Snapper* obj : placed)
            if (!DravikGetRef0(obj)) {
                ++sections;
                if (!root) root = obj;
            }
        RectValue box {};
        int32_t grouped = 0;
        if (root) GetConnectedSetBoundBox(root, &box, &grouped);
        std::printf("%s/%s: %d sections, %d in the group, %s\n", a.catalogue, a.name,
                    static_cast<int>(sections), static_cast<int>(grouped),
                    root ? ObjClass(root)->name : "-");
        if (!root || sections != a.sections || grouped != sections) continue;
        // A straight run: every section in line with the first, none turned.
        bool straight = true;
        for (Snapper* obj : placed)
            if (!DravikGetRef0(obj))
                straight = straight && std::fabs(obj->rot - root->rot) < 1e-6 &&
                           std::fabs(obj->p.y - root->p.y) < 1e-3;
        if (!straight) {
            std::printf("  not a straight run\n");
            continue;
        }
        // The run moved whole to start at the model's origin, so that a paste puts it where
        // the pointer is.
        PointValue first = root->p;
        for (Snapper* obj : placed)
            if (!DravikGetRef0(obj) && obj->p.x < first.x) first = obj->p;
        for (Snapper* obj : placed) {
            SetObjPos(obj, obj->p.x - first.x, obj->p.y - first.y);
            InvalidateBoundBox(obj);
        }
        TestUpdateStep();
        const std::string folder = std::string(dir) + "\\" + a.catalogue;
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        const std::string path = folder + "\\" + a.name + ".zr";
        if (WriteGroupFile(root, path.c_str(), 1, 0)) ++written;
    }
    ClearDrawing();
    QuitProgram(written == static_cast<int>(std::size(arrangements)) ? 0 : 1);
}

// The drawing's objects of a class.
std::vector<Snapper*> OfClass(View* view, const char* name)
{
    std::vector<Snapper*> found;
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && obj->klass && std::strcmp(ObjClass(obj)->name, name) == 0) found.push_back(obj);
    }
    return found;
}

// The point of the object's snap in the canvas's pixels.
PointValue SnapOnScreen(View* view, Snapper* obj, EnumSym name)
{
    return ModelToScreen(view, TransformObjPos(obj, GetSnapPos(obj, name)));
}

// The centre of the object's box in the canvas's pixels.
PointValue CentreOnScreen(View* view, Snapper* obj)
{
    const RectValue box = GetObjBoundBox(obj);
    return ModelToScreen(view, MakePoint(box.x + box.width / 2, box.y + box.height / 2));
}

// A room of four walls, each wall's right end on the next one's left, drawn counter-clockwise:
// the room lies on the walls' left.
void PutRoom(View* view, double w, double d)
{
    constexpr double kPi = 3.141592653589793;
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    if (!klass) return;
    EnumSym width = nullptr, depth = nullptr;
    FindEnumSymbol("ZR:property(width)", &width);
    FindEnumSymbol("ZR:property(depth)", &depth);
    const struct {
        double x, y, rot, length;
    } sides[] = {{0, 0, 0, w}, {w, 0, kPi / 2, d}, {w, d, kPi, w}, {0, d, 3 * kPi / 2, d}};
    Snapper* walls[4] = {};
    for (int i = 0; i < 4; ++i) {
        walls[i] = NewSnapper(klass, 7);
        PutRealProp(walls[i], width, sides[i].length);
        PutRealProp(walls[i], depth, 0.2);
        InsertAndShow(view, walls[i], MakePoint(sides[i].x, sides[i].y), sides[i].rot);
        ReshapeObj(walls[i]);
    }
    for (int i = 0; i < 4; ++i) {
        Snapper* a = walls[i];
        Snapper* b = walls[(i + 1) % 4];
        for (auto [from, snap, to, attach] : {std::tuple {b, &zn::upLeft, a, &zn::upRight},
                                              std::tuple {a, &zn::upRight, b, &zn::upLeft}}) {
            Snap* s = FindSnap(from, snap);
            if (!s || !FindAttach(to, attach)) continue;
            ConnectSnap(from, to, s, GetAttachZGroup(FindAttach(to, attach)));
            SetStateOfSnapsAt(s, 5);
        }
    }
}

// The entry of the page dropped at the point, the page shown first as the toolbox menu shows it.
void DropFrom(CanvasWindow* w, const char* page, const char* entry, PointValue at)
{
    SelectToolboxPkg(page);
    ShowPkgToolbox(page);
    TestUpdateStep();
    DropEntryAt(w, page, entry, at);
}

// zrplan q5 writefurnished DIR: the furnished plan of the products' soak and mutation test, as
// DIR/furnished.zr.
void WriteFurnishedAndQuit()
{
    const char* dir = nullptr;
    for (int i = 1; i + 1 < ZrCountArguments(); i++)
        if (std::strcmp(ZrGetArgument(i), "writefurnished") == 0) dir = ZrGetArgument(i + 1);
    if (!dir) return;
    const std::string file = std::string(dir) + "\\furnished.zr";
    CanvasWindow* w = GetCurWindow();
    View* view = GetCurView();
    if (!w || !view) QuitProgram(1);
    ClearDrawing();
    TestUpdateStep();
    PutRoom(view, 5, 3.5);
    TestUpdateStep();
    ZoomExtents();
    TestUpdateStep();
    const char* shelves = "DravikQ5Shelves";
    // A run of three against the lower wall, its back on the wall's face.
    const PointValue start = ModelToScreen(view, MakePoint(0.8, 0.2 + 0.19));
    DropFrom(w, shelves, "Q5Shelf", start);
    for (int k = 0; k < 2; ++k) {
        std::vector<Snapper*> run = OfClass(view, "Q5Shelf");
        Snapper* last = nullptr;
        for (Snapper* obj : run)
            if (!DravikGetRef0(obj) && (!last || obj->p.x > last->p.x)) last = obj;
        if (last) DropFrom(w, shelves, "Q5Shelf", SnapOnScreen(view, last, &zn::right));
    }
    // The corner at the run's end, then a section on its other leg.
    {
        Snapper* last = nullptr;
        for (Snapper* obj : OfClass(view, "Q5Shelf"))
            if (!DravikGetRef0(obj) && (!last || obj->p.x > last->p.x)) last = obj;
        if (last) DropFrom(w, shelves, "Q5Corner2", SnapOnScreen(view, last, &zn::right));
        for (Snapper* corner : OfClass(view, "Q5Corner2"))
            if (!DravikGetRef0(corner))
                DropFrom(w, shelves, "Q5Shelf", SnapOnScreen(view, corner, &zn::right));
    }
    // Accessories on the bays' elevations: let go at the middle of each, one per bay.
    const char* const accessories[] = {"WireShelf", "GlassPlate", "DVDMediaShelf", "CDMediaShelf"};
    std::vector<Snapper*> elevations;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        // The straight bays' elevations (a corner's takes other accessories).
        if (obj && obj->klass && DravikGetRef0(obj) &&
            std::strncmp(ObjClass(obj)->name, "Q5Shelf_25D", 11) == 0)
            elevations.push_back(obj);
    }
    // Each on the first bay that takes it, the bays tried from the next one on.
    size_t bay = 0;
    for (const char* accessory : accessories)
        for (size_t tried = 0; tried < elevations.size(); ++tried, ++bay) {
            const size_t before = OfClass(view, accessory).size();
            DropFrom(w, shelves, accessory,
                     CentreOnScreen(view, elevations[bay % elevations.size()]));
            if (OfClass(view, accessory).size() > before) {
                ++bay;
                break;
            }
        }
    // A wall holder on the run, a desk in the room.
    if (!elevations.empty())
        DropFrom(w, "DravikQ5GableAcc", "WallHolder", CentreOnScreen(view, elevations.back()));
    DropFrom(w, "DravikQ5Tests", "Q5Desk", ModelToScreen(view, MakePoint(2.5, 2.2)));
    TestUpdateStep();
    std::vector<std::string> classes;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && obj->klass) classes.push_back(ObjClass(obj)->name);
    }
    std::sort(classes.begin(), classes.end());
    for (const std::string& name : classes) std::printf("%s\n", name.c_str());
    bool whole = true;
    for (const char* name : {"Wall", "Q5Shelf", "Q5Corner2", "WireShelf", "GlassPlate",
                             "DVDMediaShelf", "CDMediaShelf", "WallHolder", "Q5Desk"})
        if (OfClass(view, name).empty()) {
            std::printf("missing %s\n", name);
            whole = false;
        }
    const int32_t saved = SaveDrawing(file.c_str(), 0, 0, 0, 0, nullptr);
    ClearDrawing();
    QuitProgram(whole && saved ? 0 : 1);
}

// zrplan q5 writehome DIR DXF: the second plan of the products' soak, as DIR/home.zr: the room
// of four walls with a kitchen run and its wall cabinets against the back wall, lamps of every
// kind (on the floor, the ceiling, a wall and a table), each dropped from its page as a user
// drops them, and the DXF plan imported beside the room as the import dialog's OK places it.
void WriteHomeAndQuit()
{
    const char* dir = nullptr;
    const char* dxf = nullptr;
    for (int i = 1; i + 2 < ZrCountArguments(); i++)
        if (std::strcmp(ZrGetArgument(i), "writehome") == 0) {
            dir = ZrGetArgument(i + 1);
            dxf = ZrGetArgument(i + 2);
        }
    if (!dir || !dxf) return;
    CanvasWindow* w = GetCurWindow();
    View* view = GetCurView();
    if (!w || !view) QuitProgram(1);
    ClearDrawing();
    TestUpdateStep();
    PutRoom(view, 5, 3.5);
    TestUpdateStep();
    ZoomExtents();
    TestUpdateStep();
    const char* kitchen = "StdCommonKitchen";
    const char* lights = "StdCommonLight";
    InitPkg(kitchen);
    InitPkg(lights);
    // Floor cabinets from the left along the back wall, their backs on its face, each let go
    // beside the one before; the wall cabinets above them.
    double x = 0.5;
    for (const char* name : {"Cabinet1", "Cabinet2", "Dishwasher", "Cabinet3"}) {
        DropFrom(w, kitchen, name, ModelToScreen(view, MakePoint(x, 3.5 - 0.2 - 0.3)));
        x += 0.6;
    }
    for (double at : {0.6, 1.4})
        DropFrom(w, kitchen, "WallCabinet1", ModelToScreen(view, MakePoint(at, 3.5 - 0.2 - 0.17)));
    DropFrom(w, lights, "FloorLamp", ModelToScreen(view, MakePoint(4.3, 0.6)));
    DropFrom(w, lights, "Crystal1", ModelToScreen(view, MakePoint(2.5, 1.7)));
    DropFrom(w, lights, "Lampett", ModelToScreen(view, MakePoint(0.2 + 0.05, 1.5)));
    DropFrom(w, lights, "Lamp", ModelToScreen(view, MakePoint(3.6, 1.2)));
    TestUpdateStep();
    // The DXF plan (millimetres) to the right of the room.
    if (Snapper* placeholder = NewDwgPlaceholder(MakePoint(6.5, 0), dxf)) {
        int32_t flags = 0;
        CEntBlockRef* ref = ImportDwgFile(GetDwgModel(true), dxf, &flags, nullptr, 1.0);
        Snapper* made = nullptr;
        if (ref && flags < 0x10000 &&
            InsertDwgBlock(ref, placeholder, DwgImportScaleOf("1", "", "1000"), &flags, &made)) {
            // Its file by name only: the plan does not depend on where it was made.
            const std::string name = std::filesystem::path(dxf).filename().string();
            PutDwgFileInfo(made, DwgFileInfo(name.c_str(), "1", "", "1000"));
            PutInDeadpool(placeholder, 1);
        }
    }
    TestUpdateStep();
    ZoomExtents();
    TestUpdateStep();
    std::vector<std::string> classes;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && obj->klass) classes.push_back(ObjClass(obj)->name);
    }
    std::sort(classes.begin(), classes.end());
    for (const std::string& name : classes) std::printf("%s\n", name.c_str());
    bool whole = true;
    for (const char* name :
         {"Wall", "Cabinet1", "Cabinet2", "Dishwasher", "Cabinet3", "WallCabinet1", "FloorLamp",
          "Crystal1", "Lampett", "Lamp", "DwgBlock"})
        if (OfClass(view, name).empty()) {
            std::printf("missing %s\n", name);
            whole = false;
        }
    const std::string file = std::string(dir) + "\\home.zr";
    const int32_t saved = SaveDrawing(file.c_str(), 0, 0, 0, 0, nullptr);
    ClearDrawing();
    QuitProgram(whole && saved ? 0 : 1);
}

}  // namespace

void ShowQ5Page()
{
    if (!ZrHasArgument("q5")) return;
    const char* page = PageArgument();
    SelectToolboxPkg(page);
    ShowPkgToolbox(page);
    TestUpdateStep();
    PutUpdateCallback(&UpdateQ5Page);
    UpdateQ5Page();
    if (ZrHasArgument("report")) {
        PutUpdateCallback(&UpdateQ5Report);
        UpdateQ5Report();
    }
    WriteArrangementsAndQuit();
    WriteFurnishedAndQuit();
    WriteHomeAndQuit();
}
