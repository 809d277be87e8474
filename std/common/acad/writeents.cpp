// An imported drawing's entities written back entity by entity (hatches with their boundaries,
// pattern lines and seeds; leaders with their paths): each on its own layer, made once from the
// model's layer record; the blocks of inserts and dimensions written once each, a block
// met again inside its own expansion left out.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/common/pref.h"
#include "std/common/acad/export.h"
#include "std/common/acad/model.h"

// Turns the model's entities into dwg entities, with one switch case for each kind that can be
// written. Write walks a list, Ent fills in the geometry, and Add sets the common header and
// appends the result to the target block. Layers and blocks are made when an entity first needs
// them and remembered by their model handle. Block calls Write for its contents, so nested blocks
// are written depth first through the same path.
ZR_SOURCE_NAME("std/common/acad/writeents");

namespace {

dwg::Vec3 V(const ACad3Point& p) { return {p.x, p.y, p.z}; }

dwg::TextData TextOf(const ACad3Payload& p)
{
    dwg::TextData t;
    t.insertion = V(p.p[0]);
    t.height = p.attrs.height;
    t.rotation = p.attrs.rotation;
    t.widthFactor = p.attrs.widthFactor;
    t.oblique = p.attrs.oblique;
    t.generation = p.attrs.generation;
    t.hAlign = p.attrs.hAlign;
    t.vAlign = p.attrs.vAlign;
    // The alignment point brings only x and y, so its z comes from the insertion point.
    t.alignment = {p.attrs.alignment.x, p.attrs.alignment.y, p.p[0].z};
    t.text = p.text.c_str();
    return t;
}

}  // namespace

int32_t WritesACad3LeadersAndTolerances()
{
    return IsDeveloper() && GetPrefINT("ZR", kACad3LeadersSetting) ? 1 : 0;
}

struct ACad3EntWriter::State {
    // Both maps run from the model's handle to the one in the written drawing. `expanding` holds
    // the blocks whose contents are being written at this moment, from the outermost to the
    // innermost.
    std::unordered_map<const ACad3Handle*, dwg::Handle> layers, blocks;
    std::unordered_set<const ACad3Handle*> expanding;
};

ACad3EntWriter::ACad3EntWriter(dwg::Drawing* drawing, dwg::BlockAdder* blocks)
    : drawing_(drawing), blocks_(blocks), state_(new State)
{
}
ACad3EntWriter::~ACad3EntWriter() { delete state_; }

dwg::Handle ACad3EntWriter::Layer(ACad3Handle* h)
{
    auto* rec = GetItemAs<ACad3LayerRec>(h, kACad3LayerItem);
    if (!rec) return 0;
    auto found = state_->layers.find(h);
    if (found != state_->layers.end()) return found->second;
    // A layer the drawing already has under this name is used as it stands; the record's colour
    // and flags are then not applied. Two model layers of one name therefore end up on one written
    // layer.
    dwg::Handle out = dwg::FindRecordByName(drawing_, dwg::Table::Layer, rec->name.c_str());
    if (!out) {
        dwg::Layer layer;
        layer.name = rec->name.c_str();
        // The sign of the colour carries on or off, and 0 could not carry it, so the number is
        // first held within 1 to 255. An off layer with colour 7 becomes -7, and one with colour 0
        // becomes -1.
        const int16_t colour = std::clamp<int16_t>(rec->color, 1, 255);
        layer.color = rec->on ? colour : int16_t(-colour);
        // A frozen and locked layer gets 1 | 4 = 5.
        layer.flags =
            int16_t((rec->frozen ? 1 : 0) | (rec->frozenNew ? 2 : 0) | (rec->locked ? 4 : 0));
        out = dwg::AddLayer(drawing_, layer);
    }
    // A failed layer is remembered as 0 too, so it is not tried again for each of its entities.
    state_->layers[h] = out;
    return out;
}

