// The table-top things of the kitchen, one table of members: parent, plan, surfaces, handle,
// attach, stand-on height, info text, article key, toolbox picture and body.
#include "std/kitchen/acc/tableware.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/custom/toolboxscale.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/acc/kit.h"
#include "std/kitchen/symbols.h"

ZR_SOURCE_NAME("std/kitchen/acc/tableware");

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr int32_t kSides = 24;
namespace kp = KitchenProp;

enum class Shape {
    kFruitBowl,
    kDrinkGlas,
    kCoffeeCup,
    kSilverCup,
    kCoffeeMachine,
    kMicroMachine,
    kPlate,
    kGlass,
    kBottle,
    kCandleStick,
    kSmallCup,
    kSaucer,
    kBowl,
    kBowl2,
    kTray,
};

// What the drop does after the parent's: stand on what lies under the point, then reshape, or
// sink 1 mm into it (saucer, bowls), or (a bottle) stand at its own origin.
enum class Drop {
    kStandReshape,
    kStand,
    kSink,
    kBottle
};

enum class StandOn {
    kInherit,
    kMicro,
    kSmallCup,
    kSaucer,
    kBowl,
    kBowl2,
    kMinusHeight,
    kZ
};

// The toolbox picture: scaled on small screens, always doubled (the cups), the glasses' 4 or 2,
// the plain copy (bowls, bottles), or the parent's.
enum class Toolbox {
    kSmallScreen,
    kDoubled,
    kGlass,
    kCopy,
    kInherit
};

enum class Picture {
    kNone,
    kLogo,
    kCmykLogo
};

struct SurfaceSpec {
    const char* name;
    const char* label;
    int32_t type;
    int32_t flag;
    const char* material;
    Picture picture = Picture::kNone;
};

enum class SnapKind {
    kBasic,
    kSmall,
    kStretch,
    kRadius
};
enum class SnapType {
    kNone,
    kNil,
    kCupToPlate
};

struct Member {
    const char* name;
    const char* parent;  // a kernel class, or a kitchen class when kitchenParent
    bool kitchenParent;
    Shape shape;
    Drop drop;
    StandOn standOn;
    Toolbox toolbox;
    double toolboxScale;
    const char* article;  // null: the class name
    const char* info;     // null: none of its own; "": the class name and "Info"
    SnapKind snap;
    double sx, sy, heading;
    bool marker;
    SnapType snapType;
    bool secondLayer;
    std::vector<SurfaceSpec> surfaces;
    double height;  // the body's height where no property gives one
};

constexpr int32_t kMaterial = kSurfaceState;

// clang-format off
const std::vector<Member>& Members()
{
    static const std::vector<Member> kMembers = {
        {"FruitBowl", "ObjCenterClass", false, Shape::kFruitBowl, Drop::kStandReshape,
         StandOn::kInherit, Toolbox::kSmallScreen, 2, "FruitBowl", "FruitBowlInfo",
         SnapKind::kBasic, 0.15, 0, 0, true, SnapType::kNone, true,
         {{"BowlColor", "SrfBowl", kMaterial, 1, "AntiqueWhite"}}, 0.09},
        {"DrinkGlas", "ObjCenterClass", false, Shape::kDrinkGlas, Drop::kStandReshape,
         StandOn::kInherit, Toolbox::kSmallScreen, 2, "Glas", "DrinkGlasInfo", SnapKind::kSmall,
         0.035, 0, 0, true, SnapType::kNone, true,
         {{"DrinkGlassColor", "SrfDrinkingGlass", kMaterial, 1, "Glass"},
          {"FluidColor", "SrfFluid", kMaterial, 1, "PastelBlue"}}, 0.12},
        {"CoffeeCup", "ObjCenterClass", false, Shape::kCoffeeCup, Drop::kStandReshape,
         StandOn::kInherit, Toolbox::kSmallScreen, 2, "Cup", "CoffeeCupInfo", SnapKind::kSmall,
         0.04, 0, 0, true, SnapType::kNone, true,
         {{"CupColor", "SrfCup", kMaterial, 1, "White"},
          {"FluidColor", "SrfFluid", kMaterial, 1, "Black"}}, 0.08},
        {"SilverCup", "ObjCenterClass", false, Shape::kSilverCup, Drop::kStandReshape,
         StandOn::kInherit, Toolbox::kSmallScreen, 1.5, "SilverCup", nullptr, SnapKind::kBasic,
         0.08, 0, 0, false, SnapType::kNone, true,
         {{"Foot", "SrfFoot", kMaterial, 1, "MahognyBeech"},
          {"Cup", "SrfCup", kMaterial, 1, "Chrome"}}, 0.25},
        {"CoffeeMachine", "ObjCenterClass", false, Shape::kCoffeeMachine, Drop::kStandReshape,
         StandOn::kInherit, Toolbox::kSmallScreen, 2, nullptr, "CoffeeMachineInfo",
         SnapKind::kBasic, -0.144, 0.114, kPi, false, SnapType::kNone, true,
         {{"Chassis", "SrfChassis", kSurfaceRgb, 1, "LightGrey"},
          {"FilterHolder", "SrfFilterHolder", kMaterial, 0, "White"}}, 0.36},
        {"MicroMachine", "ObjCenterClass", false, Shape::kMicroMachine, Drop::kStandReshape,
         StandOn::kMicro, Toolbox::kSmallScreen, 2, nullptr, "MicroMachineInfo",
         SnapKind::kBasic, 0, -0.135, kPi, false, SnapType::kNone, false,
         {{"Chassis", "SrfChassis", kSurfaceRgb, 1, "White"},
          {"Buttons", "SrfButtons", kMaterial, 0, "BlackPlastic"}}, 0.235},
        {"PlateWithForkAndKnife", "ObjCenterClass", false, Shape::kPlate, Drop::kStandReshape,
         StandOn::kInherit, Toolbox::kSmallScreen, 2, "Plate", "PlateWithForkAndKnifeInfo",
         SnapKind::kBasic, 0, 0, 3 * kPi / 2, false, SnapType::kNone, false,
         {{"KnifeColor", "SrfKnife", kMaterial, 1, "Chrome"},
          {"ForkColor", "SrfFork", kMaterial, 1, "Chrome"},
          {"PlateColor", "SrfPlate", kMaterial, 1, "AntiqueWhite"}}, 0.02},
        {"BasicVessaGlass", "ObjCenterClass", false, Shape::kGlass, Drop::kStand,
         StandOn::kInherit, Toolbox::kGlass, 2, nullptr, "", SnapKind::kSmall, 0, 0, 0, false,
         SnapType::kNil, false, {}, 0},
        {"BeerBottle", "ObjCursorClass", false, Shape::kBottle, Drop::kBottle, StandOn::kZ,
         Toolbox::kCopy, 1, nullptr, "BeerBottleInfo", SnapKind::kBasic, 0.035, 0, 0, false,
         SnapType::kNil, false,
         {{"BeerBottleLabel", "SrfBottleLabel", kSurfaceTexture, 0, nullptr, Picture::kLogo},
          {"BeerBottleSmallLabel", "SrfSmallBottleLabel", kSurfaceTexture, 0, nullptr,
           Picture::kCmykLogo}}, 0.25},
        {"SodaBottle", "ObjCursorClass", false, Shape::kBottle, Drop::kBottle, StandOn::kZ,
         Toolbox::kCopy, 1, nullptr, "SodaBottleInfo", SnapKind::kBasic, 0.035, 0, 0, false,
         SnapType::kNil, false,
         {{"SodaBottleLabel", "SrfBottleLabel", kSurfaceTexture, 0, nullptr, Picture::kLogo},
          {"SodaBottleSmallLabel", "SrfSmallBottleLabel", kSurfaceTexture, 0, nullptr,
           Picture::kCmykLogo}}, 0.25},
        {"CandleStick", "RectCenterClass", false, Shape::kCandleStick, Drop::kStandReshape,
         StandOn::kInherit, Toolbox::kSmallScreen, 2, "CandleStick", nullptr, SnapKind::kStretch,
         0.22, 0, 0, false, SnapType::kNone, false,
         {{"Candlestick", "SrfCandlestick", kMaterial, 1, "LwTomato"}}, 0.2},
        {"SmallCoffeeCup", "ObjCenterClass", false, Shape::kSmallCup, Drop::kStand,
         StandOn::kSmallCup, Toolbox::kDoubled, 2, "CupSmall", "SmallCoffeeCupInfo",
         SnapKind::kBasic, 0, 0, kPi, false, SnapType::kCupToPlate, false,
         {{"CupColor", "SrfCup", kMaterial, 1, "White"},
          {"FluidColor", "SrfFluid", kMaterial, 1, "Black"}}, 0.05},
        {"SmallCoffeeCupPlate", "ObjCenterClass", false, Shape::kSaucer, Drop::kSink,
         StandOn::kSaucer, Toolbox::kDoubled, 2, "CupPlate", "SmallCoffeeCupPlateInfo",
         SnapKind::kBasic, 0, 0, 0, false, SnapType::kNil, false,
         {{"PlateColor", "SrfPlate", kMaterial, 1, "White"}}, 0.003},
        {"Bowl", "RadiusCenterClass", false, Shape::kBowl, Drop::kSink, StandOn::kBowl,
         Toolbox::kCopy, 1, "Bowl", "BowlInfo", SnapKind::kRadius, 0, 0, 0, false,
         SnapType::kNone, false, {{"BowlColor", "SrfBowl", kMaterial, 1, "LightGreenGlass"}},
         0.08},
        {"Bowl2", "RadiusCenterClass", false, Shape::kBowl2, Drop::kSink, StandOn::kBowl2,
         Toolbox::kCopy, 1, "Bowl2", "Bowl2Info", SnapKind::kRadius, 0, 0, 0, false,
         SnapType::kNone, false, {{"BowlColor", "SrfBowl", kMaterial, 1, "Chrome"}}, 0.06},
        {"KitchenTray", "ObjCenterClass", false, Shape::kTray, Drop::kStand,
         StandOn::kMinusHeight, Toolbox::kInherit, 1, nullptr, "KitchenTrayInfo",
         SnapKind::kBasic, 0.25, 0.175, 3 * kPi / 2, false, SnapType::kNil, false,
         {{"TrayColor", "SrfKitchenTray", kMaterial, 1, "PastelRed"},
          {"EdgeColor", "SrfEdges", kMaterial, 1, "PastelRed"}}, 0},
    };
    return kMembers;
}

