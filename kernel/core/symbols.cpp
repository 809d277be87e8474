// The kernel symbol table and the start of the core modules.
#include "kernel/core/symbols.h"

#include <iterator>

#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/level/level.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

namespace zn {
zname none, center, top, bottom, left, right, upLeft, downLeft, upRight, downRight, up, down,
    corner, left2, right2, middle, unused1111, up2, down2, DrawCenter, DrawTop, DrawBottom,
    DrawLeft, DrawRight, DrawUpLeft, DrawDownLeft, DrawUpRight, DrawDownRight, DrawUp, DrawDown,
    LeftSpacing, RightSpacing, SnapperChanged, chair, chair2, chair3, chair4, chair5, chair6,
    chair7, chair8, tablet, tablet2, computer, computer2, screen, screen2, keyboard, keyboard2,
    mouse, cpu, telephone, telephone2, origo, QuenbyPoint, SittingPerson, Overhead, center2;
}  // namespace zn
namespace zt {
snaptype any, left, right, center, corner, Draw, NilDraw, chair, tablet, computer, screen,
    screenSide, keyboard, mouse, cpu, telephone, EUPall, WallUpLine, WallDownLine, NilSnap,
    SittingPerson, MultiSelect, Overhead, SpdWindowMidPoint;
}  // namespace zt
namespace zg {
zgroup none, dflt, n0, center, top, bottom, left, right, upLeft, downLeft, upRight, downRight, up,
    down, corner, DrawCenter, DrawTop, DrawBottom, DrawLeft, DrawRight, DrawUpLeft, DrawDownLeft,
    DrawUpRight, DrawDownRight, DrawUp, DrawDown, center2, top2, bottom2, left2, right2, upLeft2,
    downLeft2, upRight2, downRight2, up2, down2, Spacing, Table, Side, chair, chair2, tablet,
    computer, screen, keyboard, cpu, telephone, QuenbyPoint, SittingPerson, MultiSelect, Overhead;
}  // namespace zg
namespace gd {
gid Point, Vector, Line, Rect, Polygon, Arc, Arc2, Circle, Shade, ShadeCircle, GPath, GPath2,
    GPath3, GPath4, Surface, Left, Right, Up, Down, Center, Up2, Down2, Left2, Right2, Center2,
    UpRight, DownRight, UpLeft, DownLeft, UpRight2, DownRight2, UpLeft2, DownLeft2, Text, In, Out,
    Frame, DrawObj, None, Seat, Back, Arms, LabelText, DimensionsText, DecorLeft, DecorRight,
    DecorUp, DecorDown, Graph, Border, Bezier;
}  // namespace gd
namespace zp {
property selectIconPos, LineType, LineColor, FillColor, TmpVisible, DrawProps, Tmp, z, StandOnZ,
    RoomLev1, RoomLev2, RoomLev3, RoomName, AltNr, State, Red, Green, Blue, IsLeft, Room, RoomSet,
    RoomConnected, Hidden, IsUp, TxtSpcName, Price, NrOfPillarCuts, RGBColor, RGBColor2, DTAssemble,
    DTNotOnPrinter, Text, TextPoint, TargaImageFileName, Discount, AutoInserted,
    DontRemoveEdgeSnapStat, IgnoreObjStandOnZ, WallLeftHeight, WallRightHeight, AutoTestTwoStepSnap,
    AutoTestTwoStepExtendSnap, GraphLayers2, PasteAnimate, PasteAnimateRefSet, PasteAnimateP,
    Invisible, TopLayerOutLine, AllowCopyTo25D, IsCust25D, LockZ, ClassDefaultLayer,
    ClassDefaultLayer2, ExtraGraphStyle, ExtraGraphCount, ExtraGraphDP, IsInToolbox,
    LockedOnDrawing, TmpLockedOnDrawing, ForceReshape, FloorLevel, IgnoreByLevel, LightOn, NoParts,
    HasScaleDependentGraphs, DTNotOnACadExport, NoPos, NoPosSet, ACad3Data, DwgDataRef,
    DefaultColorClassName, PrintFramePrio, CantSetDefaultColor, rid, ref, refCount, refCompany,
    refTab, copySaved, ref0, OneOneRef, Ref0Set, constrain, constrainedBy, constraintRecompute;
}  // namespace zp

