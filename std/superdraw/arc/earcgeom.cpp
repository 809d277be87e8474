/*
 * Computes points, tangents, nearest parameters, splits and polylines for an elliptic arc held as
 * an EArcValue. The functions keep no state and work in eccentric angles, turning the arc's own
 * frame into drawing coordinates through the centre and rotation. EArcSweep settles the extent of
 * the arc, and the on-arc test, the nearest search, the split and the flattening all build on it.
 * Ends that meet mean the whole ellipse, so an empty arc cannot be expressed.
 */
#include "std/superdraw/arc/earcgeom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTiny = 1e-10;

// The negated comparison makes a NaN radius count as degenerate too.
bool Degenerate(double r) { return !(std::fabs(r) >= kTiny); }

// The point of the arc's frame for a drawing point.
PointValue ToLocal(const EArcValue& e, PointValue p)
{
    // This is the inverse of the turn in EArcPointAt: with a rotation of pi / 2 about the origin,
    // the point (0, 5) becomes (5, 0).
    const double c = std::cos(e.rotation), s = std::sin(e.rotation);
    const double dx = p.x - e.centre.x, dy = p.y - e.centre.y;
    return MakePoint(c * dx + s * dy, -s * dx + c * dy);
}

double SqrDistanceAt(const EArcValue& e, PointValue p, double t)
{
    return GetSqrDistance(EArcPointAt(e, t), p);
}

}  // namespace

// Angles in range come back untouched, without rounding. Others are correct from -8 pi upwards:
// -pi / 2 becomes 3 pi / 2.
double NormEArcAngle(double a) { return a < 0 || a >= kTwoPi ? std::fmod(a + 8 * kPi, kTwoPi) : a; }

double EArcParamAngle(double ra, double rb, double polar)
{
    return EllipseParamAngle(polar, ra, rb);
}

double EArcAxisAHandleAngle(double a1, double a2, int32_t ccw)
{
    const double n2 = NormEArcAngle(a2);
    if (n2 < kTiny || kTwoPi - n2 < kTiny) return 0;
    const bool forward = a1 <= a2 || std::fabs(a1 - a2) < kTiny;
    // The plain mean of the angles is the arc's middle only when a1 <= a2; otherwise the middle is
    // opposite. From pi / 2 to 3 pi / 2 the mean is pi and the handle goes to pi, while the
    // swapped ends pass through 0 and give 0.
    const bool left = IsAngleInArc((a1 + a2) / 2, kPi / 2, 3 * kPi / 2) != 0;
    if (!ccw) return forward && left ? kPi : 0;
    return !forward && left ? kPi : 0;
}

double EArcAxisBHandleAngle(double a1, double a2, int32_t ccw)
{
    const bool w = a1 > a2 && std::fabs(a1 - a2) >= kTiny;
    const bool m = IsAngleInArc((a1 + a2) / 2, kPi, kTwoPi) != 0;
    // A wrapped arc has its middle opposite the mean, so the two tests cancel when both hold. From
    // 0 to pi gives pi / 2; from pi to 0 the mean is the same but the result is 3 pi / 2.
    const double r = m != w ? 3 * kPi / 2 : kPi / 2;
    return ccw ? NormEArcAngle(r - kPi) : r;
}

double EArcSweep(const EArcValue& e)
{
    const double s = std::fmod(e.end - e.start + 8 * kPi, kTwoPi);
    // Near-zero and near-whole sweeps both return the constant itself, which is why IsFullEArc may
    // compare exactly.
    return s < kTiny || kTwoPi - s < kTiny ? kTwoPi : s;
}

int32_t IsFullEArc(const EArcValue& e) { return EArcSweep(e) == kTwoPi ? 1 : 0; }

PointValue EArcLocalPointAt(const EArcValue& e, double t)
{
    // The parameter is not the polar angle: radii 2 and 1 at pi / 4 give (1.414, 0.707), which is
    // seen at about 26.6 degrees.
    return MakePoint(e.ra * std::cos(t), e.rb * std::sin(t));
}

