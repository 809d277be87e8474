// Snapping features: the search record to which candidate points (ends, middles, axis points,
// tangent points, perpendicular feet, centres, intersections) are offered, the geometry met on
// the way (segments, arcs, elliptic arcs, points) kept for intersections and covering tests, the
// walk that gathers both from a placed graph, and the stack of filters that switch hit kinds off.
#pragma once

#include <deque>
#include <set>

#include "kernel/basic/geom.h"
#include "kernel/core/graph/graph.h"

// Declares the snapping search around one shared record. A FeatureFilter carries the query, the
// search box, the best candidate found and the gathered features, and the offering, gathering,
// intersection and covering functions all take it. The walk functions take a placed graph with an
// owner and fill the record, while the intersection functions take no graph, so they have only
// what the record holds by then. HitKindFilter objects are handled apart from the record, through
// their own push, pop and exclude functions.
struct pseq;

// Holds both corners, unlike RectValue, which holds one corner and a size: the right edge here is
// maxX itself, not x plus width.
struct MinMaxBox {
    double minX, minY, maxX, maxY;
};

// Numbering starts at 1, so 0 names no hit kind. The functions take the kind as a plain int, and
// the compiler does not check the range.
enum HitKind {
    kHitEndPoint = 1,
    kHitMidPoint = 2,
    kHitAxisPoint = 3,
    kHitTangentPoint = 4,
    kHitPerpendPoint = 5,
    kHitCenterPoint = 6,
    kHitIntersectPoint = 7,
    kHitTextPoint = 8
};

// The fixed int32_t base matches Feature::kind. These numbers overlap those of HitKind: 2 is an
// arc here but a middle point there, so the two must not be mixed.
enum FeatureKind : int32_t {
    kFeatureSegment = 1,
    kFeatureArc = 2,
    kFeatureEArc = 3,
    kFeaturePoint = 4
};

// One record serves all four shapes, and kind tells which fields count. A segment uses p0 and p1,
// an arc p0 with radius, start and end, an elliptic arc also ry and rotation, and a point p0
// alone.
struct Feature {
    int32_t kind;
    PointValue p0;  // segment start, arc or elliptic-arc centre, point position
    PointValue p1;  // segment end
    double radius;  // arc radius; elliptic arc x radius
    double ry;
    double rotation;
    double start;
    double end;
    MinMaxBox bounds;
    // Untyped and const: it can be compared with another owner, but nothing here tells what it
    // points to.
    const void* owner;
};

// Declared ahead because the callback type takes a pointer to the record, and the record in turn
// stores such a callback.
struct FeatureFilter;
typedef int (*FeatureAcceptFn)(FeatureFilter* record, PointValue candidate, int hitKind);

struct FeatureFilter {
    uint32_t flags;
    PointValue reference;
    PointValue query;
    void* context;
    FeatureAcceptFn accept;
    int32_t takeAny;
    PointValue bestPoint;
    double bestSqrDistance;
    int32_t bestKind;
    const void* bestOwner;
    pseq* features;
    MinMaxBox searchBox;
};

class HitKindFilter {
public:
    HitKindFilter() = default;
    virtual ~HitKindFilter() = default;
    int32_t active = 1;
    // Being a set, it keeps one entry per kind, so a kind put in twice is gone after one erase.
    std::set<int> excluded;
    std::deque<HitKindFilter*>* stack = nullptr;
};

// ---- Search record ----

FeatureFilter* NewFeatureFilter();
void InitFeatureFilter(FeatureFilter* record, PointValue query, double maxSqrDistance,
                       void* context, PointValue reference);
void PutFeatureFilterRect(FeatureFilter* record, RectValue rect);
void PutFeatureFilterAllKinds(FeatureFilter* record, int flag);
void PutFeatureFilterAccept(FeatureFilter* record, FeatureAcceptFn accept);
void PutFeatureFilterTakeAny(FeatureFilter* record);
void DeleteFeatureFilter(FeatureFilter* record);
int CountFeatures(const FeatureFilter* record);
Feature* GetFeature(const FeatureFilter* record, int index);

// ---- Offering ----

void OfferFeaturePoint(FeatureFilter* record, PointValue point, const void* owner, int hitKind);
void OfferPerpendicularFoot(FeatureFilter* record, PointValue start, PointValue end,
                            const void* owner);
void OfferTangentPointInArc(FeatureFilter* record, PointValue tangent, PointValue centre,
                            double start, double end, const void* owner);
int IsSegmentOutsideFilter(const FeatureFilter* record, PointValue start, PointValue end);
int IsCircleOutsideFilter(const FeatureFilter* record, PointValue centre, double radius);
int IsPointOutsideFilter(const FeatureFilter* record, PointValue point);

Feature* NewSegmentFeature(PointValue start, PointValue end, const void* owner);
Feature* NewArcFeature(PointValue centre, double radius, double start, double end,
                       const void* owner);
Feature* NewEArcFeature(PointValue centre, double rx, double ry, double rotation, double start,
                        double end, const void* owner);
Feature* NewPointFeature(PointValue position, const void* owner);
Feature* CopyFeature(const Feature* feature);
void AddFeature(FeatureFilter* record, Feature* feature);
int IsBoxesOverlap(const MinMaxBox& a, const MinMaxBox& b);

// ---- Hit-kind filters ----

HitKindFilter* PushHitKindFilter();
HitKindFilter* GetTopHitKindFilter();
void PopHitKindFilter(HitKindFilter* filter);
void ExcludeHitKind(HitKindFilter* filter, int kind);
void ClearHitKindFilter(HitKindFilter* filter);
int IsHitKindExcluded(const HitKindFilter* filter, int kind);
const char* GetHitKindName(int kind);

// ---- Gathering from graphs ----

void CollectGraphFeatures(const Graph* graph, PointValue basePoint, PointValue position,
                          double rotation, double scale, const void* owner, FeatureFilter* record);
void CollectNodeFeatures(const Graph* node, PointValue origin, double rotation, double scale,
                         const void* owner, FeatureFilter* record);
void OfferFeatureIntersections(FeatureFilter* record);
void OfferOwnerIntersections(const void* owner, FeatureFilter* record);
int FindCoveringSegment(const FeatureFilter* record, PointValue start, PointValue end, double tol,
                        const void* owner, const void** outOwner);
int FindCoveringArc(const FeatureFilter* record, PointValue centre, double radius, double start,
                    double end, double tol, const void* owner, const void** outOwner);
int FindCoveringEArc(const FeatureFilter* record, PointValue centre, double rx, double ry,
                     double rotation, double start, double end, double tol, const void* owner,
                     const void** outOwner);
