// The standard class registry.
#include "std/common/classes.h"

#include <iterator>

#include "kernel/core/lazy.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/frame.h"
#include "std/common/acad/surfaces.h"
#include "std/common/acad/zeropoint.h"
#include "std/common/acc/fireex.h"
#include "std/common/acc/grid.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/drawimage.h"
#include "std/common/background/logo.h"
#include "std/common/cloud/cloud.h"
#include "std/common/cust25d/cust25d.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/testpattern.h"
#include "std/common/flowarrow.h"
#include "std/common/frame/frame.h"
#include "std/common/gamma/gammacorrection.h"
#include "std/common/level/level.h"
#include "std/common/level/leveltext.h"
#include "std/common/level/stretch.h"
#include "std/common/people/people.h"
#include "std/common/picture/picture.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/distr.h"
#include "std/common/room/marker.h"
#include "std/common/room/polyroom.h"
#include "std/common/room/rectroom.h"
#include "std/common/room/roomclear.h"
#include "std/common/rpc/rpc.h"
#include "std/common/select/multisel.h"
#include "std/common/select/scalerect.h"
#include "std/common/select/seltools.h"
#include "std/common/snapclasses.h"
#include "std/common/snapshot/snapshot.h"
#include "std/common/solids/solid.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/isoview.h"
#include "std/common/t3d/camera/paste/class.h"
#include "std/common/t3d/camera/snap/class.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/spot/snap/class.h"
#include "std/common/t3d/sun/class.h"
#include "std/common/testclasses.h"
#include "std/common/text/quenbytext.h"
#include "std/common/text/rtext.h"
#include "std/common/text/text.h"

