// The standard package's symbols: their qualified names ("StdCommon:property(ArcSet)") are
// stored in drawing files, so the names and their order of registration never change.
#pragma once

#include "kernel/common/prop.h"

// clang-format off
// X(name, type code), registration order.
#define STD_COMMON_PROPERTIES(X) \
    X(IsUnaffectedByRooms, PROP_BOOL) X(FCFrame, PROP_BOOL) X(allFrames, PROP_BOOL) \
    X(GridShowCoordinates, PROP_BOOL) X(WidthDepthStretch, PROP_BOOL) X(HasFrame, PROP_BOOL) \
    X(HasArrow, PROP_BOOL) X(UseRoomQuantity, PROP_BOOL) X(Highlighted, PROP_BOOL) \
    X(VisibleLine, PROP_BOOL) X(ButtonPressed, PROP_BOOL) X(EnableTextChangePopup, PROP_BOOL) \
    X(Cust25DIsRef3DPosEnabled, PROP_BOOL) X(DoACad3D, PROP_BOOL) X(Explode, PROP_BOOL) \
    X(HasInvalidBBox, PROP_BOOL) X(DoEmptyBox, PROP_BOOL) X(IsDefaultACad3ZeroPt, PROP_BOOL) \
    X(saveList, PROP_BOOL) X(quotationInfo, PROP_BOOL) X(totalPrice, PROP_BOOL) \
    X(browseLogotype, PROP_BOOL) X(drwBrowseLogotype, PROP_BOOL) X(Scanned, PROP_BOOL) \
    X(CameraActive, PROP_BOOL) X(IsChangingHeight, PROP_BOOL) X(CameraDoVolumeClipping, PROP_BOOL) \
    X(CameraDoSelectionArea, PROP_BOOL) X(AutoPhoto, PROP_BOOL) X(frameOn, PROP_BOOL) \
    X(labelOn, PROP_BOOL) X(SpotlightActive, PROP_BOOL) X(SpotlightOn, PROP_BOOL) \
    X(SunOn, PROP_BOOL) X(ImportFileLoadFail, PROP_BOOL) X(listCopies, PROP_BOOL) \
    X(drwCopies, PROP_BOOL) X(ShowBelowOutline, PROP_BOOL) X(OstravendLogoActive, PROP_BOOL) \
    X(OstravendLogoVertical, PROP_BOOL) X(SeatColor, PROP_INT) X(BackColor, PROP_INT) \
    X(ArmColor, PROP_INT) X(ClassSeatColor, PROP_INT) X(ClassBackColor, PROP_INT) \
    X(ClassArmColor, PROP_INT) X(SheetColor, PROP_INT) X(UnderSheetColor, PROP_INT) \
    X(PillowColor, PROP_INT) X(SpreadColor, PROP_INT) X(RandSeed, PROP_INT) \
    X(RoomQuantity, PROP_INT) X(FootAngPack, PROP_INT) X(LowLegAngPack, PROP_INT) \
    X(UpLegAngPack, PROP_INT) X(LowArmAngPack, PROP_INT) X(UpArmAngPack, PROP_INT) \
    X(Cust25DAttachType, PROP_INT) X(Cust25DAlign, PROP_INT) X(ACad3DDefaultSharpAng, PROP_INT) \
    X(LightColor, PROP_INT) X(LampType, PROP_INT) X(GammaCorrectionRed, PROP_INT) \
    X(GammaCorrectionGreen, PROP_INT) X(GammaCorrectionBlue, PROP_INT) X(DoorType, PROP_INT) \
    X(CameraPasteDetail, PROP_INT) X(SpotlightColor, PROP_INT) X(SpotlightBrightness, PROP_INT) \
    X(SunColor, PROP_INT) X(SunBrightnessVal, PROP_INT) X(ImportFile2DPrecision, PROP_INT) \
    X(MaxLevelAmount, PROP_INT) X(itemShelfMeter, PROP_REAL) X(drwScale, PROP_REAL) \
    X(FrameW, PROP_REAL) X(FrameH, PROP_REAL) X(GridDist, PROP_REAL) X(Cust25DSnapRot, PROP_REAL) \
    X(LightBrightness, PROP_REAL) X(LightHeight, PROP_REAL) X(CeilingHeight, PROP_REAL) \
    X(TotalDiscount, PROP_REAL) X(TotalInstallation, PROP_REAL) X(TotalDelivery, PROP_REAL) \
    X(TotalVAT, PROP_REAL) X(CameraScale, PROP_REAL) X(CameraTargetDistance, PROP_REAL) \
    X(CameraHeight, PROP_REAL) X(CameraHeightSave, PROP_REAL) X(CameraTargetHeight, PROP_REAL) \
    X(CameraTargetHeightSave, PROP_REAL) X(CameraAngle, PROP_REAL) \
    X(CameraViewWidthSave, PROP_REAL) X(CameraNearClipping, PROP_REAL) \
    X(CameraFarClipping, PROP_REAL) X(CameraSALeft, PROP_REAL) X(CameraSARight, PROP_REAL) \
    X(CameraSAUp, PROP_REAL) X(CameraSADown, PROP_REAL) X(CameraSARot, PROP_REAL) \
    X(CameraSARotSave, PROP_REAL) X(CameraSAUpSave, PROP_REAL) X(CameraSADownSave, PROP_REAL) \
    X(CameraSALeftSave, PROP_REAL) X(CameraSARightSave, PROP_REAL) X(VRotX, PROP_REAL) \
    X(VRotY, PROP_REAL) X(VRotZ, PROP_REAL) X(VLength, PROP_REAL) X(VehicleExhaustLowZ, PROP_REAL) \
    X(VehicleExhaustHighZ, PROP_REAL) X(LeftTopZ, PROP_REAL) X(RightTopZ, PROP_REAL) \
    X(TopHeight, PROP_REAL) X(RotateX, PROP_REAL) X(RotateY, PROP_REAL) X(RotateZ, PROP_REAL) \
    X(QuenbyTextHeight, PROP_REAL) X(baseWidth, PROP_REAL) X(baseHeight, PROP_REAL) \
    X(frameDistance, PROP_REAL) X(SpotlightScale, PROP_REAL) X(SpotlightTargetDistance, PROP_REAL) \
    X(SpotlightHeight, PROP_REAL) X(SpotlightTargetHeight, PROP_REAL) X(SpotlightAngle, PROP_REAL) \
    X(SpotlightViewWidth, PROP_REAL) X(SpotlightDepth, PROP_REAL) X(SpotlightWidth, PROP_REAL) \
    X(SunScale, PROP_REAL) X(SunDirection, PROP_REAL) X(SunAngle, PROP_REAL) \
    X(ImportFileScale, PROP_REAL) X(ImportFileModelUnit, PROP_REAL) X(PermanentGroup, PROP_REAL) \
    X(DistTypeChoice, PROP_STR) X(AlignChoice, PROP_STR) X(printArea, PROP_STR) \
    X(ImageSavePath, PROP_STR) X(PeopleSkinColor, PROP_STR) X(PeopleLegColor, PROP_STR) \
    X(PeopleArmColor, PROP_STR) X(PeopleFootColor, PROP_STR) X(Cust25DPkg, PROP_STR) \
    X(Cust25DName, PROP_STR) X(LightColorStr, PROP_STR) X(LightShadowResolution, PROP_STR) \
    X(logotypeFile, PROP_STR) X(drwLogotypeFile, PROP_STR) X(printLogotypeFile, PROP_STR) \
    X(printDrwLogotypeFile, PROP_STR) X(rpcPath, PROP_STR) X(QuenbyText, PROP_STR) \
    X(SpotlightColorStr, PROP_STR) X(SpotlightShadowResolution, PROP_STR) \
    X(SpotlightConeDeltaAngle, PROP_STR) X(SunColorStr, PROP_STR) X(SunBrightness, PROP_STR) \
    X(SunShadowResolution, PROP_STR) X(ImportFileName, PROP_STR) X(ImportFileMaterial, PROP_STR) \
    X(LevelSelectPkg, PROP_STR) X(LevelSelectHeigthDF, PROP_STR) X(Import3DOffset, PROP_POINT) \
    X(TextFieldPoint, PROP_POINT) X(TextSnapSavePos, PROP_POINT) X(PolySnapSavePos, PROP_POINT) \
    X(LinePoint, PROP_POINT) X(Cust25DMove, PROP_POINT) X(BoundBoxStartP, PROP_POINT) \
    X(CameraTargetPosSave, PROP_POINT) X(QuenbyTextPos, PROP_POINT) \
    X(SpotlightTargetPosSave, PROP_POINT) X(LevelSnapPos, PROP_POINT) X(LevelSavePos, PROP_POINT) \
    X(StartArc, PROP_SNAPPER) X(OwnerRoom, PROP_SNAPPER) X(TextField, PROP_SNAPPER) \
    X(Cust25DObj, PROP_SNAPPER) X(ACad3DSharpAng, PROP_STRSEQ) X(CameraPasteBoundBox, PROP_RECT) \
    X(PermanentGroupBound, PROP_RECT) X(ArcSet, PROP_SNAPPERSET) X(MultiSelect, PROP_SNAPPERSET) \
    X(MultiSelectOwners, PROP_SNAPPERSET) X(Color, PROP_RGB) X(LightCustomRGB, PROP_RGB) \
    X(GammaCorrectionRGB, PROP_RGB) X(SpotlightCustomRGB, PROP_RGB) X(SunCustomRGB, PROP_RGB) \
    X(FCText, PROP_STRUCTPTR) X(ACad, PROP_STRUCTPTR) X(StdBitmap, PROP_STRUCTPTR) \
    X(StdQuotationInfo, PROP_STRUCTPTR) X(RotatedText, PROP_STRUCTPTR) \
    X(MaterialListSettings, PROP_STRUCTPTR) X(CameraPasteGraph, PROP_GRAPH) \
    X(CameraPasteGraphSave, PROP_GRAPH) X(DrwImageExternalFile, PROP_CLASSPROP) \
    X(SnapShotInfo, PROP_CLASSPROP) X(DwgFile, PROP_CLASSPROP) \
    X(Import3DExternalFile, PROP_CLASSPROP)