// The glass kinds under BasicVessaGlass: height, radii and the fluid's material.
struct GlassKind {
    const char* name;
    double height, outer, inner, pillar, base;
    const char* fluid;  // null: the wine bottle, whose plan follows its bottle colour
    bool stemmed;
};
const GlassKind kGlasses[] = {
    {"VessaShotGlass", 0.1, 0.02, 0.005, 0.002, 0, "PastelBlue", false},
    {"VessaWhiteWineGlass", 0.15, 0.03, 0.005, 0.002, 0, "Gold", true},
    {"VessaRedWineGlass", 0.15, 0.0375, 0.005, 0.002, 0, "RedGlass", true},
    {"VessaBeerGlass", 0.24, 0.04, 0.005, 0.002, 0, "DarkBrown", false},
    {"VessaCognacGlass", 0.1, 0.03, 0.005, 0.002, 0, "MahognyBirch", true},
    {"VessaChampagneGlass", 0.24, 0.02, 0.005, 0.002, 0, "BlueGlass", true},
    {"VessaMartiniGlass", 0.1, 0.06, 0.005, 0.002, 0, "BlueGlass", true},
    {"VessaBeerMugGlass", 0.2, 0.04, 0.005, 0.005, 0.005, "DarkBrown", false},
    {"WineBottle", 0.3, 0.0375, 0.0125, 0, 0.005, nullptr, false},
};
// clang-format on

const Member* MemberOf(const char* name)
{
    for (const Member& m : Members())
        if (!std::strcmp(m.name, name)) return &m;
    return nullptr;
}
const GlassKind* GlassOf(const char* name)
{
    for (const GlassKind& g : kGlasses)
        if (!std::strcmp(g.name, name)) return &g;
    return nullptr;
}

const char* ClassName(const Snapper* obj)
{
    return obj && obj->klass ? static_cast<const ClassRecordHead*>(obj->klass)->name : "";
}

// The member an object belongs to: its own class's row, or that of the nearest parent with one.
const Member* MemberOfObj(const Snapper* obj)
{
    if (!obj || !obj->klass) return nullptr;
    if (const Member* m = MemberOf(ClassName(obj))) return m;
    if (GlassOf(ClassName(obj))) return MemberOf("BasicVessaGlass");
    for (const Member& m : Members())
        if (IsKitchenClass(obj, m.name)) return &m;
    return nullptr;
}
const GlassKind* GlassOfObj(const Snapper* obj)
{
    for (const GlassKind& g : kGlasses)
        if (IsKitchenClass(obj, g.name)) return &g;
    return nullptr;
}
bool IsWineBottle(const Snapper* obj) { return IsKitchenClass(obj, "WineBottle"); }