dwg::Handle ACad3EntWriter::Block(ACad3Handle* h)
{
    auto* rec = GetItemAs<ACad3BlockRec>(h, kACad3BlockItem);
    // This test has to come before the lookup below. A block enters the map before its contents
    // are written, so the lookup alone would hand out its handle and let the block insert itself.
    if (!rec || state_->expanding.count(h)) return 0;
    auto found = state_->blocks.find(h);
    if (found != state_->blocks.end()) return found->second;
    dwg::Block block;
    const std::string& name = rec->header.name;
    // Anonymous blocks are numbered anew; a named one keeps its name unless the drawing has it.
    // Dimensions go out as inserts, so their blocks become user blocks: readers draw a "*D"
    // block only through a dimension (LibreCAD left the inserted ones out).
    const bool anonymous = name.empty() || name[0] == '*';
    const bool dimension = anonymous && name.size() >= 2 && (name[1] == 'D' || name[1] == 'd');
    // "*D12" and an empty name become "*U", "*X3" becomes "*X", and "DOOR" stays "DOOR".
    std::string wanted = "*U";
    if (!anonymous)
        wanted = name;
    else if (name.size() >= 2 && !dimension)
        wanted = name.substr(0, 2);
    block.name = wanted.c_str();
    // Unlike a layer, a block whose name is taken is not merged with the drawing's: it goes in as
    // an anonymous block, so the inserts written here still show their own contents.
    if (!anonymous && dwg::FindRecordByName(drawing_, dwg::Table::Block, name.c_str()))
        block.name = "*U";
    // Read from the final name, so a named block that had to become "*U" is flagged as anonymous
    // as well.
    block.flags = block.name[0] == '*' ? 1 : 0;
    block.base = V(rec->base);
    const dwg::Handle out = blocks_ ? blocks_->Add(block) : dwg::AddBlock(drawing_, block);
    // A result of 0 is kept as well: later inserts of this block get 0 from the map and are
    // counted as skipped, without another try.
    state_->blocks[h] = out;
    if (!out) return 0;
    state_->expanding.insert(h);
    // While this runs, h stays marked. If A holds an insert of B and B one of A, the inner insert
    // of A gets 0 and is left out.
    Write(rec->ents, out);
    state_->expanding.erase(h);
    return out;
}

// A multiline's style: the drawing's of the same name, else one made with the element lines'
// offsets the first segment gives (the parameters hold the geometry; the style names it).
dwg::Handle ACad3EntWriter::MLineStyle(const ACad3Payload& p)
{
    const std::string name = p.text.empty() ? std::string("Standard") : std::string(p.text.c_str());
    auto same = [](const char* a, const char* b) {
        // Case is ignored, and both names must end together: "STANDARD" matches "Standard",
        // "Stand" does not. The casts are needed because toupper is undefined for negative char
        // values.
        for (; *a && *b; ++a, ++b)
            if (std::toupper(static_cast<unsigned char>(*a)) !=
                std::toupper(static_cast<unsigned char>(*b)))
                return false;
        return *a == *b;
    };
    for (const dwg::MLineStyle& s : drawing_->mlineStyles)
        if (same(s.name.c_str(), name.c_str())) return s.handle;
    dwg::MLineStyle s;
    s.handle = dwg::NewHandle(drawing_);
    s.name = name.c_str();
    // The parameters include the multiline's scale, so it is divided out: a first parameter of 5
    // at scale 2 gives offset 2.5. A scale of 0 counts as 1 to avoid dividing by zero.
    const double scale = p.d[0] != 0 ? p.d[0] : 1;
    for (int32_t l = 0; l < p.i[2]; l++) {
        dwg::MLineElement element;
        // front() needs at least one segment; the MLine case in Ent checks that before it asks for
        // a style.
        const auto& params = p.segments.front().params;
        if (size_t(l) < params.size() && !params[size_t(l)].empty())
            element.offset = params[size_t(l)][0] / scale;
        s.elements.push_back(element);
    }
    // Stored in the drawing itself, so the next multiline with this name finds it in the search
    // above.
    drawing_->mlineStyles.push_back(s);
    return s.handle;
}

void ACad3EntWriter::Write(const ACad3Ents& ents, dwg::Handle block)
{
    for (const auto& e : ents)
        if (e) Ent(*e, block);
}

bool ACad3EntWriter::Leaders()
{
    // A negative value means the setting has not been read yet. It is read once and then kept, so
    // all entities of one writer are treated alike even if the setting changes meanwhile.
    if (leaders_ < 0) leaders_ = WritesACad3LeadersAndTolerances();
    return leaders_ != 0;
}

// The header comes from the model entity, not from what is being added, so a polyline's vertices
// and end mark passed with the same `from` take its layer, colour and extrusion.
bool ACad3EntWriter::Add(const ACad3Ent& from, dwg::Entity& e, dwg::Handle block)
{
    const ACad3EntHeader& h = from.header;
    e.header.layer = Layer(h.layer);
    e.header.color = h.color;
    e.header.thickness = h.thickness;
    e.header.extrusion = V(h.extrusion);
    e.header.invisible = (h.flags & 4) != 0;
    // Zero or a negative scale is not written; the entity keeps the line type scale it was made
    // with.
    if (h.second > 0) e.header.lineTypeScale = h.second;
    e.header.lineWeight = h.value16;
    e.header.trueColor = int32_t(h.value64);
    if (!dwg::AddEntity(drawing_, block, e)) return false;
    ++written_;
    return true;
}