// Visible-part names, given to X with a single argument since they carry no type code. Several
// also occur in other lists, such as SunDirection, a property too, and text, a snap type too; the
// namespaces below keep them apart. A new name goes at the end, because an insertion would shift
// the registration order of those after it. A line comment inside the list would swallow the rest
// of it, as the backslash joins the next line on.
#define STD_COMMON_ZNAMES(X) \
    X(text) X(textLine) X(CameraDirection) X(CameraAngleRight) X(CameraAngleLeft) X(CameraMove) \
    X(CameraBackMove) X(SpotlightDirection) X(SpotlightAngleRight) X(SpotlightAngleLeft) \
    X(SpotlightMove) X(SpotlightBackMove) X(SunDirection) X(back) X(CameraNearClipping) \
    X(CameraFarClipping) X(CameraSALeft) X(CameraSARight) X(CameraSAUp) X(CameraSADown) \
    X(AreaRoom) X(RoomConnect) X(InvisibleConnect) X(LineBase) X(LineEnd) X(CameraSARotLeftUp) \
    X(CameraSARotLeftDown) X(CameraSARotRightUp) X(CameraSARotRightDown) X(VehicleFrontWheels) \
    X(VehicleRearWheels) X(VehicleExhaustLow) X(VehicleExhaustHigh) X(FlowDirectionArrow) \
    X(FlowDirectionDoubleArrow) X(HeadGear1) X(HeadGear2) X(RoofBeamBottomLine) X(QuenbyText) \
    X(QuenbyTextSnap)

