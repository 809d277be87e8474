// The plan to a DWG or DXF drawing through the codec's toolkit interface.
#include "std/common/acad/export.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/printzoom.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"

// Turns plan objects into entities of a drawing made through the codec and saves it as DWG or DXF.
// A choice of objects, the selected one's connected set or what the view draws, goes to the export
// proper, which reshapes each into its output look and walks its graph with a writer. Most objects
// become an anonymous block plus an insert, some go straight into model space, and imported
// drawings are written from their own entities. 3D faces, extents and the viewport follow, then
// the save. Print zoom and the exporting flag are global state, changed during the object loop and
// put back before the objects are reshaped again.
ZR_SOURCE_NAME("std/common/acad/export");

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kLayer = "OSTRAVEND";
constexpr double kArcStep = 0.01;

// Scales and turns p about the origin, then shifts it to base, all in plan units with y still
// downward. With base (10, 0), a quarter turn and scale 2, the point (1, 0) lands on (10, 2).
PointValue Place(PointValue p, PointValue base, double rotation, double scale)
{
    const double c = std::cos(rotation), s = std::sin(rotation);
    return PointValue {base.x + scale * (p.x * c - p.y * s), base.y + scale * (p.x * s + p.y * c)};
}

bool HasText(const char* t) { return t && *t; }

// The language index that the codec's error messages take: 1 for German, 0 for every other
// language.
int Language() { return std::strcmp(GetRsLanguage(), "german") == 0 ? 1 : 0; }

void Reshape(Snapper* obj)
{
    auto fn = reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(ObjClass(obj))[kSlotReshape]);
    if (fn) fn(obj);
}

// Hidden objects draw nothing in the plan (views of other windows among them): none is written.
// A drawing's part by its drawing and its place.
struct PartKey {
    // The doubles are compared exactly, so a part moved or turned by the smallest amount gets a
    // key, and thus a block, of its own.
    const void* drawing;
    double x, y, rot;
    bool operator<(const PartKey& o) const
    {
        return std::tie(drawing, x, y, rot) < std::tie(o.drawing, o.x, o.y, o.rot);
    }
};

bool Exported(Snapper* obj)
{
    return IsFullyAlive(obj) && IsZVisible(obj) && !GetPropOrNil(obj, &zp::DTNotOnPrinter) &&
           !GetPropOrNil(obj, &zp::DTNotOnACadExport);
}

// Superdraw shapes and measures are drawing entities of their own: no block of their own.
bool IntoModelSpace(const Snapper* obj)
{
    const char* pkg = GetObjPkgName(obj);
    // An object whose package has no name falls to the block way.
    return pkg &&
           (std::strcmp(pkg, "StdCommonSuperDraw") == 0 || std::strcmp(pkg, "StdCommonDraw") == 0);
}

// The extents and the "*ACTIVE" viewport on what was written, a margin around it.
void FitActiveViewport(dwg::Drawing* drawing, const std::vector<Snapper*>& objs, PointValue zero,
                       double f, dwg::Version version)
{
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (Snapper* obj : objs) {
        if (!IsFullyAlive(obj)) continue;
        const RectValue r = GetObjBoundBox(obj);
        // The box's edges relative to the zero point, in drawing units. The turned y axis swaps
        // top and bottom: with zero.y 0, f 1000, r.y 1 and height 2, c is -3000 and d is -1000, so
        // c stays the lower edge.
        const double a = (r.x - zero.x) * f, b = (r.x + r.width - zero.x) * f;
        const double c = -(r.y + r.height - zero.y) * f, d = -(r.y - zero.y) * f;
        if (!any) {
            x0 = a, x1 = b, y0 = c, y1 = d;
        } else {
            x0 = std::min(x0, a), x1 = std::max(x1, b), y0 = std::min(y0, c), y1 = std::max(y1, d);
        }
        any = true;
    }
    // What the entities written draw, 3D faces and imported drawings' blocks placed, where the
    // codec finds it; else the objects' plan boxes.
    dwg::Vec3 lo {x0, y0, 0}, hi {x1, y1, 0};
    if (dwg::ModelSpaceExtents(drawing, &lo, &hi, version)) {
        x0 = lo.x, y0 = lo.y, x1 = hi.x, y1 = hi.y;
    } else if (!any) {
        return;
    }
    drawing->SetHeaderPoint("$EXTMIN", 10, lo);
    drawing->SetHeaderPoint("$EXTMAX", 10, hi);
    for (const dwg::ViewportRecord& v : drawing->viewports) {
        if (v.name != "*ACTIVE") continue;
        // Changed on a copy and then handed over; the loop ends right after, so v is not used once
        // the list of viewports may have been altered.
        dwg::ViewportRecord fitted = v;
        // The lower limit keeps the aspect from dividing by zero when everything lies on one
        // horizontal line. An extent of 4000 by 2000 gives height 2200 and aspect 2.
        const double w = std::max(x1 - x0, 1e-6), h = std::max(y1 - y0, 1e-6);
        fitted.centre = dwg::Vec2 {(x0 + x1) / 2, (y0 + y1) / 2};
        fitted.height = h * 1.1;
        fitted.aspect = w / h;
        dwg::ReplaceViewport(drawing, fitted);
        break;
    }
}

}  // namespace