double Real(const PropertyHolder* h, EnumSym s) { return KitchenReal(h, s); }
rgb Colour(const PropertyHolder* h, const char* surface) { return GetSurfaceRGB(h, surface); }

Graph* Filled(Graph* node, rgb colour)
{
    SetGraphFillColor(node, colour);
    return node;
}
Graph* Palette(Graph* node, int index)
{
    SetGraphFillColorIndex(node, index);
    return node;
}

// ---- plan symbols ----

// A rectangle with its corners rounded by r, filled.
Graph* RoundedRect(Graph* g, double x, double y, double w, double d, double r, EnumSym id)
{
    Graph* path = AddGPath(g, 0, 0, 1, id);
    GPathMoveToXY(path, x + r, y);
    GPathLineToXY(path, x + w - r, y);
    AddGPathRadiusArcTo(path, x + w, y + r, r);
    GPathLineToXY(path, x + w, y + d - r);
    AddGPathRadiusArcTo(path, x + w - r, y + d, r);
    GPathLineToXY(path, x + r, y + d);
    AddGPathRadiusArcTo(path, x, y + d - r, r);
    GPathLineToXY(path, x, y + r);
    AddGPathRadiusArcTo(path, x + r, y, r);
    EndGPath(path, 1);
    return path;
}

Graph* PlanGraph(const PropertyHolder* h, const Member& m, bool second, const Snapper* obj)
{
    Graph* g = NewGraph();
    switch (m.shape) {
    case Shape::kFruitBowl:
        if (second) {
            AddGCircle(g, 0, 0, 0.15, &gd::None);
            break;
        }
        Filled(AddGCircle(g, 0, 0, 0.15, &gd::None), Colour(h, "BowlColor"));
        {
            const double fruit[][4] = {{0.05, 0, 0, 33},        {-0.08, 0, 0.01, 5},
                                       {0.02, 0, 0.01, 18},     {0.02, -0.03, 0.07, 33},
                                       {-0.08, 0.05, 0.04, 15}, {-0.06, -0.02, 0.05, 5},
                                       {0.03, 0.06, 0.07, 24},  {0.05, -0.02, 0.05, 4}};
            for (const auto& f : fruit)
                Palette(AddGCircle(g, f[0], f[1], f[2], &gd::None), static_cast<int>(f[3]));
        }
        break;
    case Shape::kDrinkGlas:
        if (second) {
            AddGCircle(g, 0, 0, 0.035, &gd::None);
            break;
        }
        Filled(AddGCircle(g, 0, 0, 0.035, &gd::None), Colour(h, "DrinkGlassColor"));
        Filled(AddGCircle(g, 0, 0, 0.025, &gd::None), Colour(h, "FluidColor"));
        break;
    case Shape::kCoffeeCup:
        if (second) {
            AddGCircle(g, 0, 0, 0.04, &gd::None);
            break;
        }
        Filled(AddGRect(g, 0.036, -0.004, 0.022, 0.008, &gd::None), Colour(h, "CupColor"));
        Filled(AddGCircle(g, 0, 0, 0.04, &gd::None), Colour(h, "CupColor"));
        Filled(AddGCircle(g, 0, 0, 0.032, &gd::None), Colour(h, "FluidColor"));
        break;
    case Shape::kSilverCup:
        Filled(AddGRect(g, -0.08, -0.08, 0.16, 0.16, &gd::None), Colour(h, "Foot"));
        if (!second) Filled(AddGCircle(g, 0, 0, 0.08, &gd::None), Colour(h, "Cup"));
        break;
    case Shape::kCoffeeMachine:
        if (second) {
            AddGRect(g, -0.12, 0, 0.24, 0.18, &gd::None);
            break;
        }
        SetGraphLineType(
            Filled(RoundedRect(g, -0.12, 0, 0.24, 0.18, 0.024, &gd::None), Colour(h, "Chassis")),
            4);
        SetGraphLineWidth(AddGVector(g, -0.144, 0.15, -0.04, 0.15, &gd::None), 18);
        Palette(AddGRect(g, -0.08, 0.2 - 0.015, 0.01, 0.015, &gd::None), 4);
        Palette(AddGCircle(g, 0.052, 0.082, 0.06, &gd::None), 2);
        Filled(RoundedRect(g, -0.04, 0.034, 0.1, 0.048, 0.024, &gd::None), Colour(h, "Chassis"));
        break;
    case Shape::kMicroMachine: {
        const rgb c = Colour(h, "Chassis");
        Filled(RoundedRect(g, 0, -0.27, 0.458, 0.27, 0.002, &gd::None), c);
        Filled(RoundedRect(g, 0.004, 0, 0.351, 0.02, 0.005, &gd::None), c);
        Filled(RoundedRect(g, 0.359, 0, 0.097, 0.02, 0.005, &gd::None), c);
        if (!second) {
            Filled(AddGRect(g, 0.4045, 0.02, 0.006, 0.008, &gd::None), c);
            Palette(AddGRect(g, 0.4065, 0.02, 0.002, 0.008, &gd::None), 6);
        }
        break;
    }
    case Shape::kPlate: {
        const rgb plate = Colour(h, "PlateColor"), knife = Colour(h, "KnifeColor"),
                  fork = Colour(h, "ForkColor");
        Filled(AddGCircle(g, 0, 0.12, 0.12, &KitchenGid::GPathPlate3), plate);
        Filled(AddGRect(g, 0, -0.03, 0.1, 0.01, &KitchenGid::GPathKnifeHandle), knife);
        Filled(AddGRect(g, -0.085, -0.03, 0.085, 0.012, &KitchenGid::GPathKnifeBlade), knife);
        Filled(AddGRect(g, 0, 0.26, 0.105, 0.01, &KitchenGid::GPathForkHandle), fork);
        Filled(AddGRect(g, -0.035, 0.25, 0.035, 0.025, &KitchenGid::GPathForkFrontMid), fork);
        for (int i = 0; i < 4; i++)
            Filled(
                AddGRect(g, -0.07, 0.25 + i * 0.0075, 0.035, 0.003, &KitchenGid::GPathForkFrontPin),
                fork);
        break;
    }
    case Shape::kGlass: {
        // Nothing until the object's first reshape: the class's graphs are empty.
        if (!obj) break;
        const double r = Real(obj, &kp::OuterRadius);
        const rgb c = Colour(obj, IsWineBottle(obj) ? "BottleColor" : "FluidColor");
        Filled(AddGCircle(g, 0, 0, r, &gd::None), c);
        if (!second && IsWineBottle(obj))
            AddGArc(g, 0, 0, r + 0.001, kPi / 4, 3 * kPi / 4, &gd::None);
        break;
    }
    case Shape::kBottle: {
        Graph* sub = AddSubGraph(g, 0, 0, 0, &gd::None);
        Palette(AddGCircle(sub, 0, 0, 0.035, &gd::None), 5);
        Palette(AddGCircle(sub, 0, 0, 0.01, &gd::None), 5);
        break;
    }
    case Shape::kCandleStick: {
        if (second) {
            AddGRect(g, -0.22, -0.015, 0.44, 0.03, &gd::None);
            break;
        }
        const rgb c = obj ? Colour(obj, "Candlestick") : MakeRgb(240, 0, 0);
        Filled(AddGRect(g, -0.23, -0.025, 0.05, 0.05, &gd::None), c);
        Filled(AddGRect(g, 0.23, 0.025, -0.05, -0.05, &gd::None), c);
        Filled(AddGRect(g, -0.22, -0.015, 0.44, 0.03, &gd::None), c);
        for (int i = 1; i <= 7; i++)
            Filled(AddGCircle(g, -0.22 + i * 0.44 / 8, 0, 0.0075, &gd::None), MakeRgb(240, 240, 0));
        break;
    }
    case Shape::kSmallCup: {
        const rgb cup = Colour(h, "CupColor"), fluid = Colour(h, "FluidColor");
        Graph* handle = AddGRect(g, 0.038, -0.004, 0.019, 0.008, &gd::None);
        Graph* body = AddGCircle(g, 0, 0, 0.04, &gd::None);
        Graph* top = AddGCircle(g, 0, 0, 0.033, &gd::None);
        if (!second) {
            Filled(handle, cup);
            Filled(body, cup);
            Filled(top, fluid);
        }
        break;
    }
    case Shape::kSaucer: {
        Graph* a = AddGCircle(g, 0, 0, 0.05, &gd::None);
        Graph* b = AddGCircle(g, 0, 0, 0.025, &gd::None);
        if (!second) {
            Filled(a, Colour(h, "PlateColor"));
            Filled(b, Colour(h, "PlateColor"));
        }
        break;
    }
    case Shape::kBowl: {
        const double r = Real(h, &zcp::radius);
        if (second) {
            AddGCircle(g, 0, 0, r, &gd::None);
            break;
        }
        Filled(AddGCircle(g, 0, 0, r, &gd::None), Colour(h, "BowlColor"));
        Filled(AddGCircle(g, 0, 0, r - 0.05, &gd::None), Colour(h, "BowlColor"));
        break;
    }
    case Shape::kBowl2: {
        const double r = Real(h, &zcp::radius);
        if (second) {
            AddGCircle(g, 0, 0, r, &gd::None);
            break;
        }
        // Twenty wedges of 18 degrees.
        Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
        GPathMoveToXY(path, 0, 0);
        for (int i = 0; i < 20; i++) {
            const double a = i * 18 * kDeg, b = (i + 1) * 18 * kDeg;
            GPathLineToXY(path, r * std::cos(a), r * std::sin(a));
            AddGPathRadiusArcTo(path, r * std::cos(b), r * std::sin(b), r);
            GPathLineToXY(path, 0, 0);
        }
        EndGPath(path, 1);
        Filled(path, Colour(h, "BowlColor"));
        break;
    }
    case Shape::kTray: {
        const double w = Real(h, &zcs::width), d = Real(h, &zcs::depth);
        Filled(RoundedRect(g, 0, 0, w, d, 0.02, &gd::GPath2), Colour(h, "EdgeColor"));
        if (!second)
            Filled(RoundedRect(g, 0.01, 0.01, w - 0.02, d - 0.02, 0.01, &gd::None),
                   Colour(h, "TrayColor"));
        break;
    }
    }
    return g;
}

