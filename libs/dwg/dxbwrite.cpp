// The DXB writer: the drawing's model space as plain geometry (lines, points, circles, arcs,
// traces, solids, polylines with their vertices, 3D faces), block references expanded, with a
// change of layer and colour before each entity that needs one. Numbers are written as reals
// (number mode 1), angles in degrees. Texts, hatches, dimensions' own entities and the like
// have no DXB form: they are left out and counted.
#include "libs/dwg/codec.h"
#include "libs/dwg/curves.h"

#include <cmath>
#include <cstring>

namespace dwg::detail {

namespace {

// Each record is one of these tag bytes followed straight by its values, with no length field. A
// value too many or too few would therefore make a reader take every later byte wrongly.
enum DxbItem : uint8_t {
    kLine = 1,
    kPoint = 2,
    kCircle = 3,
    kArc = 8,
    kTrace = 9,
    kSolid = 11,
    kSeqEnd = 17,
    kPolyline = 19,
    kVertex = 20,
    kFace = 22,
    kNewLayer = 129,
    kBulge = 133,
    kWidth = 134,
    kNumberMode = 135,
    kNewColor = 136,
};

// A block reference's placement: x' = a x + b y + tx, y' = c x + d y + ty, z' = sz z + tz.
struct Placement {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
    Vec3 Map(Vec3 p) const
    {
        return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, sz * p.z + tz};
    }
    // True when both axes keep equal length and stay at right angles, so a circle remains a
    // circle. Scales 2 and -2 pass, since lengths ignore sign; scales 2 and 3 fail.
    bool Uniform() const
    {
        double sx = std::hypot(a, c), sy = std::hypot(b, d);
        return std::fabs(sx - sy) <= 1e-12 * std::max(sx, sy) && std::fabs(a * b + c * d) < 1e-12;
    }
    double Scale() const { return std::hypot(a, c); }
    // Direction of the mapped x axis, in radians. Under a mirror this is only half of the story,
    // so ArcOut also swaps and negates the angles.
    double Rotation() const { return std::atan2(c, a); }
    // A negative determinant means the placement turns counter-clockwise into clockwise. Two
    // nested mirrors cancel out: -1 times -1 gives 1.
    bool Mirrored() const { return a * d - b * c < 0; }
};

class DxbWriter {
public:
    DxbWriter(const Drawing& d, Vec<uint8_t>& out, SaveReport& r) : d_(d), out_(out), rep_(r) { }

    void Write()
    {
        static const char kHead[] = "AutoCAD DXB 1.0\r\n\x1a";
        out_.insert(out_.end(), kHead, kHead + 19);  // with its terminating 0
        // The mode has to precede the first coordinate, because it tells the reader how wide the
        // coming numbers are.
        Item(kNumberMode);
        Word(1);
        // Block 0 is walked with no placement and no outer layer (handle 0). Colour 256 as the
        // outer colour makes a by-block entity at this level fall back to its layer's colour. A
        // drawing without blocks still gets its header and end byte.
        if (!d_.blocks.empty()) Entities(d_.blocks[0].entities, Placement(), 0, 256, 0);
        out_.push_back(0);
    }

private:
    void Item(uint8_t t) { out_.push_back(t); }
    void Word(int16_t w)
    {
        // The bytes go out as they lie in memory, so their order is that of the machine running
        // this.
        out_.insert(out_.end(), reinterpret_cast<uint8_t*>(&w), reinterpret_cast<uint8_t*>(&w) + 2);
    }
    void Real(double v)
    {
        out_.insert(out_.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 8);
    }
    void P2(Vec3 p)
    {
        Real(p.x);
        Real(p.y);
    }
    void P3(Vec3 p)
    {
        Real(p.x);
        Real(p.y);
        Real(p.z);
    }

