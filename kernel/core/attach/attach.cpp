/*
 * Builds, copies, rebuilds and frees attach lists, and answers questions about their positions and
 * steps. Each builder works in two modes chosen by the reshape cursor: while it is null a new
 * attach is linked after prev, otherwise the attach under the cursor is overwritten and the cursor
 * moves on. A reshape therefore has to call the builders in the order of the existing list,
 * between BeginAttachReshape and EndAttachReshape. CopyAttaches gives an object its own attaches
 * and geometry but leaves the info shared, which is why infos are also kept in a registry and
 * released separately.
 */
#include "kernel/core/attach/attach.h"

#include <cmath>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/cellpool.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"
#include "kernel/core/curve.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

ZR_SOURCE_NAME("kernel/core/attach/attach");

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Four whole turns: adding them keeps the direction and makes angles down to -8 pi non-negative
// before fmod.
constexpr double kEightPi = 25.132741228718345;

// Holds the infos made by NewAttachInfo until they are freed, so that shared ones, which no single
// attach may free, can still be released at the end.
pseq* gInfos = nullptr;
// The next attach to rebuild; null means that the builders create new ones.
Attach* gReshape = nullptr;

// Every object copies its class's attaches with their point and line data: a drawing's read
// makes tens of thousands of these records.
RecordPool<Attach> gAttachCells;
RecordPool<AttachPointData> gPointCells;
RecordPool<AttachLineData> gLineCells;

AttachInfo* NewAttachInfo(EnumSym name)
{
    auto* info = static_cast<AttachInfo*>(std::calloc(1, sizeof(AttachInfo)));
    info->name = name;
    info->group = &zg::dflt;
    if (!gInfos) gInfos = NewPSeq(8);
    AppendPSeq(gInfos, info);
    return info;
}

void FreeAttachInfo(AttachInfo* info)
{
    // The info leaves the registry before it is freed, otherwise FreeAttachInfos would free it a
    // second time.
    for (int i = gInfos ? gInfos->first : 0; gInfos && i <= gInfos->last; i++)
        if (GetPSeq(gInfos, i) == info) {
            RemovePSeqAt(gInfos, i);
            break;
        }
    std::free(info);
}

Attach* NewAttach(Attach* prev, EnumSym name, uint32_t kind, EnumSym type, void* geometry)
{
    auto* attach = static_cast<Attach*>(gAttachCells.TakeZeroed());
    attach->info = NewAttachInfo(name);
    // An attach made with a type is active from the start. Only the bit is set here; the grid is
    // not called.
    attach->kind = kind | (type ? kAttachActive : 0);
    attach->type = type;
    attach->geometry = geometry;
    // The new attach goes directly after prev and keeps what followed it, so building in the
    // middle of a list loses nothing.
    if (prev) {
        attach->next = prev->next;
        prev->next = attach;
    }
    return attach;
}

void Trace(const char* builder, Attach* prev, EnumSym name, bool reshaping)
{
    if (!IsDevTraceOn("TraceAttachList")) return;
    zprintf("%s: attach %#x, name %d %s, res %s\n", builder,
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(prev)),
            static_cast<int>(reinterpret_cast<intptr_t>(name)), FindEnumNameOr(name, ""),
            reshaping ? "true" : "false");
}

const char* OwnerClassName(const Snapper* obj)
{
    return obj && obj->klass ? ObjClass(obj)->name : "";
}

// The reshape cursor's attach when it is of the builder's kind; it moves on either way. A
// mismatch is reported and the record of another kind is left alone.
Attach* TakeReshape(uint32_t kind)
{
    // The cursor must not be null here; the builders test it before they call.
    Attach* attach = gReshape;
    gReshape = attach->next;
    if (AttachKindOf(attach) == kind) return attach;
    if (kind == kAttachPoint)
        ZR_ERROR("ASSERT", "attach point reshape inconsistency");
    else if (kind == kAttachCurve)
        ZR_ERROR("ASSERT", "attach curve reshape inconsistency (obj %x %s)",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(attach->obj)),
                 OwnerClassName(attach->obj));
    else
        ZR_ERROR("ASSERT", "attach line reshape inconsistency (obj %x %s)",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(attach->obj)),
                 OwnerClassName(attach->obj));
    return nullptr;
}