// ---- handles and attaches ----

SnapClass* SnapClassOf(SnapKind kind)
{
    switch (kind) {
    case SnapKind::kSmall:
        return static_cast<SnapClass*>(LookupClass(kPkg, "SmallBasicSnapClass"));
    case SnapKind::kStretch:
        return static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    case SnapKind::kRadius:
        return static_cast<SnapClass*>(GetClass("ZR", "RadiusStretchClass"));
    default:
        return GetBasicSnapClass();
    }
}

EnumSym SnapTypeOf(SnapType t)
{
    if (t == SnapType::kNil) return &zt::NilSnap;
    if (t == SnapType::kCupToPlate) return &KitchenSnap::CupToPlate;
    return nullptr;
}

Snap* MakeSnaps(Snap* list, const Member& m, const PropertyHolder* h, const Snapper* obj)
{
    if (m.snap == SnapKind::kRadius) {
        const double r = Real(h, &zcp::radius);
        return BuildRoundSolidSnaps(list, {{&zcn::extendRadius, r, 0, 0, true, false},
                                           {&zcn::extendAngle1, 0, 0, 0, false, false},
                                           {&zcn::extendAngle2, 0, 0, 0, false, false},
                                           {&zcn::extendDepth, 0, 0, 0, false, false}});
    }
    if (list) BeginSnapReshape(list);
    double x = m.sx, y = m.sy;
    if (m.shape == Shape::kGlass) x = obj ? Real(obj, &kp::OuterRadius) : 0;
    if (m.shape == Shape::kTray) {
        x = Real(h, &zcs::width) / 2;
        y = Real(h, &zcs::depth) / 2;
    }
    const EnumSym name = m.snapType == SnapType::kCupToPlate || m.shape == Shape::kSaucer
                             ? &zn::center
                         : m.shape == Shape::kCandleStick ? &zn::right
                                                          : &zn::none;
    Snap* s = NewSnapXY(kPkg, SnapClassOf(m.snap), nullptr, x, y, m.heading, SnapTypeOf(m.snapType),
                        name);
    if (s && m.shape == Shape::kCandleStick) PutSnapZGroup(s, &zg::right);
    if (s && !list && m.marker) PutSnapShowSymbol(s, 1);
    return list ? list : s;
}

Attach* DrawAt(Attach* prev, EnumSym name, EnumSym group, double x, double y)
{
    Attach* a = AttachPointXY(prev, name, x, y, &zt::Draw);
    if (a) {
        PutAttachZGroup(a, group);
        PutAttachCarry(a);
    }
    return a;
}