namespace {

const KernelSymbol kSymbols[] = {
    {&zn::none, "zname", "none"},
    {&zn::center, "zname", "center"},
    {&zn::top, "zname", "top"},
    {&zn::bottom, "zname", "bottom"},
    {&zn::left, "zname", "left"},
    {&zn::right, "zname", "right"},
    {&zn::upLeft, "zname", "upLeft"},
    {&zn::downLeft, "zname", "downLeft"},
    {&zn::upRight, "zname", "upRight"},
    {&zn::downRight, "zname", "downRight"},
    {&zn::up, "zname", "up"},
    {&zn::down, "zname", "down"},
    {&zn::corner, "zname", "corner"},
    {&zn::left2, "zname", "left2"},
    {&zn::right2, "zname", "right2"},
    {&zn::middle, "zname", "middle"},
    {&zn::unused1111, "zname", "unused1111"},
    {&zn::up2, "zname", "up2"},
    {&zn::down2, "zname", "down2"},
    {&zn::DrawCenter, "zname", "DrawCenter"},
    {&zn::DrawTop, "zname", "DrawTop"},
    {&zn::DrawBottom, "zname", "DrawBottom"},
    {&zn::DrawLeft, "zname", "DrawLeft"},
    {&zn::DrawRight, "zname", "DrawRight"},
    {&zn::DrawUpLeft, "zname", "DrawUpLeft"},
    {&zn::DrawDownLeft, "zname", "DrawDownLeft"},
    {&zn::DrawUpRight, "zname", "DrawUpRight"},
    {&zn::DrawDownRight, "zname", "DrawDownRight"},
    {&zn::DrawUp, "zname", "DrawUp"},
    {&zn::DrawDown, "zname", "DrawDown"},
    {&zn::LeftSpacing, "zname", "LeftSpacing"},
    {&zn::RightSpacing, "zname", "RightSpacing"},
    {&zn::SnapperChanged, "zname", "SnapperChanged"},
    {&zn::chair, "zname", "chair"},
    {&zn::chair2, "zname", "chair2"},
    {&zn::chair3, "zname", "chair3"},
    {&zn::chair4, "zname", "chair4"},
    {&zn::chair5, "zname", "chair5"},
    {&zn::chair6, "zname", "chair6"},
    {&zn::chair7, "zname", "chair7"},
    {&zn::chair8, "zname", "chair8"},
    {&zn::tablet, "zname", "tablet"},
    {&zn::tablet2, "zname", "tablet2"},
    {&zn::computer, "zname", "computer"},
    {&zn::computer2, "zname", "computer2"},
    {&zn::screen, "zname", "screen"},
    {&zn::screen2, "zname", "screen2"},
    {&zn::keyboard, "zname", "keyboard"},
    {&zn::keyboard2, "zname", "keyboard2"},
    {&zn::mouse, "zname", "mouse"},
    {&zn::cpu, "zname", "cpu"},
    {&zn::telephone, "zname", "telephone"},
    {&zn::telephone2, "zname", "telephone2"},
    {&zn::origo, "zname", "origo"},
    {&zn::QuenbyPoint, "zname", "QuenbyPoint"},
    {&zn::SittingPerson, "zname", "SittingPerson"},
    {&zn::Overhead, "zname", "Overhead"},
    {&zn::center2, "zname", "center2"},
    {&zt::any, "snaptype", "any"},
    {&zt::left, "snaptype", "left"},
    {&zt::right, "snaptype", "right"},
    {&zt::center, "snaptype", "center"},
    {&zt::corner, "snaptype", "corner"},
    {&zt::Draw, "snaptype", "Draw"},
    {&zt::NilDraw, "snaptype", "NilDraw"},
    {&zt::chair, "snaptype", "chair"},
    {&zt::tablet, "snaptype", "tablet"},
    {&zt::computer, "snaptype", "computer"},
    {&zt::screen, "snaptype", "screen"},
    {&zt::screenSide, "snaptype", "screenSide"},
    {&zt::keyboard, "snaptype", "keyboard"},
    {&zt::mouse, "snaptype", "mouse"},
    {&zt::cpu, "snaptype", "cpu"},
    {&zt::telephone, "snaptype", "telephone"},
    {&zt::EUPall, "snaptype", "EUPall"},
    {&zt::WallUpLine, "snaptype", "WallUpLine"},
    {&zt::WallDownLine, "snaptype", "WallDownLine"},
    {&zt::NilSnap, "snaptype", "NilSnap"},
    {&zt::SittingPerson, "snaptype", "SittingPerson"},
    {&zt::MultiSelect, "snaptype", "MultiSelect"},
    {&zt::Overhead, "snaptype", "Overhead"},
    {&zt::SpdWindowMidPoint, "snaptype", "SpdWindowMidPoint"},
    {&zg::none, "zgroup", "none"},
    {&zg::dflt, "zgroup", "default"},
    {&zg::n0, "zgroup", "0"},
    {&zg::center, "zgroup", "center"},
    {&zg::top, "zgroup", "top"},
    {&zg::bottom, "zgroup", "bottom"},
    {&zg::left, "zgroup", "left"},
    {&zg::right, "zgroup", "right"},
    {&zg::upLeft, "zgroup", "upLeft"},
    {&zg::downLeft, "zgroup", "downLeft"},
    {&zg::upRight, "zgroup", "upRight"},
    {&zg::downRight, "zgroup", "downRight"},
    {&zg::up, "zgroup", "up"},
    {&zg::down, "zgroup", "down"},
    {&zg::corner, "zgroup", "corner"},
    {&zg::DrawCenter, "zgroup", "DrawCenter"},
    {&zg::DrawTop, "zgroup", "DrawTop"},
    {&zg::DrawBottom, "zgroup", "DrawBottom"},
    {&zg::DrawLeft, "zgroup", "DrawLeft"},
    {&zg::DrawRight, "zgroup", "DrawRight"},
    {&zg::DrawUpLeft, "zgroup", "DrawUpLeft"},
    {&zg::DrawDownLeft, "zgroup", "DrawDownLeft"},
    {&zg::DrawUpRight, "zgroup", "DrawUpRight"},
    {&zg::DrawDownRight, "zgroup", "DrawDownRight"},
    {&zg::DrawUp, "zgroup", "DrawUp"},
    {&zg::DrawDown, "zgroup", "DrawDown"},
    {&zg::center2, "zgroup", "center2"},
    {&zg::top2, "zgroup", "top2"},
    {&zg::bottom2, "zgroup", "bottom2"},
    {&zg::left2, "zgroup", "left2"},
    {&zg::right2, "zgroup", "right2"},
    {&zg::upLeft2, "zgroup", "upLeft2"},
    {&zg::downLeft2, "zgroup", "downLeft2"},
    {&zg::upRight2, "zgroup", "upRight2"},
    {&zg::downRight2, "zgroup", "downRight2"},
    {&zg::up2, "zgroup", "up2"},
    {&zg::down2, "zgroup", "down2"},
    {&zg::Spacing, "zgroup", "Spacing"},
    {&zg::Table, "zgroup", "Table"},
    {&zg::Side, "zgroup", "Side"},
    {&zg::chair, "zgroup", "chair"},
    {&zg::chair2, "zgroup", "chair2"},
    {&zg::tablet, "zgroup", "tablet"},
    {&zg::computer, "zgroup", "computer"},
    {&zg::screen, "zgroup", "screen"},
    {&zg::keyboard, "zgroup", "keyboard"},
    {&zg::cpu, "zgroup", "cpu"},
    {&zg::telephone, "zgroup", "telephone"},
    {&zg::QuenbyPoint, "zgroup", "QuenbyPoint"},
    {&zg::SittingPerson, "zgroup", "SittingPerson"},
    {&zg::MultiSelect, "zgroup", "MultiSelect"},
    {&zg::Overhead, "zgroup", "Overhead"},
    {&gd::Point, "gid", "Point"},
    {&gd::Vector, "gid", "Vector"},
    {&gd::Line, "gid", "Line"},
    {&gd::Rect, "gid", "Rect"},
    {&gd::Polygon, "gid", "Polygon"},
    {&gd::Arc, "gid", "Arc"},
    {&gd::Arc2, "gid", "Arc2"},
    {&gd::Circle, "gid", "Circle"},
    {&gd::Shade, "gid", "Shade"},
    {&gd::ShadeCircle, "gid", "ShadeCircle"},
    {&gd::GPath, "gid", "GPath"},
    {&gd::GPath2, "gid", "GPath2"},
    {&gd::GPath3, "gid", "GPath3"},
    {&gd::GPath4, "gid", "GPath4"},
    {&gd::Surface, "gid", "Surface"},
    {&gd::Left, "gid", "Left"},
    {&gd::Right, "gid", "Right"},
    {&gd::Up, "gid", "Up"},
    {&gd::Down, "gid", "Down"},
    {&gd::Center, "gid", "Center"},
    {&gd::Up2, "gid", "Up2"},
    {&gd::Down2, "gid", "Down2"},
    {&gd::Left2, "gid", "Left2"},
    {&gd::Right2, "gid", "Right2"},
    {&gd::Center2, "gid", "Center2"},
    {&gd::UpRight, "gid", "UpRight"},
    {&gd::DownRight, "gid", "DownRight"},
    {&gd::UpLeft, "gid", "UpLeft"},
    {&gd::DownLeft, "gid", "DownLeft"},
    {&gd::UpRight2, "gid", "UpRight2"},
    {&gd::DownRight2, "gid", "DownRight2"},
    {&gd::UpLeft2, "gid", "UpLeft2"},
    {&gd::DownLeft2, "gid", "DownLeft2"},
    {&gd::Text, "gid", "Text"},
    {&gd::In, "gid", "In"},
    {&gd::Out, "gid", "Out"},
    {&gd::Frame, "gid", "Frame"},
    {&gd::DrawObj, "gid", "DrawObj"},
    {&gd::None, "gid", "None"},
    {&gd::Seat, "gid", "Seat"},
    {&gd::Back, "gid", "Back"},
    {&gd::Arms, "gid", "Arms"},
    {&gd::LabelText, "gid", "LabelText"},
    {&gd::DimensionsText, "gid", "DimensionsText"},
    {&gd::DecorLeft, "gid", "DecorLeft"},
    {&gd::DecorRight, "gid", "DecorRight"},
    {&gd::DecorUp, "gid", "DecorUp"},
    {&gd::DecorDown, "gid", "DecorDown"},
    {&gd::Graph, "gid", "Graph"},
    {&gd::Border, "gid", "Border"},
    {&gd::Bezier, "gid", "Bezier"},
};

struct KernelProperty {
    property* symbol;
    const char* name;
    PropType type;
    bool saved;
};

const KernelProperty kProperties[] = {
    {&zp::selectIconPos, "selectIconPos", PROP_POINT, true},
    {&zp::LineType, "LineType", PROP_ENUM, true},
    {&zp::LineColor, "LineColor", PROP_ENUM, true},
    {&zp::FillColor, "FillColor", PROP_ENUM, true},
    {&zp::TmpVisible, "TmpVisible", PROP_BOOL, false},
    {&zp::DrawProps, "DrawProps", PROP_INT, true},
    {&zp::Tmp, "Tmp", PROP_INT, false},
    {&zp::z, "z", PROP_REAL, true},
    {&zp::StandOnZ, "StandOnZ", PROP_REAL, true},
    {&zp::RoomLev1, "RoomLev1", PROP_STR, true},
    {&zp::RoomLev2, "RoomLev2", PROP_STR, true},
    {&zp::RoomLev3, "RoomLev3", PROP_STR, true},
    {&zp::RoomName, "RoomName", PROP_STR, true},
    {&zp::AltNr, "AltNr", PROP_INT, true},
    {&zp::State, "State", PROP_INT, true},
    {&zp::Red, "Red", PROP_INT, true},
    {&zp::Green, "Green", PROP_INT, true},
    {&zp::Blue, "Blue", PROP_INT, true},
    {&zp::IsLeft, "IsLeft", PROP_BOOL, true},
    {&zp::Room, "Room", PROP_SNAPPER, true},
    {&zp::RoomSet, "RoomSet", PROP_SNAPPERSET, true},
    {&zp::RoomConnected, "RoomConnected", PROP_BOOL, true},
    {&zp::Hidden, "Hidden", PROP_BOOL, true},
    {&zp::IsUp, "IsUp", PROP_BOOL, true},
    {&zp::TxtSpcName, "TxtSpcName", PROP_STR, true},
    {&zp::Price, "Price", PROP_REAL, true},
    {&zp::NrOfPillarCuts, "NrOfPillarCuts", PROP_INT, true},
    {&zp::RGBColor, "RGBColor", PROP_RGB, true},
    {&zp::RGBColor2, "RGBColor2", PROP_RGB, true},
    {&zp::DTAssemble, "DTAssemble", PROP_BOOL, true},
    {&zp::DTNotOnPrinter, "DTNotOnPrinter", PROP_BOOL, true},
    {&zp::Text, "Text", PROP_STR, true},
    {&zp::TextPoint, "TextPoint", PROP_POINT, true},
    {&zp::TargaImageFileName, "TargaImageFileName", PROP_STR, true},
    {&zp::Discount, "Discount", PROP_REAL, true},
    {&zp::AutoInserted, "AutoInserted", PROP_BOOL, true},
    {&zp::DontRemoveEdgeSnapStat, "DontRemoveEdgeSnapStat", PROP_BOOL, true},
    {&zp::IgnoreObjStandOnZ, "IgnoreObjStandOnZ", PROP_BOOL, true},
    {&zp::WallLeftHeight, "WallLeftHeight", PROP_REAL, true},
    {&zp::WallRightHeight, "WallRightHeight", PROP_REAL, true},
    {&zp::AutoTestTwoStepSnap, "AutoTestTwoStepSnap", PROP_BOOL, true},
    {&zp::AutoTestTwoStepExtendSnap, "AutoTestTwoStepExtendSnap", PROP_BOOL, true},
    {&zp::GraphLayers2, "GraphLayers2", PROP_SEQ, true},
    {&zp::PasteAnimate, "PasteAnimate", PROP_BOOL, true},
    {&zp::PasteAnimateRefSet, "PasteAnimateRefSet", PROP_SNAPPERSET, true},
    {&zp::PasteAnimateP, "PasteAnimateP", PROP_POINT, true},
    {&zp::Invisible, "Invisible", PROP_BOOL, true},
    {&zp::TopLayerOutLine, "TopLayerOutLine", PROP_BOOL, true},
    {&zp::AllowCopyTo25D, "AllowCopyTo25D", PROP_BOOL, true},
    {&zp::IsCust25D, "IsCust25D", PROP_BOOL, true},
    {&zp::LockZ, "LockZ", PROP_BOOL, true},
    {&zp::ClassDefaultLayer, "ClassDefaultLayer", PROP_INT, true},
    {&zp::ClassDefaultLayer2, "ClassDefaultLayer2", PROP_INT, true},
    {&zp::ExtraGraphStyle, "ExtraGraphStyle", PROP_INT, true},
    {&zp::ExtraGraphCount, "ExtraGraphCount", PROP_INT, true},
    {&zp::ExtraGraphDP, "ExtraGraphDP", PROP_POINT, true},
    {&zp::IsInToolbox, "IsInToolbox", PROP_BOOL, true},
    {&zp::LockedOnDrawing, "LockedOnDrawing", PROP_BOOL, true},
    {&zp::TmpLockedOnDrawing, "TmpLockedOnDrawing", PROP_BOOL, false},
    {&zp::ForceReshape, "ForceReshape", PROP_BOOL, true},
    {&zp::FloorLevel, "FloorLevel", PROP_STRUCTPTR, true},
    {&zp::IgnoreByLevel, "IgnoreByLevel", PROP_BOOL, true},
    {&zp::LightOn, "LightOn", PROP_BOOL, true},
    {&zp::NoParts, "NoParts", PROP_BOOL, false},
    {&zp::HasScaleDependentGraphs, "HasScaleDependentGraphs", PROP_BOOL, false},
    {&zp::DTNotOnACadExport, "DTNotOnACadExport", PROP_BOOL, true},
    {&zp::NoPos, "NoPos", PROP_SNAPPER, true},
    {&zp::NoPosSet, "NoPosSet", PROP_SNAPPERSET, true},
    {&zp::ACad3Data, "ACad3Data", PROP_STRUCTPTR, true},
    {&zp::DwgDataRef, "DwgDataRef", PROP_STRUCTPTR, true},
    {&zp::DefaultColorClassName, "DefaultColorClassName", PROP_PTR, false},
    {&zp::PrintFramePrio, "PrintFramePrio", PROP_INT, true},
    {&zp::CantSetDefaultColor, "CantSetDefaultColor", PROP_BOOL, true},
    {&zp::rid, "rid", PROP_INT, true},
    {&zp::ref, "ref", PROP_SNAPPER, true},
    {&zp::refCount, "refCount", PROP_INT, true},
    {&zp::refCompany, "refCompany", PROP_STR, true},
    {&zp::refTab, "refTab", PROP_STR, true},
    {&zp::copySaved, "copySaved", PROP_BOOL, true},
    {&zp::ref0, "ref0", PROP_SNAPPER, true},
    {&zp::OneOneRef, "OneOneRef", PROP_BOOL, true},
    {&zp::Ref0Set, "Ref0Set", PROP_SNAPPERSET, true},
    {&zp::constrain, "constrain", PROP_PTR, true},
    {&zp::constrainedBy, "constrainedBy", PROP_PTR, true},
    {&zp::constraintRecompute, "constraintRecompute", PROP_PTR, true},
};

// The full table: names, then properties, then the null snap type.
struct AllSymbols {
    KernelSymbol entries[std::size(kSymbols) + std::size(kProperties) + 1];
    AllSymbols()
    {
        size_t n = 0;
        for (const KernelSymbol& s : kSymbols) entries[n++] = s;
        for (const KernelProperty& p : kProperties) entries[n++] = {p.symbol, "property", p.name};
        entries[n] = {nullptr, "snaptype", "nil"};
    }
};

const AllSymbols& All()
{
    static const AllSymbols all;
    return all;
}

void RegisterSymbol(const KernelSymbol& s)
{
    char name[200];
    snprintf(name, sizeof name, "ZR:%s(%s)", s.kind, s.name);
    Enum(s.id, name);
}

}  // namespace

const KernelSymbol* GetKernelSymbols(size_t* count)
{
    *count = std::size(All().entries);
    return All().entries;
}

void InitKernelSymbols()
{
    for (const KernelSymbol& s : kSymbols) RegisterSymbol(s);
    // The methods of Room and NoPos (room module, undo) and of FloorLevel, ACad3Data and
    // DwgDataRef (building levels, ACad3 and DWG exchange) are registered by those modules when
    // they start; until then the values are kept and freed as plain words.
    for (const KernelProperty& p : kProperties) {
        PutPropType(p.symbol, p.type);
        if (!p.saved) PutPropNoSave(p.symbol);
        RegisterSymbol({p.symbol, "property", p.name});
    }
    RegisterSymbol(All().entries[std::size(All().entries) - 1]);

    // The core modules, in their order of start.
    InitGraphShadowColor();
    InitOutputStack();
    InitLayers();
    // The reference tables start here when they exist.
    InitDeadpool();
    InitGridModule();
    // Then the price recalculation job (every 300 ms), undo and the building levels.
    InitUndo();
    InitAutoInsert();
    InitLevels();
}