AttachPointData* PointData(const Attach* a) { return static_cast<AttachPointData*>(a->geometry); }
AttachLineData* LineData(const Attach* a) { return static_cast<AttachLineData*>(a->geometry); }
AttachCurveData* CurveData(const Attach* a) { return static_cast<AttachCurveData*>(a->geometry); }

// A null attach is reported in the same way as one of the wrong kind, and the callers then return
// a neutral value.
bool IsKind(const Attach* attach, uint32_t kind)
{
    if (attach && AttachKindOf(attach) == kind) return true;
    ZR_ERROR("ASSERT", "call inconsistency");
    return false;
}

// Freed records and attaches leave the reshape cursors, which outlive their reshape.
void FreeAngles(AttachAngle* record)
{
    while (record) {
        if (GetAngleReshape() == record) PutAngleReshape(nullptr);
        AttachAngle* next = record->next;
        std::free(record);
        record = next;
    }
}

// Distance from start to the point, and the length of the line.
void StepFrame(PointValue point, PointValue start, PointValue end, double* d, double* length)
{
    *d = GetDistance(start, point);
    *length = GetDistance(start, end);
}

PointValue AlongLine(PointValue start, PointValue end, double m, double length)
{
    // A line of no length has nowhere to go: its start is the only step.
    if (length == 0) return start;
    // The point at distance m from start. With a length of 10 and m = 4, t is 0.4, so the point
    // lies four tenths of the way to end.
    double t = m / length;
    return MakePoint(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t);
}

// Halves go upwards: 2.5 gives 3 and -2.5 gives -2.
double RoundToInt(double x) { return std::floor(x + 0.5); }

}  // namespace

double NormaliseAttachAngle(double angle)
{
    // For example -pi/2 becomes 7.5 pi, which fmod reduces to 3 pi/2. Angles already in range are
    // returned untouched, without rounding from the arithmetic.
    if (angle < 0 || angle >= kTwoPi) return std::fmod(angle + kEightPi, kTwoPi);
    return angle;
}

Attach* AttachPoint(Attach* prev, EnumSym name, PointValue position, EnumSym type)
{
    Trace("AttachPoint", prev, name, gReshape != nullptr);
    if (gReshape) {
        Attach* attach = TakeReshape(kAttachPoint);
        // After a mismatch the caller gets its own prev back and can go on chaining from it.
        if (!attach) return prev;
        attach->info->name = name;
        PointData(attach)->position = position;
        // Hands this point's records to AddAttachAngle, so that the angle calls that follow
        // overwrite them instead of adding more.
        PutAngleReshape(PointData(attach)->snapAngles);
        // Goes through the setter and does not assign the field, so that activation and the grid
        // follow a type that appears or disappears.
        PutAttachSnapType(attach, type);
        return attach;
    }
    auto* data = static_cast<AttachPointData*>(gPointCells.TakeZeroed());
    data->position = position;
    return NewAttach(prev, name, kAttachPoint, type, data);
}

Attach* AttachPointXY(Attach* prev, EnumSym name, double x, double y, EnumSym type)
{
    return AttachPoint(prev, name, MakePoint(x, y), type);
}

Attach* AttachLine(Attach* prev, EnumSym name, PointValue p0, PointValue p1, double angle,
                   double step, EnumSym type)
{
    Trace("AttachLine", prev, name, gReshape != nullptr);
    // Remembered now because TakeReshape moves the cursor on: after the last attach it is null,
    // and a later test would take the rebuild for a new attach.
    bool reshaping = gReshape != nullptr;
    Attach* attach;
    if (reshaping) {
        attach = TakeReshape(kAttachLine);
        if (!attach) return prev;
        attach->info->name = name;
    } else {
        // The zeroed cell leaves the flags at 0 and both chain links null, as the fields set below
        // do not include them.
        attach = NewAttach(prev, name, kAttachLine, type, gLineCells.TakeZeroed());
    }
    AttachLineData* data = LineData(attach);
    data->p0 = p0;
    data->p1 = p1;
    data->angle = NormaliseAttachAngle(angle);
    data->step = step;
    // A new attach already received its type in NewAttach; only a rebuilt one still carries the
    // old type.
    if (reshaping) PutAttachSnapType(attach, type);
    return attach;
}