Attach* MakeAttaches(Attach* list, const Member& m)
{
    switch (m.shape) {
    case Shape::kFruitBowl:
    case Shape::kDrinkGlas:
    case Shape::kCoffeeCup:
    case Shape::kSilverCup:
    case Shape::kCoffeeMachine: {
        if (list) BeginAttachReshape(list);
        Attach* a = DrawAt(nullptr, &zn::DrawCenter, &zg::DrawCenter, 0, 0);
        if (list) EndAttachReshape();
        return list ? list : a;
    }
    case Shape::kMicroMachine: {
        if (list) BeginAttachReshape(list);
        Attach* a = DrawAt(nullptr, &zn::DrawCenter, &zg::DrawCenter, 0.229, 0.135);
        if (list) EndAttachReshape();
        return list ? list : a;
    }
    case Shape::kPlate: {
        if (list) BeginAttachReshape(list);
        Attach* up = DrawAt(nullptr, &zn::DrawUp, &zg::DrawUp, 0, 0);
        DrawAt(up, &zn::DrawDown, &zg::DrawDown, 0, 0.24);
        if (list) EndAttachReshape();
        return list ? list : up;
    }
    case Shape::kCandleStick:
    case Shape::kSaucer: {
        if (list) BeginAttachReshape(list);
        const bool candle = m.shape == Shape::kCandleStick;
        const double x = candle ? 0.22 : 0;
        Attach* a = AttachPointXY(nullptr, candle ? &zn::right : &zn::center, x, 0,
                                  candle ? nullptr : &KitchenSnap::CupToPlate);
        if (a && candle) PutAttachZGroup(a, &zg::right);
        if (a && !list) AttachAngleXY(a, x, 0, 0, nullptr);
        if (list) EndAttachReshape();
        return list ? list : a;
    }
    default:
        return list;
    }
}

// ---- slots ----

template <class Fn> Fn ParentSlot(const Member& m, int32_t slot)
{
    return ClassSlot<Fn>(m.kitchenParent ? kPkg : "ZR", m.parent, slot);
}

void Graphs(Snapper* obj, const Member& m)
{
    PutObjGraphs(obj, PlanGraph(obj, m, false, obj), PlanGraph(obj, m, true, obj));
    InvalidateBoundBox(obj);
}

void Reshape(Snapper* obj)
{
    const Member* m = MemberOfObj(obj);
    if (!m) return;
    PutObjGraphs(obj, PlanGraph(obj, *m, false, obj), PlanGraph(obj, *m, true, obj));
    MakeSnaps(obj->snap, *m, obj, obj);
    if (obj->attach) MakeAttaches(obj->attach, *m);
    InvalidateBoundBox(obj);
}

void StateChanged(Snapper* obj)
{
    const Member* m = MemberOfObj(obj);
    if (!m) return;
    if (auto parent = ParentSlot<void (*)(Snapper*)>(*m, kStdUpdateStateChange)) parent(obj);
    ReshapeObj(obj);
}

void Enter(Snapper* obj, PointValue p)
{
    if (auto parent = ClassSlot<void (*)(Snapper*, PointValue)>("ZR", "ObjCenterClass", kStdEnter))
        parent(obj, p);
    ReshapeObj(obj);
}

void DropItem(Snapper* obj, PointValue p)
{
    const Member* m = MemberOfObj(obj);
    if (!m) return;
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(*m, kStdDrop)) parent(obj, p);
    switch (m->drop) {
    case Drop::kStandReshape:
        StandOnObjUnder(obj, p);
        ReshapeObj(obj);
        break;
    case Drop::kStand:
        StandOnObjUnder(obj, p);
        break;
    case Drop::kSink:
        StandOnObjUnder(obj, p);
        PutRealProp(obj, &zp::z, Real(obj, &zp::z) - 0.001);
        break;
    case Drop::kBottle:
        StandOnObjUnder(obj, TransformObjPos(obj, PointValue {0, 0}));
        ReshapeObj(obj);
        break;
    }
}

double StandOnZ(Snapper* obj, PointValue local)
{
    const Member* m = MemberOfObj(obj);
    const double z = Real(obj, &zp::z);
    if (!m) return z;
    switch (m->standOn) {
    case StandOn::kMicro:
        return z - 0.235;
    case StandOn::kSmallCup:
        return z - 0.05;
    case StandOn::kSaucer:
        return z - 0.003;
    case StandOn::kBowl: {
        const double c = std::hypot(local.x, local.y), e = Real(obj, &zcp::radius) - 0.05;
        return c > e || std::fabs(c - e) < 1e-10 ? z - 0.02 : z - 0.01;
    }
    case StandOn::kBowl2: {
        const double c = std::hypot(local.x, local.y);
        return z - (0.003 * std::cos(10 * kDeg) + std::sin(10 * kDeg) * std::cos(10 * kDeg) * c);
    }
    case StandOn::kMinusHeight:
        return StandOnObjZMinusHeight(obj, local);
    default:
        return z;
    }
}

void LimitRadius(Snapper*, double* radius)
{
    if (radius) *radius = LimitBowlRadius(*radius);
}

int32_t ShowMessage(Snapper* obj)
{
    const Member* m = MemberOfObj(obj);
    if (!m || !m->info) return 0;
    if (m->shape == Shape::kBowl || m->shape == Shape::kBowl2) {
        const double r = Real(obj, &zcp::radius);
        if (!HasProp(obj, &zcs::DontDisplayText) && HasDisplay(obj)) {
            SetDisplayFieldDist(obj, "R2Value", r);
            InvalidateDisplay(obj);
        }
        char dist[30], text[200];
        FormatDist(dist, sizeof dist, r);
        mSafeSPrintf(text, "%s, %s %s", GetRs(kPkg, m->info), GetRs(kPkg, "Radius"), dist);
        PutStatusText(text);
        return 1;
    }
    char key[100], text[100];
    if (!*m->info)
        mSafeSPrintf(key, "%s%s", ClassName(obj), "Info");
    else
        mSafeSPrintf(key, "%s", m->info);
    mSafeSPrintf(text, "%s", GetRs(kPkg, key));
    PutStatusText(text);
    return 1;
}

int32_t BowlBeginDisplay(Snapper* bowl)
{
    if (HasProp(bowl, &zcs::DontDisplayText)) return 0;
    SetDisplayTabs(bowl, GetRs(kPkg, "RadiusStretchTabs"));
    NewDisplayTextField(bowl, "R2", GetRs(kPkg, "Radius"), 1);
    NewDisplayValueField(bowl, "R2Value", 0);
    NewDisplayLine(bowl);
    return 1;
}