// Searches indices 1 to 255 for the smallest squared distance in red, green and blue. Among
// equally near colours the lowest index wins, because only a strictly smaller distance replaces
// the best.
int32_t NearestACIColor(int red, int green, int blue)
{
    int32_t best = 7;
    long bestDistance = -1;
    for (int32_t i = 1; i < 256; ++i) {
        // The palette answers black for 7: white and black are both shown as 7.
        const rgb c = i == 7 ? MakeRgb(255, 255, 255) : GetACIColor(i);
        const long dr = GetRgbRed(c) - red, dg = GetRgbGreen(c) - green, db = GetRgbBlue(c) - blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // Nearly black counts as 7 whatever the search found: (10, 8, 5) adds up to 23 and gives 7,
    // while (10, 8, 6) keeps its nearest index.
    if (red + green + blue < 24) return 7;
    return best;
}

// Block 0 stands for model space here; any other handle sends the entities into that block. The
// factor is drawing units per plan unit and is applied last, after the place's own scale.
ACad3GraphWriter::ACad3GraphWriter(dwg::Drawing* drawing, dwg::Handle block, dwg::Handle layer,
                                   double factor)
    : drawing_(drawing), block_(block), layer_(layer), factor_(factor)
{
}

// Plan y grows downward, the drawing's upward.
dwg::Vec3 ACad3GraphWriter::Map(PointValue p, const At& at) const
{
    // Placing happens in plan units before y is turned over. With an identity place and factor
    // 1000, (2, 3) becomes (2000, -3000). Angles must change sign along with it, which the callers
    // do themselves.
    const PointValue q = Place(p, at.base, at.rotation, at.scale);
    return dwg::Vec3 {q.x * factor_, -q.y * factor_, 0};
}

void ACad3GraphWriter::Add(dwg::Entity& e, uint32_t colour)
{
    e.header.layer = layer_;
    // Only an explicit colour is matched to an index; for the other kinds the entity keeps the
    // colour it was made with.
    if (GetRgbKind(colour) == RgbKindExplicit)
        e.header.color =
            int16_t(NearestACIColor(GetRgbRed(colour), GetRgbGreen(colour), GetRgbBlue(colour)));
    // Entities the codec refuses are not counted, so the report's numbers hold what was really
    // added.
    if (dwg::AddEntity(drawing_, block_, e)) ++written_;
}

void ACad3GraphWriter::Polyline(const PointValue* points, int count, bool closed, const At& at,
                                uint32_t colour)
{
    // Drops strokes of no or one point, which lets the pen handling flush an empty stroke without
    // a check.
    if (count < 2) return;
    dwg::Entity e = dwg::MakeEntity(dwg::Kind::LwPolyline);
    auto& p = e.As<dwg::LwPolylineData>();
    p.flags = closed ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        const dwg::Vec3 q = Map(points[i], at);
        dwg::LwVertex v;
        v.x = q.x;
        v.y = q.y;
        p.vertices.push_back(v);
    }
    Add(e, colour);
}

