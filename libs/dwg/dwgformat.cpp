// The sections' sentinels and the object types of DWG R13 to 2000 (dwgformat.h).
#include "libs/dwg/dwgformat.h"

#include <cstring>

namespace dwg::detail {

const uint8_t kHeaderSentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                     0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const uint8_t kClassSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                    0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const uint8_t kFileSentinel[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                   0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
const uint8_t kImageSentinel[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                    0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};

namespace {

const ClassDef* ClassOf(int16_t type, const Drawing& d)
{
    for (const ClassDef& c : d.classes)
        if (c.number == type) return &c;
    return nullptr;
}

}  // namespace

Kind KindOfType(int16_t type, const Drawing& d)
{
    switch (type) {
    case kTextType:
        return Kind::Text;
    case kAttribType:
        return Kind::Attrib;
    case kAttdefType:
        return Kind::AttDef;
    case kBlockType:
        return Kind::Block;
    case kEndblkType:
        return Kind::EndBlk;
    case kSeqendType:
        return Kind::SeqEnd;
    case kInsertType:
    case kMinsertType:
        return Kind::Insert;
    case kVertex2dType:
    case kVertex3dType:
    case kVertexMeshType:
    case kVertexPfaceType:
    case kVertexPfaceFaceType:
        return Kind::Vertex;
    case kPolyline2dType:
    case kPolyline3dType:
    case kPolylinePfaceType:
    case kPolylineMeshType:
        return Kind::Polyline;
    case kArcType:
        return Kind::Arc;
    case kCircleType:
        return Kind::Circle;
    case kLineType:
        return Kind::Line;
    case kDimOrdinateType:
    case kDimLinearType:
    case kDimAlignedType:
    case kDimAng3ptType:
    case kDimAng2lnType:
    case kDimRadiusType:
    case kDimDiameterType:
        return Kind::Dimension;
    case kPointType:
        return Kind::Point;
    case kFace3dType:
        return Kind::Face3D;
    case kSolidType:
        return Kind::Solid;
    case kTraceType:
        return Kind::Trace;
    case kEllipseType:
        return Kind::Ellipse;
    case kSplineType:
        return Kind::Spline;
    case kRegionType:
        return Kind::Region;
    case kSolid3dType:
        return Kind::Solid3D;
    case kBodyType:
        return Kind::Body;
    case kRayType:
        return Kind::Ray;
    case kXlineType:
        return Kind::XLine;
    case kMtextType:
        return Kind::MText;
    case kLeaderType:
        return Kind::Leader;
    case kToleranceType:
        return Kind::Tolerance;
    case kMlineType:
        return Kind::MLine;
    case kLwplineType:
        return Kind::LwPolyline;
    case kHatchType:
        return Kind::Hatch;
    case kProxyEntityType:
    case kShapeType:
    case kViewportType:
    case kOleframeType:
    case kOle2frameType:
        return Kind::Proxy;
    default:
        break;
    }
    if (type >= 500) {
        const ClassDef* c = ClassOf(type, d);
        if (!c) return Kind::None;
        Kind k = KindFromName(c->dxfName.data(), c->dxfName.size());
        if (k == Kind::LwPolyline || k == Kind::Hatch || k == Kind::ArcAlignedText) return k;
        return c->isEntity ? Kind::Proxy : Kind::None;
    }
    return Kind::None;
}

bool IsEntityType(int16_t type, const Drawing& d)
{
    if (type >= 1 && type <= 47) return type != kDictionaryType && type != 9;
    if (type == kLwplineType || type == kHatchType || type == kOle2frameType ||
        type == kProxyEntityType)
        return true;
    if (type >= 500) {
        const ClassDef* c = ClassOf(type, d);
        return c && c->isEntity;
    }
    return false;
}

bool LooksLikeDwg(const uint8_t* b, size_t n)
{
    return n >= 6 && b[0] == 'A' && b[1] == 'C' && b[2] >= '0' && b[2] <= '9';
}

Version DwgVersionOf(const uint8_t* b, size_t n)
{
    if (n < 6) return Version::Unknown;
    return VersionFromString(reinterpret_cast<const char*>(b), 6);
}

}  // namespace dwg::detail