void Parts(Snapper* obj, ItemList* list)
{
    const Member* m = MemberOfObj(obj);
    if (!m) return;
    AddKitchenPart(list, m->article && MemberOf(ClassName(obj)) ? m->article : ClassName(obj));
}

Graph* ToolboxShape(Snapper* obj)
{
    const Member* m = MemberOfObj(obj);
    if (!m) return nullptr;
    if (m->toolbox == Toolbox::kDoubled) return ToolboxShapeDoubled(obj);
    if (IsWineBottle(obj))
        ReshapeObj(obj);
    else
        Graphs(obj, *m);
    Graph* copy = CopyGraph(GetObjGraph(obj));
    switch (m->toolbox) {
    case Toolbox::kGlass:
        PutGraphScale(copy, 2);
        return ScaleToolboxShapeOnSmallScreen(copy, 4);
    case Toolbox::kSmallScreen:
        return ScaleToolboxShapeOnSmallScreen(copy, m->toolboxScale);
    default:
        return copy;
    }
}

// ---- bodies ----

// The profile of a glass: foot, stem and bowl for a stemmed one, a tumbler otherwise; radius and
// height pairs from the axis at the foot round the outside to the axis at the rim.
std::vector<PointValue> GlassProfile(const GlassKind& g)
{
    const double h = g.height, r = g.outer;
    if (!g.fluid)  // the wine bottle: body, shoulder and neck
        return {{0, 0}, {r, 0}, {r, 0.6 * h}, {g.inner, 0.8 * h}, {g.inner, h}, {0, h}};
    if (g.stemmed) {
        const double stem = std::max(0.002, 2 * g.pillar);
        return {{0, 0},           {0.8 * r, 0},       {0.8 * r, 0.005}, {stem, 0.01},
                {stem, 0.45 * h}, {0.7 * r, 0.6 * h}, {r, h},           {0, h}};
    }
    return {{0, 0}, {0.85 * r, 0}, {r, h}, {0, h}};
}

void Body(Snapper* obj, KitchenBody& body)
{
    const Member* m = MemberOfObj(obj);
    if (!m) return;
    const char* glass = nullptr;
    auto glassy = [&body] {
        if (Obj3D last = body.Last()) PutPrimState3D(last, kPkg, "Glass", 1);
    };
    switch (m->shape) {
    case Shape::kFruitBowl:
        body.Lathe(0, 0, {{0, 0}, {0.07, 0}, {0.15, m->height}, {0, m->height}}, kSides,
                   "BowlColor");
        break;
    case Shape::kDrinkGlas:
        body.Lathe(0, 0, {{0, 0}, {0.03, 0}, {0.035, m->height}, {0, m->height}}, kSides, glass);
        glassy();
        body.Lathe(0, 0,
                   {{0, 0.005},
                    {0.025, 0.005},
                    {0.025, kFluidLevel * m->height},
                    {0, kFluidLevel * m->height}},
                   kSides, "FluidColor");
        break;
    case Shape::kCoffeeCup:
    case Shape::kSmallCup: {
        const double r = 0.04, h = m->height;
        body.Lathe(0, 0, {{0, 0}, {0.8 * r, 0}, {r, h}, {0, h}}, kSides, "CupColor");
        body.Box(r - 0.002, -0.004, 0.3 * h, 0.019, 0.008, 0.4 * h, "CupColor");
        break;
    }
    case Shape::kSilverCup:
        body.Box(-0.08, -0.08, 0, 0.16, 0.16, 0.03, "Foot");
        body.Lathe(0, 0, {{0, 0.03}, {0.02, 0.03}, {0.02, 0.12}, {0.08, m->height}, {0, m->height}},
                   kSides, "Cup");
        break;
    case Shape::kCoffeeMachine:
        body.Box(-0.12, 0, 0, 0.24, 0.18, m->height, "Chassis");
        body.Box(-0.07, 0.18, 0.12, 0.1, 0.03, 0.04, "FilterHolder");
        break;
    case Shape::kMicroMachine:
        body.Box(0, -0.27, 0, 0.458, 0.27, m->height, "Chassis");
        body.Box(0.359, 0, 0.02, 0.097, 0.005, m->height - 0.04, "Buttons");
        break;
    case Shape::kPlate:
        body.Lathe(0, 0.12, {{0, 0}, {0.08, 0}, {0.12, m->height}, {0, m->height}}, kSides,
                   "PlateColor");
        body.Box(-0.085, -0.03, 0, 0.185, 0.012, 0.003, "KnifeColor");
        body.Box(-0.07, 0.25, 0, 0.175, 0.025, 0.003, "ForkColor");
        break;
    case Shape::kGlass: {
        const GlassKind* g = GlassOfObj(obj);
        if (!g) break;
        GlassKind kind = *g;
        kind.height = Real(obj, &zcs::height);
        kind.outer = Real(obj, &kp::OuterRadius);
        if (!kind.fluid) {
            body.Lathe(0, 0, GlassProfile(kind), kSides, "BottleColor");
            body.Lathe(0, 0,
                       {{0, 0.15 * kind.height},
                        {kind.outer * 1.001, 0.15 * kind.height},
                        {kind.outer * 1.001, 0.45 * kind.height},
                        {0, 0.45 * kind.height}},
                       kSides, "BottleLabel");
            break;
        }
        body.Lathe(0, 0, GlassProfile(kind), kSides, nullptr);
        glassy();
        // A stemmed glass holds its drink in the bowl above the stem.
        const double top = (kind.stemmed ? 0.85 : kFluidLevel) * kind.height;
        const double base = kind.stemmed ? 0.62 * kind.height : 0.01;
        const double fr = kind.stemmed ? 0.8 * kind.outer : 0.9 * kind.outer;
        if (top > base)
            body.Lathe(0, 0, {{0, base}, {fr * 0.8, base}, {fr, top}, {0, top}}, kSides,
                       "FluidColor");
        break;
    }
    case Shape::kBottle: {
        const double h = m->height;
        const bool beer = IsKitchenClass(obj, "BeerBottle");
        body.Lathe(0, 0, {{0, 0}, {0.035, 0}, {0.035, 0.6 * h}, {0.01, 0.8 * h}, {0.01, h}, {0, h}},
                   kSides, glass);
        glassy();
        body.Lathe(0, 0, {{0, 0.15 * h}, {0.0355, 0.15 * h}, {0.0355, 0.45 * h}, {0, 0.45 * h}},
                   kSides, beer ? "BeerBottleLabel" : "SodaBottleLabel");
        body.Lathe(0, 0, {{0, 0.66 * h}, {0.03, 0.66 * h}, {0.02, 0.74 * h}, {0, 0.74 * h}}, kSides,
                   beer ? "BeerBottleSmallLabel" : "SodaBottleSmallLabel");
        break;
    }
    case Shape::kCandleStick:
        body.Box(-0.23, -0.025, 0, 0.05, 0.05, 0.02, "Candlestick");
        body.Box(0.18, -0.025, 0, 0.05, 0.05, 0.02, "Candlestick");
        body.Box(-0.22, -0.015, 0.08, 0.44, 0.03, 0.015, "Candlestick");
        body.Box(-0.01, -0.01, 0.02, 0.02, 0.02, 0.06, "Candlestick");
        for (int i = 1; i <= 7; i++)
            body.Lathe(-0.22 + i * 0.44 / 8, 0,
                       {{0, 0.095}, {0.0075, 0.095}, {0.0075, 0.15}, {0, 0.15}}, 12, "Candlestick");
        break;
    case Shape::kSaucer:
        body.Lathe(0, 0, {{0, 0}, {0.025, 0}, {0.05, m->height}, {0, m->height}}, kSides,
                   "PlateColor");
        break;
    case Shape::kBowl:
    case Shape::kBowl2: {
        const double r = Real(obj, &zcp::radius);
        body.Lathe(0, 0, {{0, 0}, {r - 0.05, 0}, {r, m->height}, {0, m->height}}, kSides,
                   "BowlColor");
        break;
    }
    case Shape::kTray: {
        const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
        const double h = Real(obj, &zcs::height);
        body.Box(0, 0, 0, w, d, h, "TrayColor");
        body.Box(0, 0, h, w, 0.01, 0.02, "EdgeColor");
        body.Box(0, d - 0.01, h, w, 0.01, 0.02, "EdgeColor");
        body.Box(0, 0.01, h, 0.01, d - 0.02, 0.02, "EdgeColor");
        body.Box(w - 0.01, 0.01, h, 0.01, d - 0.02, 0.02, "EdgeColor");
        break;
    }
    }
}

