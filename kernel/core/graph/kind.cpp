// The per-kind table of the graph.
#include "kernel/core/graph/kind.h"

namespace {

template <class T, class M, M T::*Field> M* FieldOf(Graph* node)
{
    return &(static_cast<T*>(node)->*Field);
}

template <class T> int LineTypeOf(const Graph* node)
{
    return static_cast<const T*>(node)->lineType;
}
template <class T> void SetLineTypeOf(Graph* node, int lineType)
{
    static_cast<T*>(node)->lineType = lineType;
}
// A path keeps its line type in the low 24 bits; the high 8 bits belong to others.
template <> int LineTypeOf<GPath>(const Graph* node)
{
    return static_cast<int32_t>(static_cast<const GPath*>(node)->lineType & 0xffffffu);
}
template <> void SetLineTypeOf<GPath>(Graph* node, int lineType)
{
    auto* p = static_cast<GPath*>(node);
    p->lineType = (p->lineType & 0xff000000u) | (static_cast<uint32_t>(lineType) & 0xffffffu);
}

#define LINE(T)                                                              \
    &LineTypeOf<T>, &SetLineTypeOf<T>, &FieldOf<T, int32_t, &T::lineWeight>, \
        &FieldOf<T, rgb, &T::lineColor>
#define NO_LINE nullptr, nullptr, nullptr
#define COLOR(T, field) &FieldOf<T, rgb, &T::field>
#define TEXT(T) &FieldOf<T, char*, &T::text>

const GraphKindOps kKinds[kGraphKindCount] = {
    {"vector", sizeof(GVector), LINE(GVector), nullptr, nullptr, true},
    {"polygon", sizeof(GPolygon), LINE(GPolygon), COLOR(GPolygon, fillColor), nullptr, true},
    {"arc", sizeof(GArc), LINE(GArc), nullptr, nullptr, true},
    {"arc2", sizeof(GArc2), LINE(GArc2), COLOR(GArc2, fillColor), nullptr, true},
    {"circle", sizeof(GCircle), LINE(GCircle), COLOR(GCircle, fillColor), nullptr, true},
    {"text", sizeof(GText), NO_LINE, COLOR(GText, lineColor), nullptr, TEXT(GText), false},
    {"shade", sizeof(GShade), LINE(GPolygon), COLOR(GPolygon, fillColor), nullptr, false},
    {"shadecircle", sizeof(GShadeCircle), NO_LINE, nullptr, COLOR(GShadeCircle, color0), nullptr,
     false},
    {"frame", sizeof(GFrame), NO_LINE, nullptr, COLOR(GFrame, color1), nullptr, false},
    {"collection", sizeof(GCollection), NO_LINE, nullptr, nullptr, nullptr, false},
    {"gpath", sizeof(GPath), LINE(GPath), COLOR(GPath, fillColor), nullptr, true},
    {"pxline", sizeof(GPxline), LINE(GPxline), nullptr, nullptr, true},
    {"empty", sizeof(Graph), NO_LINE, nullptr, nullptr, nullptr, false},
    {"gpixmap", sizeof(GPixmap), NO_LINE, nullptr, nullptr, nullptr, false},
    {"etext", sizeof(GEText), NO_LINE, COLOR(GEText, lineColor), nullptr, nullptr, false},
    {"cpline", sizeof(GCpline), LINE(GCpline), nullptr, nullptr, true},
    {"rtext", sizeof(GRText), NO_LINE, COLOR(GRText, lineColor), nullptr, TEXT(GRText), false},
    {"point", sizeof(GPoint), NO_LINE, COLOR(GPoint, lineColor), nullptr, nullptr, true},
    {"ftext", sizeof(GFText), NO_LINE, COLOR(GFText, lineColor), nullptr, TEXT(GFText), false},
    {"ellipse", sizeof(GEllipse), LINE(GEllipse), COLOR(GEllipse, fillColor), nullptr, true},
    {"earc", sizeof(GEArc), LINE(GEArc), nullptr, nullptr, true},
    {"dwg", sizeof(GDwg), NO_LINE, nullptr, nullptr, nullptr, false},
};

}  // namespace

const GraphKindOps* GetGraphKindOps(int kind)
{
    return kind >= 0 && kind < kGraphKindCount ? &kKinds[kind] : nullptr;
}