Attach* AttachLineXY(Attach* prev, EnumSym name, double x0, double y0, double x1, double y1,
                     double angle, double step, EnumSym type)
{
    return AttachLine(prev, name, MakePoint(x0, y0), MakePoint(x1, y1), angle, step, type);
}

void PutAttachXPriority(Attach* attach)
{
    attach->info->flags |= kAttachXPriority;
    // During a reshape the existing active state is kept. Otherwise the bit is set directly, even
    // for an attach without a type.
    if (!gReshape) attach->kind |= kAttachActive;
}

// This flag and the next are kept in the info, so they apply to all attaches that share it.
void PutAttachCarry(Attach* attach) { attach->info->flags |= kAttachAcceptAnyRot; }
void PutAttachAutoActive(Attach* attach) { attach->info->flags |= kAttachAutoActive; }

void BeginAttachReshape(Attach* list) { gReshape = list; }

int32_t EndAttachReshape()
{
    // This is also the return value: it tells whether developer mode is on, not whether attaches
    // were left over.
    int32_t developer = IsDeveloper();
    // A builder that made fewer attaches than the object has is a programming error: it stops in
    // an attached debugger, and without one it is reported.
    if (developer && gReshape) {
        if (ZrIsDebuggerAttached())
            ZrBreakIntoDebugger();
        else
            ZR_ERROR("ASSERT", "attach reshape left attaches over");
    }
    // The leftover stays as it is; a cursor left on it would make the next builder rebuild it.
    gReshape = nullptr;
    PutAngleReshape(nullptr);
    return developer;
}

Attach* GetAttachReshape() { return gReshape; }

Attach* LastAttach(Attach* list, const void* reshaping)
{
    // In a reshape the answer is the next attach to be rebuilt, not the end of the list.
    if (reshaping) return gReshape;
    while (list && list->next) list = list->next;
    return list;
}

Attach* AppendAttachList(Attach* attach, Attach* list, const void* reshaping)
{
    if (!attach) return list;
    if (reshaping) return gReshape;
    // The attach goes in front of the list and its former next link is overwritten. The tail is
    // returned, so that the next builder call adds at the end.
    attach->next = list;
    return list ? LastAttach(list, nullptr) : attach;
}

// Copies keep the order of the templates, which a later reshape relies on when it walks the
// object's list beside the builder's calls.
Attach* CopyAttaches(const Attach* templates, Snapper* obj)
{
    Attach* first = nullptr;
    Attach* last = nullptr;
    for (const Attach* t = templates; t; t = t->next) {
        void* geometry = nullptr;
        switch (AttachKindOf(t)) {
        case kAttachPoint: {
            auto* data = static_cast<AttachPointData*>(gPointCells.TakeZeroed());
            data->position = PointData(t)->position;
            // Appending through the tail pointer keeps the angle records in template order;
            // pushing at the head would reverse them.
            AttachAngle** tail = &data->snapAngles;
            for (const AttachAngle* r = PointData(t)->snapAngles; r; r = r->next) {
                auto* copy = static_cast<AttachAngle*>(std::malloc(sizeof(AttachAngle)));
                *copy = *r;
                copy->next = nullptr;
                *tail = copy;
                tail = &copy->next;
            }
            geometry = data;
            break;
        }
        case kAttachLine: {
            // The cell need not be zeroed, because the whole record is overwritten by the
            // assignment.
            auto* data = static_cast<AttachLineData*>(gLineCells.Take());
            *data = *LineData(t);
            geometry = data;
            break;
        }
        case kAttachCurve: {
            auto* data = static_cast<AttachCurveData*>(std::malloc(sizeof(AttachCurveData)));
            *data = *CurveData(t);
            // The curve needs a copy of its own, since DeleteAttaches deletes the curve of each
            // curve attach; a shared pointer would be freed twice.
            data->curve = CopyCurve(CurveData(t)->curve);
            geometry = data;
            break;
        }
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            continue;
        }
        auto* copy = static_cast<Attach*>(gAttachCells.Take());
        *copy = *t;
        // The assignment above also brought the template's info, kind and type; the owner, link
        // and geometry must be the copy's own.
        copy->obj = obj;
        copy->next = nullptr;
        copy->geometry = geometry;
        // Marks the info as used by more than one attach. From now on, deleting the template or a
        // copy leaves the info in place for the others.
        t->info->flags |= kAttachShared;
        if (last)
            last->next = copy;
        else
            first = copy;
        last = copy;
    }
    return first;
}

