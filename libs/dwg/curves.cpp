// Curves as points (curves.h).
#include "libs/dwg/curves.h"

#include <cmath>

namespace dwg::detail {

namespace {

Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Vec<Vec3> EllipsePoints(const EllipseData& e, Vec3 normal)
{
    double n = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (n == 0) normal = {0, 0, 1}, n = 1;
    Vec3 unit {normal.x / n, normal.y / n, normal.z / n};
    Vec3 minor = Cross(unit, e.majorAxis);
    minor = {minor.x * e.ratio, minor.y * e.ratio, minor.z * e.ratio};
    double start = e.startParam, end = e.endParam;
    while (end <= start) end += 2 * kPi;
    int steps = std::max(2, int(std::ceil((end - start) / (2 * kPi) * 64)));
    Vec<Vec3> points;
    for (int i = 0; i <= steps; i++) {
        double t = start + (end - start) * i / steps;
        double c = std::cos(t), s = std::sin(t);
        points.push_back({e.centre.x + c * e.majorAxis.x + s * minor.x,
                          e.centre.y + c * e.majorAxis.y + s * minor.y,
                          e.centre.z + c * e.majorAxis.z + s * minor.z});
    }
    return points;
}

Vec<Vec3> SplinePoints(const SplineData& s)
{
    size_t n = s.controlPoints.size();
    int p = s.degree;
    if (n == 0) return s.fitPoints;
    if (p < 1 || s.knots.size() != n + size_t(p) + 1 || n <= size_t(p)) return s.controlPoints;
    bool rational = s.weights.size() == n;
    double lo = s.knots[size_t(p)], hi = s.knots[n];
    if (!(hi > lo)) return s.controlPoints;
    size_t steps = std::max<size_t>(16, n * 8);
    Vec<Vec3> points;
    Vec<double> w(size_t(p) + 1), x(size_t(p) + 1), y(size_t(p) + 1), z(size_t(p) + 1);
    for (size_t i = 0; i <= steps; i++) {
        double t = lo + (hi - lo) * double(i) / double(steps);
        // The knot span holding t, then de Boor's recursion on homogeneous points.
        size_t k = size_t(p);
        while (k < n - 1 && !(t < s.knots[k + 1])) k++;
        for (int j = 0; j <= p; j++) {
            size_t c = k - size_t(p) + size_t(j);
            double wt = rational ? s.weights[c] : 1.0;
            w[size_t(j)] = wt;
            x[size_t(j)] = s.controlPoints[c].x * wt;
            y[size_t(j)] = s.controlPoints[c].y * wt;
            z[size_t(j)] = s.controlPoints[c].z * wt;
        }
        for (int r = 1; r <= p; r++)
            for (int j = p; j >= r; j--) {
                size_t c = k - size_t(p) + size_t(j);
                double den = s.knots[c + size_t(p) + 1 - size_t(r)] - s.knots[c];
                double a = den != 0 ? (t - s.knots[c]) / den : 0;
                size_t J = size_t(j);
                w[J] = (1 - a) * w[J - 1] + a * w[J];
                x[J] = (1 - a) * x[J - 1] + a * x[J];
                y[J] = (1 - a) * y[J - 1] + a * y[J];
                z[J] = (1 - a) * z[J - 1] + a * z[J];
            }
        double wp = w[size_t(p)] != 0 ? w[size_t(p)] : 1;
        points.push_back({x[size_t(p)] / wp, y[size_t(p)] / wp, z[size_t(p)] / wp});
    }
    return points;
}

Vec<Str> MTextLines(const Str& text)
{
    Vec<Str> lines(1);
    size_t i = 0, n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '{' || c == '}') {
            i++;
            continue;
        }
        if (c != '\\' || i + 1 >= n) {
            lines.back().push_back(c);
            i++;
            continue;
        }
        char code = text[i + 1];
        switch (code) {
        case 'P':
            lines.emplace_back();
            i += 2;
            break;
        case '~':
            lines.back().push_back(' ');
            i += 2;
            break;
        case '\\':
        case '{':
        case '}':
            lines.back().push_back(code);
            i += 2;
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'N':
            i += 2;
            break;
        case 'S': {
            // Stacked text: "\S1/2;" reads as "1/2".
            i += 2;
            while (i < n && text[i] != ';') {
                char s = text[i++];
                lines.back().push_back(s == '^' || s == '#' ? '/' : s);
            }
            i++;
            break;
        }
        case 'U':
            // \U+XXXX stays as it is: the code page conversion makes a character of it.
            lines.back().push_back('\\');
            i++;
            break;
        default:
            // \f, \F, \H, \C, \Q, \W, \A, \T and the like run to their ';'.
            i += 2;
            while (i < n && text[i] != ';') i++;
            i++;
            break;
        }
    }
    return lines;
}

