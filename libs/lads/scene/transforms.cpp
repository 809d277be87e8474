// Transforms (4 x 4 doubles, points as rows) and facet refinements.
#include <cmath>

#include "libs/lads/core/controls.h"
#include "libs/lads/scene/scene.h"
#include "libs/lads/scene/store.h"

namespace lads {
namespace {

// Keeps the 4 x 4 matrices and facet refinements that callers name by handle. Translating,
// rotating, scaling, skewing and concatenating each build one operation matrix and hand it to a
// shared helper, which multiplies it onto the stored matrix. Refinement criteria are written and
// read through one lookup from criterion to field, the level being handled apart because it is an
// integer. The refinement in force is the one whose handle stands in a control.
constexpr double kDegrees = 3.141592653589793 / 180.0;

// Applies `op` after what the transform does already.
LtStatus Then(LtHandle transform, const Mat4& op)
{
    TransformObject* t = Find<TransformObject>(transform);
    if (!t) return BadHandle();
    // Checked before the product is stored, so a refused operation leaves the matrix as it was.
    for (double x : op.m)
        if (!std::isfinite(x)) return LI_STATUS_MATHS;
    // With points as rows the right-hand factor acts last. A move by (1,0,0) followed by a scale
    // of 2 takes the origin to (2,0,0); the factors swapped would give (1,0,0).
    t->matrix = t->matrix * op;
    return LI_STATUS_OK;
}

// A fault in the arguments of a live transform; a bad handle otherwise.
LtStatus Fault(LtHandle transform, LtStatus status)
{
    // Callers that test their arguments before looking up the transform report through here, so a
    // bad handle still takes precedence over a bad argument.
    return Find<TransformObject>(transform) ? status : BadHandle();
}

bool ReadVector(const float* p, Vec3* out)
{
    if (!p) return false;
    *out = Vec3::Of(p);
    // A non-finite vector has already been written to `out` by now, so callers must not use it
    // after false.
    return Finite(*out);
}

}  // namespace

LtHandle CreateTransform()
{
    return AddObject(Kind::Transform, std::make_unique<TransformObject>());
}

LtStatus DefineTransform(LtHandle transform, const double* matrix)
{
    TransformObject* t = Find<TransformObject>(transform);
    if (!t) return BadHandle();
    if (!matrix) return LI_STATUS_INVALID_CALL;
    // All sixteen are tested before the first is copied: a failed call never leaves a
    // half-replaced matrix.
    for (int i = 0; i < 16; i++)
        if (!std::isfinite(matrix[i])) return LI_STATUS_MATHS;
    for (int i = 0; i < 16; i++) t->matrix.m[i] = matrix[i];
    return LI_STATUS_OK;
}

LtStatus DestroyTransform(LtHandle transform)
{
    if (!Find<TransformObject>(transform)) return BadHandle();
    Release(transform);
    return LI_STATUS_OK;
}

LtStatus GetTransformMatrix(LtHandle transform, double* matrix)
{
    TransformObject* t = Find<TransformObject>(transform);
    if (!t) return BadHandle();
    if (!matrix) return LI_STATUS_INVALID_CALL;
    for (int i = 0; i < 16; i++) matrix[i] = t->matrix.m[i];
    return LI_STATUS_OK;
}

LtStatus ConcatenateTransform(LtHandle transform, LtHandle then)
{
    TransformObject* b = Find<TransformObject>(then);
    if (!b || !Find<TransformObject>(transform)) return BadHandle();
    // The other matrix is multiplied in as it stands now; later changes to `then` do not follow.
    return Then(transform, b->matrix);
}

LtStatus TranslateTransform(LtHandle transform, const float* by)
{
    Vec3 v;
    if (!ReadVector(by, &v)) return Fault(transform, LI_STATUS_INVALID_CALL);
    return Then(transform, TranslateMatrix(v));
}

LtStatus RotateTransform(LtHandle transform, const float* point, const float* axis, double angle)
{
    Vec3 p, a;
    if (!ReadVector(point, &p) || !ReadVector(axis, &a) || !std::isfinite(angle))
        return Fault(transform, LI_STATUS_INVALID_CALL);
    // A zero axis has no direction to normalize, so it is refused before the matrix is built.
    if (Length(a) == 0) return Fault(transform, LI_STATUS_MATHS);
    // Read left to right: the point goes to the origin, the turn happens there, and the point goes
    // back, so it stays fixed itself.
    Mat4 op =
        TranslateMatrix(-p) * RotateMatrix(Normalize(a), angle * kDegrees) * TranslateMatrix(p);
    return Then(transform, op);
}

LtStatus ScaleTransform(LtHandle transform, double sx, double sy, double sz)
{
    // No test of its own is needed here: `Then` refuses a matrix with a non-finite element.
    return Then(transform, ScaleMatrix(sx, sy, sz));
}

LtStatus SkewTransform(LtHandle transform, const float* across, const float* along, double angle)
{
    Vec3 b, a;
    if (!ReadVector(across, &b) || !ReadVector(along, &a) || !std::isfinite(angle))
        return Fault(transform, LI_STATUS_INVALID_CALL);
    a = Normalize(a);
    // Keeps only the part of `across` perpendicular to `along`: (1,1,0) against (1,0,0) becomes
    // (0,1,0).
    b = Normalize(b - a * Dot(b, a));
    double t = std::tan(angle * kDegrees);
    // The angle needs its own test, since the tangent stays finite beyond 90 degrees and, through
    // rounding, at 90 itself.
    if (Length(a) == 0 || Length(b) == 0 || !std::isfinite(t) || std::fabs(angle) >= 90)
        return Fault(transform, LI_STATUS_MATHS);
    // p' = p + t (p . b) a: row i of the linear part is e_i + t b_i a.
    Mat4 op;
    // Along x, across y at 45 degrees, t is 1 and only element (1,0) gains 1, so (0,2,0) moves to
    // (2,2,0).
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) op.at(i, j) += t * b[i] * a[j];
    return Then(transform, op);
}