// Nine of these twelve names stand in the zname list too, for example LineBase and HeadGear1. The
// two lists give separate variables of different types, so renaming an entry in one does not carry
// over to the other, and both have to be changed when the pair should stay alike.
#define STD_COMMON_ZGROUPS(X) \
    X(CameraClipping) X(CameraSA) X(LineBase) X(LineEnd) X(RoomConnect) X(VehicleFrontWheels) \
    X(VehicleRearWheels) X(StdCommonDummy) X(HeadGear1) X(HeadGear2) X(QuenbyText) \
    X(QuenbyTextSnap)

// Case matters here: sofaright and SofaRight, sofaleft and SofaLeft, sofaback and SofaBack are six
// separate snap types, not spelling variants. Merging such a pair would drop a registered symbol
// and move the ones after it up in the order. CameraSA is a snap type here and a zgroup above,
// again kept apart by namespace.
#define STD_COMMON_SNAPTYPES(X) \
    X(sofaright) X(sofaleft) X(sofaback) X(chairleft) X(chairright) X(chairback) X(flower) X(wall) \
    X(text) X(rock) X(window) X(tivra1) X(tivra2) X(tivra3left) X(tivra3right) X(measure) X(roof1) \
    X(QuenbyText) X(wxWall) X(tivraBookshelfLeft) X(tivraBookshelfRight) X(SofaLeft) X(SofaRight) \
    X(SofaFront) X(SofaBack) X(BedLeft) X(BedRight) X(BedFront) X(BedBack) X(BriefcaseUp) \
    X(BriefcaseDown) X(BriefcaseLeft) X(BriefcaseRight) X(CameraDirection) X(CameraAngleRight) \
    X(CameraAngleLeft) X(CameraMove) X(CameraBackMove) X(SpotlightDirection) \
    X(SpotlightAngleRight) X(SpotlightAngleLeft) X(SpotlightMove) X(SpotlightBackMove) \
    X(SunDirection) X(FaxLeft) X(FaxRight) X(CameraNearClipping) X(CameraFarClipping) X(CameraSA) \
    X(AreaRoom) X(AreaRoomConnect) X(PolyLineBase) X(PolyLineEnd) X(PolyRoom) X(Cust25D) X(ACad3) \
    X(FlowerPot) X(VehicleExhaustOutlet) X(FlowDirectionArrow) X(TrpAccessories) X(SolidBox) \
    X(HeadGear) X(HeadGear1) X(HeadGear2) X(TivraAccLine) X(RoofBeamBottomLine) X(LevelUp) \
    X(LevelDown) X(LevelRight) X(LevelLeft) X(LevelText)

