// The product's symbols: every series talks about properties, graph ids, snap names, snap groups
// and snap types through them. All are registered under "DravikMain" (also those one series
// uses), so that each series finds them through its parent; their qualified names
// ("DravikMain:snaptype(TiskelWheel)") are stored in drawing files, so the names never change.
#pragma once

#include "kernel/common/prop.h"

// clang-format off
// The lists in their order of registration; a property with its type code.
#define DRAVIK_PROPS_PRINT(X) \
    X(drwCopies, PROP_INT) X(listCopies, PROP_INT) X(sortMode, PROP_INT) X(calcRange, PROP_INT) \
    X(otherLogo, PROP_STR) X(textHeight, PROP_INT) X(listTextHeight, PROP_INT)

#define DRAVIK_GIDS(X) \
    X(LeftSheet) X(RightSheet) X(RightFront) X(Shelf) X(BackSide) X(RightEdge) X(CenterSheet) \
    X(LeftEdge) X(LeftFront) X(TopSheet) X(TopEdge) X(BottomSheet) X(Front) X(Drawer) X(InFront) \
    X(TopDeco)

#define DRAVIK_ZNAMES(X) \
    X(LeftVert) X(RightVert) X(LeftVert2) X(RightVert2) X(ShelfHor) X(ShelfVer) X(InStack) \
    X(LeftHeightStretch) X(RightHeightStretch) X(InStack2D) X(ShelfAcc) X(TopLeft) X(TopRight) \
    X(Sliding) X(Sliding2) X(SlidingAcc) X(SlidingAcc2) X(WSupportLU) X(WSupportLD) \
    X(WSupportRU) X(WSupportRD) X(MouseShelf) X(Sink) X(DeskLeft) X(DeskRight) X(DeskOutLeft) \
    X(DeskOutLeft2) X(DeskOutRight) X(DeskOutRight2) X(Strength) X(TopDecoLight) X(ETVShelf) \
    X(WardrobeShelves) X(WardrobeBar) X(GarmentHolder) X(BoxLid) X(LeftShelf) X(RightShelf) \
    X(FrontShelf) X(CompactDisc) X(CDLine1) X(CDLine2) X(CDLine3) X(CDLine4) X(CDLine5) \
    X(CDLine6) X(Newspaper) X(PaperLine) X(WineLine) X(WineLineV) X(HangMap) X(HangMapHor) \
    X(HangMapVer) X(SwitchLeft) X(SwitchRight) X(CabinetFront) X(LeftVertWM) X(RightVertWM) \
    X(TrousersLine)

#define DRAVIK_ZGROUPS(X) \
    X(vertical) X(horizontal) X(lineCheck) X(InStack) X(InStack2D) X(ShelfAcc) X(TopLeft) \
    X(TopRight) X(Sliding) X(SlidingAcc) X(SlidingAcc2) X(Wand2Gable) X(WSupportLU) \
    X(WSupportLD) X(WSupportRU) X(WSupportRD) X(MouseShelf) X(Sink) X(DeskOutLeft) \
    X(DeskOutLeft2) X(DeskOutRight) X(DeskOutRight2) X(Strength) X(TopDecoLight) X(ETVShelf) \
    X(CompactDisc) X(PaperLine) X(WineLine) X(Switch)

#define DRAVIK_SNAPTYPES(X) \
    X(Q5PlatePoint) X(Q5ShelfLineV) X(Q5ShelfLineVR) X(Q5ShelfLineV2) X(Q5ShelfLineVR2) \
    X(Q5ShelfLineH) X(Q5ShelfFront) X(Q5CornerLineV) X(StackInStack) X(InStack2D) X(Topdeco) \
    X(Q5SlidingDoor) X(Q5SlidingDoor25D) X(Q5SlidingAcc25D) X(Q5SlidingAcc25DL) X(Q5Wand2Gable) \
    X(Q5WandHolderL) X(Q5WandHolderR) X(Q5GarmentBarHolder) X(WireSupport) X(Wheel) \
    X(MouseShelf) X(FilingAcc) X(ShelfFence) X(GarmentBar) X(Hanger) X(Sink) X(LineV) \
    X(DeskLeft) X(DeskRight) X(Strength) X(TopDecoLight) X(ETVShelf) X(WardrobeShelves) \
    X(WardrobeBar) X(Q5CabinetFront) X(Q5CabinetWoodSepFront) X(TiskelShelfLineV) \
    X(TiskelShelfLineVR) X(TiskelShelfLineV2) X(TiskelShelfLineVR2) X(TiskelShelfFront) \
    X(TiskelCornerLineV) X(TiskelPlatePoint) X(TiskelShelfSide) X(TiskelWheel) \
    X(TiskelCompactDiscLine) X(GreldeShelfLineV) X(GreldeShelfLineVR) X(GreldeShelfLineV2) \
    X(GreldePlatePoint) X(GreldeShelfFront) X(GreldeShelfSide) X(GreldeBoxPoint) \
    X(GreldeBoxLidPoint) X(GreldeWheel) X(DravikStd25D) X(LindraBar) X(LindraHorAcc) \
    X(CSRefRight) X(CSRefLeft) X(CSLineH) X(CSHanger) X(ShelfOnShelf) X(ExtraSlidingDoor) \
    X(ExtraSlidingDoorPralve) X(CompactDisc) X(CompactDisc25D) X(CompactDisc25DRotated) \
    X(NewspaperLine) X(WineLine) X(HangMapLine) X(Q5ShelfWMLineV) X(Q5ShelfWMLineVR) \
    X(TieHolder) X(TrousersHolder)