namespace {

void PolylineThrough(const Entity& e, const Vec<Vec3>& points, bool closed, Vec<Entity>& out,
                     const std::function<Handle()>& newHandle)
{
    Entity head = MakeEntity(Kind::Polyline);
    head.header = e.header;
    head.header.xdata.clear();
    head.header.extrusion = {0, 0, 1};
    head.As<PolylineData>().flags = int16_t(8 | (closed ? 1 : 0));
    out.push_back(head);
    for (const Vec3& p : points) {
        Entity ve = MakeEntity(Kind::Vertex);
        ve.header = head.header;
        ve.header.handle = newHandle();
        ve.As<VertexData>().position = p;
        ve.As<VertexData>().flags = 32;
        out.push_back(std::move(ve));
    }
    Entity end = MakeEntity(Kind::SeqEnd);
    end.header = head.header;
    end.header.handle = newHandle();
    out.push_back(std::move(end));
}

void PolylineOfLw(const Entity& e, Vec<Entity>& out, const std::function<Handle()>& newHandle)
{
    const LwPolylineData& p = e.As<LwPolylineData>();
    Entity head = MakeEntity(Kind::Polyline);
    head.header = e.header;
    head.header.xdata.clear();
    PolylineData& pl = head.As<PolylineData>();
    pl.flags = int16_t(p.flags & 129);
    pl.elevation = p.elevation;
    pl.startWidth = pl.endWidth = p.constantWidth;
    out.push_back(head);
    for (const LwVertex& v : p.vertices) {
        Entity ve = MakeEntity(Kind::Vertex);
        ve.header = head.header;
        ve.header.handle = newHandle();
        VertexData& vd = ve.As<VertexData>();
        vd.position = {v.x, v.y, p.elevation};
        vd.startWidth = v.startWidth ? v.startWidth : p.constantWidth;
        vd.endWidth = v.endWidth ? v.endWidth : p.constantWidth;
        vd.bulge = v.bulge;
        out.push_back(std::move(ve));
    }
    Entity end = MakeEntity(Kind::SeqEnd);
    end.header = head.header;
    end.header.handle = newHandle();
    out.push_back(std::move(end));
}

void TextsOfMText(const Entity& e, Vec<Entity>& out, const std::function<Handle()>& newHandle)
{
    const MTextData& m = e.As<MTextData>();
    Vec<Str> lines = MTextLines(m.text);
    double spacing = m.height * 5.0 / 3.0 * (m.lineSpacingFactor > 0 ? m.lineSpacingFactor : 1.0);
    double len = std::sqrt(m.xAxis.x * m.xAxis.x + m.xAxis.y * m.xAxis.y);
    double ux = len > 0 ? m.xAxis.x / len : 1, uy = len > 0 ? m.xAxis.y / len : 0;
    double angle = std::atan2(uy, ux);
    int attach = m.attachment >= 1 && m.attachment <= 9 ? m.attachment : 1;
    int column = (attach - 1) % 3, row = (attach - 1) / 3;
    double total = double(lines.size() - 1) * spacing + m.height;
    double firstBase = row == 0 ? -m.height : row == 1 ? total / 2 - m.height : total - m.height;
    for (size_t i = 0; i < lines.size(); i++) {
        double down = firstBase - double(i) * spacing;
        // The baseline point: from the insertion along the text's up direction (-uy, ux).
        Vec3 at {m.insertion.x - uy * down, m.insertion.y + ux * down, m.insertion.z};
        Entity t = MakeEntity(Kind::Text);
        t.header = e.header;
        t.header.xdata.clear();
        t.header.handle = i == 0 ? e.header.handle : newHandle();
        TextData& td = t.As<TextData>();
        td.text = lines[i];
        td.height = m.height;
        td.rotation = angle;
        td.style = m.style;
        td.insertion = at;
        td.hAlign = int16_t(column);
        td.alignment = at;
        out.push_back(std::move(t));
    }
}

}  // namespace

bool SimplerForm(const Entity& e, bool r12, Vec<Entity>& out,
                 const std::function<Handle()>& newHandle)
{
    switch (e.kind) {
    case Kind::LwPolyline:
        PolylineOfLw(e, out, newHandle);
        return true;
    case Kind::Ellipse:
        if (!r12) return false;
        PolylineThrough(e, EllipsePoints(e.As<EllipseData>(), e.header.extrusion), false, out,
                        newHandle);
        return true;
    case Kind::Spline:
        if (!r12) return false;
        PolylineThrough(e, SplinePoints(e.As<SplineData>()), (e.As<SplineData>().flags & 1) != 0,
                        out, newHandle);
        return true;
    case Kind::MText:
        if (!r12) return false;
        TextsOfMText(e, out, newHandle);
        return true;
    default:
        return false;
    }
}

}  // namespace dwg::detail
