// The chained data of entities (toolkit.h): each chain starts with its count, so that a reader
// knows how much to take, and every count is checked against the bytes left before anything is
// made of it.
#include "libs/dwg/codec.h"

#include <cstring>

namespace dwg {

// Appends at the end of bytes_ and leaves read_ alone, so writing never disturbs the reading
// position. The text and chain writers below build on this.
void DataStream::WriteBytes(const void* data, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + length);
}

// The length goes first as a 32-bit count and no terminator follows, so a text may hold zero
// bytes. "ABC" takes 7 bytes: 4 for the count and 3 for the letters. ReadText relies on this
// layout.
void DataStream::WriteText(const char* text, size_t length)
{
    WriteLong(int32_t(length));
    WriteBytes(text, length);
}

// All or nothing: when fewer than `length` bytes are left it returns false, with neither the
// target nor read_ changed.
bool DataStream::ReadBytes(void* data, size_t length)
{
    if (Left() < length) return false;
    memcpy(data, bytes_.data() + read_, length);
    read_ += length;
    return true;
}

// Tests for the whole 16 bytes first, so that a stream ending inside a point does not lose its x
// before the failure shows.
bool DataStream::ReadPoint2(Vec2* p)
{
    return Left() >= 16 && ReadDouble(&p->x) && ReadDouble(&p->y);
}

// As ReadPoint2, with 24 bytes for three doubles.
bool DataStream::ReadPoint3(Vec3* p)
{
    return Left() >= 24 && ReadDouble(&p->x) && ReadDouble(&p->y) && ReadDouble(&p->z);
}

// Reads what WriteText wrote and replaces the old content of `text`. When the count is refused,
// `text` is unchanged but read_ already stands past the count, so a caller must give up the chain
// rather than try again from there.
bool DataStream::ReadText(Str* text)
{
    int32_t n;
    if (Left() < 4) return false;
    ReadLong(&n);
    // The sign is tested before the cast, and the length against the bytes left after the count,
    // so that assign below stays inside bytes_.
    if (n < 0 || size_t(n) > Left()) return false;
    text->assign(reinterpret_cast<const char*>(bytes_.data() + read_), size_t(n));
    read_ += size_t(n);
    return true;
}