void ACad3GraphWriter::Text(const char* text, PointValue point, double angle, double height,
                            const At& place, uint32_t colour, int16_t vAlign)
{
    if (!HasText(text)) return;
    dwg::Entity e = dwg::MakeEntity(dwg::Kind::Text);
    auto& t = e.As<dwg::TextData>();
    t.insertion = t.alignment = Map(point, place);
    t.vAlign = vAlign;
    // The floor keeps the height above zero for a text of no height. Only the place's scale and
    // the factor enter, as the turn does not change the size.
    t.height = std::max(height * place.scale * factor_, 1e-6);
    t.rotation = -(angle + place.rotation);
    t.text = text;
    Add(e, colour);
}

void ACad3GraphWriter::Write(const Graph* graph, PointValue base, double rotation, double scale)
{
    // Walks the sibling chain; nested collections are entered by Node, which calls itself with a
    // combined place.
    for (const Graph* n = graph; n; n = n->next) Node(n, At {base, rotation, scale});
}

void ACad3GraphWriter::Node(const Graph* node, const At& at)
{
    switch (node->kind) {
    case kGCollection: {
        // The child's place is its position seen through the parent's, with rotations added and
        // scales multiplied. A parent at (10, 0) with scale 2 and a child at (3, 0) with scale 0.5
        // give base (16, 0) and scale 1.
        const auto* c = static_cast<const GCollection*>(node);
        const At inside {Place(c->position, at.base, at.rotation, at.scale),
                         at.rotation + c->rotation, at.scale * c->scale};
        for (const Graph* n = c->first; n; n = n->next) Node(n, inside);
        return;
    }
    case kGVector: {
        const auto* v = static_cast<const GVector*>(node);
        dwg::Entity e = dwg::MakeEntity(dwg::Kind::Line);
        e.As<dwg::LineData>() = {Map(v->start, at), Map(v->end, at)};
        Add(e, v->lineColor);
        return;
    }
    case kGPolygon:
    case kGShade: {
        // Both kinds are read through the polygon's fields, and only the closed outline in the
        // line colour is written, not the filling.
        const auto* p = static_cast<const GPolygon*>(node);
        Polyline(p->points, p->count, true, at, p->lineColor);
        return;
    }
    case kGArc: {
        const auto* a = static_cast<const GArc*>(node);
        dwg::Entity e = dwg::MakeEntity(dwg::Kind::Arc);
        auto& d = e.As<dwg::ArcData>();
        d.centre = Map(a->centre, at);
        d.radius = a->radius * at.scale * factor_;
        // Turned over, the arc runs the other way: its end is the drawing's start.
        d.startAngle = -(a->end + at.rotation);
        // An arc from 0 to a quarter turn in the plan runs from minus a quarter turn to 0 in the
        // drawing.
        d.endAngle = -(a->start + at.rotation);
        Add(e, a->lineColor);
        return;
    }
    case kGArc2: {
        const auto* a = static_cast<const GArc2*>(node);
        // A ring segment has no entity of its own here: it becomes two arcs and the two straight
        // edges joining them, four entities in all.
        for (double r : {a->radius1, a->radius2}) {
            dwg::Entity e = dwg::MakeEntity(dwg::Kind::Arc);
            auto& d = e.As<dwg::ArcData>();
            d.centre = Map(a->centre, at);
            d.radius = r * at.scale * factor_;
            d.startAngle = -(a->end + at.rotation);
            d.endAngle = -(a->start + at.rotation);
            Add(e, a->lineColor);
        }
        for (double angle : {a->start, a->end}) {
            // The edge's ends are worked out in the node's own coordinates, so that Map applies
            // turn, scale and the flip of y just once.
            const PointValue u {std::cos(angle), std::sin(angle)};
            const PointValue p1 {a->centre.x + a->radius1 * u.x, a->centre.y + a->radius1 * u.y};
            const PointValue p2 {a->centre.x + a->radius2 * u.x, a->centre.y + a->radius2 * u.y};
            dwg::Entity e = dwg::MakeEntity(dwg::Kind::Line);
            e.As<dwg::LineData>() = {Map(p1, at), Map(p2, at)};
            Add(e, a->lineColor);
        }
        return;
    }
    case kGCircle: {
        const auto* c = static_cast<const GCircle*>(node);
        dwg::Entity e = dwg::MakeEntity(dwg::Kind::Circle);
        e.As<dwg::CircleData>() = {Map(c->centre, at), c->radius * at.scale * factor_};
        Add(e, c->lineColor);
        return;
    }
    case kGEllipse:
    case kGEArc: {
        double rx, ry, phi, start = 0, end = 2 * kPi;
        PointValue centre;
        uint32_t colour;
        if (node->kind == kGEllipse) {
            const auto* g = static_cast<const GEllipse*>(node);
            rx = g->rx, ry = g->ry, phi = g->rotation, centre = g->centre, colour = g->lineColor;
        } else {
            const auto* g = static_cast<const GEArc*>(node);
            rx = g->rx, ry = g->ry, phi = g->rotation, centre = g->centre, colour = g->lineColor;
            start = g->start, end = g->end;
        }
        // Written as a negation so that a radius that is not a number is dropped along with zero
        // and negative ones.
        if (!(rx > 0 && ry > 0)) return;
        // The major axis is the longer one: turned a quarter, the parameters follow.
        if (ry > rx) {
            // With rx 1, ry 2 and phi 0 the major axis becomes 2 at a quarter turn; the parameter
            // of a quarter turn, the tip of the old ry, becomes 0, the tip of the new major axis.
            std::swap(rx, ry);
            phi += kPi / 2;
            start -= kPi / 2;
            end -= kPi / 2;
        }
        dwg::Entity e = dwg::MakeEntity(dwg::Kind::Ellipse);
        auto& d = e.As<dwg::EllipseData>();
        d.centre = Map(centre, at);
        const double a = phi + at.rotation, r = rx * at.scale * factor_;
        // The axis is a vector from the centre, so it takes the turn, scale and flipped y but no
        // base.
        d.majorAxis = dwg::Vec3 {r * std::cos(a), -r * std::sin(a), 0};
        // At most 1, thanks to the exchange above.
        d.ratio = ry / rx;
        // Mirroring reverses the direction, so the parameters change sign and places as an arc's
        // angles do. A full ellipse keeps the parameters its entity was made with.
        if (node->kind == kGEArc) {
            d.startParam = -end;
            d.endParam = -start;
        }
        Add(e, colour);
        return;
    }
    case kGPath: {
        // One polyline per subpath, as the screen strokes them; the walk places the points at
        // the path's location already.
        const auto* p = static_cast<const GPath*>(node);
        // Split with an identity place, since Polyline applies the real one; passing it here too
        // would place the path twice.
        pseq* curves = SplitGraphGPathIntoCurves(node, PointValue {0, 0}, 0, 1, kArcStep);
        std::vector<PointValue> points;
        for (int i = 0; i < CountSeq(curves); ++i) {
            const auto* c = static_cast<const Curve*>(GetPSeq(curves, i));
            points.clear();
            for (int j = 0; j < CurvePointCount(c); ++j) {
                const CurvePoint* q = GetCurvePoint(c, j);
                points.push_back(PointValue {q->x, q->y});
            }
            // A filled path closes its subpaths; an unfilled one stays open even where its last
            // point meets its first.
            Polyline(points.data(), int(points.size()), p->filled != 0, at, p->lineColor);
        }
        // The curves belong to this walk and are freed as a whole; the points handed on were
        // copies.
        DeleteCurveSeq(curves);
        return;
    }
    case kGPxline:
    case kGCpline: {
        // Each stroke is one polyline; the first entry starts one whatever its pen says, as
        // the screen draws it.
        std::vector<PointValue> stroke;
        uint32_t colour;
        // Takes stroke and colour by reference, so the colour must be set before the first call;
        // both branches do that ahead of their loops. Entries with the pens 1, 1, 0, 1 give two
        // strokes of two points.
        auto flush = [&] {
            Polyline(stroke.data(), int(stroke.size()), false, at, colour);
            stroke.clear();
        };
        if (node->kind == kGPxline) {
            const auto* p = static_cast<const GPxline*>(node);
            colour = p->lineColor;
            for (int i = 0; i < p->count; ++i) {
                if (p->entries[i].pen == 0) flush();
                stroke.push_back(p->entries[i].point);
            }
        } else {
            const auto* c = static_cast<const GCpline*>(node);
            colour = c->lineColor;
            for (int i = 0; i < c->count; ++i) {
                // The lowest bit of the packed word starts a new stroke; the same word then yields
                // the point.
                if (c->words[i] & 1) flush();
                stroke.push_back(DecodeCplinePoint(c->words[i], c->divisor));
            }
        }
        // The last stroke has no following entry to end it and would be lost without this.
        flush();
        return;
    }
    case kGText: {
        const auto* t = static_cast<const GText*>(node);
        Text(t->text, t->position, 0, t->height, at, t->lineColor);
        return;
    }
    case kGRText: {
        const auto* t = static_cast<const GRText*>(node);
        Text(t->text, t->position, t->angle, t->height, at, t->lineColor);
        return;
    }
    case kGFText: {
        const auto* t = static_cast<const GFText*>(node);
        // A framed text has its height taken from its box.
        Text(t->text, t->position, t->angle, t->box.height, at, t->lineColor);
        return;
    }
    case kGEText:
        // A formatted text: each run a text where the screen draws it, on its baseline.
        for (const ACad3TextRun& r : GetACad3TextRuns(node))
            Text(r.text.c_str(), r.at, 0, r.height, at, static_cast<const GEText*>(node)->lineColor,
                 0);
        return;
    case kGPoint: {
        const auto* p = static_cast<const GPoint*>(node);
        dwg::Entity e = dwg::MakeEntity(dwg::Kind::Point);
        e.As<dwg::PointData>().position = Map(p->position, at);
        Add(e, p->lineColor);
        return;
    }
    case kGEmpty:
        return;
    default:
        // An unhandled kind does not stop the export; it is counted under its name and reaches the
        // report through Skipped.
        ++skipped_[GetGraphKindName(node->kind)];
        return;
    }
}

