// The output primitives of the entity classes (see output.h).
#include "kernel/custom/dwgdirect/ent/output.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"

namespace {

// Output units to PDF units.
constexpr double kPdfScale = 1.0 / 20;

void PdfSegment(PixWindowRec* px, const CPoint3D& a, const CPoint3D& b)
{
    // Only x and y count: a segment running purely in height has no length on the page and is
    // dropped.
    if (std::fabs(a.x - b.x) < 1e-10 && std::fabs(a.y - b.y) < 1e-10) return;
    PdfApplyPixWindow(px);
    PdfMoveTo(a.x * kPdfScale, a.y * kPdfScale);
    PdfLineTo(b.x * kPdfScale, b.y * kPdfScale);
    PdfStrokePath();
}

}  // namespace

void DrawSegmentRun(PixWindowRec* px, int32_t mode, const CPoint3D* points, size_t count)
{
    if (mode == kEntOutputScreen) {
        // The buffer keeps its capacity from call to call. It is shared by all callers, so two
        // threads must not be in here at once.
        static std::vector<PointValue> run;
        run.clear();
        for (size_t i = 0; i < count; i++) run.push_back({points[i].x, points[i].y});
        ScrnVectorRun(px, run.data(), int(run.size()));
    } else if (mode == kEntOutputPdf) {
        // One path for the run, stroked once as the screen draws it: an arc of many short
        // pieces is not many paths of one piece each, with the pen set for every one.
        bool open = false;
        for (size_t i = 1; i < count; i++) {
            const CPoint3D &a = points[i - 1], &b = points[i];
            // A piece without length is skipped and the path stays open; the next piece continues
            // from the last point added, which is off by less than 1e-10 for each piece skipped in
            // between.
            if (std::fabs(a.x - b.x) < 1e-10 && std::fabs(a.y - b.y) < 1e-10) continue;
            if (!open) {
                PdfApplyPixWindow(px);
                PdfMoveTo(a.x * kPdfScale, a.y * kPdfScale);
                open = true;
            }
            PdfLineTo(b.x * kPdfScale, b.y * kPdfScale);
        }
        // When no piece had any length, no path was begun and there is nothing to stroke.
        if (open) PdfStrokePath();
    }
}

bool IsWithinOnePixel(const CPoint3D* points, size_t count)
{
    // Beyond this a coordinate is cut before it is drawn.
    constexpr double kFar = 1 << 20;
    if (count == 0) return true;
    const CPoint3D& first = points[0];
    // Written as a negated "less than" so that NaN fails too. It also keeps the conversions to int
    // below within range.
    if (!(std::fabs(first.x) < kFar && std::fabs(first.y) < kFar)) return false;
    // Pixels are compared by their whole parts: (10.2, 5.9) and (10.8, 5.1) both give 10, 5 and
    // match, while 10.9 and 11.0 are different columns.
    const int x = int(first.x), y = int(first.y);
    for (size_t i = 1; i < count; i++) {
        const CPoint3D& p = points[i];
        if (!(std::fabs(p.x) < kFar && std::fabs(p.y) < kFar) || int(p.x) != x || int(p.y) != y)
            return false;
    }
    return true;
}

void DrawSegment(PixWindowRec* px, int32_t mode, const CPoint3D& a, const CPoint3D& b)
{
    if (mode == kEntOutputScreen)
        ScrnVector(px, a.x, a.y, b.x, b.y);
    else if (mode == kEntOutputPdf)
        PdfSegment(px, a, b);
}

void DrawDot(PixWindowRec* px, int32_t mode, const CPoint3D& p)
{
    // The floor picks the pixel that holds the point: (3.7, 8.2) fills the one at 3, 8.
    if (mode == kEntOutputScreen)
        ScrnFillRect(px, std::floor(p.x), std::floor(p.y), 1.0, 1.0, px->lineColor);
    else if (mode == kEntOutputPdf)
        PdfSegment(px, p, CPoint3D(p.x + 1, p.y, p.z));
}