namespace {

// A count read from a stream, refused when the stream cannot hold that many items of `each`
// bytes.
bool ReadCount(DataStream& s, size_t each, int32_t* n)
{
    if (!s.ReadLong(n) || *n < 0) return false;
    // Divides the bytes left instead of multiplying the count, which could overflow. With 100
    // bytes left and items of 24 bytes, 100 / 24 gives 4, so a count of 5 is refused. `each` may
    // be the least size of an item whose length varies; its reader must then go on checking. The
    // test for 0 avoids a division by zero.
    return each == 0 || size_t(*n) <= s.Left() / each;
}

// ReadCount for the lists whose count is 16 bits wide: the parameters of an MLine, the lines of a
// hatch pattern and their dashes.
bool ReadShortCount(DataStream& s, size_t each, int16_t* n)
{
    if (!s.ReadShort(n) || *n < 0) return false;
    return each == 0 || size_t(*n) <= s.Left() / each;
}

// The type byte decides which fields follow, and ReadEdge must take the same fields in the same
// order. A change to one needs the same change in the other, since nothing in the stream marks
// where a field begins.
void WriteEdge(DataStream& s, const HatchEdge& e)
{
    s.WriteByte(uint8_t(e.type));
    switch (e.type) {
    case 1:
        s.WritePoint2(e.a);
        s.WritePoint2(e.b);
        break;
    case 2:
        s.WritePoint2(e.a);
        s.WriteDouble(e.radius);
        s.WriteDouble(e.start);
        s.WriteDouble(e.end);
        s.WriteShort(e.counterClockwise ? 1 : 0);
        break;
    case 3:
        s.WritePoint2(e.a);
        s.WritePoint2(e.b);
        s.WriteDouble(e.radius);
        s.WriteDouble(e.start);
        s.WriteDouble(e.end);
        s.WriteShort(e.counterClockwise ? 1 : 0);
        break;
    // Any type other than 1 to 3 is laid out as a spline, while ReadEdge accepts just 4 for this
    // layout.
    default:
        s.WriteLong(e.degree);
        s.WriteShort(e.rational ? 1 : 0);
        s.WriteShort(e.periodic ? 1 : 0);
        // Both counts stand before both lists, so that the reader can check their sizes together
        // before it makes either.
        s.WriteLong(int32_t(e.knots.size()));
        s.WriteLong(int32_t(e.controlPoints.size()));
        for (double k : e.knots) s.WriteDouble(k);
        for (size_t i = 0; i < e.controlPoints.size(); i++) {
            s.WritePoint2(e.controlPoints[i]);
            // A rational edge needs one weight per control point, or the reader would lose its
            // place. Where `weights` is shorter than the points, the neutral weight 1.0 fills in.
            if (e.rational) s.WriteDouble(i < e.weights.size() ? e.weights[i] : 1.0);
        }
        s.WriteLong(int32_t(e.fitPoints.size()));
        for (const Vec2& p : e.fitPoints) s.WritePoint2(p);
        s.WritePoint2(e.startTangent);
        s.WritePoint2(e.endTangent);
        break;
    }
}

// The counterpart of WriteEdge. On false, `e` may be partly filled, and ReadPaths drops it.
bool ReadEdge(DataStream& s, HatchEdge& e)
{
    uint8_t type;
    int16_t flag;
    // The range is tested before the switch, so its default branch stands for type 4 alone.
    if (!s.ReadByte(&type) || type < 1 || type > 4) return false;
    e.type = type;
    switch (type) {
    case 1:
        return s.ReadPoint2(&e.a) && s.ReadPoint2(&e.b);
    case 2:
        if (!s.ReadPoint2(&e.a) || !s.ReadDouble(&e.radius) || !s.ReadDouble(&e.start) ||
            !s.ReadDouble(&e.end) || !s.ReadShort(&flag))
            return false;
        e.counterClockwise = flag != 0;
        return true;
    case 3:
        if (!s.ReadPoint2(&e.a) || !s.ReadPoint2(&e.b) || !s.ReadDouble(&e.radius) ||
            !s.ReadDouble(&e.start) || !s.ReadDouble(&e.end) || !s.ReadShort(&flag))
            return false;
        e.counterClockwise = flag != 0;
        return true;
    default: {
        int16_t rational, periodic;
        int32_t knots, controls, fits;
        if (!s.ReadLong(&e.degree) || !s.ReadShort(&rational) || !s.ReadShort(&periodic) ||
            !ReadCount(s, 8, &knots) || !ReadCount(s, 16, &controls))
            return false;
        e.rational = rational != 0;
        e.periodic = periodic != 0;
        // Each count passed its own test, but the two lists share the same bytes. With 80 bytes
        // left, 10 knots (80 bytes) and 5 plain control points (80 bytes) would each fit alone,
        // yet together they need 160. A rational point takes 24 bytes, 16 for the point and 8 for
        // its weight. After this test the reads in the two loops cannot run short, so their
        // results are not looked at.
        if (size_t(knots) * 8 + size_t(controls) * (e.rational ? 24 : 16) > s.Left()) return false;
        e.knots.resize(size_t(knots));
        for (double& k : e.knots) s.ReadDouble(&k);
        e.controlPoints.resize(size_t(controls));
        e.weights.clear();
        for (Vec2& p : e.controlPoints) {
            s.ReadPoint2(&p);
            if (e.rational) {
                double w = 1;
                s.ReadDouble(&w);
                e.weights.push_back(w);
            }
        }
        // The fit count lies behind the knots and control points, so it can be checked only once
        // those are consumed.
        if (!ReadCount(s, 16, &fits)) return false;
        e.fitPoints.resize(size_t(fits));
        for (Vec2& p : e.fitPoints) s.ReadPoint2(&p);
        return s.ReadPoint2(&e.startTangent) && s.ReadPoint2(&e.endTangent);
    }
    }
}

// Writes the number of paths, then for each its flags, its outline and its source handles. Bit 2
// of the flags chooses between two outlines, a point list or a list of edges, and ReadPaths
// branches on the same bit.
void WritePaths(DataStream& s, const HatchData& h)
{
    s.WriteLong(int32_t(h.paths.size()));
    for (const HatchPath& p : h.paths) {
        s.WriteLong(p.flags);
        if (p.flags & 2) {
            s.WriteShort(p.hasBulge ? 1 : 0);
            s.WriteShort(p.closed ? 1 : 0);
            s.WriteLong(int32_t(p.points.size()));
            for (size_t i = 0; i < p.points.size(); i++) {
                s.WritePoint2(p.points[i]);
                // With hasBulge set, each point is followed by a bulge, 0.0 where the list is too
                // short, which keeps every point at 24 bytes.
                if (p.hasBulge) s.WriteDouble(i < p.bulges.size() ? p.bulges[i] : 0.0);
            }
        } else {
            s.WriteLong(int32_t(p.edges.size()));
            for (const HatchEdge& e : p.edges) WriteEdge(s, e);
        }
        // The handles follow either form of outline, and their count is written even when there
        // are none.
        s.WriteLong(int32_t(p.sources.size()));
        for (Handle h8 : p.sources) s.WriteBytes(&h8, 8);
    }
}

// Appends to `paths` as it goes, so after a failure the list holds the paths read so far. SetChain
// therefore passes a local list and throws it away on false.
bool ReadPaths(DataStream& s, Vec<HatchPath>& paths)
{
    int32_t n;
    // 8 bytes is a lower bound for a path, enough to refuse an absurd count. What a path really
    // needs is checked while it is read.
    if (!ReadCount(s, 8, &n)) return false;
    for (int32_t i = 0; i < n; i++) {
        HatchPath p;
        int32_t count;
        if (!s.ReadLong(&p.flags)) return false;
        if (p.flags & 2) {
            int16_t bulge, closed;
            if (!s.ReadShort(&bulge) || !s.ReadShort(&closed) || !ReadCount(s, 16, &count))
                return false;
            p.hasBulge = bulge != 0;
            p.closed = closed != 0;
            // ReadCount allowed for 16 bytes a point; bulges raise that to 24. With 48 bytes left,
            // 3 plain points fit but 3 with bulges would need 72 and are refused.
            if (size_t(count) * (p.hasBulge ? 24 : 16) > s.Left()) return false;
            for (int32_t k = 0; k < count; k++) {
                Vec2 v;
                s.ReadPoint2(&v);
                p.points.push_back(v);
                if (p.hasBulge) {
                    double b = 0;
                    s.ReadDouble(&b);
                    p.bulges.push_back(b);
                }
            }
        } else {
            // Edges vary in length, so this test is loose (one byte each), and ReadEdge reports
            // the end of the stream itself.
            if (!ReadCount(s, 1, &count)) return false;
            for (int32_t k = 0; k < count; k++) {
                HatchEdge e;
                if (!ReadEdge(s, e)) return false;
                p.edges.push_back(std::move(e));
            }
        }
        if (!ReadCount(s, 8, &count)) return false;
        for (int32_t k = 0; k < count; k++) {
            Handle h = 0;
            // Handles are copied as 8 raw bytes, just as WritePaths stored them. The count test
            // above guarantees that they are there.
            s.ReadBytes(&h, 8);
            p.sources.push_back(h);
        }
        paths.push_back(std::move(p));
    }
    return true;
}

// Only OpenChain cuts at this length. SetChain joins pieces of any length.
constexpr size_t kPieceLength = 250;

}  // namespace