// Facet refinements.
namespace {

// The criteria held as doubles (every one but the level).
double* CriterionSlot(FacetCriteria& c, uint32_t criterion)
{
    // The pointer leads into the caller's own criteria, so one mapping serves both setting and
    // getting; null means the criterion has no such field.
    switch (criterion) {
    case LI_FACET_CRIT_IMAGE_FLATNESS:
        return &c.imageFlatness;
    case LI_FACET_CRIT_SILHO_FLATNESS:
        return &c.silhoFlatness;
    case LI_FACET_CRIT_MIN_PIXEL_AREA:
        return &c.minPixelArea;
    case LI_FACET_CRIT_MAX_ANGLE:
        return &c.maxAngle;
    case LI_FACET_CRIT_MIN_SIZE:
        return &c.minSize;
    case LI_FACET_CRIT_ASPECT_RATIO:
        return &c.aspectRatio;
    default:
        return nullptr;
    }
}

}  // namespace

LtHandle CreateRefinement()
{
    return AddObject(Kind::Refinement, std::make_unique<RefinementObject>());
}

LtStatus SetCriterion(LtHandle refinement, uint32_t criterion, const LiTypedValue* value)
{
    RefinementObject* r = Find<RefinementObject>(refinement);
    if (!r) return BadHandle();
    if (!value) return LI_STATUS_INVALID_CALL;
    if (criterion == LI_FACET_CRIT_MAX_LEVEL) {
        if (value->type != LI_TYPE_INTEGER && value->type != LI_TYPE_NATURAL)
            return LI_STATUS_INVALID_CALL;
        // Both accepted types are read through the integer member; a level outside 0 to 30 keeps
        // the previous one.
        if (value->value.integer < 0 || value->value.integer > 30) return LI_STATUS_FAIL;
        r->criteria.maxLevel = value->value.integer;
        return LI_STATUS_OK;
    }
    double* slot = CriterionSlot(r->criteria, criterion);
    if (!slot) return LI_STATUS_UNSUPPORTED;
    double x;
    if (value->type == LI_TYPE_DOUBLE)
        x = value->value.dbl;
    else if (value->type == LI_TYPE_FLOAT)
        x = value->value.real;
    else
        return LI_STATUS_INVALID_CALL;
    // Zero is accepted for every criterion here, and only the angle has an upper bound: 180
    // passes, 180.5 fails with the old value kept.
    if (!std::isfinite(x) || x < 0 || (criterion == LI_FACET_CRIT_MAX_ANGLE && x > 180))
        return LI_STATUS_FAIL;
    *slot = x;
    return LI_STATUS_OK;
}

LtStatus GetCriterion(LtHandle refinement, uint32_t criterion, LiTypedValue* value)
{
    RefinementObject* r = Find<RefinementObject>(refinement);
    if (!r) return BadHandle();
    if (!value) return LI_STATUS_INVALID_CALL;
    if (criterion == LI_FACET_CRIT_MAX_LEVEL) {
        *value = LiTypedValue {};
        value->type = LI_TYPE_INTEGER;
        value->value.integer = r->criteria.maxLevel;
        return LI_STATUS_OK;
    }
    double* slot = CriterionSlot(r->criteria, criterion);
    if (!slot) return LI_STATUS_UNSUPPORTED;
    *value = LiTypedValue {};
    // Reported as a double even if it was set as a float.
    value->type = LI_TYPE_DOUBLE;
    value->value.dbl = *slot;
    return LI_STATUS_OK;
}

FacetCriteria CurrentCriteria()
{
    RefinementObject* r = Find<RefinementObject>(LtHandle(ControlInt(LI_CONTROL_FACET_REFINEMENT)));
    // Without a live refinement in the control the default criteria apply. The result is a copy,
    // so later edits to the refinement do not reach it.
    return r ? r->criteria : FacetCriteria {};
}

}  // namespace lads