    // Emits layer and colour records only when they differ from the last ones written. It must run
    // before the entity's own tag, since its records may not land inside another record. Example:
    // an entity on layer "0" with colour 0, in a reference on a layer of colour 3 that passes 256,
    // comes out on that layer in colour 3.
    void Look(const EntityHeader& h, Handle blockLayer, int16_t blockColor)
    {
        // Layer "0" and colour by block take the reference's.
        Handle layer = h.layer;
        const Layer* l = const_cast<Drawing&>(d_).FindLayer(layer);
        // With no outer reference blockLayer is 0, and layer "0" stays as it is.
        if (l && l->name == "0" && blockLayer) {
            layer = blockLayer;
            l = const_cast<Drawing&>(d_).FindLayer(layer);
        }
        if (layer != layer_) {
            layer_ = layer;
            Item(kNewLayer);
            const char* name = l ? l->name.c_str() : "0";
            out_.insert(out_.end(), name, name + strlen(name) + 1);
        }
        int16_t color = h.color == 0 ? blockColor : h.color;
        // This uses the layer after the replacement above, so the order of the two steps matters.
        // The sign of a layer's colour is dropped, and an unknown layer gives 7.
        if (color == 256) color = l ? int16_t(std::abs(l->color)) : 7;
        if (color != color_) {
            color_ = color;
            Item(kNewColor);
            Word(color);
        }
    }

    // Straight segments only, with z dropped. An empty list still gives a start and an end record,
    // so the stream stays readable.
    void PolylinePoints(const Vec<Vec3>& points, bool closed)
    {
        Item(kPolyline);
        Word(closed ? 1 : 0);
        for (const Vec3& p : points) {
            Item(kVertex);
            P2(p);
        }
        Item(kSeqEnd);
    }

    // Angles come in as radians, and full makes start and end irrelevant. The placement decides
    // the form: a true circle or arc if it is uniform, otherwise a polyline.
    void ArcOut(Vec3 centre, double r, double start, double end, const Placement& m, bool full)
    {
        if (m.Uniform()) {
            Vec3 c = m.Map(centre);
            double rot = m.Rotation();
            double s = start, e = end;
            // A mirror sends angle t to rot - t, so the ends trade places to keep the arc
            // counter-clockwise. With x scale -1, an arc from 0 to 90 degrees becomes -90 to 0,
            // and after the half turn in rot it covers 90 to 180, give or take whole turns.
            if (m.Mirrored()) {
                s = -end;
                e = -start;
            }
            if (full) {
                Item(kCircle);
                P2(c);
                Real(r * m.Scale());
                return;
            }
            Item(kArc);
            P2(c);
            Real(r * m.Scale());
            Real((s + rot) * 180.0 / kPi);
            Real((e + rot) * 180.0 / kPi);
            return;
        }
        // A stretched circle is an ellipse: its points.
        if (full) end = start + 2 * kPi;
        while (end <= start) end += 2 * kPi;
        Vec<Vec3> points;
        // 64 steps give 65 points, both ends included. A full circle thus repeats its first point
        // and needs no closed flag. Mapping each point takes care of mirror and rotation, so no
        // angle is adjusted here.
        for (int i = 0; i <= 64; i++) {
            double t = start + (end - start) * i / 64;
            points.push_back(
                m.Map({centre.x + r * std::cos(t), centre.y + r * std::sin(t), centre.z}));
        }
        PolylinePoints(points, false);
    }