intptr_t Get3D(Snapper* obj, int32_t)
{
    KitchenBody body {obj, NewPSeq(8), Real(obj, &zp::z)};
    Body(obj, body);
    if (IsKitchenClass(obj, "CandleStick"))
        for (int i = body.parts->first; i <= body.parts->last; i++)
            NoShadowPrim3D(static_cast<Obj3D>(reinterpret_cast<uintptr_t>(body.parts->cells[i])));
    return static_cast<intptr_t>(FinishKitchenBody(body));
}

void CandleLight3D(Snapper* candlestick, int32_t)
{
    CandleLight lights[7];
    const int32_t n = GetCandleLights(candlestick, lights, 7);
    const char* colour =
        reinterpret_cast<const char*>(GetPropOrNil(candlestick, &StdCommonProp::LightColorStr));
    for (int32_t i = 0; i < n; i++)
        if (LtHandle light = NewNamedPointLight3D(lights[i].x, lights[i].y, lights[i].z,
                                                  lights[i].intensity, colour ? colour : "Yellow"))
            AppendLight3D(light);
}

// ---- classes ----

void PutSurfaces(SnapperClass* klass, const std::vector<SurfaceSpec>& surfaces)
{
    for (const SurfaceSpec& s : surfaces) {
        char picture[260] = "";
        if (s.picture != Picture::kNone)
            mSafeSPrintf(picture,
                         s.picture == Picture::kLogo ? "%s/res/logos/velklogo.jpg"
                                                     : "%s/res/logos/velklogo_cmyk.jpg",
                         GetHomeDir());
        PutKitchenSurface(klass, s.name, s.label, s.material, s.type, s.flag,
                          s.picture != Picture::kNone ? picture : nullptr);
    }
    if (!surfaces.empty()) LoadClassSurfaces(klass);
}

void SetSlots(SnapperClass* klass, const Member& m)
{
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrop, &DropItem);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    if (m.info) SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    if (m.standOn != StandOn::kInherit) SetStdSlot(klass, kStdStandOn3Dz, &StandOnZ);
    // The glasses' base is no entry of the page: only its kinds draw a toolbox picture.
    if (m.toolbox != Toolbox::kInherit && m.shape != Shape::kGlass)
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    switch (m.shape) {
    case Shape::kSmallCup:
    case Shape::kSaucer:
    case Shape::kBowl:
    case Shape::kBowl2:
        SetStdSlot(klass, kStdUpdateStateChange, &StateChanged);
        break;
    case Shape::kGlass:
        SetStdSlot(klass, kStdEnter, &Enter);
        break;
    case Shape::kCandleStick:
        SetStdSlot(klass, kStdGetLight3D, &CandleLight3D);
        break;
    default:
        break;
    }
    if (m.shape == Shape::kBowl || m.shape == Shape::kBowl2) {
        SetStdSlot(klass, kStdLimitRadius, &LimitRadius);
        SetStdSlot(klass, kStdBeginDisplay, &BowlBeginDisplay);
    }
}

void PutDefaults(SnapperClass* klass, const Member& m)
{
    PutProp(klass, &zp::AllowCopyTo25D, 1);
    switch (m.shape) {
    case Shape::kGlass:
        PutRealProp(klass, &zp::z, 0);
        break;
    case Shape::kCandleStick:
        PutRealProp(klass, &zcs::width, 0.44);
        PutRealProp(klass, &zcs::depth, 0.03);
        PutProp(klass, &zp::LightOn, 0);
        PutProp(klass, &StdCommonProp::LightColor, 3);
        PutStrProp(klass, &StdCommonProp::LightColorStr, "Yellow");
        PutRealProp(klass, &StdCommonProp::LightBrightness, 60);
        break;
    case Shape::kBowl:
    case Shape::kBowl2:
        PutRealProp(klass, &zcp::radius, 0.2);
        PutRealProp(klass, &zcp::stepRadius, 0.01);
        PutRealProp(klass, &zcp::radiusExtendDir, 0);
        PutRealProp(klass, &zcp::minRadius, 0.2);
        PutRealProp(klass, &zcp::maxRadius, 0.3);
        PutRealProp(klass, &zcs::depth, 0.001);
        PutPointProp(klass, &zcp::basePoint, 0, 0);
        PutRealProp(klass, &zcs::stepDepth, 1);
        PutRealProp(klass, &zcs::minDepth, 0.001);
        PutRealProp(klass, &zcs::maxDepth, 0.001);
        PutRealProp(klass, &zcp::angle1, 0);
        PutRealProp(klass, &zcp::angle2, 0);
        break;
    case Shape::kTray:
        PutRealProp(klass, &zcs::width, 0.5);
        PutRealProp(klass, &zcs::depth, 0.35);
        PutRealProp(klass, &zcs::height, 0.005);
        break;
    default:
        break;
    }
}