void DeleteAttaches(Attach* list)
{
    while (list) {
        // Read first, because the attach's cell goes back to the pool before the loop moves on.
        Attach* next = list->next;
        switch (AttachKindOf(list)) {
        case kAttachPoint:
            FreeAngles(PointData(list)->snapAngles);
            gPointCells.Give(list->geometry);
            break;
        case kAttachLine: {
            AttachLineData* data = LineData(list);
            // Joined lines point at each other, so the neighbours drop their links before this
            // record goes back to the pool. They may belong to attaches that live on.
            if (data->joinedPrev) LineData(data->joinedPrev)->joinedNext = nullptr;
            if (data->joinedNext) LineData(data->joinedNext)->joinedPrev = nullptr;
            gLineCells.Give(data);
            break;
        }
        case kAttachCurve:
            DeleteCurve(CurveData(list)->curve);
            std::free(list->geometry);
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
        // An unshared info has this attach as its one user and goes with it; a shared one waits
        // for FreeAttachInfos.
        if (!(list->info->flags & kAttachShared)) FreeAttachInfo(list->info);
        // A cursor left on a returned cell would make the next builder rebuild a dead attach.
        if (gReshape == list) gReshape = nullptr;
        gAttachCells.Give(list);
        list = next;
    }
}

void PutAttachOwners(Snapper* obj)
{
    for (Attach* a = obj->attach; a; a = a->next) a->obj = obj;
}

void FreeAttachInfos()
{
    if (!gInfos) return;
    // This frees shared and unshared infos alike, so attaches must be deleted beforehand:
    // DeleteAttaches still reads the flags of each info.
    for (int i = gInfos->first; i <= gInfos->last; i++) std::free(GetPSeq(gInfos, i));
    DeleteSeq(gInfos);
    gInfos = nullptr;
}

int32_t CountAttachInfos() { return gInfos ? CountSeq(gInfos) : 0; }

Attach* FindAttach(const Snapper* obj, EnumSym name)
{
    // Names are compared by pointer and the first match is returned; a null object simply has no
    // attaches.
    for (Attach* a = obj ? obj->attach : nullptr; a; a = a->next)
        if (a->info->name == name) return a;
    return nullptr;
}

Attach* FindAttachChecked(const Snapper* obj, EnumSym name, const char* caller)
{
    Attach* attach = FindAttach(obj, name);
    if (!attach)
        ZR_ERROR("ASSERT", "%s: no attach named %s in %x %s", caller, FindEnumNameOr(name, ""),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)), OwnerClassName(obj));
    return attach;
}

PointValue GetAttachPointPos(const Attach* attach)
{
    // A wrong kind yields (0, 0) after the report, which a caller cannot tell from a point that
    // really lies at the local origin.
    return IsKind(attach, kAttachPoint) ? PointData(attach)->position : MakePoint(0, 0);
}

PointValue GetAttachPos(const Snapper* obj, EnumSym name)
{
    Attach* attach = FindAttachChecked(obj, name, "GetAttachPos");
    return attach ? GetAttachPointPos(attach) : MakePoint(0, 0);
}

PointValue TransformAttach(const Snapper* obj, EnumSym name)
{
    Attach* attach = FindAttachChecked(obj, name, "TransformAttach");
    return attach ? TransformObjPos(obj, GetAttachPointPos(attach)) : MakePoint(0, 0);
}

LineValue GetAttachLineData(const Attach* attach)
{
    if (!IsKind(attach, kAttachLine)) return LineValue {};
    return LineValue {LineData(attach)->p0, LineData(attach)->p1};
}