const char* ACad3ExportFormatFor(const char* path, const char* format)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    const char* slash =
        path ? std::max(std::strrchr(path, '/'), std::strrchr(path, '\\')) : nullptr;
    // A dot counts only after the last separator, so "v1.2/plan" has no extension.
    std::string e = dot && dot > slash ? dot + 1 : "";
    for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string f = format ? format : "DXF";
    if (e == "dwg") return "DWG";
    // The file's ending wins over the format asked for: "plan.dxf" with "DWG" gives DXF, and the
    // format then only chooses between text and binary. Other endings leave the choice to the
    // format.
    if (e == "dxf") return f == "BinaryDXF" ? "BinaryDXF" : "DXF";
    return f == "DWG" ? "DWG" : f == "BinaryDXF" ? "BinaryDXF" : "DXF";
}

ZeroPointOrigin GetACad3ExportOrigin() { return GetZeroPointOrigin(); }

int32_t ExportACad3Objects(Snapper* const* objects, int32_t count, const ACad3ExportOptions& o,
                           ACad3ExportReport* report)
{
    *report = ACad3ExportReport {};
    // Tested before a drawing is created, so there is nothing to close on this way out. The
    // negated comparisons also turn away values that are not numbers.
    if (!dwg::CanWrite(o.kind, o.version) || !(o.unitsPerMetre > 0) || !(o.scale > 0)) {
        report->error = dwg::ErrorMessage(dwg::kVersionNotWritten, o.version, Language()).c_str();
        return 0;
    }
    dwg::Drawing* drawing = dwg::CreateDrawing(o.version);
    if (!drawing) {
        report->error = dwg::LastErrorText();
        return 0;
    }
    dwg::Layer layer;
    layer.name = kLayer;
    layer.color = 7;
    // Looked up first so that a layer already in the new drawing is used instead of a second one
    // of that name.
    dwg::Handle own = dwg::FindRecordByName(drawing, dwg::Table::Layer, kLayer);
    if (!own) own = dwg::AddLayer(drawing, layer);
    // Drawing units per metre of the plan: 1000 units per metre at scale 50 give 20.
    const double f = o.unitsPerMetre / o.scale;
    const ZeroPointOrigin zero = GetACad3ExportOrigin();
    ACad3GraphWriter model(drawing, 0, own, f);
    // Every block of the export goes in through one adder: its index of the names numbers the
    // anonymous ones on, and each new block is completed alone, where a whole drawing's
    // completion and a search of its blocks for each grew with the square of the objects.
    dwg::BlockAdder blocks(drawing);
    ACad3EntWriter imported(drawing, &blocks);
    std::vector<Snapper*> done;
    std::map<PartKey, dwg::Handle> partBlocks;
    // The objects in their output look, as a print at the view's scale shows them.
    View* view = GetCurView();
    const double zoom = GetPrintZoom();
    // The flag, the print zoom and the drawing type hold for the whole loop and are put back after
    // it. The loop leaves objects out by continue only; a return in it would leave the program in
    // its output look.
    SetDwgExporting(1);
    if (view) {
        SetPrintZoom(GetViewScale(view));
        NotifyDrawingTypeChanged(view);
        NotifyPrintScale(GetViewScale(view));
    }
    for (int32_t i = 0; i < count; ++i) {
        Snapper* obj = objects[i];
        if (!Exported(obj)) continue;
        // Must come before the graph is fetched, which is then the one shaped for output.
        Reshape(obj);
        // Noted before any of the tests below, so an object that writes no plan entities is still
        // reshaped back, offered for 3D faces and counted in the extents.
        done.push_back(obj);
        const Graph* graph = GetObjGraph(obj);
        if (!graph) continue;
        const PointValue p = GetObjPos(obj);
        const PointValue at {p.x - zero.x, p.y - zero.y};
        if (IsACad3Object(obj) || IsACad3Block(obj)) {
            // An imported drawing goes out as it came in, in its own units: the insert scales
            // it, and the two turns of the y axis cancel.
            ACad3Data* data = GetACad3Data(obj);
            ACad3DrawingRec* rec = data && data->loaded ? GetACad3DataDrawing(data) : nullptr;
            if (!rec || !rec->show) continue;
            // The parts of a split drawing still where it put them go out together, in one
            // block, as the drawing came in.
            const PartKey key {data->drawingptr, p.x, p.y, GetObjRot(obj)};
            if (IsACad3Block(obj))
                if (auto found = partBlocks.find(key); found != partBlocks.end()) {
                    // The writer's count runs on over all imported drawings, so only the
                    // difference belongs to this object. The part shares the first one's insert
                    // and adds no object to the report.
                    const int32_t before = imported.Written();
                    imported.Write(data->ents, found->second);
                    report->entities += imported.Written() - before;
                    continue;
                }
            dwg::Block block;
            block.name = "*C";
            block.flags = 1;
            const dwg::Handle h = blocks.Add(block);
            if (!h) continue;
            if (IsACad3Block(obj)) partBlocks.emplace(key, h);
            const int32_t before = imported.Written();
            imported.Write(data->ents, h);
            report->entities += imported.Written() - before;
            dwg::Entity e = dwg::MakeEntity(dwg::Kind::Insert);
            auto& ins = e.As<dwg::InsertData>();
            ins.block = h;
            ins.insertion = dwg::Vec3 {at.x * f, -at.y * f, -zero.z * f};
            // From the imported drawing's units to the output's: a graph scale of 0.001 with f
            // 1000 gives 1, the size it came in with.
            const double s = GetACad3GraphScale(rec) * f;
            ins.scale = dwg::Vec3 {s, s, s};
            ins.rotation = -GetObjRot(obj);
            e.header.layer = own;
            if (dwg::AddEntity(drawing, 0, e)) ++report->entities;
            ++report->objects;
            continue;
        }
        // Without the plan, only imported drawings are written in this loop; the others wait in
        // done for their faces.
        if (!o.plan2D) continue;
        if (IntoModelSpace(obj)) {
            model.Write(graph, at, GetObjRot(obj), 1);
            ++report->objects;
            continue;
        }
        dwg::Block block;
        block.name = "*C";
        block.flags = 1;
        const dwg::Handle h = blocks.Add(block);
        if (!h) continue;
        ACad3GraphWriter inside(drawing, h, own, f);
        // Written at the block's origin without turn, as the insert below carries the object's
        // position and rotation. Giving them here as well would apply them twice.
        inside.Write(graph, PointValue {0, 0}, 0, 1);
        // This writer ends with the object, so its counts are taken over at once; those of model
        // and imported are added after the loop.
        for (const auto& [kind, n] : inside.Skipped()) report->skipped[kind] += n;
        report->entities += inside.Written();
        dwg::Entity e = dwg::MakeEntity(dwg::Kind::Insert);
        auto& ins = e.As<dwg::InsertData>();
        ins.block = h;
        ins.insertion = dwg::Vec3 {at.x * f, -at.y * f, 0};
        ins.rotation = -GetObjRot(obj);
        e.header.layer = own;
        if (dwg::AddEntity(drawing, 0, e)) ++report->entities;
        ++report->objects;
    }
    SetDwgExporting(0);
    if (view) {
        SetPrintZoom(zoom);
        NotifyDrawingTypeChanged(view);
    }
    // Only after the flag and zoom are back do the objects take their usual look again. Each is
    // tested anew, since it was last checked before its output.
    for (Snapper* obj : done)
        if (IsFullyAlive(obj)) Reshape(obj);
    if (o.faces3D) {
        // The kernel's z grows downward: the zero point's height is its -z.
        const double origin[3] = {zero.x, zero.y, -zero.z};
        ExportACad3Faces(drawing, f, origin, done.data(), int32_t(done.size()), &report->faces,
                         &blocks);
        report->entities += report->faces.faces + report->faces.inserts;
        // With the plan on, these objects were counted as they were written; without it, each one
        // counts here, whether or not it gave a face.
        if (!o.plan2D)
            for (Snapper* obj : done)
                if (!IsACad3Object(obj) && !IsACad3Block(obj)) ++report->objects;
    }
    for (const auto& [kind, n] : model.Skipped()) report->skipped[kind] += n;
    for (const auto& [kind, n] : imported.Skipped()) report->skipped[kind] += n;
    report->entities += model.Written();

    // Comes after the last entity, faces included, and before the save, so that the extents cover
    // everything that was written.
    FitActiveViewport(drawing, done, PointValue {zero.x, zero.y}, f, o.version);
    dwg::SaveOptions save;
    save.binaryDxf = o.binary;
    const bool ok =
        dwg::SaveDrawing(drawing, o.path.c_str(), o.kind, o.version, &save, &report->save);
    // The error is read before the drawing is closed, which happens on success and failure alike.
    if (!ok) report->error = dwg::ErrorMessage(dwg::LastError(), o.version, Language()).c_str();
    dwg::CloseDrawing(drawing);
    return ok ? 1 : 0;
}