// Copies one chain of the entity into a new stream, which shares nothing with the entity
// afterwards: edits to the stream take effect only through SetChain. For an entity of the wrong
// kind the stream stays without a single byte, whereas an empty chain still carries its count of
// 0.
DataStream OpenChain(const Entity& e, Chain chain)
{
    DataStream s;
    switch (chain) {
    case Chain::SplineKnots:
        if (e.kind == Kind::Spline) {
            const SplineData& p = e.As<SplineData>();
            s.WriteLong(int32_t(p.knots.size()));
            for (double k : p.knots) s.WriteDouble(k);
        }
        break;
    case Chain::SplineControlPoints:
        if (e.kind == Kind::Spline) {
            const SplineData& p = e.As<SplineData>();
            // Bit 4 of the spline's flags says whether weights are written. The 16-bit mark after
            // the count tells the reader, as each point then takes 32 bytes instead of 24.
            bool rational = (p.flags & 4) != 0;
            s.WriteLong(int32_t(p.controlPoints.size()));
            s.WriteShort(rational ? 1 : 0);
            for (size_t i = 0; i < p.controlPoints.size(); i++) {
                s.WritePoint3(p.controlPoints[i]);
                if (rational) s.WriteDouble(i < p.weights.size() ? p.weights[i] : 1.0);
            }
        }
        break;
    case Chain::SplineFitPoints:
        if (e.kind == Kind::Spline) {
            const SplineData& p = e.As<SplineData>();
            s.WriteLong(int32_t(p.fitPoints.size()));
            for (const Vec3& v : p.fitPoints) s.WritePoint3(v);
        }
        break;
    case Chain::AcisLines:
        if (e.kind == Kind::Region || e.kind == Kind::Solid3D || e.kind == Kind::Body) {
            const AcisData& p = e.As<AcisData>();
            s.WriteLong(int32_t(p.lines.size()));
            for (const Str& l : p.lines) s.WriteText(l.data(), l.size());
        }
        break;
    case Chain::MTextPieces:
        if (e.kind == Kind::MText) {
            const Str& t = e.As<MTextData>().text;
            // Rounds up: a text of 600 bytes gives (600 + 249) / 250 = 3 pieces, of 250, 250 and
            // 100 bytes. An empty text gives 0 pieces, and the loop below does not run. The cut
            // goes by bytes and may split a multi-byte character, which is whole again once the
            // pieces are joined in order.
            size_t pieces = (t.size() + kPieceLength - 1) / kPieceLength;
            s.WriteLong(int32_t(pieces));
            for (size_t i = 0; i < t.size(); i += kPieceLength)
                s.WriteText(t.data() + i, std::min(kPieceLength, t.size() - i));
        }
        break;
    case Chain::LwVertices:
        if (e.kind == Kind::LwPolyline) {
            const LwPolylineData& p = e.As<LwPolylineData>();
            // The flags go into the stream ahead of the vertices because they fix the size of
            // each: 16 bytes for the position, 8 more for a bulge with bit 16, and 16 more for two
            // widths with bit 32.
            int16_t flags = LwPolylineFlags(p);
            s.WriteLong(int32_t(p.vertices.size()));
            s.WriteShort(flags);
            for (const LwVertex& v : p.vertices) {
                s.WritePoint2({v.x, v.y});
                if (flags & 16) s.WriteDouble(v.bulge);
                if (flags & 32) {
                    s.WriteDouble(v.startWidth);
                    s.WriteDouble(v.endWidth);
                }
            }
        }
        break;
    case Chain::MLineVertices:
        if (e.kind == Kind::MLine) {
            const MLineData& p = e.As<MLineData>();
            s.WriteLong(int32_t(p.vertices.size()));
            s.WriteShort(p.lineCount);
            for (const MLineVertex& v : p.vertices) {
                s.WritePoint3(v.position);
                s.WritePoint3(v.direction);
                s.WritePoint3(v.miter);
                for (int16_t l = 0; l < p.lineCount; l++) {
                    // A vertex may hold fewer lists than lineCount. An empty list takes the place
                    // of a missing one, so that each vertex writes exactly lineCount pairs of
                    // counts, as the reader expects. Being static, it can be bound by reference
                    // without copying the real lists.
                    static const Vec<double> kNone;
                    const Vec<double>& a =
                        size_t(l) < v.parameters.size() ? v.parameters[size_t(l)] : kNone;
                    const Vec<double>& f =
                        size_t(l) < v.fillParameters.size() ? v.fillParameters[size_t(l)] : kNone;
                    s.WriteShort(int16_t(a.size()));
                    for (double x : a) s.WriteDouble(x);
                    s.WriteShort(int16_t(f.size()));
                    for (double x : f) s.WriteDouble(x);
                }
            }
        }
        break;
    case Chain::HatchPaths:
        if (e.kind == Kind::Hatch) WritePaths(s, e.As<HatchData>());
        break;
    case Chain::HatchPatternLines:
        if (e.kind == Kind::Hatch) {
            const HatchData& h = e.As<HatchData>();
            // The pattern lines, like their dashes, are counted in 16 bits, so SetChain reads them
            // with ReadShortCount and not ReadCount.
            s.WriteShort(int16_t(h.patternLines.size()));
            for (const PatternLine& l : h.patternLines) {
                s.WriteDouble(l.angle);
                s.WritePoint2(l.base);
                s.WritePoint2(l.offset);
                s.WriteShort(int16_t(l.dashes.size()));
                for (double d : l.dashes) s.WriteDouble(d);
            }
        }
        break;
    case Chain::HatchSeeds:
        if (e.kind == Kind::Hatch) {
            const HatchData& h = e.As<HatchData>();
            s.WriteLong(int32_t(h.seeds.size()));
            for (const Vec2& p : h.seeds) s.WritePoint2(p);
        }
        break;
    case Chain::LeaderVertices:
        if (e.kind == Kind::Leader) {
            const LeaderData& p = e.As<LeaderData>();
            s.WriteLong(int32_t(p.vertices.size()));
            for (const Vec3& v : p.vertices) s.WritePoint3(v);
        }
        break;
    }
    return s;
}