// Cases that end in break share the single Add at the bottom. Cases that return have either added
// their entity themselves, because others must follow it, or left it out.
void ACad3EntWriter::Ent(const ACad3Ent& from, dwg::Handle block)
{
    using dwg::Kind;
    if (!from.payload) return;
    const ACad3Payload& p = *from.payload;
    const Kind kind = static_cast<Kind>(from.header.kind);
    dwg::Entity e = dwg::MakeEntity(kind);
    switch (kind) {
    case Kind::Line:
        e.As<dwg::LineData>() = {V(p.p[0]), V(p.p[1])};
        break;
    case Kind::Point:
        e.As<dwg::PointData>() = {V(p.p[0]), p.d[0]};
        break;
    case Kind::Circle:
        e.As<dwg::CircleData>() = {V(p.p[0]), p.d[0]};
        break;
    case Kind::Arc:
        e.As<dwg::ArcData>() = {V(p.p[0]), p.d[0], p.d[1], p.d[2]};
        break;
    case Kind::Ellipse:
        e.As<dwg::EllipseData>() = {V(p.p[0]), V(p.p[1]), p.d[0], p.d[1], p.d[2]};
        break;
    case Kind::Spline: {
        auto& x = e.As<dwg::SplineData>();
        x.degree = int16_t(p.i[0]);
        x.flags = int16_t(p.i[1]);
        x.knotTolerance = p.d[0];
        x.controlTolerance = p.d[1];
        x.fitTolerance = p.d[2];
        x.startTangent = V(p.p[0]);
        x.endTangent = V(p.p[1]);
        for (const auto& c : p.points) x.controlPoints.push_back(V(c));
        // Bit 4 marks a rational spline; without it the weights stay empty, whatever the model
        // holds.
        if (p.i[1] & 4) x.weights.assign(p.weights.begin(), p.weights.end());
        for (const auto& f : p.fitPoints) x.fitPoints.push_back(V(f));
        x.knots.assign(p.knots.begin(), p.knots.end());
        break;
    }
    case Kind::Text:
        e.As<dwg::TextData>() = TextOf(p);
        break;
    case Kind::AttDef:
    case Kind::Attrib: {
        auto& t = e.As<dwg::TextData>();
        t = TextOf(p);
        t.attFlags = p.b[0];
        t.fieldLength = int16_t(p.i[0]);
        t.tag = p.tag.c_str();
        if (kind == Kind::AttDef) t.prompt = p.prompt.c_str();
        break;
    }
    case Kind::Trace:
    case Kind::Solid:
    case Kind::Face3D: {
        auto& x = e.As<dwg::FaceData>();
        for (int i = 0; i < 4; i++) x.corner[i] = V(p.p[i]);
        x.invisibleEdges = int16_t(p.i[0]);
        break;
    }
    case Kind::Region:
    case Kind::Solid3D:
    case Kind::Body:
        for (const auto& line : p.pieces) e.As<dwg::AcisData>().lines.push_back(line.c_str());
        break;
    case Kind::Insert: {
        // The block is written first, since the insert refers to it by handle. A 0 here means no
        // block record, a block that could not be added, or an insert of a block inside itself.
        const dwg::Handle b = Block(p.block);
        if (!b) {
            ++skipped_["INSERT"];
            return;
        }
        auto& x = e.As<dwg::InsertData>();
        x.block = b;
        x.insertion = V(p.p[0]);
        x.scale = {p.d[0], p.d[1], p.d[2]};
        x.rotation = p.d[3];
        x.rowSpacing = p.d[4];
        x.columnSpacing = p.d[5];
        // A plain insert may hold 0 rows and columns, which is written as a grid of 1 by 1, the
        // same minimum the drawing walk uses.
        x.rows = int16_t(std::max(1, p.i[0]));
        x.columns = int16_t(std::max(1, p.i[1]));
        x.attributesFollow = !p.attribs.empty();
        // The insert must be in place before its attributes and end mark; if it is refused, they
        // are not written either.
        if (!Add(from, e, block)) return;
        if (x.attributesFollow) {
            // Attributes go beside the insert in the enclosing block, not into the block it shows,
            // and pass through Ent, so each keeps its own layer.
            Write(p.attribs, block);
            dwg::Entity end = dwg::MakeEntity(Kind::SeqEnd);
            Add(from, end, block);
            --written_;
        }
        return;
    }
    case Kind::Polyline: {
        auto& x = e.As<dwg::PolylineData>();
        x.elevation = p.d[0];
        x.startWidth = p.d[1];
        x.endWidth = p.d[2];
        x.curveType = int16_t(p.i[0]);
        x.smoothM = int16_t(p.i[1]);
        x.smoothN = int16_t(p.i[2]);
        x.meshM = int16_t(p.i[3]);
        x.meshN = int16_t(p.i[4]);
        x.flags = int16_t(p.i[5]);
        // The order is fixed: the polyline, its vertices, then the end mark. A refused polyline
        // writes none of them.
        if (!Add(from, e, block)) return;
        for (const auto& v : p.vertices) {
            dwg::Entity vertex = dwg::MakeEntity(Kind::Vertex);
            auto& y = vertex.As<dwg::VertexData>();
            y.position = V(v.point);
            y.flags = int16_t(v.flags);
            y.startWidth = v.startWidth;
            y.endWidth = v.endWidth;
            y.bulge = v.bulge;
            y.tangent = v.tangent;
            // The four indices come from face[1] to face[4]; face[0] is not written.
            for (int i = 0; i < 4; i++) y.index[i] = int16_t(v.face[i + 1]);
            Add(from, vertex, block);
            --written_;
        }
        dwg::Entity end = dwg::MakeEntity(Kind::SeqEnd);
        Add(from, end, block);
        --written_;
        return;
    }
    case Kind::Dimension: {
        // Written as what it draws: its block, inserted where it stands.
        const dwg::Handle b = Block(p.block);
        if (!b) {
            ++skipped_["DIMENSION"];
            return;
        }
        // The entity made at the top was a dimension, so it is replaced by an insert. Only the
        // block is set; Add below still takes layer and colour from the dimension.
        e = dwg::MakeEntity(Kind::Insert);
        e.As<dwg::InsertData>().block = b;
        break;
    }
    case Kind::Ray:
    case Kind::XLine:
        e.As<dwg::RayData>() = {V(p.p[0]), V(p.p[1])};
        break;
    case Kind::MText: {
        auto& x = e.As<dwg::MTextData>();
        x.insertion = V(p.p[0]);
        x.xAxis = V(p.p[1]);
        x.height = p.d[0];
        x.referenceWidth = p.d[1];
        // Zero stands for a value not given: attachment, direction and spacing style then become
        // 1, as does a spacing factor that is not above 0.
        x.attachment = p.b[0] ? p.b[0] : 1;
        x.drawingDirection = p.b[1] ? p.b[1] : 1;
        x.lineSpacingFactor = p.d[2] > 0 ? p.d[2] : 1;
        x.lineSpacingStyle = int16_t(p.i[0] ? p.i[0] : 1);
        // The pieces are joined with nothing between them, "ab" and "cd" giving "abcd".
        for (const auto& piece : p.pieces) x.text.append(piece.data(), piece.size());
        break;
    }
    case Kind::Tolerance: {
        if (!Leaders()) {
            ++skipped_["TOLERANCE"];
            return;
        }
        auto& x = e.As<dwg::ToleranceData>();
        x.insertion = V(p.p[0]);
        x.direction = V(p.p[1]);
        x.height = p.d[0];
        x.text = p.text.c_str();
        break;
    }
    case Kind::Leader: {
        if (!Leaders()) {
            ++skipped_["LEADER"];
            return;
        }
        auto& x = e.As<dwg::LeaderData>();
        x.arrowhead = p.i[0] != 0;
        x.hookLineOnX = p.i[1] != 0;
        x.hookLine = p.i[2] != 0;
        x.pathType = int16_t(p.i[4]);
        x.creation = int16_t(p.i[5]);
        x.textHeight = p.d[0];
        x.textWidth = p.d[1];
        x.normal = V(p.p[0]);
        x.horizontal = V(p.p[1]);
        x.annotationOffset = V(p.p[2]);
        for (const auto& v : p.points) x.vertices.push_back(V(v));
        // A leader needs at least two points to have a line; a shorter one is counted as skipped.
        if (x.vertices.size() < 2) {
            ++skipped_["LEADER"];
            return;
        }
        break;
    }
    case Kind::Hatch: {
        if (!p.hatch) return;
        const ACad3Hatch& h = *p.hatch;
        auto& x = e.As<dwg::HatchData>();
        x.elevation = V(h.elevation);
        x.patternName = h.pattern.c_str();
        x.solidFill = h.solid != 0;
        x.associative = false;  // the boundary's objects are not kept
        x.style = h.style;
        x.patternType = h.patternType;
        x.patternAngle = h.angle;
        x.patternScale = h.scale;
        x.patternDouble = h.doubled != 0;
        x.pixelSize = h.pixelSize;
        auto v2 = [](const ACad3Point2& q) { return dwg::Vec2 {q.x, q.y}; };
        // Inside this loop `from` is the boundary path and hides the entity of that name; the Add
        // at the end uses the entity again. Both forms of a path are copied, points with bulges
        // and edges, and a form the path lacks stays empty.
        for (const auto& from : h.paths) {
            dwg::HatchPath path;
            path.flags = from.flags;
            path.hasBulge = from.hasBulge != 0;
            path.closed = from.closed != 0;
            for (const auto& q : from.points) path.points.push_back(v2(q));
            for (double b : from.bulges) path.bulges.push_back(b);
            for (const auto& g : from.edges) {
                dwg::HatchEdge edge;
                edge.type = g.type;
                edge.a = v2(g.a);
                edge.b = v2(g.b);
                edge.radius = g.radius;
                edge.start = g.start;
                edge.end = g.end;
                edge.counterClockwise = g.counterClockwise != 0;
                edge.degree = g.degree;
                edge.rational = g.rational != 0;
                edge.periodic = g.periodic != 0;
                for (double k : g.knots) edge.knots.push_back(k);
                for (const auto& c : g.controls) edge.controlPoints.push_back(v2(c));
                for (double w : g.weights) edge.weights.push_back(w);
                path.edges.push_back(edge);
            }
            x.paths.push_back(path);
        }
        for (const auto& l : h.lines) {
            dwg::PatternLine line;
            line.angle = l.angle;
            line.base = v2(l.base);
            line.offset = v2(l.offset);
            for (double d : l.dashes) line.dashes.push_back(d);
            x.patternLines.push_back(line);
        }
        for (const auto& q : h.seeds) x.seeds.push_back(v2(q));
        break;
    }
    case Kind::MLine: {
        // Every segment holds one list per element line of the style; a multiline whose
        // segments hold another number is left out and named in the summary.
        bool whole = !p.segments.empty() && p.i[2] > 0;
        for (const ACad3MlineSegment& s : p.segments)
            whole = whole && s.params.size() == size_t(p.i[2]) && s.fills.size() == s.params.size();
        if (!whole) {
            ++skipped_["MLINE"];
            return;
        }
        auto& x = e.As<dwg::MLineData>();
        x.scale = p.d[0];
        x.justification = int16_t(p.i[0]);
        x.flags = int16_t(p.i[1]);
        x.lineCount = int16_t(p.i[2]);
        x.start = V(p.p[0]);
        x.style = MLineStyle(p);
        for (const ACad3MlineSegment& s : p.segments) {
            dwg::MLineVertex v;
            v.position = V(s.position);
            v.direction = V(s.direction);
            v.miter = V(s.miter);
            for (size_t l = 0; l < s.params.size(); l++) {
                v.parameters.emplace_back(s.params[l].begin(), s.params[l].end());
                v.fillParameters.emplace_back(s.fills[l].begin(), s.fills[l].end());
            }
            x.vertices.push_back(v);
        }
        break;
    }
    case Kind::LwPolyline: {
        auto& x = e.As<dwg::LwPolylineData>();
        // The model keeps these two flags on other bits: 512 becomes 1 and 256 becomes 128, so 768
        // gives 129. The remaining bits are dropped.
        x.flags = int16_t((p.i[1] & 512) ? 1 : 0) | int16_t((p.i[1] & 256) ? 128 : 0);
        x.elevation = p.d[0];
        x.constantWidth = p.d[1];
        for (const auto& v : p.lwVertices) {
            dwg::LwVertex w;
            w.x = v.point.x;
            w.y = v.point.y;
            w.bulge = v.bulge;
            w.startWidth = v.startWidth;
            w.endWidth = v.endWidth;
            x.vertices.push_back(w);
        }
        break;
    }
    default:
        // A kind without a case above is counted under its own name.
        ++skipped_[dwg::KindName(kind)];
        return;
    }
    Add(from, e, block);
}