LineValue GetAttachLineGlobal(const Attach* attach)
{
    // The position comes from the attach's own obj, so this is meant for an object's attaches and
    // not for class templates, whose obj is null.
    if (!IsKind(attach, kAttachLine)) return LineValue {};
    return LineValue {TransformObjPos(attach->obj, LineData(attach)->p0),
                      TransformObjPos(attach->obj, LineData(attach)->p1)};
}

LineValue GetAttachLinePos(const Snapper* obj, EnumSym name)
{
    Attach* attach = FindAttachChecked(obj, name, "GetAttachLinePos");
    return attach ? GetAttachLineData(attach) : LineValue {};
}

LineValue GetAttachLineGlobalPos(const Snapper* obj, EnumSym name)
{
    Attach* attach = FindAttachChecked(obj, name, "GetAttachLineGlobalPos");
    if (!attach) return LineValue {};
    LineValue local = GetAttachLineData(attach);
    // LineValue numbers its ends from 1: p1 here is the attach's p0, and p2 its p1.
    return LineValue {TransformObjPos(obj, local.p1), TransformObjPos(obj, local.p2)};
}

int32_t IsAttachLine(const Attach* attach) { return AttachKindOf(attach) == kAttachLine ? 1 : 0; }

double GetAttachLineAngle(const Attach* attach)
{
    return IsKind(attach, kAttachLine) ? LineData(attach)->angle : 0;
}

double GetAttachLineStep(const Attach* attach)
{
    return IsKind(attach, kAttachLine) ? LineData(attach)->step : 0;
}

EnumSym GetAttachName(const Attach* attach) { return attach->info->name; }
EnumSym GetAttachSnapType(const Attach* attach) { return attach->type; }

PointValue SnapToLineStep(const Attach* attach, PointValue point, PointValue start, PointValue end)
{
    double s = GetAttachLineStep(attach);
    // A step of 0 means free positions, and it must be caught before the divisions below.
    if (s == 0) return point;
    double d, length;
    StepFrame(point, start, end, &d, &length);
    double m = s * RoundToInt(d / s);
    // Rounding may overshoot the end, and then the last whole step before the point is taken. With
    // step 4 and length 10, a point at 10 rounds to 12 and falls back to 8. The 1e-10 margin keeps
    // an end that lies exactly on a step from being lost to rounding error.
    if (m > length && m - length >= 1e-10) m = s * std::floor(d / s);
    return AlongLine(start, end, m, length);
}

namespace {
PointValue SnapToLineStepBy(const Attach* attach, PointValue point, PointValue start,
                            PointValue end, double n, double (*away)(double))
{
    double s = GetAttachLineStep(attach);
    if (s == 0) return point;
    double d, length;
    StepFrame(point, start, end, &d, &length);
    double r = std::fmod(d, s);
    // Close to a step the nearest one wins; in the band between, the given direction decides. With
    // s = 10 and n = 4 the band runs from 2.5 to 7.5 past a step: 23 goes to 30 upwards and 20
    // downwards, while 22 gives 20 both ways. With n = 2 the band is empty and this is plain
    // rounding.
    double m = (r > s / n && r < s * (n - 1) / n) ? s * away(d / s) : s * RoundToInt(d / s);
    return AlongLine(start, end, m, length);
}
double Ceil(double x) { return std::ceil(x); }
double Floor(double x) { return std::floor(x); }
}  // namespace

PointValue SnapToLineStepUp(const Attach* attach, PointValue point, PointValue start,
                            PointValue end, double divisions)
{
    return SnapToLineStepBy(attach, point, start, end, divisions, &Ceil);
}

PointValue SnapToLineStepDown(const Attach* attach, PointValue point, PointValue start,
                              PointValue end, double divisions)
{
    return SnapToLineStepBy(attach, point, start, end, divisions, &Floor);
}

int32_t GetLineStepIndex(const Attach* attach, PointValue point)
{
    double s = GetAttachLineStep(attach);
    // Free lines have no steps, so the index is -1; a missing or non-line attach also ends here,
    // because its step is read as 0.
    if (s == 0) return -1;
    // The point is expected in global coordinates, so the start is transformed before measuring.
    PointValue start = TransformObjPos(attach->obj, LineData(attach)->p0);
    return static_cast<int32_t>(RoundToInt(GetDistance(point, start) / s));
}