PointValue EArcPointAt(const EArcValue& e, double t)
{
    const PointValue l = EArcLocalPointAt(e, t);
    const double c = std::cos(e.rotation), s = std::sin(e.rotation);
    return MakePoint(e.centre.x + c * l.x - s * l.y, e.centre.y + s * l.x + c * l.y);
}

double EArcTangentAt(const EArcValue& e, double t)
{
    const double dx = -e.ra * std::sin(t), dy = e.rb * std::cos(t);
    // Where the curve stands still, it turns as a circle would.
    const double local = dx == 0 && dy == 0 ? t + kPi / 2 : std::atan2(dy, dx);
    return NormEArcAngle(local + e.rotation);
}

PointValue EArcStartPoint(const EArcValue& e) { return EArcPointAt(e, e.start); }
PointValue EArcEndPoint(const EArcValue& e) { return EArcPointAt(e, e.end); }

double EArcParamOffset(const EArcValue& e, double t)
{
    const double d = std::fmod(t - e.start + 8 * kPi, kTwoPi);
    return d >= kTwoPi ? 0 : d;
}

int32_t IsParamOnEArc(const EArcValue& e, double t, double tol)
{
    if (IsFullEArc(e)) return 1;
    const double d = EArcParamOffset(e, t);
    // The second test accepts a parameter just before the start, whose offset wraps to almost 2
    // pi: start 1, parameter 0.999 and tolerance 0.01 pass.
    return d <= EArcSweep(e) + tol || kTwoPi - d <= tol ? 1 : 0;
}

double EllipseNearestParam(const EArcValue& e, PointValue p)
{
    const PointValue l = ToLocal(e, p);
    const bool da = Degenerate(e.ra), db = Degenerate(e.rb);
    if (da && db) return 0;
    // With radius B zero the ellipse is a segment along axis A, walked twice; acos picks the pass
    // in [0, pi]. Clamping sends points beyond the segment to its nearer end.
    if (db) return std::acos(std::clamp(l.x / e.ra, -1.0, 1.0));
    if (da) return NormEArcAngle(std::asin(std::clamp(l.y / e.rb, -1.0, 1.0)));
    const PointValue q = GetEllipseClosestPoint(l.x, l.y, e.ra, e.rb);
    // Dividing by the radii first turns the closest point into an eccentric angle rather than a
    // polar one.
    return NormEArcAngle(std::atan2(q.y / e.rb, q.x / e.ra));
}

double EArcNearestParam(const EArcValue& e, PointValue p)
{
    const bool full = IsFullEArc(e) != 0;
    double best = HugeCoord, answer = e.start;
    auto offer = [&](double t) {
        const double d = SqrDistanceAt(e, p, t);
        // The strict comparison keeps the earlier candidate on a tie, so the foot wins over an
        // equally near end or sample.
        if (d < best) best = d, answer = t;
    };
    // The foot on the whole ellipse is the answer whenever the arc holds it.
    const double foot = EllipseNearestParam(e, p);
    if (full || IsParamOnEArc(e, foot, 0)) {
        offer(foot);
        if (full) return NormEArcAngle(answer);
    }
    // The ends are offered as stored, so unlike the other candidates they may be returned outside
    // [0, 2 pi).
    offer(e.start);
    offer(e.end);
    // Else the nearest of the other normal feet on the arc: the distance along the arc has at
    // most four valleys, each bracketed by the samples and narrowed by golden sections.
    constexpr int32_t kSamples = 256;
    const double sweep = EArcSweep(e), step = sweep / kSamples;
    double prev = SqrDistanceAt(e, p, e.start), here = SqrDistanceAt(e, p, e.start + step);
    for (int32_t i = 1; i < kSamples; i++) {
        const double next = SqrDistanceAt(e, p, e.start + (i + 1) * step);
        if (here <= prev && here <= next) {
            double lo = e.start + (i - 1) * step, hi = e.start + (i + 1) * step;
            // This is (3 - sqrt 5) / 2. With this ratio one inner probe of the old bracket falls
            // on an inner probe of the new one, so each pass needs a single new distance.
            const double g = 0.3819660112501051;
            double m1 = lo + g * (hi - lo), m2 = hi - g * (hi - lo);
            double f1 = SqrDistanceAt(e, p, m1), f2 = SqrDistanceAt(e, p, m2);
            // The pass limit ends the loop when rounding keeps the bracket wider than 1e-16.
            for (int32_t k = 0; k < 120 && hi - lo > 1e-16; k++) {
                if (f1 < f2) {
                    // The order matters: each variable is read before it is overwritten, as m1
                    // becomes the new upper probe.
                    hi = m2, m2 = m1, f2 = f1;
                    m1 = lo + g * (hi - lo), f1 = SqrDistanceAt(e, p, m1);
                } else {
                    lo = m1, m1 = m2, f1 = f2;
                    m2 = hi - g * (hi - lo), f2 = SqrDistanceAt(e, p, m2);
                }
            }
            offer(NormEArcAngle((lo + hi) / 2));
        }
        prev = here;
        here = next;
    }
    return answer;
}

