// What the DWG reader and writer share: the sentinels of the sections and the object types of
// R13 to 2000.
#pragma once

#include "libs/dwg/bits.h"

namespace dwg::detail {

extern const uint8_t kHeaderSentinel[16];
extern const uint8_t kClassSentinel[16];
extern const uint8_t kFileSentinel[16];
extern const uint8_t kImageSentinel[16];

enum ObjectType : int16_t {
    kTextType = 1,
    kAttribType = 2,
    kAttdefType = 3,
    kBlockType = 4,
    kEndblkType = 5,
    kSeqendType = 6,
    kInsertType = 7,
    kMinsertType = 8,
    kVertex2dType = 10,
    kVertex3dType = 11,
    kVertexMeshType = 12,
    kVertexPfaceType = 13,
    kVertexPfaceFaceType = 14,
    kPolyline2dType = 15,
    kPolyline3dType = 16,
    kArcType = 17,
    kCircleType = 18,
    kLineType = 19,
    kDimOrdinateType = 20,
    kDimLinearType = 21,
    kDimAlignedType = 22,
    kDimAng3ptType = 23,
    kDimAng2lnType = 24,
    kDimRadiusType = 25,
    kDimDiameterType = 26,
    kPointType = 27,
    kFace3dType = 28,
    kPolylinePfaceType = 29,
    kPolylineMeshType = 30,
    kSolidType = 31,
    kTraceType = 32,
    kShapeType = 33,
    kViewportType = 34,
    kEllipseType = 35,
    kSplineType = 36,
    kRegionType = 37,
    kSolid3dType = 38,
    kBodyType = 39,
    kRayType = 40,
    kXlineType = 41,
    kDictionaryType = 42,
    kOleframeType = 43,
    kMtextType = 44,
    kLeaderType = 45,
    kToleranceType = 46,
    kMlineType = 47,
    kBlockControlType = 48,
    kBlockHeaderType = 49,
    kLayerControlType = 50,
    kLayerType = 51,
    kStyleControlType = 52,
    kStyleType = 53,
    kLtypeControlType = 56,
    kLtypeType = 57,
    kViewControlType = 60,
    kViewType = 61,
    kUcsControlType = 62,
    kUcsType = 63,
    kVportControlType = 64,
    kVportType = 65,
    kAppidControlType = 66,
    kAppidType = 67,
    kDimstyleControlType = 68,
    kDimstyleType = 69,
    kVxControlType = 70,
    kVxType = 71,
    kGroupType = 72,
    kMlinestyleType = 73,
    kOle2frameType = 74,
    kLwplineType = 77,
    kHatchType = 78,
    kXrecordType = 79,
    kPlaceholderType = 80,
    kLayoutType = 82,
    kProxyEntityType = 498,
    kProxyObjectType = 499,
};

// The model's kind of an object type (a class number through the drawing's classes); None for
// objects that are no entities.
Kind KindOfType(int16_t type, const Drawing& d);
bool IsEntityType(int16_t type, const Drawing& d);

}  // namespace dwg::detail