namespace {

// clang-format off
const StdClassEntry kClasses[] = {
    {"QuenbyTextSnapClass", &InitQuenbyTextSnapClass},
    {"SmallBasicSnapClass", &InitSmallBasicSnapClass},
    {"BigWidthDepthStretchClass2", &InitBigWidthDepthStretchClass2},
    {"BigBasicSnapClass", &InitBigBasicSnapClass},
    {"SnapShotStretchClass", &InitSnapShotStretchClass},
    {"PrintFrameWidthDepthStretchClass", &InitPrintFrameWidthDepthStretchClass},
    {"QuenbyText", &InitQuenbyTextClass},
    {"Text", &InitTextClass}, {"RText", &InitRTextClass},
    {"Custom25D", &InitCustom25DClass}, {"Cust25DPropObj", &InitCust25DPropObjClass},
    {"PrintOutFrame", &InitPrintOutFrame},
    {"Grid", &InitGridClass},
    {"GammaCorrection", &DefineGammaCorrectionClass},
    {"StdCommonPictureBase", &InitStdCommonPictureBaseClass},
    {"NewMirror", &InitNewMirrorClass}, {"NewPicture", &InitNewPictureClass},
    {"Picture", &InitPictureClass}, {"Mirror", &InitMirrorClass},
    {"FlowDirectionArrow", &InitFlowDirectionArrowClass},
    {"FlowDirectionDoubleArrow", &InitFlowDirectionDoubleArrowClass},
    {"Box3D", &InitBox3DClass}, {"Cylinder3D", &InitCylinder3DClass}, {"Sphere3D", &InitSphere3DClass},
    {"Torus3D", &InitTorus3DClass}, {"Cone3D", &InitCone3DClass},
    {"CameraClass", &InitCameraClass}, {"CameraSnapClass", &InitCameraSnapClass},
    {"Olympus_OM1", &InitOlympusOM1Class}, {"CameraPasteClass", &InitCameraPasteClass},
    {"SpotlightClass", &InitSpotlightClass}, {"SpotlightSnapClass", &InitSpotlightSnapClass},
    {"Spotlight", &InitSpotlight}, {"Sun", &InitSun}, {"SunSnapClass", &InitSunSnapClass},
    {"IsometricView", &InitIsometricViewClass},
    {"Room", &InitRoomMarkerClass}, {"RoomDistr", &InitRoomDistrClass}, {"RoomClear", &InitRoomClearClass}, {"RectRoom", &InitRectRoomClass},
    {"AreaRoomTextField", &InitAreaRoomTextFieldClass}, {"PolyRoomLine", &InitPolyRoomLineClass}, {"PolyRoom", &InitPolyRoomClass},
    {"PolyRoomSnapStretchClass", &InitPolyRoomSnapStretchClass}, {"RevisionCloud", &InitRevisionCloudClass},
    {"ACadFrame", &InitACadFrameClass},
    {"Bitmap", &InitBitmapClass}, {"Image", &InitImageClass},
    {"DrawingImage", &InitDrawingImageClass}, {"ScaleRect", &InitScaleRectClass},
    {"CommonPeople", &InitCommonPeopleClass}, {"StdCommonHeadGearClass", &InitHeadGearClass},
    {"OstravendLogo", &InitLogoClass},
    {"MultiSelect", &InitMultiSelectClass}, {"MultiSelectPlus1", &InitMultiSelectPlus1Class},
    {"MultiSelectRect", &InitMultiSelectRectClass},
    {"ACad3", &InitACad3Class}, {"ACad3Block", &InitACad3BlockClass}, {"ACad3ZeroPoint", &InitACad3ZeroPointClass},
    {"Dwg", &InitDwgClass}, {"DwgBlock", &InitDwgBlockClass},
    {"StdCommonACad3BlockSnapClass", &InitACad3BlockSnapClass},
    {"ACad3Surfaces", &InitACad3SurfacesClass},
    {"MultiScaleSnapClass", &InitMultiScaleSnapClass},
    {"Fireex", &InitFireexClass},
    {"3DImport", &InitImport3DClass},
    {"BasicLevel", &InitBasicLevelClass}, {"LevelText", &InitLevelTextClass},
    {"LevelWidthDepthStretchClass", &InitLevelWidthDepthStretchClass},
    {"StandardLevel", &InitStandardLevelClass},
    {"SnapShot", &InitSnapShotClass},
    {"RPCObject", &InitRPCObjectClass},
    {"Test1", &InitTest1Class}, {"Test2", &InitTest2Class},
    {"TestSnapper", &InitTestSnapperClass},
};
// clang-format on
static_assert(std::size(kClasses) == 75);

}  // namespace

// The caller gets a pointer to the table itself, not a copy: it is constant, lives as long as the
// program and must be neither freed nor changed. count is written without a test, so it must not
// be null. The number counts rows, not registered classes: a row with a null init is included, so
// whoever walks the table tests init before calling it.
const StdClassEntry* GetStdCommonClassTable(int32_t* count)
{
    *count = static_cast<int32_t>(std::size(kClasses));
    // No closing row marks the end, so the pointer is of use only together with the count: valid
    // indexes run from 0 to count - 1, which is 0 to 74 for the 75 rows the static_assert demands.
    // Adding or removing a row stops the build until that number is changed with it.
    return kClasses;
}

// Only names and function pointers are handed over; this loop calls no initialiser, so what an
// initialiser builds on, such as its parent class, need not exist yet. It must exist when the
// initialiser runs: InitRevisionCloudClass, for one, returns without making a class while the
// object cursor class or the basic snap class is missing. A registered name is therefore no proof
// that its class can be made.
void RegisterStdCommonClasses()
{
    // The name looked up is the string in the row, which need not resemble the initialiser's name:
    // "Room" leads to InitRoomMarkerClass and "3DImport" to InitImport3DClass. The initialiser has
    // to create its class under the same package and name, as InitRevisionCloudClass does with
    // "StdCommon" and "RevisionCloud". The names are string literals, so the pointers stay valid
    // after the loop.
    for (const StdClassEntry& entry : kClasses)
        if (entry.init) PutLazyClassInit("StdCommon", entry.name, entry.init);
}