void DrawFilledPolygon(PixWindowRec* px, int32_t mode, const std::vector<CPoint3D>& corners)
{
    // Both refusals come before the fill colour is touched, so no early return leaves the window
    // with a changed colour.
    if (!px || corners.size() < 3 || corners.size() > size_t(cMaxGdiPoints)) return;
    if (mode != kEntOutputScreen && mode != kEntOutputPdf) return;
    // The window belongs to the caller, so its fill colour is kept here and put back at the end.
    const rgb fill = px->fillColor;
    ScrnSetFillColor(px, px->lineColor);
    if (mode == kEntOutputScreen) {
        ScrnResetPolygon();
        for (const CPoint3D& p : corners) ScrnAddPolygonPoint(p.x, p.y);
        ScrnClosePolygon();
        ScrnPolygon(px);
        // The edges too: a fill leaves out its right and lower border pixels.
        for (size_t i = 0; i < corners.size(); i++) {
            const CPoint3D& a = corners[i];
            // The modulo makes the last edge run back to the first corner.
            const CPoint3D& b = corners[(i + 1) % corners.size()];
            ScrnVector(px, a.x, a.y, b.x, b.y);
        }
    } else {
        PdfApplyPixWindow(px);
        PdfMoveTo(corners[0].x * kPdfScale, corners[0].y * kPdfScale);
        for (size_t i = 1; i < corners.size(); i++)
            PdfLineTo(corners[i].x * kPdfScale, corners[i].y * kPdfScale);
        PdfLineTo(corners[0].x * kPdfScale, corners[0].y * kPdfScale);
        PdfFillStrokePath();
    }
    ScrnSetFillColor(px, fill);
}

bool IsTextRunTallEnough(const CPoint3D& origin, const CPoint3D& above)
{
    // The height drawn is 1.2 times the distance between the points: 3.4 gives 4.08 and passes,
    // 3.3 gives 3.96 and does not. NaN fails the comparison, and infinity fails the second test.
    const double height = 1.2 * std::hypot(above.x - origin.x, above.y - origin.y);
    return height >= 4 && std::isfinite(height);
}

void DrawTextRun(PixWindowRec* px, int32_t mode, const CPoint3D& origin, const CPoint3D& ahead,
                 const CPoint3D& above, double along, double up, const char* text,
                 double widthFactor, double oblique)
{
    if (!px || !text || !*text || (mode != kEntOutputScreen && mode != kEntOutputPdf)) return;
    const double ux = ahead.x - origin.x, uy = ahead.y - origin.y;
    const double ul = std::hypot(ux, uy);
    const double vx = above.x - origin.x, vy = above.y - origin.y;
    const double capHeight = std::hypot(vx, vy);
    const double height = 1.2 * capHeight;
    // Without a direction the base line has no angle, and the shift along it would divide by zero.
    // The negated test turns away NaN as well.
    if (!(ul > 1e-12) || !IsTextRunTallEnough(origin, above)) return;
    const FontWord arial = MakeFont(1, 0, 0);
    double x = origin.x, y = origin.y;
    // The width matters only for moving the run along its line, so a run that starts at its origin
    // is not measured.
    if (along != 0) {
        double width = 0;
        // Measured on the window drawn on where it has a DC, else on the program's measuring
        // window (a PDF page has none).
        if (mode == kEntOutputScreen) {
            ZrAcquirePxDC(px);
            if (px->dc) width = ScrnTextSurfaceDC(px->dc, height, arial, 0, text).width;
            ZrReleasePxDC(px);
        }
        // Also reached on the screen when the window had no DC or the measurement gave nothing.
        if (width <= 0) ScrnTextWidthUnrotated(height, arial, text, &width);
        width *= widthFactor;
        // Steps back along the unit direction of the base line: a horizontal run 40 wide with
        // along 0.5 starts 20 further left.
        x -= ux / ul * width * along;
        y -= uy / ul * width * along;
    }
    // Moves by a part of the vector from origin to above, which is the height before the factor
    // 1.2.
    x -= vx * up;
    y -= vy * up;
    const double angle = std::atan2(uy, ux);
    if (mode == kEntOutputScreen)
        ScrnTextScaled(px, x, y, angle, height, widthFactor, oblique, arial, text);
    else
        PdfGraphTextScaled(px, x, y, angle, height, widthFactor, oblique, arial, text);
}