#define DRAVIK_PROPS_PARTS(X) \
    X(FrameColor, PROP_STRUCTPTR) X(ShelfColor, PROP_STRUCTPTR) X(DravikColor, PROP_STRUCTPTR) \
    X(CChoiceColor, PROP_STRUCTPTR) X(WoodColor, PROP_STRUCTPTR) \
    X(ExtraCompSymTab, PROP_STRUCTPTR) X(Widths, PROP_FSEQ) X(Heights, PROP_FSEQ) \
    X(Sliding25d, PROP_SNAPPER) X(Extra2d, PROP_GRAPH) X(SlidingDoorX, PROP_REAL) \
    X(AccY, PROP_REAL) X(LeftHeight, PROP_REAL) X(RightHeight, PROP_REAL) X(VospetL, PROP_REAL) \
    X(ShelfType, PROP_INT) X(NoOfShelves, PROP_INT) X(NoOfDrawers, PROP_INT) \
    X(WheelType, PROP_INT) X(DrawerType, PROP_INT) X(HasCenterHandle, PROP_BOOL) \
    X(AutoDepth, PROP_BOOL) X(IsIn2D, PROP_BOOL) X(IsCorner, PROP_BOOL) \
    X(CornerLeftIsUp, PROP_BOOL) X(CornerRightIsUp, PROP_BOOL) X(IsLogoStanding, PROP_BOOL) \
    X(IsHorAcc, PROP_BOOL) X(IsOpenL, PROP_BOOL) X(IsOpenR, PROP_BOOL) \
    X(IsOpenDrawer, PROP_BOOL) X(HasGlasShelves, PROP_BOOL) X(HighFront, PROP_BOOL) \
    X(HasGoodFullSnap, PROP_BOOL) X(AttachLineStep, PROP_REAL) X(IsVirtual, PROP_BOOL) \
    X(VShape, PROP_BOOL) X(DontAllowWheel, PROP_BOOL) X(Backward, PROP_BOOL) \
    X(IsBackSide, PROP_BOOL) X(BlockVerticalLines, PROP_INT) X(CSFrameType, PROP_INT) \
    X(CSHolders, PROP_FSEQ) X(CSVertBars, PROP_FSEQ) X(OldZ, PROP_REAL) \
    X(OldDownThick, PROP_REAL) X(SlidingDoorType, PROP_INT) X(DrvBitmap, PROP_STRUCTPTR) \
    X(CDState, PROP_INT) X(PaperState, PROP_INT) X(TowelState, PROP_INT) \
    X(ShoeState, PROP_INT) X(WineBottleState, PROP_INT) X(HangMapState, PROP_INT) \
    X(AntiGablePos, PROP_INT) X(HasBag, PROP_BOOL) X(StdArrangementPath, PROP_STR) \
    X(beforeSnapWidth, PROP_REAL) X(DravikHasFront, PROP_BOOL) X(NeedGableHoop, PROP_BOOL) \
    X(GableHoop, PROP_SNAPPER) X(LeftIsWand, PROP_BOOL) X(RightIsWand, PROP_BOOL) \
    X(IsWandHeights, PROP_BOOL) X(DontSnapOnWand, PROP_BOOL) X(IsReal, PROP_BOOL) \
    X(TopDecoWandDepth, PROP_REAL) X(AllowShelfInCorner, PROP_BOOL) X(IsOnRight, PROP_BOOL) \
    X(XAdjust, PROP_REAL) X(LeftUprightType, PROP_INT) X(RightUprightType, PROP_INT) \
    X(IsCabinetWoodSepFront, PROP_BOOL) X(itemArticleNumber, PROP_STR) \
    X(itemDescription, PROP_STR) X(itemGroup, PROP_STR) X(itemSortOrder, PROP_STR) \
    X(itemBaseCost, PROP_REAL) X(itemRoomQuantity, PROP_REAL) \
    X(itemHasRunningMeter, PROP_BOOL) X(itemRunningMeterLength, PROP_REAL) \
    X(itemRunningMeterExtraLength, PROP_REAL) X(itemPackage, PROP_INT) \
    X(itemShowArticle, PROP_STR)