SnapperClass* Define(const char* name, SnapperClass* parent)
{
    if (!parent) return nullptr;
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    return klass;
}

void Finish(SnapperClass* klass, const Member& m)
{
    PutClassGraphs(klass, PlanGraph(klass, m, false, nullptr), PlanGraph(klass, m, true, nullptr));
    PutClassSnaps(klass, MakeSnaps(nullptr, m, klass, nullptr), 0.9, MakeAttaches(nullptr, m));
    if (m.secondLayer) PutClassSecondLayer(klass, 1, 0, PointValue {0.1, 0.1});
}

void InitMember(const char* name)
{
    const Member* m = MemberOf(name);
    if (!m) return;
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", m->parent));
    SnapperClass* klass = Define(name, parent);
    if (!klass) return;
    SetSlots(klass, *m);
    PutDefaults(klass, *m);
    PutSurfaces(klass, m->surfaces);
    Finish(klass, *m);
}

void InitGlassKind(const char* name)
{
    const GlassKind* g = GlassOf(name);
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "BasicVessaGlass"));
    if (!g || !parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    PutRealProp(klass, &zcs::height, g->height);
    PutRealProp(klass, &kp::OuterRadius, g->outer);
    PutRealProp(klass, &kp::InnerRadius, g->inner);
    if (g->pillar > 0) PutRealProp(klass, &kp::PillarRadius, g->pillar);
    if (g->base > 0) PutRealProp(klass, &kp::BaseRadius, g->base);
    if (g->fluid) {
        PutKitchenSurface(klass, "FluidColor", "SrfFluid", g->fluid);
    } else {
        char logo[260];
        mSafeSPrintf(logo, "%s/res/logos/velklogo.jpg", GetHomeDir());
        PutKitchenSurface(klass, "BottleColor", "SrfBottle", "GreenGlass");
        PutKitchenSurface(klass, "BottleLabel", "SrfLabel", "White", kSurfaceTexture, 0, logo);
    }
    LoadClassSurfaces(klass);
    const Member& base = *MemberOf("BasicVessaGlass");
    PutClassGraphs(klass, PlanGraph(klass, base, false, nullptr),
                   PlanGraph(klass, base, true, nullptr));
    PutClassSnaps(klass, MakeSnaps(nullptr, base, klass, nullptr), 0.9, nullptr);
}

#define TABLEWARE_INIT(n) \
    void Init##n() { InitMember(#n); }
TABLEWARE_INIT(FruitBowl)
TABLEWARE_INIT(DrinkGlas)
TABLEWARE_INIT(CoffeeCup)
TABLEWARE_INIT(SilverCup)
TABLEWARE_INIT(CoffeeMachine)
TABLEWARE_INIT(MicroMachine)
TABLEWARE_INIT(PlateWithForkAndKnife)
TABLEWARE_INIT(BasicVessaGlass)
TABLEWARE_INIT(BeerBottle)
TABLEWARE_INIT(SodaBottle)
TABLEWARE_INIT(CandleStick)
TABLEWARE_INIT(SmallCoffeeCup)
TABLEWARE_INIT(SmallCoffeeCupPlate)
TABLEWARE_INIT(Bowl)
TABLEWARE_INIT(Bowl2)
TABLEWARE_INIT(KitchenTray)
#undef TABLEWARE_INIT
#define GLASS_INIT(n) \
    void Init##n() { InitGlassKind(#n); }
GLASS_INIT(VessaShotGlass)
GLASS_INIT(VessaWhiteWineGlass)
GLASS_INIT(VessaRedWineGlass)
GLASS_INIT(VessaBeerGlass)
GLASS_INIT(VessaCognacGlass)
GLASS_INIT(VessaChampagneGlass)
GLASS_INIT(VessaMartiniGlass)
GLASS_INIT(VessaBeerMugGlass)
GLASS_INIT(WineBottle)
#undef GLASS_INIT

struct InitRow {
    const char* name;
    void (*init)();
};
#define ROW(n) {#n, &Init##n},
const InitRow kInits[] = {
    ROW(FruitBowl) ROW(DrinkGlas) ROW(CoffeeCup) ROW(SilverCup) ROW(CoffeeMachine) ROW(MicroMachine)
        ROW(PlateWithForkAndKnife) ROW(BasicVessaGlass) ROW(BeerBottle) ROW(SodaBottle)
            ROW(CandleStick) ROW(SmallCoffeeCup) ROW(SmallCoffeeCupPlate) ROW(Bowl) ROW(Bowl2)
                ROW(KitchenTray) ROW(VessaShotGlass) ROW(VessaWhiteWineGlass) ROW(VessaRedWineGlass)
                    ROW(VessaBeerGlass) ROW(VessaCognacGlass) ROW(VessaChampagneGlass)
                        ROW(VessaMartiniGlass) ROW(VessaBeerMugGlass) ROW(WineBottle)};
#undef ROW

}  // namespace

void (*GetTablewareInit(const char* name))()
{
    for (const InitRow& row : kInits)
        if (name && !std::strcmp(row.name, name)) return row.init;
    return nullptr;
}

double LimitBowlRadius(double wanted)
{
    return wanted < 0.25 && std::fabs(wanted - 0.25) >= 1e-10 ? 0.2 : 0.3;
}

int32_t GetCandleLights(Snapper* candlestick, CandleLight* lights, int32_t capacity)
{
    if (!candlestick || !lights || !HasProp(candlestick, &zp::LightOn) ||
        GetProp(candlestick, &zp::LightOn) == 0)
        return 0;
    const double z = Real(candlestick, &zp::z);
    const double intensity = Real(candlestick, &StdCommonProp::LightBrightness) / 200;
    const double t = 1.1891891891891893;
    int32_t n = 0, k = 0;
    for (int32_t i = 0; i < 7 && n < capacity; i++) {
        k += i <= 3 ? 1 : -1;
        const double level = k == 4 ? z - 0.095 - 0.006 - t * 0.055 * 0.8 - 0.0275
                                    : z - 0.095 - 0.006 - t * 0.055 * (0.8 * k);
        // Along the bar in its own frame, however the candlestick is turned.
        const PointValue p =
            TransformObjPos(candlestick, PointValue {-0.22 + (i + 1) * 0.44 / 8, -0.015});
        lights[n++] = {p.x, p.y, level, intensity};
    }
    return n;
}