void DrawFilledRings(PixWindowRec* px, int32_t mode,
                     const std::vector<std::vector<CPoint3D>>& rings)
{
    if (!px || (mode != kEntOutputScreen && mode != kEntOutputPdf)) return;
    size_t total = 0;
    // The two extra points for each ring are the return to its own start and the join to the first
    // ring's start, so a ring of four corners counts six. With no rings the total is 0, and the
    // test below returns before the front ring is used.
    for (const auto& r : rings) total += r.size() + 2;
    if (total < 3 || total > size_t(cMaxGdiPoints)) return;
    const rgb fill = px->fillColor;
    ScrnSetFillColor(px, px->lineColor);
    if (mode == kEntOutputScreen) {
        // One polygon: each ring joined to the first's start and back, the joins cancelling.
        ScrnResetPolygon();
        const CPoint3D& home = rings.front().front();
        for (const auto& r : rings) {
            if (r.size() < 3) continue;
            for (const CPoint3D& p : r) ScrnAddPolygonPoint(p.x, p.y);
            ScrnAddPolygonPoint(r.front().x, r.front().y);
            ScrnAddPolygonPoint(home.x, home.y);
        }
        ScrnClosePolygon();
        ScrnPolygon(px);
    } else {
        // The page fills by the non-zero rule: each ring runs the way its depth among the
        // others asks (counter-clockwise at even depth, clockwise at odd), so that a hole stays
        // open as on the screen, which fills by the even-odd rule.
        auto area = [](const std::vector<CPoint3D>& r) {
            // Sums to twice the signed area, of which only the sign is used: the square (0,0),
            // (2,0), (2,2), (0,2) gives 8, and the same corners in reverse give -8.
            double a = 0;
            for (size_t i = 0; i < r.size(); i++) {
                const CPoint3D& p = r[i];
                const CPoint3D& q = r[(i + 1) % r.size()];
                a += p.x * q.y - q.x * p.y;
            }
            return a;
        };
        auto inside = [](const CPoint3D& p, const std::vector<CPoint3D>& r) {
            bool in = false;
            // Counts the edges crossed by a ray from p towards greater x; an odd number means
            // inside. The first condition lets through only edges whose ends lie on different
            // sides of p.y, so the division never meets equal heights.
            for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
                if ((r[i].y > p.y) != (r[j].y > p.y) &&
                    p.x < r[i].x + (p.y - r[i].y) * (r[j].x - r[i].x) / (r[j].y - r[i].y))
                    in = !in;
            return in;
        };
        PdfApplyPixWindow(px);
        for (size_t k = 0; k < rings.size(); k++) {
            const auto& r = rings[k];
            if (r.size() < 3) continue;
            // Depth is judged by the ring's first point alone, which holds for rings that do not
            // cross one another.
            int depth = 0;
            for (size_t m = 0; m < rings.size(); m++)
                if (m != k && rings[m].size() >= 3 && inside(r[0], rings[m])) depth++;
            // An outer ring with positive area at depth 0 keeps its direction; a hole with
            // positive area at depth 1 is reversed, and one with negative area there is kept.
            const bool forward = (area(r) >= 0) == (depth % 2 == 0);
            // Both directions start at r[0]; reversed, four corners come out as 0, 3, 2, 1.
            auto at = [&](size_t i) { return forward ? r[i] : r[(r.size() - i) % r.size()]; };
            PdfMoveTo(at(0).x * kPdfScale, at(0).y * kPdfScale);
            for (size_t i = 1; i < r.size(); i++)
                PdfLineTo(at(i).x * kPdfScale, at(i).y * kPdfScale);
            PdfLineTo(at(0).x * kPdfScale, at(0).y * kPdfScale);
        }
        // Painted once after all rings are in the path: painted ring by ring, the holes would be
        // filled too.
        PdfFillStrokePath();
    }
    ScrnSetFillColor(px, fill);
}