    // Walks one block's list and calls itself for references. m maps the list's coordinates to
    // model space; blockColor and blockLayer are what the enclosing reference hands down.
    void Entities(const Vec<Entity>& list, const Placement& m, int depth, int16_t blockColor,
                  Handle blockLayer)
    {
        for (size_t i = 0; i < list.size(); i++) {
            const Entity& e = list[i];
            // An invisible reference hides its whole content, as the recursion never starts.
            if (e.header.invisible) continue;
            switch (e.kind) {
            case Kind::Line:
                Look(e.header, blockLayer, blockColor);
                Item(kLine);
                P3(m.Map(e.As<LineData>().start));
                P3(m.Map(e.As<LineData>().end));
                rep_.written++;
                break;
            case Kind::Point:
                Look(e.header, blockLayer, blockColor);
                Item(kPoint);
                P2(m.Map(e.As<PointData>().position));
                rep_.written++;
                break;
            case Kind::Circle:
                Look(e.header, blockLayer, blockColor);
                ArcOut(e.As<CircleData>().centre, e.As<CircleData>().radius, 0, 0, m, true);
                rep_.written++;
                break;
            case Kind::Arc: {
                const ArcData& a = e.As<ArcData>();
                Look(e.header, blockLayer, blockColor);
                ArcOut(a.centre, a.radius, a.startAngle, a.endAngle, m, false);
                rep_.written++;
                break;
            }
            case Kind::Trace:
            case Kind::Solid: {
                const FaceData& f = e.As<FaceData>();
                Look(e.header, blockLayer, blockColor);
                Item(e.kind == Kind::Trace ? kTrace : kSolid);
                for (const Vec3& c : f.corner) P2(m.Map(c));
                rep_.written++;
                break;
            }
            case Kind::Face3D: {
                const FaceData& f = e.As<FaceData>();
                Look(e.header, blockLayer, blockColor);
                Item(kFace);
                for (const Vec3& c : f.corner) P3(m.Map(c));
                rep_.written++;
                break;
            }
            case Kind::LwPolyline: {
                const LwPolylineData& p = e.As<LwPolylineData>();
                Look(e.header, blockLayer, blockColor);
                Item(kPolyline);
                Word((p.flags & 1) ? 1 : 0);
                for (const LwVertex& v : p.vertices) {
                    if (v.startWidth != 0 || v.endWidth != 0) {
                        Item(kWidth);
                        Real(v.startWidth * m.Scale());
                        Real(v.endWidth * m.Scale());
                    }
                    if (v.bulge != 0) {
                        Item(kBulge);
                        // The sign of a bulge tells which side the arc bends to, and a mirror
                        // swaps the sides: a half circle of bulge 1 becomes -1. Its size is a
                        // ratio, so scale does not touch it.
                        Real(m.Mirrored() ? -v.bulge : v.bulge);
                    }
                    Item(kVertex);
                    P2(m.Map({v.x, v.y, p.elevation}));
                }
                Item(kSeqEnd);
                rep_.written++;
                break;
            }
            case Kind::Polyline: {
                const PolylineData& p = e.As<PolylineData>();
                // Meshes cannot be written as a flat polyline. Their vertices are still stepped
                // over below, and the entity is counted as dropped.
                bool mesh = (p.flags & (16 | 64)) != 0;
                Look(e.header, blockLayer, blockColor);
                if (!mesh) {
                    Item(kPolyline);
                    Word((p.flags & 1) ? 1 : 0);
                }
                size_t j = i + 1;
                // The vertices are separate entities that follow their polyline in the same list,
                // so they are consumed here rather than by the outer loop.
                for (; j < list.size() && list[j].kind == Kind::Vertex; j++) {
                    const VertexData& v = list[j].As<VertexData>();
                    if (mesh) continue;
                    if (v.bulge != 0) {
                        Item(kBulge);
                        Real(m.Mirrored() ? -v.bulge : v.bulge);
                    }
                    Item(kVertex);
                    P2(m.Map(v.position));
                }
                if (!mesh) Item(kSeqEnd);
                // Leaves i on the last entity consumed, because the outer loop adds one. With the
                // polyline at 5 and vertices at 6 to 8, an end marker at 9 gives i = 9; without
                // one i = 8. With no vertices and no marker, i does not move.
                i = j < list.size() && list[j].kind == Kind::SeqEnd ? j : j - 1;
                if (mesh) {
                    rep_.dropped++;
                    Count(rep_.droppedKinds, "POLYLINE");
                } else {
                    rep_.written++;
                }
                break;
            }
            case Kind::Ellipse: {
                Look(e.header, blockLayer, blockColor);
                // The curve is sampled in its own coordinates first and the points are mapped
                // afterwards, so any stretch or mirror is handled alike. It counts as converted,
                // not written.
                Vec<Vec3> points = EllipsePoints(e.As<EllipseData>(), e.header.extrusion);
                for (Vec3& p : points) p = m.Map(p);
                PolylinePoints(points, false);
                rep_.converted++;
                Count(rep_.convertedKinds, "ELLIPSE");
                break;
            }
            case Kind::Spline: {
                Look(e.header, blockLayer, blockColor);
                Vec<Vec3> points = SplinePoints(e.As<SplineData>());
                for (Vec3& p : points) p = m.Map(p);
                PolylinePoints(points, (e.As<SplineData>().flags & 1) != 0);
                rep_.converted++;
                Count(rep_.convertedKinds, "SPLINE");
                break;
            }
            case Kind::Insert: {
                const InsertData& p = e.As<InsertData>();
                const Block* b = const_cast<Drawing&>(d_).FindBlock(p.block);
                // The depth limit is what ends the recursion when a block contains itself,
                // directly or through others.
                if (!b || depth >= kMaxDepth) break;
                Handle layer = e.header.layer;
                const Layer* l = const_cast<Drawing&>(d_).FindLayer(layer);
                // Resolves the reference's own layer and colour as Look does for entities, so that
                // "0" and by-block pass down through several levels of nesting. Nothing is written
                // for the reference itself.
                if (l && l->name == "0" && blockLayer) layer = blockLayer;
                int16_t color = e.header.color == 0 ? blockColor : e.header.color;
                // A count of zero or less means a single cell.
                int16_t columns = std::max<int16_t>(1, p.columns),
                        rows = std::max<int16_t>(1, p.rows);
                bool cut = false;
                for (int16_t r = 0; r < rows && !cut; r++)
                    for (int16_t c = 0; c < columns && !cut; c++) {
                        // DXB holds no blocks: every cell is written out, so a damaged count
                        // (32767 x 32767 cells, or blocks inserting the next twice, deep) is cut.
                        if (++expanded_ > kMostExpanded) {
                            cut = true;
                            break;
                        }
                        double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
                        double ox = c * p.columnSpacing, oy = r * p.rowSpacing;
                        // block point q: scaled, moved off its base, turned, placed; then the
                        // outer placement.
                        Placement inner;
                        inner.a = cs * p.scale.x;
                        inner.b = -sn * p.scale.y;
                        inner.c = sn * p.scale.x;
                        inner.d = cs * p.scale.y;
                        // The cell offset is added after scaling but before turning, so the grid
                        // turns with the reference while its spacing stays unscaled. Example: base
                        // (1,0), scale 2, a quarter turn, insertion (10,10) gives bx = -2, tx =
                        // 10, ty = 8, and the base point lands on (10,10) again.
                        double bx = -b->base.x * p.scale.x + ox, by = -b->base.y * p.scale.y + oy;
                        inner.tx = p.insertion.x + cs * bx - sn * by;
                        inner.ty = p.insertion.y + sn * bx + cs * by;
                        inner.sz = p.scale.z;
                        inner.tz = p.insertion.z - b->base.z * p.scale.z;
                        Placement outer;
                        // The matrix product m times inner: the block's own placement acts first,
                        // the enclosing one second. Swapping them would go wrong as soon as a turn
                        // meets unequal scales.
                        outer.a = m.a * inner.a + m.b * inner.c;
                        outer.b = m.a * inner.b + m.b * inner.d;
                        outer.c = m.c * inner.a + m.d * inner.c;
                        outer.d = m.c * inner.b + m.d * inner.d;
                        outer.tx = m.a * inner.tx + m.b * inner.ty + m.tx;
                        outer.ty = m.c * inner.tx + m.d * inner.ty + m.ty;
                        outer.sz = m.sz * inner.sz;
                        outer.tz = m.sz * inner.tz + m.tz;
                        Entities(b->entities, outer, depth + 1, color, layer);
                    }
                if (cut) {
                    rep_.dropped++;
                    Count(rep_.droppedKinds, "INSERT");
                } else {
                    // The reference counts once on top of its content, which is counted per cell:
                    // 3 x 2 cells of a block with 4 lines add 24 + 1.
                    rep_.written++;
                }
                break;
            }
            // Vertices and end markers reach this point only when no polyline consumed them, for
            // example after an invisible one. They are passed over without being counted.
            case Kind::Vertex:
            case Kind::SeqEnd:
            case Kind::Attrib:
                break;
            default:
                rep_.dropped++;
                Count(rep_.droppedKinds, KindName(e.kind));
                break;
            }
        }
    }

    // The three references belong to the caller and must outlive the writer.
    const Drawing& d_;
    Vec<uint8_t>& out_;
    SaveReport& rep_;
    static constexpr int64_t kMostExpanded = 1000000;
    int64_t expanded_ = 0;
    // Last layer and colour sent to the output, shared by all recursion levels because the stream
    // has just one current state. The colour starts at -1 so that a first colour such as 7 is
    // written.
    Handle layer_ = 0;
    int16_t color_ = -1;
};

}  // namespace

// Appends to out without clearing it. A fresh writer per call matters, since the remembered layer
// and colour and the expansion count must start anew for each output.
void WriteDxb(const Drawing& d, Vec<uint8_t>& out, SaveReport& report)
{
    DxbWriter w(d, out, report);
    w.Write();
}

}  // namespace dwg::detail
