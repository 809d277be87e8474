// The kernel's own symbols of the object model: snap and attach names (zn), the groups in which
// snaps connect (zg), snap types (zt), graph node ids (gd) and property keys (zp). They are
// registered by name once at start-up; drawing files store them by those names, so every name is
// part of the file format. The C++ names of "ZR:zgroup(default)" and "ZR:zgroup(0)" are
// zg::dflt and zg::n0.
#pragma once

#include <cstddef>

#include "kernel/basic/enum.h"

namespace zn {
extern zname none, center, top, bottom, left, right, upLeft, downLeft, upRight, downRight, up, down,
    corner, left2, right2, middle, unused1111, up2, down2, DrawCenter, DrawTop, DrawBottom,
    DrawLeft, DrawRight, DrawUpLeft, DrawDownLeft, DrawUpRight, DrawDownRight, DrawUp, DrawDown,
    LeftSpacing, RightSpacing, SnapperChanged, chair, chair2, chair3, chair4, chair5, chair6,
    chair7, chair8, tablet, tablet2, computer, computer2, screen, screen2, keyboard, keyboard2,
    mouse, cpu, telephone, telephone2, origo, QuenbyPoint, SittingPerson, Overhead, center2;
}  // namespace zn

namespace zt {
extern snaptype any, left, right, center, corner, Draw, NilDraw, chair, tablet, computer, screen,
    screenSide, keyboard, mouse, cpu, telephone, EUPall, WallUpLine, WallDownLine, NilSnap,
    SittingPerson, MultiSelect, Overhead, SpdWindowMidPoint;
}  // namespace zt

namespace zg {
extern zgroup none, dflt, n0, center, top, bottom, left, right, upLeft, downLeft, upRight,
    downRight, up, down, corner, DrawCenter, DrawTop, DrawBottom, DrawLeft, DrawRight, DrawUpLeft,
    DrawDownLeft, DrawUpRight, DrawDownRight, DrawUp, DrawDown, center2, top2, bottom2, left2,
    right2, upLeft2, downLeft2, upRight2, downRight2, up2, down2, Spacing, Table, Side, chair,
    chair2, tablet, computer, screen, keyboard, cpu, telephone, QuenbyPoint, SittingPerson,
    MultiSelect, Overhead;
}  // namespace zg

namespace gd {
extern gid Point, Vector, Line, Rect, Polygon, Arc, Arc2, Circle, Shade, ShadeCircle, GPath, GPath2,
    GPath3, GPath4, Surface, Left, Right, Up, Down, Center, Up2, Down2, Left2, Right2, Center2,
    UpRight, DownRight, UpLeft, DownLeft, UpRight2, DownRight2, UpLeft2, DownLeft2, Text, In, Out,
    Frame, DrawObj, None, Seat, Back, Arms, LabelText, DimensionsText, DecorLeft, DecorRight,
    DecorUp, DecorDown, Graph, Border, Bezier;
}  // namespace gd

namespace zp {
extern property selectIconPos, LineType, LineColor, FillColor, TmpVisible, DrawProps, Tmp, z,
    StandOnZ, RoomLev1, RoomLev2, RoomLev3, RoomName, AltNr, State, Red, Green, Blue, IsLeft, Room,
    RoomSet, RoomConnected, Hidden, IsUp, TxtSpcName, Price, NrOfPillarCuts, RGBColor, RGBColor2,
    DTAssemble, DTNotOnPrinter, Text, TextPoint, TargaImageFileName, Discount, AutoInserted,
    DontRemoveEdgeSnapStat, IgnoreObjStandOnZ, WallLeftHeight, WallRightHeight, AutoTestTwoStepSnap,
    AutoTestTwoStepExtendSnap, GraphLayers2, PasteAnimate, PasteAnimateRefSet, PasteAnimateP,
    Invisible, TopLayerOutLine, AllowCopyTo25D, IsCust25D, LockZ, ClassDefaultLayer,
    ClassDefaultLayer2, ExtraGraphStyle, ExtraGraphCount, ExtraGraphDP, IsInToolbox,
    LockedOnDrawing, TmpLockedOnDrawing, ForceReshape, FloorLevel, IgnoreByLevel, LightOn, NoParts,
    HasScaleDependentGraphs, DTNotOnACadExport, NoPos, NoPosSet, ACad3Data, DwgDataRef,
    DefaultColorClassName, PrintFramePrio, CantSetDefaultColor, rid, ref, refCount, refCompany,
    refTab, copySaved, ref0, OneOneRef, Ref0Set, constrain, constrainedBy, constraintRecompute;
}  // namespace zp

// One registered kernel symbol: its kind and its name in parentheses.
struct KernelSymbol {
    EnumSym id;
    const char* kind;
    const char* name;
};
// The kernel symbols in registration order, "ZR:snaptype(nil)" (id 0) last.
const KernelSymbol* GetKernelSymbols(size_t* count);

// Registers the kernel's symbols, property types and the property methods of this layer, then
// starts the core modules of the object model in their order. Called once at start-up after the
// symbol registry exists and before the first package starts; a second call changes nothing.
void InitKernelSymbols();