#define DRAVIK_SNAPTYPES_SHELF(X) \
    X(ShelfSide) X(ShelfBack) X(ShelfSide25DContact) X(ShelfSide25DL) X(ShelfSide25DR)

#define DRAVIK_ZNAMES_LINE(X) X(LineV) X(LineH)

#define DRAVIK_ZGROUPS_SIDE(X) X(LR2D) X(Back) X(Front)

#define DRAVIK_PROPS_GABLES(X) \
    X(HasCommonGable, PROP_BOOL) X(CommonGableL, PROP_BOOL) X(CommonGableR, PROP_BOOL) \
    X(SnapDistL, PROP_REAL) X(SnapDistR, PROP_REAL) X(AlignBack, PROP_BOOL) \
    X(SelectPkg, PROP_STR) X(SelPricelist, PROP_STR) X(SelCurrencySymbol, PROP_STR) \
    X(quotationList, PROP_BOOL) X(drw1side, PROP_BOOL)

// Values dropped when an object is written.
#define DRAVIK_NOSAVE(X) \
    X(HasGoodFullSnap) X(DontSnapOnWand) X(AttachLineStep) X(OldZ) X(OldDownThick) \
    X(beforeSnapWidth) X(Extra2d)
// clang-format on

#define DRAVIK_DECLARE_PROP(name, ...) extern property name;
#define DRAVIK_DECLARE(kind, name) extern kind name;
#define DRAVIK_DECLARE_GID(name) DRAVIK_DECLARE(gid, name)
#define DRAVIK_DECLARE_ZNAME(name) DRAVIK_DECLARE(zname, name)
#define DRAVIK_DECLARE_ZGROUP(name) DRAVIK_DECLARE(zgroup, name)
#define DRAVIK_DECLARE_SNAPTYPE(name) DRAVIK_DECLARE(snaptype, name)
namespace DravikProp {
DRAVIK_PROPS_PRINT(DRAVIK_DECLARE_PROP)
DRAVIK_PROPS_PARTS(DRAVIK_DECLARE_PROP)
DRAVIK_PROPS_GABLES(DRAVIK_DECLARE_PROP)
}  // namespace DravikProp
namespace DravikGid {
DRAVIK_GIDS(DRAVIK_DECLARE_GID)
}
namespace DravikZname {
DRAVIK_ZNAMES(DRAVIK_DECLARE_ZNAME)
DRAVIK_ZNAMES_LINE(DRAVIK_DECLARE_ZNAME)
}  // namespace DravikZname
namespace DravikZgroup {
DRAVIK_ZGROUPS(DRAVIK_DECLARE_ZGROUP)
DRAVIK_ZGROUPS_SIDE(DRAVIK_DECLARE_ZGROUP)
}  // namespace DravikZgroup
namespace DravikSnap {
DRAVIK_SNAPTYPES(DRAVIK_DECLARE_SNAPTYPE)
DRAVIK_SNAPTYPES_SHELF(DRAVIK_DECLARE_SNAPTYPE)
}  // namespace DravikSnap
#undef DRAVIK_DECLARE_PROP
#undef DRAVIK_DECLARE
#undef DRAVIK_DECLARE_GID
#undef DRAVIK_DECLARE_ZNAME
#undef DRAVIK_DECLARE_ZGROUP
#undef DRAVIK_DECLARE_SNAPTYPE

// Registers the symbols once per run in their order, each property with its type first, the
// not-saved marks and the methods of the colour and picture properties.
void DravikRegisterSymbols();
// The symbols registered: 292 once registered.
int32_t DravikCountSymbols();

// The print settings' defaults on the package class: what the package object answers until a
// drawing stores its own.
void DravikInitPrintDefaults(PropertyHolder* pkgClass);

// The picture record of DrvBitmap: a file and three numbers (scale, resolution, zoom).
struct DravikBitmap {
    char* file;  // owned
    double scale;
    double dpi;
    double zoom;  // per cent; drawings older than version 482 stored none: 100
};
DravikBitmap* DravikNewBitmap(const char* file, double scale, double dpi, double zoom);
void DravikDeleteBitmap(DravikBitmap* bitmap);
