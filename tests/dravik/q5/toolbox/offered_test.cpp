// Every class that the shipped program can place is offered on a page of the shipped
// configuration at the user level of its edition: Dravik Design's fixed level 22 and the full
// edition's level 3. A class counts when it gives itself a toolbox picture or a toolbox state of
// its own (slots toolboxShape and toolboxSelectActive, set by it or by a base class above the
// kernel's), or when a select function offers it with the kernel's picture (its own drawing).
// The few classes the series keeps off every page are listed with the reason; the list is kept
// true too. Every offered entry has its caption and its text in English and in German.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/class/select/select.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/toolbox/model.h"
#include "kernel/core/select/symbols.h"
#include "kernel/custom/select/single.h"
#include "tests/dravik/q5/toolbox/pages_fixture.h"

namespace {

using ShippedEntries = Q5Pages;

// Offered by their select functions with the picture the kernel gives every class: its drawing.
constexpr const char* kSelectFunctionClasses[] = {
    "StdCommonWall:Wall",         "StdCommonWall:RoundWall",    "StdCommonWall:Window",
    "StdCommonWall:Door",         "StdCommonWall:Pillar1",      "StdCommonWall:Pillar2",
    "StdCommonDraw:Line",         "StdCommonDraw:Rect",         "StdCommonDraw:Circle",
    "StdCommonDraw:Arc",          "StdCommonDraw:Arc2",         "StdCommonDraw:Measure",
    "StdCommonDraw:MeasureDist1", "StdCommonDraw:MeasureDist2", "StdCommon:Box3D",
    "StdCommon:Cylinder3D",       "StdCommon:Cone3D",           "StdCommon:IsometricView",
    "DravikMain:ExtraComponents",
};

// What the series keeps off the pages, and why.
constexpr const char* kKeptOff[] = {
    // Base classes: the classes under them are offered.
    "DravikMain:DravikWheelsClass",
    "DravikQ5:GableAcc",
    "StdCommon:StdCommonPictureBase",
    "StdCommon:BasicLevel",
    "StdCommonSuperDraw:SpdBasic",
    "StdCommonSuperDraw:SpdBasicWall",
    "StdCommonSuperDraw:BasicLine",
    "StdCommonSuperDraw:BasicArc",
    "StdCommonSuperDraw:Arc",
    "StdCommonSuperDraw:Arc2",
    "StdCommonSuperDraw:BasicCircle",
    "StdCommonSuperDraw:Circle",
    "StdCommonSuperDraw:Circle2",
    "StdCommonSuperDraw:BasicEArc",
    "StdCommonSuperDraw:Measure",
    "StdCommonSuperDraw:BasicAngleMeasure",
    "StdCommonSuperDraw:Arrow",
    "StdCommonSuperDraw:BasicWindow",
    "StdCommonSuperDraw:BasicDoor",
    "StdCommonKitchen:CabinetBase",
    "StdCommonKitchen:WallCabinetBase",
    "StdCommonKitchen:TallCabinetBase",
    // Made by the program or by another tool, never picked: the glass plate that comes with its
    // shelf, the polygon room the polygon entry draws, the drawing image of a dropped picture or
    // a pasted render and the renderer content marker of the File menu's import.
    "DravikQ5:AutoInsertedGlassPlate",
    // The compact series' glass plate, which a wire frame lays on itself at its first drop.
    "DravikTiskel:GlassPlate",
    // The garment bar a wardrobe sets into itself at its first drop, sold with it.
    "DravikQ5:WardrobeGarmentBar",
    "StdCommon:PolyRoom",
    // The border strips the border tool lays on a wall line or arc.
    "StdCommonSuperDraw:BorderLine",
    "StdCommonSuperDraw:BorderArc",
    "StdCommon:DrawingImage",
    "StdCommon:RPCObject",
    // An imported drawing and the other route's placeholder: File > Import > DWG/DXF and a
    // dropped .dwg or .dxf file bring them in.
    "StdCommon:ACad3",
    "StdCommon:Dwg",
    // The DWG export's test pattern: offered in developer mode alone.
    "StdCommon:TestSnapper",
    // The kinds of window the house page's window tool sets in, as the House defaults choose.
    "StdCommonSuperDraw:DividedWindow",
    "StdCommonSuperDraw:EllipticalWindow",
    "StdCommonSuperDraw:OpenRectWindow",
    // What the curved window tool leaves when the drawing is left before its last click.
    "StdCommonSuperDraw:CurvedDividedWindow",
    // The kinds of door the house page's door tool sets in, as the House defaults choose.
    "StdCommonSuperDraw:StandardDoor",
    "StdCommonSuperDraw:OpenRectDoor",
    "StdCommonSuperDraw:MirrorDoor",
    "StdCommonSuperDraw:MirrorGlassDoor",
    "StdCommonSuperDraw:GlassDoor",
    // The segments a three-point double polyline turns into when its tool is left.
    "StdCommonSuperDraw:PolyLine2",
    // The hoop that a gable accessory needing one puts in under itself.
    "DravikQ5:GableHoop",
    // They have no entry of their own: the braked castors C (not offered yet), the corner plates
    // and the rail's wall holder (a plate or holder of the kind they stand for takes their
    // class), the connector's diode and the flow arrows, which lie only on the flow lines of
    // products not in this range.
    "DravikQ5:WheelCBrakes",
    "DravikQ5:WoodPlateCorner1",
    "DravikQ5:WoodPlateCorner2",
    "DravikQ5:GlassPlateCorner1",
    "DravikQ5:GlassPlateCorner2",
    "DravikQ5:WandWallHolder",
    "StdCommonDraw:ConnectorDiode",
    "StdCommon:FlowDirectionArrow",
    "StdCommon:FlowDirectionDoubleArrow",
    // The oak veneer and aluminium fronts of the chrome cabinets: drawings holding them load, no
    // page offers them.
    "DravikQ5:CabinetDoorC2",
    "DravikQ5:CabinetDoorC3",
    "DravikQ5:CabinetDoubleDoorC2",
    "DravikQ5:CabinetDoubleDoorC3",
    "DravikQ5:CabinetDoubleDoor2C2",
    "DravikQ5:CabinetDoubleDoor2C3",
    "DravikQ5:CabinetDoubleDoor3C2",
    "DravikQ5:CabinetDoubleDoor3C3",
    "DravikQ5:CabinetDrawerC2",
    "DravikQ5:CabinetDrawerC3",
    "DravikQ5:CabinetDrawer2C2",
    "DravikQ5:CabinetDrawer2C3",
    // Developer tools: the screen's gamma chart, whose values count in developer mode only.
    "StdCommon:GammaCorrection",
    // Not offered yet: the precise drawing page has no entry for the measure line.
    "StdCommonSuperDraw:MeasureLine",
};

// Offered only where the user level allows 3D: the full edition.
constexpr const char* kThreeD[] = {
    "StdCommon:Olympus_OM1", "StdCommon:Spotlight",        "StdCommon:Sun",
    "StdCommon:Box3D",       "StdCommon:Cylinder3D",       "StdCommon:Sphere3D",
    "StdCommon:Torus3D",     "StdCommon:Cone3D",           "StdCommon:IsometricView",
    "StdCommon:3DImport",    "StdCommonLight:LightSource",
};

struct Edition {
    const char* name;
    int32_t level;
};
constexpr Edition kEditions[] = {{"Dravik Design", 22}, {"the full edition", 3}};

template <size_t N> bool Listed(const char* const (&list)[N], const std::string& name)
{
    for (const char* entry : list)
        if (name == entry) return true;
    return false;
}

bool Descends(const ClassRecordHead* klass, const ClassRecordHead* root)
{
    for (; klass; klass = static_cast<const ClassRecordHead*>(klass->parent))
        if (klass == root) return true;
    return false;
}

// Every package of the program started and every class it registers defined.
void DefineEveryClass()
{
    strpseq* pkgs = ListPkgs();
    std::vector<std::string> names;
    for (int i = 0; i < CountSeq(pkgs); ++i) names.push_back(GetStrPSeq(pkgs, i)->key);
    DeleteStrPSeq(pkgs);
    for (const std::string& name : names) InitPkg(name.c_str());
    DefineAllLazyClasses();
}

// The placeable classes, "package:class", with whether each counts: a toolbox picture or state
// above the kernel's, or a select function.
std::map<std::string, bool> PlaceableClasses()
{
    DefineEveryClass();
    auto* basic = static_cast<SnapperClass*>(GetClass("ZR", "BasicClass"));
    const ClassRecordHead* selection = GetClass("ZR", "BasicSelectClass");
    const SnapperMethod kernelShape = ClassSlots(basic)[kBasicToolboxShape];
    const SnapperMethod kernelActive = ClassSlots(basic)[kSelToolboxActive];
    std::map<std::string, bool> out;
    const StrHash2* inits = GetLazyClassInitTable();
    const HashTable* outer = inits ? inits->outer : nullptr;
    for (int b = 0; outer && b <= outer->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(outer->buckets[b]); e; e = e->next) {
            if (std::strcmp(e->key, "ZR") == 0) continue;
            auto* inner = reinterpret_cast<HashTable*>(e->value);
            for (int c = 0; c <= inner->mask; c++)
                for (auto* f = static_cast<StrHashEntry*>(inner->buckets[c]); f; f = f->next) {
                    auto* klass = static_cast<SnapperClass*>(LookupClass(e->key, f->key));
                    if (!klass || !Descends(klass, basic) || Descends(klass, selection)) continue;
                    const std::string name = std::string(e->key) + ":" + f->key;
                    out[name] = ClassSlots(klass)[kBasicToolboxShape] != kernelShape ||
                                ClassSlots(klass)[kSelToolboxActive] != kernelActive ||
                                Listed(kSelectFunctionClasses, name);
                }
        }
    return out;
}

// The pages of the shipped toolbox, built at the user level now in force.
std::vector<std::string> BuildShippedPages()
{
    std::vector<std::string> pages;
    CConfig* model = GetToolboxModel();
    if (!model) return pages;
    for (CConfigGroup* group : model->Groups())
        for (CConfigTool* tool : group->AllTools()) {
            const std::string pkg = tool->Name();
            if (!HasToolbox(pkg.c_str())) continue;
            BuildPkgToolbox(pkg.c_str());
            pages.push_back(pkg);
        }
    return pages;
}

// The text of the key in the language's own table, looked up as GetRs looks it up; null when
// only another language has it.
const char* TextIn(const char* pkg, const std::string& key, const char* language)
{
    for (const char* p = pkg; p; p = GetRSPkgParent(p))
        if (const char* text = GetRsIn((std::string(p) + key).c_str(), language)) return text;
    return nullptr;
}

TEST_F(ShippedEntries, EveryPlaceableClassIsOfferedAtItsEditionsLevel)
{
    std::map<std::string, std::set<std::string>> offeredAt;  // class -> "edition page"
    std::map<std::string, bool> classes;
    for (const Edition& edition : kEditions) {
        SetTestUserLevel(edition.level);
        const std::vector<std::string> pages = BuildShippedPages();
        ASSERT_GE(pages.size(), 5u) << "the shipped toolbox's pages at level " << edition.level;
        classes = PlaceableClasses();
        // The German texts of every resource file read so far.
        LoadRsLanguage("german");
        for (const auto& [name, counts] : classes) {
            const std::string className = name.substr(name.find(':') + 1);
            const std::string pkg = name.substr(0, name.find(':'));
            for (const std::string& page : pages) {
                // A page's entry of a name its own package defines is that package's class (the
                // drawing package and the precise drawing package both have an Arc).
                if (page != pkg && classes.count(page + ":" + className)) continue;
                if (Snapper* entry = GetToolboxSelectObj(page.c_str(), className.c_str())) {
                    // An entry names the package its class comes from: a namesake of another
                    // package is not offered by it.
                    const char* from = SelectEntryText(entry, &zsp::selectPkg);
                    if (from && *from && pkg != from) continue;
                    offeredAt[name].insert(std::string(edition.name) + " " + page);
                    // Its caption and text, from the class's package, in both languages.
                    for (const std::string& key :
                         {GetSelectLabelKey(entry, className.c_str()), className + "Info"})
                        for (const char* language : {"default", "german"})
                            EXPECT_NE(TextIn(pkg.c_str(), key, language), nullptr)
                                << name << " on " << page << ": no " << language << " " << key;
                }
            }
        }
    }
    SetTestUserLevel(0);
    ASSERT_GT(classes.size(), 100u) << "the shipped classes were not all defined";

    std::vector<std::string> counted;
    for (const auto& [name, counts] : classes) {
        if (!counts) continue;
        counted.push_back(name);
        const std::set<std::string>& at = offeredAt[name];
        auto offeredIn = [&](const char* edition) {
            for (const std::string& where : at)
                if (where.rfind(edition, 0) == 0) return true;
            return false;
        };
        if (Listed(kKeptOff, name)) {
            EXPECT_TRUE(at.empty())
                << name << " is listed as kept off but is offered on " << *at.begin();
            continue;
        }
        EXPECT_TRUE(offeredIn("the full edition"))
            << name << " has a toolbox entry's picture or select function, but no page of the "
            << "full edition offers it";
        if (Listed(kThreeD, name))
            EXPECT_FALSE(offeredIn("Dravik Design"))
                << name << " is 3D, which Dravik Design's level withholds";
        else
            EXPECT_TRUE(offeredIn("Dravik Design"))
                << name << " has a toolbox entry's picture or select function, but no page of "
                << "Dravik Design offers it";
    }
    // The lists name built classes that count, so that they stay true.
    for (const char* name : kKeptOff)
        EXPECT_TRUE(classes.count(name) && classes[name]) << name << " is kept off but not built";
    for (const char* name : kSelectFunctionClasses)
        EXPECT_TRUE(classes.count(name)) << name << " has a select function but is not built";
    EXPECT_GE(counted.size(), 90u);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