int32_t ExportACad3File(const ACad3ExportOptions& options, ACad3ExportReport* report)
{
    // Where its staged file may stay behind (its move and its removal both refused, a killed
    // run), the next start finds it.
    NoteStagingFolder(options.path.c_str());
    return ExportACad3Plan(options, report);
}

int32_t ExportACad3Plan(const ACad3ExportOptions& options, ACad3ExportReport* report)
{
    // Coordinates count from the default zero point: without one the user is told, and one is
    // placed at the corner of the plan, where it stays.
    if (!GetZeroPointOrigin().present && GetCurView()) {
        // Done before the objects are exported, because the export reads the origin once and
        // measures every position from it.
        ShowACad3Notice("ZeroPtError", GetRs("StdCommon", "ZeroPtNotFound"), 3);
        CreateDefaultZeroPoint();
    }
    std::vector<Snapper*> objs;
    // With nothing selected, the option has no effect and the whole view is exported.
    Snapper* selected = options.selectedOnly ? GetSelectObj() : nullptr;
    if (selected && IsFullyAlive(selected)) {
        // The connected set holds the objects between first and last, both included. Only the
        // sequence is released afterwards; the objects stay in the plan and the list merely points
        // to them.
        pseq* set = GetConnectedSet(selected, 1, 0, 1, 0);
        for (int i = set ? set->first : 0; set && i <= set->last; i++)
            objs.push_back(static_cast<Snapper*>(set->cells[i]));
        DeleteSeq(set);
    } else {
        View* view = GetCurView();
        // What the view does not draw (its layer off) is not written either.
        for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next)
            if (e->link->flags & kLinkDrawable) objs.push_back(e->link->obj);
    }
    // An empty list, as when there is no view, still goes through to the save.
    return ExportACad3Objects(objs.data(), int32_t(objs.size()), options, report);
}