int32_t GetLineStepCount(const Attach* attach)
{
    if (!IsKind(attach, kAttachLine)) return -1;
    // The index of the line's far end is the number of steps: length 12 with step 4 gives 3, which
    // is four positions counting the start.
    return GetLineStepIndex(attach, TransformObjPos(attach->obj, LineData(attach)->p1));
}

void ExtendRectByAttaches(const Snapper* obj, RectValue* rect)
{
    auto extend = [&](PointValue local) {
        PointValue p = TransformObjPos(obj, local);
        // Each position enters as a rectangle of no size, so the result encloses the transformed
        // points without a margin.
        ExtendRect(rect, MakeRect(p.x, p.y, 0, 0));
    };
    for (const Attach* a = obj->attach; a; a = a->next) {
        switch (AttachKindOf(a)) {
        case kAttachPoint:
            extend(PointData(a)->position);
            break;
        case kAttachLine:
            extend(LineData(a)->p0);
            extend(LineData(a)->p1);
            break;
        case kAttachCurve: {
            const Curve* curve = CurveData(a)->curve;
            // Only the curve's stored points count, and an attach without a curve adds nothing.
            int n = curve ? CurvePointCount(curve) : 0;
            for (int i = 0; i < n; i++) {
                const CurvePoint* v = GetCurvePoint(curve, i);
                extend(MakePoint(v->x, v->y));
            }
            break;
        }
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
}

Attach* AttachCurve(Attach* prev, EnumSym name, const Curve* curve, double angle, double step,
                    int32_t areaSnap, int32_t relativeAngle, double areaAngle, EnumSym type)
{
    Trace("AttachCurve", prev, name, gReshape != nullptr);
    bool reshaping = gReshape != nullptr;
    Attach* attach;
    if (reshaping) {
        attach = TakeReshape(kAttachCurve);
        if (!attach) return prev;
        attach->info->name = name;
        // The old curve goes before the new one is copied, so during a reshape the curve passed in
        // must not be the one this attach already owns.
        DeleteCurve(CurveData(attach)->curve);
    } else {
        attach = NewAttach(prev, name, kAttachCurve, type, std::calloc(1, sizeof(AttachCurveData)));
    }
    AttachCurveData* data = CurveData(attach);
    data->curve = CopyCurve(curve);
    data->step = step;
    data->angle = NormaliseAttachAngle(angle);
    data->areaAngle = areaAngle;
    // Just the lowest bit of each argument is kept: 1 sets the flag, but 2 counts as off.
    data->flags =
        (static_cast<uint32_t>(areaSnap) & 1u) | ((static_cast<uint32_t>(relativeAngle) & 1u) << 1);
    if (reshaping) PutAttachSnapType(attach, type);
    return attach;
}

Curve* GetAttachCurve(const Attach* attach)
{
    if (!IsKind(attach, kAttachCurve)) return nullptr;
    // The attach still owns this curve; the pointer is good only until the attach is rebuilt or
    // deleted.
    return CurveData(attach)->curve;
}

PointValue SnapToCurveStep(const Attach* attach, PointValue point, PointValue previous,
                           const CurvePoint* previousVertex, CurvePoint** hint)
{
    // The kind is not checked here, so the caller must pass a curve attach.
    const AttachCurveData* data = CurveData(attach);
    double s = data->step;
    if (s == 0 || !data->curve) return point;
    // The curve and its lengths are in local coordinates, so both points are brought there before
    // measuring.
    PointValue p = InverseTransformObjPos(attach->obj, point);
    PointValue u = InverseTransformObjPos(attach->obj, previous);
    // The length up to the previous vertex plus the straight distance from it. With cumLen 12, a
    // point 3.5 further on and step 5, d is 15.5 and the snap goes to 15.
    double d = GetDistance(p, u) + previousVertex->cumLen;
    double length = GetCurveLength(data->curve);
    double m = s * RoundToInt(d / s);
    if (m > length && m - length >= 1e-10) m = s * std::floor(d / s);
    return TransformObjPos(attach->obj, GetCurvePointAtLength(data->curve, m, hint));
}