PointValue EArcNearestPoint(const EArcValue& e, PointValue p)
{
    return EArcPointAt(e, EArcNearestParam(e, p));
}

double EArcDistance(const EArcValue& e, PointValue p)
{
    return GetDistance(EArcNearestPoint(e, p), p);
}

EArcValue EArcPiece(const EArcValue& e, double t0, double t1)
{
    EArcValue piece = e;
    piece.start = NormEArcAngle(t0);
    piece.end = NormEArcAngle(t1);
    return piece;
}

int32_t SplitEArcAtParam(const EArcValue& e, double t, EArcValue* first, EArcValue* second)
{
    if (IsFullEArc(e) || !IsParamOnEArc(e, t, 0)) return 0;
    const double d = EArcParamOffset(e, t);
    // A cut at an end must be refused, since a piece with equal start and end would read as a
    // whole ellipse. On every refusal the two outputs are left unwritten.
    if (d < kTiny || EArcSweep(e) - d < kTiny) return 0;
    *first = EArcPiece(e, e.start, t);
    *second = EArcPiece(e, t, e.end);
    return 1;
}

int32_t SplitEArcAt(const EArcValue& e, PointValue p, EArcValue* first, EArcValue* second)
{
    // The point need not lie on the arc; one whose nearest place is an end gives 0.
    return SplitEArcAtParam(e, EArcNearestParam(e, p), first, second);
}

void FlattenEArc(const EArcValue& e, double tolerance, std::vector<PointValue>* points)
{
    points->clear();
    const double sweep = EArcSweep(e);
    const double bend = std::fmax(std::fabs(e.ra), std::fabs(e.rb));
    // A chord over a parameter step h strays at most bend h^2 / 8 from the curve.
    int32_t steps = kMaxEArcFlattenPoints - 1;
    // A tolerance that is not positive and finite, or a radius that is not finite, keeps the
    // largest number of steps.
    if (tolerance > 0 && std::isfinite(tolerance) && std::isfinite(bend)) {
        const double h = bend > 0 ? std::sqrt(8 * tolerance / bend) : kTwoPi;
        const double n = std::ceil(sweep / h);
        // With radius 1000, tolerance 1 and a sweep of pi / 2, h is 0.0894 and n is 18, giving 19
        // points. Comparing before the cast keeps a huge n from overflowing the integer.
        if (n < steps) steps = std::max(1, static_cast<int32_t>(n));
    }
    points->reserve(static_cast<size_t>(steps) + 1);
    // Both ends are included, so a whole ellipse repeats its first point as the last, up to
    // rounding.
    for (int32_t i = 0; i <= steps; i++)
        points->push_back(EArcPointAt(e, e.start + sweep * i / steps));
}