// Fifteen ids that differ in the ending after GPath. The list gives names and order but no values,
// so code must refer to the variables and not assume a number from the position in the list.
#define STD_COMMON_GIDS(X) \
    X(GPathC) X(GPathO) X(GPathN) X(GPathF1) X(GPathF2) X(GPathI) X(GPathG) X(GPathU) X(GPathR) \
    X(GPathA) X(GPathS) X(GPathT) X(GPathV) X(GPathE) X(GPathD)

// Properties not written to drawing files.
#define STD_COMMON_NOSAVE(X) \
    X(IsChangingHeight) X(CameraHeightSave) X(CameraTargetHeightSave) X(CameraViewWidthSave) \
    X(CameraTargetPosSave) X(CameraSARotSave) X(CameraSAUpSave) X(CameraSADownSave) \
    X(CameraSALeftSave) X(CameraSARightSave) X(Cust25DObj)
// clang-format on

#define STD_COMMON_DECLARE(name, ...) extern property name;
namespace StdCommonProp {
// X(Color, PROP_RGB) becomes "extern property Color;": the type code falls into the macro's
// variable arguments and is dropped. The compiler therefore sees one C++ type for bool, real and
// struct properties alike and cannot tell when code reads a property as the wrong kind; the code
// in the list is what to check. The unsaved list names properties declared here, and a Save ending
// does not imply membership: CameraPasteGraphSave and SpotlightTargetPosSave are not in it.
STD_COMMON_PROPERTIES(STD_COMMON_DECLARE)
}
#undef STD_COMMON_DECLARE
// A helper that lives just for the expansion below and is undefined after it, so that it does not
// leak into the sources that include this header. It declares without defining: the variables need
// one definition elsewhere in the program, or the link fails.
#define STD_COMMON_ZNAME(name) extern zname name;
namespace StdCommonZname {
// X(text) becomes "extern zname text;" inside StdCommonZname. Using directives for both this
// namespace and StdCommonSnap in one scope would make a plain "text" ambiguous, so such names are
// best written with their namespace.
STD_COMMON_ZNAMES(STD_COMMON_ZNAME)
}
#undef STD_COMMON_ZNAME
// Same pattern with another type: a name added to the zgroup list is declared here without further
// edits, but its definition and registration must expand the same list to stay in step.
#define STD_COMMON_ZGROUP(name) extern zgroup name;
namespace StdCommonZgroup {
// Gives StdCommonZgroup::LineBase beside StdCommonZname::LineBase. The types differ, so a mix-up
// of the two depends on the receiving parameter's type to be noticed.
STD_COMMON_ZGROUPS(STD_COMMON_ZGROUP)
}
#undef STD_COMMON_ZGROUP
// Declares a snap type from its name alone; which types may join each other is not expressed in
// the list.
#define STD_COMMON_SNAPTYPE(name) extern snaptype name;
namespace StdCommonSnap {
// Identifiers are case-sensitive, so StdCommonSnap::SofaLeft and StdCommonSnap::sofaleft both come
// out of this expansion as variables of their own.
STD_COMMON_SNAPTYPES(STD_COMMON_SNAPTYPE)
}
#undef STD_COMMON_SNAPTYPE
// The parameter replaces whole tokens, so the type word gid stays as it is while name turns into
// an entry such as GPathF1.
#define STD_COMMON_GID(name) extern gid name;
namespace StdCommonGid {
// X(GPathF1) becomes "extern gid GPathF1;". An entry listed twice would still compile here, since
// repeated extern declarations are legal, and would surface as a clash where the variables are
// defined.
STD_COMMON_GIDS(STD_COMMON_GID)
}
#undef STD_COMMON_GID