// Replaces one chain of the entity by the content of the stream. Each case reads into locals and
// moves them into the entity as its last step, so a wrong kind, a bad count, a short stream or a
// lack of memory returns false with the entity as it was. Bytes left over after the last item are
// ignored.
bool SetChain(Entity& e, Chain chain, DataStream& s)
{
    // The stream may have been read, in part or to its end, since it was filled; the count must be
    // taken from its first byte.
    s.RewindRead();
    try {
        int32_t n = 0;
        switch (chain) {
        case Chain::SplineKnots: {
            if (e.kind != Kind::Spline || !ReadCount(s, 8, &n)) return false;
            Vec<double> knots(static_cast<size_t>(n));
            for (double& k : knots) s.ReadDouble(&k);
            e.As<SplineData>().knots = std::move(knots);
            return true;
        }
        case Chain::SplineControlPoints: {
            int16_t rational;
            // ReadCount does not serve here, because the size of an item is known only after the
            // mark behind the count. The order of the tests matters: Left() is taken after both
            // reads have succeeded.
            if (e.kind != Kind::Spline || !s.ReadLong(&n) || !s.ReadShort(&rational) || n < 0 ||
                size_t(n) > s.Left() / (rational ? 32 : 24))
                return false;
            Vec<Vec3> points(static_cast<size_t>(n));
            Vec<double> weights;
            for (Vec3& p : points) {
                s.ReadPoint3(&p);
                if (rational) {
                    double w = 1;
                    s.ReadDouble(&w);
                    weights.push_back(w);
                }
            }
            SplineData& p = e.As<SplineData>();
            p.controlPoints = std::move(points);
            p.weights = std::move(weights);
            // The flag follows the stream, so that flags and weights agree and a later OpenChain
            // writes the same layout. Without weights in the stream, the old ones are replaced by
            // an empty list.
            if (rational)
                p.flags |= 4;
            else
                p.flags &= ~4;
            return true;
        }
        case Chain::SplineFitPoints: {
            if (e.kind != Kind::Spline || !ReadCount(s, 24, &n)) return false;
            Vec<Vec3> points(static_cast<size_t>(n));
            for (Vec3& p : points) s.ReadPoint3(&p);
            e.As<SplineData>().fitPoints = std::move(points);
            return true;
        }
        case Chain::AcisLines: {
            if ((e.kind != Kind::Region && e.kind != Kind::Solid3D && e.kind != Kind::Body) ||
                !ReadCount(s, 4, &n))
                return false;
            Vec<Str> lines;
            for (int32_t i = 0; i < n; i++) {
                Str l;
                if (!s.ReadText(&l)) return false;
                lines.push_back(std::move(l));
            }
            e.As<AcisData>().lines = std::move(lines);
            return true;
        }
        case Chain::MTextPieces: {
            if (e.kind != Kind::MText || !ReadCount(s, 4, &n)) return false;
            Str text;
            for (int32_t i = 0; i < n; i++) {
                Str piece;
                if (!s.ReadText(&piece)) return false;
                // The pieces are joined with nothing between them, which restores the bytes
                // OpenChain cut apart.
                text += piece;
            }
            e.As<MTextData>().text = std::move(text);
            return true;
        }
        case Chain::LwVertices: {
            int16_t flags;
            if (e.kind != Kind::LwPolyline || !s.ReadLong(&n) || !s.ReadShort(&flags) || n < 0)
                return false;
            // The size of one vertex under these flags, from 16 to 40 bytes. With both bits set
            // and 100 bytes left, 100 / 40 allows 2 vertices. It is never 0, so the division is
            // defined, and the reads in the loop need no test of their own.
            size_t each = 16 + ((flags & 16) ? 8 : 0) + ((flags & 32) ? 16 : 0);
            if (size_t(n) > s.Left() / each) return false;
            Vec<LwVertex> vertices(static_cast<size_t>(n));
            for (LwVertex& v : vertices) {
                Vec2 p;
                s.ReadPoint2(&p);
                v.x = p.x;
                v.y = p.y;
                if (flags & 16) s.ReadDouble(&v.bulge);
                if (flags & 32) {
                    s.ReadDouble(&v.startWidth);
                    s.ReadDouble(&v.endWidth);
                }
            }
            LwPolylineData& p = e.As<LwPolylineData>();
            p.vertices = std::move(vertices);
            // The stream numbers two bits differently from the entity: 512 becomes 1 and 256
            // becomes 128. Both are cleared first (129 = 128 + 1) and the entity's other bits are
            // kept. Entity flags of 129 with 512 alone in the stream end as 1.
            p.flags =
                int16_t((p.flags & ~129) | ((flags & 512) ? 1 : 0) | ((flags & 256) ? 128 : 0));
            return true;
        }
        case Chain::MLineVertices: {
            int16_t lines;
            if (e.kind != Kind::MLine || !s.ReadLong(&n) || !s.ReadShort(&lines) || n < 0 ||
                lines < 0 || size_t(n) > s.Left() / (72 + size_t(lines) * 4))
                return false;
            Vec<MLineVertex> vertices;
            for (int32_t i = 0; i < n; i++) {
                MLineVertex v;
                // The first test covered only empty lists. Longer ones may have used up the bytes
                // meant for later vertices, so each vertex is checked again.
                if (!s.ReadPoint3(&v.position) || !s.ReadPoint3(&v.direction) ||
                    !s.ReadPoint3(&v.miter))
                    return false;
                for (int16_t l = 0; l < lines; l++) {
                    int16_t k;
                    Vec<double> a, f;
                    if (!ReadShortCount(s, 8, &k)) return false;
                    a.resize(size_t(k));
                    for (double& x : a) s.ReadDouble(&x);
                    if (!ReadShortCount(s, 8, &k)) return false;
                    f.resize(size_t(k));
                    for (double& x : f) s.ReadDouble(&x);
                    v.parameters.push_back(std::move(a));
                    v.fillParameters.push_back(std::move(f));
                }
                vertices.push_back(std::move(v));
            }
            MLineData& p = e.As<MLineData>();
            p.vertices = std::move(vertices);
            // The line count changes together with the vertices, as OpenChain uses it to decide
            // how many lists each vertex writes.
            p.lineCount = lines;
            return true;
        }
        case Chain::HatchPaths: {
            if (e.kind != Kind::Hatch) return false;
            Vec<HatchPath> paths;
            if (!ReadPaths(s, paths)) return false;
            e.As<HatchData>().paths = std::move(paths);
            return true;
        }
        case Chain::HatchPatternLines: {
            int16_t count;
            // 42 bytes is a pattern line without dashes: 8 for the angle, 16 each for base and
            // offset, and 2 for the count of dashes.
            if (e.kind != Kind::Hatch || !ReadShortCount(s, 42, &count)) return false;
            Vec<PatternLine> lines;
            for (int16_t i = 0; i < count; i++) {
                PatternLine l;
                int16_t dashes;
                if (!s.ReadDouble(&l.angle) || !s.ReadPoint2(&l.base) || !s.ReadPoint2(&l.offset) ||
                    !ReadShortCount(s, 8, &dashes))
                    return false;
                l.dashes.resize(size_t(dashes));
                for (double& d : l.dashes) s.ReadDouble(&d);
                lines.push_back(std::move(l));
            }
            e.As<HatchData>().patternLines = std::move(lines);
            return true;
        }
        case Chain::HatchSeeds: {
            if (e.kind != Kind::Hatch || !ReadCount(s, 16, &n)) return false;
            Vec<Vec2> seeds(static_cast<size_t>(n));
            for (Vec2& p : seeds) s.ReadPoint2(&p);
            e.As<HatchData>().seeds = std::move(seeds);
            return true;
        }
        case Chain::LeaderVertices: {
            if (e.kind != Kind::Leader || !ReadCount(s, 24, &n)) return false;
            Vec<Vec3> vertices(static_cast<size_t>(n));
            for (Vec3& p : vertices) s.ReadPoint3(&p);
            e.As<LeaderData>().vertices = std::move(vertices);
            return true;
        }
        }
    } catch (const std::bad_alloc&) {
        // A count can fit the stream and still ask for more memory than there is. Here that
        // becomes an ordinary refusal and does not reach the caller as an exception.
        return false;
    }
    // Reached only by a value of `chain` that matches no case.
    return false;
}

}  // namespace dwg
