// velkdwg.dll: the exchange library of the default DWG route, on our codec. It reads a DWG or DXF
// file into the record tree of records.h, writes a tree the program built as DWG, DXF or DXB,
// says why a save wrote nothing, and hands out a file's preview and the library's versions. Every
// byte of a file passes through the codec's host functions over the C runtime.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <strings.h>
#include <unordered_map>

#include "libs/dwg/curves.h"
#include "libs/dwg/toolkit.h"
#include "libs/velkdwg/records.h"

// C linkage keeps C++ name mangling off the exported functions, so a program can look them up by
// their plain names. It also means that none of them can be overloaded.
#define EXPORT extern "C" __declspec(dllexport)

namespace {

using namespace velkdwg;

// The bits of the caller's flags word this library sets.
constexpr int32_t kFlagRecovered = 0x10;
// The three flag bits are put in with |= throughout, so what the caller already had in its word
// stays. A caller that uses the same word for two calls has to clear it in between to tell their
// results apart.
constexpr int32_t kFlagCannotWrite = 0x200000;
constexpr int32_t kFlagCannotRead = 0x800000;

constexpr int32_t kLibraryVersion = 521;
const char kVersionText[] = "Dravik DWG/DXF codec 1.0 (DXF R12-2018, DWG R13-2007)";

// The strings are copied because DwgLoad closes the drawing before it hands the tree out. A record
// that pointed into the drawing's own text would be left with a dangling pointer.
char* Text(const dwg::Str& s) { return CopyRecordText(s.c_str()); }
Point3 P3(const dwg::Vec3& v) { return {v.x, v.y, v.z}; }
dwg::Vec3 V3(const Point3& p) { return {p.x, p.y, p.z}; }

// A list without items is a null pointer, not an array of count 0. Code that reads the tree
// therefore tests the pointer before the count, while the filling loops here need no test, since
// with n of 0 they do not run.
template <class T> PtrArray<T>* NewPtrArray(size_t n)
{
    return n ? new PtrArray<T>(int32_t(n)) : nullptr;
}

// Turns the codec's pair of index and true colour into one record. A true colour of 0 or more
// wins; -1 means there is none. Kind 2 is a true colour, kind 3 index 256 (by layer), kind 4 index
// 0 (by block) and kind 1 a plain index. 0x0A141E gives red 10, green 20, blue 30.
Color RecordColor(int16_t aci, int32_t trueColor)
{
    Color c {};
    if (trueColor >= 0) {
        c.kind = 2;
        c.red = uint8_t(trueColor >> 16), c.green = uint8_t(trueColor >> 8);
        c.blue = uint8_t(trueColor);
        // The index beside a true colour must be a real palette entry, so 0, 256 and negative
        // values become 7. CodecColor takes this index over as it stands when the tree is saved
        // again.
        c.index = int16_t(aci > 0 && aci < 256 ? aci : 7);
    } else if (aci == 256) {
        c.kind = 3;
    } else if (aci == 0) {
        c.kind = 4;
    } else {
        c.kind = 1;
        // A layer that is switched off carries its index negated, so -3 is still colour 3. LayerOf
        // reads the sign separately for the on bit.
        c.index = int16_t(aci < 0 ? -aci : aci);
    }
    return c;
}

// The colour index palette as the program draws it (index 7 black), for the index that stands
// in for a true colour.
void AciRgb(int32_t i, int* r, int* g, int* b)
{
    static const uint8_t kFirst[10][3] = {
        {0, 0, 0},   {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
        {0, 0, 255}, {255, 0, 255}, {0, 0, 0},     {132, 130, 132}, {198, 195, 198}};
    static const uint8_t kGreys[6] = {49, 90, 132, 173, 214, 255};
    static const uint8_t kGreyGreen[6] = {48, 89, 134, 174, 214, 255};
    // The palette has three parts: 0 to 9 and 250 to 255 come from tables, and 10 to 249 are
    // computed from a colour wheel. The index must lie between 0 and 255, because 256 would read
    // beyond the six greys.
    if (i < 10) {
        *r = kFirst[i][0], *g = kFirst[i][1], *b = kFirst[i][2];
        return;
    }
    if (i >= 250) {
        *r = *b = kGreys[i - 250], *g = kGreyGreen[i - 250];
        return;
    }
    static const double kValue[10] = {255, 255, 204, 204, 153, 153, 127.5, 127.5, 76.5, 76.5};
    // The last digit picks the brightness, and an odd digit lifts the weakest channel to half of
    // it, which gives the paler shade. The tens give 24 hue steps, four to each of the six
    // sectors. Index 30 has v 255, m 0, step 2, sector 0 and f 0.5, so the wheel gives 255, 127.5,
    // 0.
    const int32_t row = i % 10;
    const double v = kValue[row], m = row % 2 ? v / 2 : 0;
    const int32_t step = (i - 10) / 10, sector = step / 4;
    const double f = (step % 4) / 4.0;
    const double rise = m + (v - m) * f, fall = v - (v - m) * f;
    const double wheel[6][3] = {{v, rise, m}, {fall, v, m}, {m, v, rise},
                                {m, fall, v}, {rise, m, v}, {v, m, fall}};
    const double* c = wheel[sector < 5 ? sector : 5];
    // These round a channel to five bits (red and blue) or six bits (green) and fill the low bits
    // from the high ones, so that 0 stays 0 and 255 stays 255. For example 153 becomes 156 in five
    // bits and 154 in six. The colour of index 30 comes out as 255, 125, 0.
    auto five = [](double x) { return (int(x) >> 3) * 8 + (int(x) >> 3) / 4; };
    auto six = [](double x) { return (int(x) >> 2) * 4 + (int(x) >> 2) / 16; };
    *r = five(c[0]), *g = six(c[1]), *b = five(c[2]);
}

// Releases before 2004 keep no true colours: the nearest palette index (first on ties) keeps
// the colour's look rather than falling back to black.
int16_t NearestAci(int red, int green, int blue)
{
    // The start value 7 is replaced in the first round, because a negative bestDistance accepts
    // whatever comes first. The search starts at 1 since index 0 means by block, so pure black
    // finds index 7 at distance 0.
    int16_t best = 7;
    int bestDistance = -1;
    for (int32_t i = 1; i <= 255; i++) {
        int r, g, b;
        AciRgb(i, &r, &g, &b);
        const int d = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        // The strict comparison keeps the lower index when two entries are equally near. With <=
        // the later entry would win, and the saved index of some colours would change.
        if (bestDistance < 0 || d < bestDistance) best = int16_t(i), bestDistance = d;
    }
    return best;
}

// The way back from RecordColor. It writes both results for whatever kind comes in, so the caller
// needs no defaults of its own. Red 10, green 20, blue 30 become 0x0A141E with the nearest palette
// index beside it, unless the record already carries an index from 1 to 255.
void CodecColor(const Color& c, int16_t* aci, int32_t* trueColor)
{
    *trueColor = -1;
    // An index outside 1 to 255 in a plain colour becomes 7. Letting 0 or 256 through would
    // silently turn a fixed colour into by block or by layer.
    switch (c.kind) {
    case 2:
        *trueColor = (int32_t(c.red) << 16) | (int32_t(c.green) << 8) | c.blue;
        *aci = c.index > 0 && c.index < 256 ? c.index : NearestAci(c.red, c.green, c.blue);
        break;
    case 3:
        *aci = 256;
        break;
    case 4:
        *aci = 0;
        break;
    case 1:
        *aci = c.index > 0 && c.index < 256 ? c.index : 7;
        break;
    default:
        *aci = 7;
        break;  // none and foreground
    }
}

// ---- file to tree ----

// The hatch path a loop record gives: its own vertices and bulges or edges, else its boundary
// points as a polyline path; false when it has nothing to give.
bool PathOf(const HatchLoopRecord& loop, dwg::HatchPath* path)
{
    // The associated objects are not written: the written file numbers its objects anew.
    path->flags = loop.flags & ~4;
    // Bit 2 marks a polyline loop. Two vertices are enough here, because with bulges two of them
    // can already enclose an area, as two half circles do.
    if ((loop.flags & 2) && loop.vertices && loop.vertices->count >= 2) {
        for (int32_t j = 0; j < loop.vertices->count; j++) {
            path->points.push_back({loop.vertices->items[j].x, loop.vertices->items[j].y});
            // The bulge list may be missing or shorter than the vertex list, and a vertex without
            // an entry counts as straight. One bulge is pushed for each vertex, so the two lists
            // of the path keep the same length.
            const double bulge = loop.bulges && j < loop.bulges->count ? loop.bulges->items[j] : 0;
            path->bulges.push_back(bulge);
            path->hasBulge = path->hasBulge || bulge != 0;
        }
        return true;
    }
    // An edge loop is taken whole or not at all. An edge that is missing or of unknown type is
    // skipped here, which leaves the path with fewer edges than the record, and the size test
    // after the loop then turns to the boundary points.
    if (!(loop.flags & 2) && loop.edges && loop.edges->count > 0) {
        for (int32_t j = 0; j < loop.edges->count; j++) {
            const HatchEdgeRecord* x = loop.edges->items[j];
            if (!x || x->type < 0 || x->type > 3) continue;
            dwg::HatchEdge g;
            // The record counts edge types from 0 to 3 and the codec from 1 to 4: line, circular
            // arc, elliptic arc, spline. DefinitionOf takes the 1 off in the other direction.
            g.type = int16_t(x->type + 1);
            g.a = {x->a.x, x->a.y};
            g.b = {x->b.x, x->b.y};
            g.radius = x->radius;
            g.start = x->start;
            g.end = x->end;
            // Bit 0 means clockwise on an arc but rational on a spline. The direction read here is
            // therefore wrong for a spline and is set to true again at the end of the spline
            // branch.
            g.counterClockwise = !(x->flags & 1);
            if (x->type == 3) {
                // A spline whose knots do not fit its control points goes as the points.
                const int32_t cp = x->controlPoints ? x->controlPoints->count : 0;
                // A spline of degree d with n control points needs n + d + 1 knots, so degree 3
                // with 5 points needs 9. Clearing the edges and leaving the loop makes the size
                // test below fail, and the whole loop is then written from its boundary points.
                if (!x->knots || x->degree < 1 || cp <= x->degree ||
                    x->knots->count != cp + x->degree + 1) {
                    path->edges.clear();
                    break;
                }
                g.degree = x->degree;
                g.rational = x->flags & 1;
                g.periodic = x->flags & 2;
                for (int32_t k = 0; x->knots && k < x->knots->count; k++)
                    g.knots.push_back(x->knots->items[k]);
                for (int32_t k = 0; x->weights && k < x->weights->count; k++)
                    g.weights.push_back(x->weights->items[k]);
                for (int32_t k = 0; x->controlPoints && k < x->controlPoints->count; k++)
                    g.controlPoints.push_back(
                        {x->controlPoints->items[k].x, x->controlPoints->items[k].y});
                g.counterClockwise = true;
            }
            path->edges.push_back(g);
        }
        // The count is compared so that a boundary with a gap in it is not written. If even one of
        // four edges was skipped, the three others are discarded and the points are used.
        if (!path->edges.empty() && path->edges.size() == size_t(loop.edges->count)) return true;
    }
    // This fallback serves both kinds of loop, also a polyline loop with fewer than two vertices.
    // The points carry no bulges, so fewer than three of them enclose nothing. On false the caller
    // throws the path away, including the flags already set in it.
    if (!loop.points || loop.points->count < 3) return false;
    path->flags |= 2;  // written as a polyline loop
    // Edges collected before a failed size test must go, or the path would carry polyline points
    // and edges at once while its flags name it a polyline.
    path->edges.clear();
    for (int32_t j = 0; j < loop.points->count; j++)
        path->points.push_back({loop.points->items[j].x, loop.points->items[j].y});
    return true;
}

// A hatch record's values, loops and pattern lines as the codec's hatch.
void HatchOf(const HatchRecord& x, dwg::HatchData& h)
{
    // The record holds the elevation as one number and the codec as a point, so it goes into z.
    // The member function HatchOf of TreeBuilder, which works in the other direction, reads it
    // back from there.
    h.elevation = {0, 0, x.elevation};
    // A null or empty name leaves the pattern name that the codec's hatch starts with.
    if (x.pattern && *x.pattern) h.patternName = x.pattern;
    h.solidFill = x.solid != 0;
    h.style = int16_t(x.style);
    h.patternAngle = x.angle;
    h.patternScale = x.scale;
    h.associative = x.associative != 0;
    h.patternType = int16_t(x.patternType);
    h.pixelSize = x.pixelSize;
    h.patternDouble = x.patternDouble != 0;
    for (int32_t k = 0; x.seeds && k < x.seeds->count; k++)
        h.seeds.push_back({x.seeds->items[k].x, x.seeds->items[k].y});
    h.gradient = x.gradient != 0;
    // The gradient fields are copied only for a gradient hatch, so values left in a plain hatch's
    // record do not reach the file. TreeBuilder fills them under the same condition.
    if (h.gradient) {
        // A gradient is a gradient object in the file, whatever type its record says.
        h.objectType = x.objType ? x.objType : 1;
        h.gradientType = x.gradientType;
        for (int32_t k = 0; x.gradientValues && k < x.gradientValues->count; k++)
            h.gradientValues.push_back(x.gradientValues->items[k]);
        h.gradientOneColour = x.gradientOneColour;
        h.gradientAngle = x.gradientAngle;
        h.gradientShift = x.gradientShift;
        h.gradientTint = x.gradientTint;
        if (x.gradientName) h.gradientName = x.gradientName;
        for (int32_t k = 0; x.gradientColours && k < x.gradientColours->count; k++)
            h.gradientColours.push_back(x.gradientColours->items[k]);
    }
    for (int32_t k = 0; x.loops && k < x.loops->count; k++) {
        const HatchLoopRecord* loop = x.loops->items[k];
        dwg::HatchPath path;
        // A loop that gives no path is left out and the others keep their order. If none is left
        // the hatch has no boundary, and AddEntity drops it when it finds the paths empty.
        if (loop && PathOf(*loop, &path)) h.paths.push_back(path);
    }
    for (int32_t k = 0; x.patternLines && k < x.patternLines->count; k++) {
        const PatternLineRecord* pl = x.patternLines->items[k];
        if (!pl) continue;
        dwg::PatternLine l;
        l.angle = pl->angle;
        l.base = {pl->base.x, pl->base.y};
        l.offset = {pl->offset.x, pl->offset.y};
        for (int32_t j = 0; pl->dashes && j < pl->dashes->count; j++)
            l.dashes.push_back(pl->dashes->items[j]);
        h.patternLines.push_back(l);
    }
}

// Turns an open drawing into a record tree without changing the drawing. Records refer to each
// other by the drawing's handles, widened to 64 bits, so a layer or block named by an entity is
// found by comparing handles. Entities made up for display get handles from freeHandle_ on. The
// drawing must outlive the builder, but the tree does not depend on it afterwards.
class TreeBuilder {
public:
    explicit TreeBuilder(const dwg::Drawing& d) : d_(d)
    {
        // The two special line types are looked up once, without regard to case, so that
        // FillHeader can name them by handle. If the drawing has no such entry, the handle stays
        // 0.
        for (const dwg::LineType& t : d.lineTypes) {
            if (strcasecmp(t.name.c_str(), "BYLAYER") == 0) byLayer_ = t.handle;
            if (strcasecmp(t.name.c_str(), "BYBLOCK") == 0) byBlock_ = t.handle;
        }
    }

    RootRecord* Build(const char* path)
    {
        // The tree stays in this pointer until the end, so when memory runs out halfway the
        // finished part is freed on the way to DwgLoad. The lists are hung into the root before
        // they are filled for the same reason.
        auto root = std::make_unique<RootRecord>(0);
        root->fileName = CopyRecordText(path);
        root->axisX = {1, 0, 0};
        root->axisY = {0, 1, 0};
        // The second argument is what counts when the file lacks the variable: the origin for the
        // base point and 0 for the two units settings.
        root->basePoint = P3(d_.HeaderPoint("$INSBASE", {}));
        root->measurement = int32_t(d_.HeaderInt("$MEASUREMENT", 0));
        root->insertionUnits = int32_t(d_.HeaderInt("$INSUNITS", 0));
        root->lineTypes = NewPtrArray<LineTypeRecord>(d_.lineTypes.size());
        for (size_t i = 0; i < d_.lineTypes.size(); i++)
            root->lineTypes->items[i] = LineTypeOf(d_.lineTypes[i]);
        root->layers = NewPtrArray<LayerRecord>(d_.layers.size());
        for (size_t i = 0; i < d_.layers.size(); i++)
            root->layers->items[i] = LayerOf(d_.layers[i]);
        root->textStyles = NewPtrArray<TextStyleRecord>(d_.textStyles.size());
        for (size_t i = 0; i < d_.textStyles.size(); i++)
            root->textStyles->items[i] = StyleOf(d_.textStyles[i]);
        root->viewPorts = NewPtrArray<ViewPortRecord>(d_.viewports.size());
        for (size_t i = 0; i < d_.viewports.size(); i++) {
            const dwg::ViewportRecord& v = d_.viewports[i];
            auto* r = new ViewPortRecord(int64_t(v.handle));
            // The record goes into its slot before its text is copied. If that copy fails for lack
            // of memory, the tree already owns the record.
            root->viewPorts->items[i] = r;
            r->name = Text(v.name);
            r->centre = {v.centre.x, v.centre.y};
            r->height = v.height;
            // The drawing gives a view's height and its ratio of width to height. A height of 100
            // with an aspect of 1.5 makes a width of 150.
            r->width = v.height * v.aspect;
        }
        root->blocks = NewPtrArray<BlockRecord>(d_.blocks.size());
        for (size_t i = 0; i < d_.blocks.size(); i++)
            root->blocks->items[i] = BlockOf(d_.blocks[i], i == 0);
        // The first block of the drawing is model space, both here and in the flag BlockOf sets
        // for index 0. On saving, AddBlock accepts either sign, the flag or this handle.
        if (!d_.blocks.empty()) root->modelSpace = int64_t(d_.blocks[0].handle);
        root->dictionary = DictionaryOf();
        return root.release();
    }

private:
    LineTypeRecord* LineTypeOf(const dwg::LineType& t)
    {
        auto* r = new LineTypeRecord(int64_t(t.handle));
        // The bare pointer is for filling in the fields, and this one owns the record until
        // release. An allocation that fails in between thus leaks nothing; the other table records
        // are built in the same way.
        std::unique_ptr<LineTypeRecord> hold(r);
        r->name = Text(t.name);
        r->description = Text(t.description);
        r->length = t.patternLength;
        r->dashes = NewPtrArray<DashRecord>(t.dashes.size());
        for (size_t i = 0; i < t.dashes.size(); i++) {
            const dwg::LineTypeDash& s = t.dashes[i];
            auto* dash = new DashRecord;
            r->dashes->items[i] = dash;
            dash->length = s.length;
            dash->style = int64_t(s.style);
            // Bit 2 says the dash carries text and bit 4 that it carries a shape number. The
            // record keeps just bit 1 in its flags, because AddLineType sets the other two again
            // from the presence of a text or a number.
            if (s.complex & 2) dash->text = Text(s.text);
            if (s.complex & 4) dash->shapeNr = s.shapeNumber;
            dash->scale = s.scale;
            dash->rotation = s.rotation;
            dash->offset = {s.offset.x, s.offset.y};
            dash->flags = s.complex & 1;
        }
        return hold.release();
    }

    LayerRecord* LayerOf(const dwg::Layer& l)
    {
        auto* r = new LayerRecord(int64_t(l.handle));
        std::unique_ptr<LayerRecord> hold(r);
        r->name = Text(l.name);
        r->lineType = int64_t(l.lineType);
        r->color = RecordColor(l.color, l.trueColor);
        // A layer is what by layer refers to, so it needs a colour of its own. By layer and by
        // block colours (kinds 3 and 4) therefore become index 7.
        if (r->color.kind != 1 && r->color.kind != 2) r->color = RecordColor(7, -1);
        r->lineWeight = l.lineWeight;
        // The sign of the colour says whether the layer is on, and the bits for locked (4) and
        // frozen (1) move to 2 and 4. Colour -3 with flags 5 gives index 3 and flags 6: off,
        // locked and frozen. AddLayer reverses this bit by bit, so the two must be changed
        // together.
        r->flags = (l.color >= 0 ? 1 : 0) | (l.flags & 4 ? 2 : 0) | (l.flags & 1 ? 4 : 0);
        return hold.release();
    }

    TextStyleRecord* StyleOf(const dwg::TextStyle& s)
    {
        auto* r = new TextStyleRecord(int64_t(s.handle));
        std::unique_ptr<TextStyleRecord> hold(r);
        r->name = Text(s.name);
        r->fontFile = Text(s.font);
        if (!s.bigFont.empty()) r->bigFontFile = Text(s.bigFont);
        r->firstSize = s.height;
        r->secondSize = s.widthFactor;
        // Four yes-no flags: vertical, backwards, upside down, a shape file.
        r->flags[0] = (s.flags & 4) != 0;
        // These two come from the generation word and the other two from the flags word. AddStyle
        // packs the four back by position, so the order in the array is part of the agreement
        // between them.
        r->flags[1] = (s.generation & 2) != 0;
        r->flags[2] = (s.generation & 4) != 0;
        r->flags[3] = (s.flags & 1) != 0;
        r->angle = s.oblique;
        return hold.release();
    }

    BlockRecord* BlockOf(const dwg::Block& b, bool modelSpace)
    {
        auto* r = new BlockRecord(int64_t(b.handle));
        std::unique_ptr<BlockRecord> hold(r);
        r->name = Text(b.name);
        if (!b.description.empty()) r->comment = Text(b.description);
        // Flag 2 marks model space, 1 a block that is anonymous by its flag or by a name that
        // starts with a star, and 8 an external reference with its path. Model space takes 2 in
        // place of 1, although its own name may start with a star.
        r->origin = P3(b.base);
        if (modelSpace)
            r->flags |= 2;
        else if ((b.flags & 1) || b.name[0] == '*')
            r->flags |= 1;
        if (b.flags & 4) {
            r->flags |= 8;
            r->xrefPath = Text(b.xrefPath);
        }
        r->entities = EntitiesOf(b.entities);
        return hold.release();
    }

    // Builds the entity list of one block. EntityOf moves i past the vertices and attributes it
    // takes along, so the number of records is known only at the end. A polyline, three vertices,
    // a SEQEND and a line are six entities but two records.
    PtrArray<EntityRecord>* EntitiesOf(const dwg::Vec<dwg::Entity>& es)
    {
        std::vector<std::unique_ptr<EntityRecord>> out;
        for (size_t i = 0; i < es.size(); i++) {
            std::unique_ptr<EntityRecord> r = EntityOf(es, &i);
            if (r) out.push_back(std::move(r));
        }
        // The array is made before the records leave their owners. If this allocation fails, the
        // vector still frees them.
        auto* list = NewPtrArray<EntityRecord>(out.size());
        for (size_t i = 0; i < out.size(); i++) list->items[i] = out[i].release();
        return list;
    }

    // Fills what entities of every kind share. It runs for whole entities at the end of EntityOf,
    // and also for attributes, mesh faces and proxy graphics, which do not pass that point.
    void FillHeader(EntityRecord* r, const dwg::Entity& e) const
    {
        const dwg::EntityHeader& h = e.header;
        r->handle = int64_t(h.handle);
        r->layer = int64_t(h.layer);
        // The by block mark goes first, then the entity's own line type, and an entity with
        // neither is given the BYLAYER entry. Header reverses this on saving by comparing with the
        // handles of the same two names.
        r->lineType = int64_t(h.lineTypeByBlock ? byBlock_ : h.lineType ? h.lineType : byLayer_);
        r->color = RecordColor(h.color, h.trueColor);
        r->lineWeight = h.lineWeight;
        // The sense is turned round: bit 0 of the record means visible, while the codec stores
        // invisible.
        r->flags = h.invisible ? 0 : 1;
        r->lineTypeScale = h.lineTypeScale;
    }

    static int32_t AttributeFlags(int16_t f)
    {
        // Bits 1 and 4 keep their places while 2 and 8 change theirs. So 9 becomes 3, and AttFlags
        // makes 9 of it again.
        return (f & 1 ? 1 : 0) | (f & 8 ? 2 : 0) | (f & 4 ? 4 : 0) | (f & 2 ? 8 : 0);
    }

    static void FillText(TextRecord* r, const dwg::Entity& e)
    {
        // TEXT, ATTDEF and ATTRIB share one data type in the codec, so this serves the three of
        // them. The entity must be one of these kinds.
        const dwg::TextData& t = e.As<dwg::TextData>();
        r->style = int64_t(t.style);
        r->contents = Text(t.text);
        r->position = P3(t.insertion);
        r->alignment = P3(t.alignment);
        r->normal = P3(e.header.extrusion);
        r->oblique = t.oblique;
        r->height = t.height;
        r->rotation = t.rotation;
        // The field called spare holds the thickness of a text. TextOf writes it back to the
        // entity's header.
        r->spare = e.header.thickness;
        r->widthFactor = t.widthFactor;
        r->verticalMode = t.vAlign;
        r->horizontalMode = t.hAlign;
        // Of the generation word, bit 2 goes to bit 1 and bit 4 to bit 2, so a text that is both
        // backwards and upside down has 6 there and 3 in the record.
        r->flags2 = (t.generation & 2 ? 1 : 0) | (t.generation & 4 ? 2 : 0);
    }

    // What the toolkit holds only as a proxy: its class name and its graphics.
    std::unique_ptr<EntityRecord> ProxyOf(const dwg::Entity& e)
    {
        auto r = std::make_unique<ProxyRecord>();
        // An entity of a kind the toolkit knows is named by that kind, and a real proxy by the
        // class name it carries. The pointer stays inside the entity or the toolkit's names, which
        // is why the record gets a copy.
        const char* dxfName = dwg::KindName(e.kind);
        if (e.kind == dwg::Kind::Proxy) dxfName = e.As<dwg::ProxyData>().className.c_str();
        r->dxfName = CopyRecordText(dxfName);
        for (const dwg::ClassDef& c : d_.classes)
            if (c.dxfName == dxfName) r->className = Text(c.cppName);
        // The handle for the graphics block is taken before the graphics are read, because
        // ProxyGraphicsOf draws from the same counter for the entities it makes. The numbers
        // therefore do not clash.
        r->graphicsBlock = int64_t(freeHandle_++);
        // Kinds such as regions and solids hold no proxy data. They are given an empty stream, for
        // which ProxyGraphicsOf returns a null list.
        if (const auto* p = std::get_if<dwg::ProxyData>(&e.data))
            r->graphics = ProxyGraphicsOf(p->graphics, e);
        else
            r->graphics = ProxyGraphicsOf({}, e);
        return r;
    }

    // The entity at *i; a polyline takes its vertices and an insert its attributes along.
    std::unique_ptr<EntityRecord> EntityOf(const dwg::Vec<dwg::Entity>& es, size_t* i)
    {
        // On return, i must stand on the last entity that was used up, since the loop in
        // EntitiesOf then adds one. Most cases leave it alone, while inserts with attributes and
        // polylines move it.
        const dwg::Entity& e = es[*i];
        const dwg::EntityHeader& h = e.header;
        std::unique_ptr<EntityRecord> out;
        switch (e.kind) {
        case dwg::Kind::Line: {
            auto r = std::make_unique<LineRecord>();
            r->start = P3(e.As<dwg::LineData>().start);
            r->end = P3(e.As<dwg::LineData>().end);
            r->normal = P3(h.extrusion);
            r->thickness = h.thickness;
            out = std::move(r);
            break;
        }
        case dwg::Kind::Point: {
            auto r = std::make_unique<PointRecord>();
            r->position = P3(e.As<dwg::PointData>().position);
            r->normal = P3(h.extrusion);
            r->thickness = h.thickness;
            // For a point, spare holds the angle of its x axis, not a thickness as it does for a
            // text. AddEntity writes it back to the same place.
            r->spare = e.As<dwg::PointData>().xAxisAngle;
            out = std::move(r);
            break;
        }
        case dwg::Kind::Circle: {
            auto r = std::make_unique<CircleRecord>();
            r->centre = P3(e.As<dwg::CircleData>().centre);
            r->radius = e.As<dwg::CircleData>().radius;
            r->normal = P3(h.extrusion);
            r->thickness = h.thickness;
            out = std::move(r);
            break;
        }
        case dwg::Kind::Arc: {
            const dwg::ArcData& a = e.As<dwg::ArcData>();
            auto r = std::make_unique<ArcRecord>();
            r->centre = P3(a.centre);
            r->radius = a.radius;
            r->startAngle = a.startAngle;
            r->endAngle = a.endAngle;
            r->normal = P3(h.extrusion);
            r->thickness = h.thickness;
            out = std::move(r);
            break;
        }
        case dwg::Kind::Ellipse: {
            const dwg::EllipseData& a = e.As<dwg::EllipseData>();
            auto r = std::make_unique<EllipseRecord>();
            r->centre = P3(a.centre);
            r->majorAxis = P3(a.majorAxis);
            r->radiusRatio = a.ratio;
            // These are parameters along the ellipse, not angles measured at its centre. The two
            // agree at the ends of the axes, but differ elsewhere unless the ratio is 1.
            r->startAngle = a.startParam;
            r->endAngle = a.endParam;
            r->normal = P3(h.extrusion);
            out = std::move(r);
            break;
        }
        case dwg::Kind::Spline: {
            const dwg::SplineData& s = e.As<dwg::SplineData>();
            auto r = std::make_unique<SplineRecord>();
            r->degree = s.degree;
            // Rational (4), closed (1) and periodic (2) become bits 1, 2 and 4. A closed rational
            // spline has 5 in the drawing and 3 in the record, and the spline case of AddEntity
            // turns the 3 back into 5.
            r->flags2 = (s.flags & 4 ? 1 : 0) | (s.flags & 1 ? 2 : 0) | (s.flags & 2 ? 4 : 0);
            r->fitTolerance = s.fitTolerance;
            r->controlTolerance = s.controlTolerance;
            r->knotTolerance = s.knotTolerance;
            r->startTangent = P3(s.startTangent);
            r->endTangent = P3(s.endTangent);
            // Unlike the lists from NewPtrArray, these arrays are made even when empty and then
            // have a count of 0. The saving side copes with both forms, as it tests the pointer
            // and the count.
            r->knots = new ValueArray<double>(int32_t(s.knots.size()));
            for (size_t k = 0; k < s.knots.size(); k++) r->knots->items[k] = s.knots[k];
            r->controlPoints = new ValueArray<Point3>(int32_t(s.controlPoints.size()));
            for (size_t k = 0; k < s.controlPoints.size(); k++)
                r->controlPoints->items[k] = P3(s.controlPoints[k]);
            r->weights = new ValueArray<double>(int32_t(s.weights.size()));
            for (size_t k = 0; k < s.weights.size(); k++) r->weights->items[k] = s.weights[k];
            r->fitPoints = new ValueArray<Point3>(int32_t(s.fitPoints.size()));
            for (size_t k = 0; k < s.fitPoints.size(); k++)
                r->fitPoints->items[k] = P3(s.fitPoints[k]);
            out = std::move(r);
            break;
        }
        case dwg::Kind::Text: {
            auto r = std::make_unique<TextRecord>();
            FillText(r.get(), e);
            out = std::move(r);
            break;
        }
        case dwg::Kind::AttDef: {
            auto r = std::make_unique<AttrDefRecord>();
            FillText(r.get(), e);
            const dwg::TextData& t = e.As<dwg::TextData>();
            r->tag = Text(t.tag);
            r->prompt = Text(t.prompt);
            r->fieldLength = t.fieldLength;
            r->flags3 = AttributeFlags(t.attFlags);
            out = std::move(r);
            break;
        }
        case dwg::Kind::MText: {
            const dwg::MTextData& m = e.As<dwg::MTextData>();
            auto r = std::make_unique<MTextRecord>();
            r->style = int64_t(m.style);
            r->position = P3(m.insertion);
            r->second = P3(m.xAxis);
            r->contents = Text(m.text);
            // The places in geometry and values are fixed by position: height, width and line
            // spacing factor here, then attachment, drawing direction and spacing style. The MText
            // case of AddEntity reads them back by the same indices.
            r->geometry[0] = m.height;
            r->geometry[1] = m.referenceWidth;
            r->geometry[2] = m.lineSpacingFactor;
            r->values[0] = m.attachment;
            r->values[1] = m.drawingDirection;
            r->values[2] = m.lineSpacingStyle;
            if (!e.header.graphics.empty()) {
                // Shown through its substitute graphics: their block takes a free handle.
                r->graphics = ProxyGraphicsOf(e.header.graphics, e);
                r->graphicsBlock = int64_t(freeHandle_++);
            }
            out = std::move(r);
            break;
        }
        case dwg::Kind::Insert: {
            const dwg::InsertData& n = e.As<dwg::InsertData>();
            auto r = std::make_unique<BlockRefRecord>();
            r->block = int64_t(n.block);
            r->position = P3(n.insertion);
            r->scale = P3(n.scale);
            r->rotation = n.rotation;
            r->normal = P3(h.extrusion);
            r->columns = n.columns;
            r->rows = n.rows;
            r->columnSpacing = n.columnSpacing;
            r->rowSpacing = n.rowSpacing;
            // The attributes of an insert are not inside it but follow it as separate entities in
            // the block's list. The loop counts the unbroken run of them first, so the array can
            // be made at its final size.
            size_t j = *i + 1;
            size_t attributes = 0;
            while (j + attributes < es.size() && es[j + attributes].kind == dwg::Kind::Attrib)
                attributes++;
            if (attributes) {
                r->attributes = new PtrArray<AttributeRecord>(int32_t(attributes));
                for (size_t k = 0; k < attributes; k++) {
                    const dwg::Entity& a = es[j + k];
                    auto* ar = new AttributeRecord;
                    r->attributes->items[k] = ar;
                    FillHeader(ar, a);
                    FillText(ar, a);
                    ar->tag = Text(a.As<dwg::TextData>().tag);
                    ar->flags3 = AttributeFlags(a.As<dwg::TextData>().attFlags);
                }
                *i = j + attributes - 1;
                // A closing SEQEND is used up as well, if there is one. With the insert at 4,
                // attributes at 5 and 6 and a SEQEND at 7, i goes to 6 and then to 7, and the
                // block's loop goes on at 8.
                if (*i + 1 < es.size() && es[*i + 1].kind == dwg::Kind::SeqEnd) ++*i;
            }
            out = std::move(r);
            break;
        }
        case dwg::Kind::LwPolyline: {
            const dwg::LwPolylineData& p = e.As<dwg::LwPolylineData>();
            auto r = std::make_unique<PolylineRecord>();
            r->normal = P3(h.extrusion);
            r->thickness = h.thickness;
            r->elevation = p.elevation;
            r->constantWidth = p.constantWidth;
            // The mask keeps closed (1) and the running of the line type through the vertices
            // (128). AddEntity applies the same mask on the way back.
            r->flags2 = p.flags & 129;
            r->vertices = NewPtrArray<BulgeVertex>(p.vertices.size());
            for (size_t k = 0; k < p.vertices.size(); k++) {
                const dwg::LwVertex& v = p.vertices[k];
                r->vertices->items[k] =
                    new BulgeVertex {v.x, v.y, v.startWidth, v.endWidth, v.bulge};
            }
            out = std::move(r);
            break;
        }
        case dwg::Kind::Polyline:
            out = PolylineOf(es, i);
            break;
        case dwg::Kind::Trace:
        case dwg::Kind::Solid: {
            // Traces and solids have the same data and share a record class, so the kind given
            // here is what tells them apart. AddEntity chooses the entity by it.
            auto r =
                std::make_unique<TraceRecord>(e.kind == dwg::Kind::Solid ? kRecSolid : kRecTrace);
            r->thickness = h.thickness;
            r->normal = P3(h.extrusion);
            r->corners = new PtrArray<Point3>(4);
            for (int k = 0; k < 4; k++)
                r->corners->items[k] = new Point3(P3(e.As<dwg::FaceData>().corner[k]));
            out = std::move(r);
            break;
        }
        case dwg::Kind::Face3D: {
            const dwg::FaceData& f = e.As<dwg::FaceData>();
            auto r = std::make_unique<FaceRecord>();
            r->corners = new PtrArray<FaceCorner>(4);
            // The drawing has one bit for each hidden edge, whereas the record has a 1 for each
            // edge that shows. A value of 5 hides edges 0 and 2, so the four corners get 0, 1, 0,
            // 1.
            for (int k = 0; k < 4; k++)
                r->corners->items[k] =
                    new FaceCorner {P3(f.corner[k]), (f.invisibleEdges >> k) & 1 ? 0 : 1};
            out = std::move(r);
            break;
        }
        case dwg::Kind::XLine:
        case dwg::Kind::Ray: {
            const dwg::RayData& x = e.As<dwg::RayData>();
            auto r = std::make_unique<XLineRecord>(e.kind == dwg::Kind::Ray ? kRecRay : kRecXLine);
            r->base = P3(x.base);
            r->direction = P3(x.direction);
            out = std::move(r);
            break;
        }
        // Kinds whose records carry only the entity header so far.
        case dwg::Kind::Hatch:
            out = HatchOf(e);
            break;
        case dwg::Kind::Leader: {
            const dwg::LeaderData& l = e.As<dwg::LeaderData>();
            auto r = std::make_unique<LeaderRecord>();
            r->firstRef = int64_t(l.style);
            r->secondRef = int64_t(l.annotation);
            r->vertices = new ValueArray<Point3>(int32_t(l.vertices.size()));
            for (size_t k = 0; k < l.vertices.size(); k++)
                r->vertices->items[k] = P3(l.vertices[k]);
            r->annoHeight = l.textHeight;
            r->annoWidth = l.textWidth;
            r->annoType = l.creation;
            out = std::move(r);
            break;
        }
        case dwg::Kind::MLine:
            out = MLineOf(e);
            break;
        case dwg::Kind::Dimension: {
            static const int32_t kinds[7] = {kRecDimRotated,   kRecDimAligned, kRecDim2LineAngular,
                                             kRecDimDiametric, kRecDimRadial,  kRecDim3PointAngular,
                                             kRecDimOrdinate};
            const dwg::DimensionData& d = e.As<dwg::DimensionData>();
            // The low three bits are the dimension's type and serve as the index into the table;
            // the higher ones are separate marks. Type 37 is 32 + 5, an angular dimension by three
            // points. The value 7 has no entry and is treated as a rotated dimension, which also
            // keeps the index inside the table.
            const int16_t t = int16_t(d.type & 7);
            auto r = std::make_unique<DimensionRecord>(t < 7 ? kinds[t] : kRecDimRotated);
            r->normal = P3(h.extrusion);
            r->position = P3(d.definition);
            r->rotation = d.rotation;
            r->leaderLength = d.leaderLength;
            r->textMiddle = P3(d.textMid);
            r->measurement = d.measurement;
            r->block = int64_t(d.block);
            r->points[0] = P3(d.p13), r->points[1] = P3(d.p14);
            r->points[2] = P3(d.p15), r->points[3] = P3(d.p16);
            r->text = Text(d.text);
            out = std::move(r);
            break;
        }
        case dwg::Kind::Region:
        case dwg::Kind::Solid3D:
        case dwg::Kind::Body:
        case dwg::Kind::Tolerance:
        case dwg::Kind::ArcAlignedText:
        case dwg::Kind::Shape:
        case dwg::Kind::Proxy:
            out = ProxyOf(e);
            break;
        default:
            return nullptr;  // VERTEX, SEQEND and ATTRIB come with their owners
        }
        // The common fields are filled here for the entity itself, so a new case needs to fill
        // only its own data. Entities read inside a case, such as attributes, need their own call.
        if (out) FillHeader(out.get(), e);
        return out;
    }

    // The entities a proxy's graphics draw: circles, arcs, polylines and polygons, in the colour
    // the stream sets last (else the proxy's own). A command that does not fit the stream ends
    // the reading; what came before it is kept.
    PtrArray<EntityRecord>* ProxyGraphicsOf(const dwg::Vec<uint8_t>& g, const dwg::Entity& proxy)
    {
        std::vector<std::unique_ptr<EntityRecord>> made;
        // Puts the number together byte by byte, lowest first, so neither the alignment of the
        // stream nor the machine's byte order matters. Bytes 16, 0, 0, 0 give 16. The position is
        // not checked here: the caller must have made sure that four bytes, or eight for f64, are
        // left.
        auto i32 = [&](size_t at) {
            uint32_t v = 0;
            for (int k = 3; k >= 0; k--) v = (v << 8) | g[at + size_t(k)];
            return int32_t(v);
        };
        auto f64 = [&](size_t at) {
            uint64_t v = 0;
            for (int k = 7; k >= 0; k--) v = (v << 8) | g[at + size_t(k)];
            double d;
            // Copying the bytes is the defined way to read the bits of an integer as a double. A
            // cast of the pointer would break the aliasing rules.
            std::memcpy(&d, &v, 8);
            return d;
        };
        auto p3 = [&](size_t at) { return Point3 {f64(at), f64(at + 8), f64(at + 16)}; };
        int16_t colour = -1;
        size_t at = 8;
        // The stream opens with eight bytes, the second four of which give the number of commands,
        // and the first command follows at 8. A stream shorter than that has no commands, so an
        // empty one is no special case.
        const int32_t commands = g.size() >= 8 ? i32(4) : 0;
        for (int32_t c = 0; c < commands && at + 8 <= g.size(); c++) {
            const int32_t size = i32(at), type = i32(at + 4);
            // The size includes the command's own eight bytes of size and type. A smaller one
            // would let the loop stand still or go back, and a larger one than what is left would
            // reach past the stream. The subtraction cannot wrap, because the loop condition has
            // already found eight bytes from here on.
            if (size < 8 || size_t(size) > g.size() - at) break;
            const size_t body = at + 8, end = at + size_t(size);
            std::unique_ptr<EntityRecord> r;
            // The length is tested against what the command needs: seven doubles, 56 bytes, for a
            // circle. The arc below needs eleven doubles and a four-byte type, 92 in all. A
            // command of a known type that is too short falls through the branches and is skipped.
            if (type == 2 && body + 56 <= end) {  // circle: centre, radius, normal
                auto x = std::make_unique<CircleRecord>();
                x->centre = p3(body), x->radius = f64(body + 24), x->normal = p3(body + 32);
                r = std::move(x);
            } else if (type == 4 && body + 92 <= end) {
                // arc: centre, radius, normal, start direction, sweep (radians), arc type
                auto x = std::make_unique<ArcRecord>();
                x->centre = p3(body), x->radius = f64(body + 24), x->normal = p3(body + 32);
                const Point3 n = x->normal, v = p3(body + 56);
                const double sweep = f64(body + 80);
                // The plane's x axis by the arbitrary axis rule, its y axis normal x that.
                Point3 ax = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64
                                ? Point3 {n.z, 0, -n.x}
                                : Point3 {-n.y, n.x, 0};
                // The arc's start is given as a direction in space and has to become an angle in
                // the arc's own plane. With the normal (0, 0, 1) the axes are (1, 0, 0) and (0, 1,
                // 0), so a start direction of (0, 1, 0) makes an angle of a quarter turn.
                const double l = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
                // A normal of length zero gives no axis. Reading stops here, before the division
                // by the length.
                if (l <= 0) break;
                ax = {ax.x / l, ax.y / l, ax.z / l};
                const Point3 ay {n.y * ax.z - n.z * ax.y, n.z * ax.x - n.x * ax.z,
                                 n.x * ax.y - n.y * ax.x};
                const double start = std::atan2(v.x * ay.x + v.y * ay.y + v.z * ay.z,
                                                v.x * ax.x + v.y * ax.y + v.z * ax.z);
                // The record's arc runs counter-clockwise from start to end, so a negative sweep
                // exchanges the ends. A start of 90 degrees with a sweep of -45 is stored as 45 to
                // 90.
                x->startAngle = sweep >= 0 ? start : start + sweep;
                x->endAngle = sweep >= 0 ? start + sweep : start;
                r = std::move(x);
            } else if ((type == 6 || type == 7) && body + 4 <= end) {  // polyline, polygon
                const int32_t n = i32(body);
                // The vertex count is held against the bytes that are there, 24 for each point.
                // Dividing the room instead of multiplying the count keeps a huge count from
                // overflowing. A command of 60 bytes has 48 left after its header and count, room
                // for two points.
                if (n < 0 || size_t(n) > (end - body - 4) / 24) break;
                auto x = std::make_unique<Polyline3dRecord>();
                // 0x100 is the closed bit of a 3D polyline record, the same one PolylineOf sets.
                // It makes a polygon out of the open line without repeating its first point.
                x->flags2 = type == 7 ? 0x100 : 0;
                x->vertices = NewPtrArray<FlagVertex>(size_t(n));
                for (int32_t k = 0; k < n; k++)
                    x->vertices->items[k] = new FlagVertex {p3(body + 4 + size_t(k) * 24), 0};
                r = std::move(x);
            } else if (type == 14 && body + 4 <= end) {  // colour of what follows
                // The colour stays in force for the commands that follow until another replaces
                // it. A negative value, as at the start, leaves a drawn entity the colour of the
                // proxy.
                colour = int16_t(i32(body));
            }
            if (r) {
                // The proxy's header supplies layer, line type and colour, and with them the
                // proxy's handle. The handle and, where set, the colour must therefore be replaced
                // after this call, not before.
                FillHeader(r.get(), proxy);
                r->handle = int64_t(freeHandle_++);
                if (colour >= 0) r->color = RecordColor(colour, -1);
                made.push_back(std::move(r));
            }
            // The step goes by the size the command states, not by what was read from it. Commands
            // of types that are not handled here are passed over in this way.
            at = end;
        }
        auto* out = NewPtrArray<EntityRecord>(made.size());
        for (size_t k = 0; k < made.size(); k++) out->items[k] = made[k].release();
        return out;
    }

    // The multiline: each vertex with the parameters of every element line at it.
    static std::unique_ptr<EntityRecord> MLineOf(const dwg::Entity& e)
    {
        const dwg::MLineData& m = e.As<dwg::MLineData>();
        auto r = std::make_unique<MLineRecord>();
        r->style = int64_t(m.style);
        r->normal = P3(e.header.extrusion);
        r->scale = m.scale;
        r->justification = uint8_t(m.justification);
        // Bits 2, 4 and 8 move down to 1, 2 and 4. Bit 1 is not kept, as AddEntity sets it on each
        // multiline it writes.
        r->flags2 = (m.flags & 2 ? 1 : 0) | (m.flags & 4 ? 2 : 0) | (m.flags & 8 ? 4 : 0);
        r->vertices = NewPtrArray<MLineVertexRecord>(m.vertices.size());
        for (size_t k = 0; k < m.vertices.size(); k++) {
            const dwg::MLineVertex& v = m.vertices[k];
            auto* vr = new MLineVertexRecord;
            r->vertices->items[k] = vr;
            vr->point = P3(v.position);
            vr->axis = P3(v.direction);
            vr->miter = P3(v.miter);
            // Line parameters and fill parameters are separate lists in the drawing and may differ
            // in length. The longer one decides how many records are made, and the shorter one is
            // filled up with empty arrays, so both parts of element l stay in one record.
            const size_t n = std::max(v.parameters.size(), v.fillParameters.size());
            vr->parameters = NewPtrArray<MLineParametersRecord>(n);
            for (size_t l = 0; l < n; l++) {
                auto* pr = new MLineParametersRecord;
                vr->parameters->items[l] = pr;
                const dwg::Vec<double> none;
                const dwg::Vec<double>& seg = l < v.parameters.size() ? v.parameters[l] : none;
                const dwg::Vec<double>& fill =
                    l < v.fillParameters.size() ? v.fillParameters[l] : none;
                pr->segments = new ValueArray<double>(int32_t(seg.size()));
                for (size_t j = 0; j < seg.size(); j++) pr->segments->items[j] = seg[j];
                pr->areaFills = new ValueArray<double>(int32_t(fill.size()));
                for (size_t j = 0; j < fill.size(); j++) pr->areaFills->items[j] = fill[j];
            }
        }
        return r;
    }

    // A curve from a to b (radians, counter-clockwise) of at most 5 degrees a stroke.
    template <class F> static void Curve(double a, double b, F at, std::vector<Point2>* out)
    {
        const double kStep = 3.14159265358979323846 / 36;
        // The number of strokes is rounded up and kept between 2 and 2000. An arc of 47 degrees
        // gets 10 strokes, and a tiny one still gets its middle point.
        const int n = std::max(2, std::min(2000, int(std::ceil(std::fabs(b - a) / kStep))));
        // When the outline already has points, the first point of the curve is left out, since the
        // piece before it ended there. The joints between pieces thus do not double.
        for (int k = out->empty() ? 0 : 1; k <= n; k++) out->push_back(at(a + (b - a) * k / n));
    }

    static std::unique_ptr<EntityRecord> HatchOf(const dwg::Entity& e)
    {
        // Gives each loop in two forms: the boundary as a chain of points with its curves broken
        // into strokes, and, through DefinitionOf, the exact vertices or edges. On saving, PathOf
        // prefers the exact form and turns to the points when that one cannot be used.
        const dwg::HatchData& h = e.As<dwg::HatchData>();
        auto r = std::make_unique<HatchRecord>();
        r->normal = P3(e.header.extrusion);
        r->elevation = h.elevation.z;
        r->pattern = Text(h.patternName);
        r->solid = h.solidFill ? 1 : 0;
        r->style = h.style;
        r->angle = h.patternAngle;
        r->scale = h.patternScale;
        r->associative = h.associative ? 1 : 0;
        r->patternType = h.patternType;
        r->pixelSize = h.pixelSize;
        r->patternDouble = h.patternDouble ? 1 : 0;
        // Without seed points the list stays null. The saving side takes this as no seeds.
        if (!h.seeds.empty()) {
            r->seeds = new ValueArray<Point2>(int32_t(h.seeds.size()));
            for (size_t k = 0; k < h.seeds.size(); k++)
                r->seeds->items[k] = {h.seeds[k].x, h.seeds[k].y};
        }
        r->gradient = h.gradient ? 1 : 0;
        if (h.gradient) {
            r->objType = h.objectType;
            r->gradientType = h.gradientType;
            r->gradientValues = new ValueArray<double>(int32_t(h.gradientValues.size()));
            for (size_t k = 0; k < h.gradientValues.size(); k++)
                r->gradientValues->items[k] = h.gradientValues[k];
            r->gradientOneColour = h.gradientOneColour;
            r->gradientAngle = h.gradientAngle;
            r->gradientShift = h.gradientShift;
            r->gradientTint = h.gradientTint;
            r->gradientName = Text(h.gradientName);
            r->gradientColours = new ValueArray<int32_t>(int32_t(h.gradientColours.size()));
            for (size_t k = 0; k < h.gradientColours.size(); k++)
                r->gradientColours->items[k] = h.gradientColours[k];
        }
        constexpr double kTurn = 2 * 3.14159265358979323846;
        r->patternLines = NewPtrArray<PatternLineRecord>(h.patternLines.size());
        for (size_t i = 0; i < h.patternLines.size(); i++) {
            const dwg::PatternLine& l = h.patternLines[i];
            auto* pl = new PatternLineRecord;
            pl->angle = l.angle;
            pl->base = {l.base.x, l.base.y};
            pl->offset = {l.offset.x, l.offset.y};
            pl->dashes = new ValueArray<double>(int32_t(l.dashes.size()));
            for (size_t k = 0; k < l.dashes.size(); k++) pl->dashes->items[k] = l.dashes[k];
            r->patternLines->items[i] = pl;
        }
        r->loops = NewPtrArray<HatchLoopRecord>(h.paths.size());
        for (size_t i = 0; i < h.paths.size(); i++) {
            const dwg::HatchPath& path = h.paths[i];
            std::vector<Point2> pts;
            if (path.flags & 2) {
                const size_t n = path.points.size();
                for (size_t k = 0; k < n; k++) {
                    // The modulo joins the last vertex back to the first, so in a closed path the
                    // last bulge belongs to the closing segment. The chain then ends on the point
                    // it began with.
                    const dwg::Vec2 a = path.points[k], b = path.points[(k + 1) % n];
                    const double bulge = k < path.bulges.size() ? path.bulges[k] : 0;
                    if (pts.empty()) pts.push_back({a.x, a.y});
                    // An open path ends at its last vertex. Its closing segment must not be drawn,
                    // whatever bulge that vertex carries.
                    if (k + 1 == n && !path.closed) break;
                    // A bulge this near zero is a straight segment. The formula for the centre
                    // divides by the bulge, so it has to be caught before.
                    if (std::fabs(bulge) < 1e-12) {
                        pts.push_back({b.x, b.y});
                        continue;
                    }
                    // The arc of the bulge: its centre beside the chord's middle, its sweep.
                    const double dx = b.x - a.x, dy = b.y - a.y;
                    // The bulge is the tangent of a quarter of the sweep, positive for
                    // counter-clockwise. From (0, 0) to (2, 0) with bulge 0.5, side is 0.375,
                    // which puts the centre at (1, 0.75) with radius 1.25, and the sweep is 4 *
                    // atan(0.5), about 106 degrees. A negative bulge moves the centre to the other
                    // side and sweeps clockwise.
                    const double side = (1 - bulge * bulge) / (4 * bulge);
                    const double cx = (a.x + b.x) / 2 - dy * side, cy = (a.y + b.y) / 2 + dx * side;
                    const double radius = std::hypot(a.x - cx, a.y - cy);
                    const double start = std::atan2(a.y - cy, a.x - cx);
                    Curve(
                        start, start + 4 * std::atan(bulge),
                        [&](double t) {
                            return Point2 {cx + radius * std::cos(t), cy + radius * std::sin(t)};
                        },
                        &pts);
                }
            } else {
                for (const dwg::HatchEdge& g : path.edges) {
                    if (g.type == 1) {
                        // The start of a line edge is added only when it opens the outline. Later
                        // edges are expected to begin where the one before them ended.
                        if (pts.empty()) pts.push_back({g.a.x, g.a.y});
                        pts.push_back({g.b.x, g.b.y});
                    } else if (g.type == 2 || g.type == 3) {
                        double a = g.start, b = g.end;
                        // The angles of a clockwise edge are measured in the clockwise sense, so
                        // they are negated to become ordinary angles. The end is then moved by
                        // whole turns until it lies beyond the start in the edge's direction.
                        // Counter-clockwise from 350 to 10 becomes 350 to 370, and equal angles
                        // become a full turn.
                        if (!g.counterClockwise) a = -a, b = -b;
                        if (g.counterClockwise) {
                            while (b <= a) b += kTurn;
                        } else {
                            while (b >= a) b -= kTurn;
                        }
                        // For an elliptic arc, b is the major axis as a vector from the centre and
                        // radius the ratio of the minor axis to it. With b (0, 4) and ratio 0.5
                        // the half axes are 4 and 2 and the turn is 90 degrees, so parameter 0
                        // lands at (0, 4) from the centre. A circular arc uses its radius twice
                        // and no turn.
                        const double major = std::hypot(g.b.x, g.b.y),
                                     turn = std::atan2(g.b.y, g.b.x);
                        const double rx = g.type == 2 ? g.radius : major;
                        const double ry = g.type == 2 ? g.radius : major * g.radius;
                        const double rot = g.type == 2 ? 0 : turn;
                        Curve(
                            a, b,
                            [&](double t) {
                                const double x = rx * std::cos(t), y = ry * std::sin(t);
                                return Point2 {g.a.x + x * std::cos(rot) - y * std::sin(rot),
                                               g.a.y + x * std::sin(rot) + y * std::cos(rot)};
                            },
                            &pts);
                    } else if (g.type == 4) {
                        // On the curve where its knots fit its control points, else through
                        // its fit points or control points.
                        dwg::SplineData sp;
                        sp.degree = int16_t(g.degree);
                        sp.knots = g.knots;
                        for (const dwg::Vec2& p : g.controlPoints)
                            sp.controlPoints.push_back({p.x, p.y, 0});
                        // The weights are passed on only if the edge says it is rational, so
                        // leftover weights do not bend a plain spline.
                        if (g.rational) sp.weights = g.weights;
                        for (const dwg::Vec2& p : g.fitPoints)
                            sp.fitPoints.push_back({p.x, p.y, 0});
                        const bool fits =
                            !sp.controlPoints.empty() &&
                            sp.knots.size() == sp.controlPoints.size() + size_t(g.degree) + 1;
                        // With knots that do not fit, the control points are taken out so that the
                        // curve goes through the fit points. That needs at least two of them; with
                        // fewer, the control points stay and are used instead.
                        if (!fits && sp.fitPoints.size() >= 2) sp.controlPoints.clear();
                        for (const dwg::Vec3& p : dwg::detail::SplinePoints(sp))
                            pts.push_back({p.x, p.y});
                    }
                }
            }
            auto* loop = new HatchLoopRecord;
            loop->flags = path.flags;
            loop->points = new ValueArray<Point2>(int32_t(pts.size()));
            for (size_t k = 0; k < pts.size(); k++) loop->points->items[k] = pts[k];
            // The flags set above keep the bit by which the two forms are told apart. DefinitionOf
            // and PathOf both read it, the first to choose vertices or edges and the second to
            // choose which of them to look for.
            DefinitionOf(path, loop);
            r->loops->items[i] = loop;
        }
        return r;
    }

    // What stands for a polygon mesh: one 3D face per cell of its grid, in the mesh's layer,
    // colour and line type (the kernel joins them into one polyface mesh). Each edge of the grid
    // is shown by one cell only: a cell shows its first row and column edge, and its far ones
    // where no cell follows. A grid of fewer vertices than M x N, or of more than kMaxMeshCells
    // cells, has none.
    PtrArray<EntityRecord>* MeshFacesOf(const PolygonMeshRecord& r, const dwg::Entity& e)
    {
        constexpr int64_t kMaxMeshCells = 1000000;
        // The sizes are widened to 64 bits before they are multiplied, so that the tests against
        // the vertex count and the cell limit cannot overflow.
        const int64_t m = r.mSize, n = r.nSize;
        if (m < 2 || n < 2 || !r.vertices || m * n > r.vertices->count) return nullptr;
        const bool mClosed = r.flags2 & 1, nClosed = r.flags2 & 2;
        // A closed direction has one more row or column of cells, which leads back to the start.
        // An open mesh of 4 x 3 vertices has 3 x 2 = 6 cells; closed in M it has 4 x 2 = 8.
        const int64_t rows = mClosed ? m : m - 1, columns = nClosed ? n : n - 1;
        if (rows * columns > kMaxMeshCells) return nullptr;
        // The modulo lets the extra row or column of a closed mesh reach vertex 0 again. The
        // vertices lie row by row, N to a row. A missing vertex counts as the origin.
        auto at = [&](int64_t row, int64_t column) {
            const FlagVertex* v = r.vertices->items[(row % m) * n + column % n];
            return v ? v->position : Point3 {0, 0, 0};
        };
        auto* faces = NewPtrArray<EntityRecord>(size_t(rows * columns));
        int32_t k = 0;
        for (int64_t row = 0; row < rows; row++)
            for (int64_t column = 0; column < columns; column++) {
                auto face = std::make_unique<FaceRecord>();
                FillHeader(face.get(), e);
                face->handle = int64_t(freeHandle_++);
                const Point3 corners[4] = {at(row, column), at(row, column + 1),
                                           at(row + 1, column + 1), at(row + 1, column)};
                // Entry c belongs to the edge from corner c to the next one. Edges 0 and 3 lie at
                // the cell's own row and column and are shown. Edge 1 is shown in the last column
                // and edge 2 in the last row, and there only if the mesh is open, since otherwise
                // the next cell round draws it.
                const int32_t shown[4] = {1, !nClosed && column == columns - 1 ? 1 : 0,
                                          !mClosed && row == rows - 1 ? 1 : 0, 1};
                face->corners = new PtrArray<FaceCorner>(4);
                for (int c = 0; c < 4; c++)
                    face->corners->items[c] = new FaceCorner {corners[c], shown[c]};
                faces->items[k++] = face.release();
            }
        return faces;
    }

    // What a hatch path is made of, as the loop record gives it.
    static void DefinitionOf(const dwg::HatchPath& path, HatchLoopRecord* loop)
    {
        // These are the handles of the objects the loop was made from. They are given for the
        // reader of the tree only: PathOf does not write them, and it clears flag 4, which
        // announces them.
        if (!path.sources.empty()) {
            loop->sources = new ValueArray<int64_t>(int32_t(path.sources.size()));
            for (size_t k = 0; k < path.sources.size(); k++)
                loop->sources->items[k] = int64_t(path.sources[k]);
        }
        if (path.flags & 2) {
            const size_t n = path.points.size();
            loop->vertices = new ValueArray<Point2>(int32_t(n));
            loop->bulges = new ValueArray<double>(int32_t(n));
            for (size_t k = 0; k < n; k++) {
                loop->vertices->items[k] = {path.points[k].x, path.points[k].y};
                // The bulge list is filled up with zeros to the length of the vertex list, so that
                // both can be read with one index.
                loop->bulges->items[k] = k < path.bulges.size() ? path.bulges[k] : 0;
            }
            return;
        }
        loop->edges = NewPtrArray<HatchEdgeRecord>(path.edges.size());
        for (size_t k = 0; k < path.edges.size(); k++) {
            const dwg::HatchEdge& g = path.edges[k];
            auto* x = new HatchEdgeRecord;
            // Types 1 to 4 become 0 to 3. One outside that range is moved to the nearest end, so
            // the type in the record is one that PathOf accepts.
            x->type = std::clamp(int32_t(g.type) - 1, 0, 3);
            x->a = {g.a.x, g.a.y};
            x->b = {g.b.x, g.b.y};
            x->radius = g.radius;
            x->start = g.start;
            x->end = g.end;
            x->degree = g.degree;
            // The flag word is used in two ways. On arcs bit 0 means clockwise, on splines bit 0
            // means rational and bit 1 periodic. The type has to be known before it is read.
            if (x->type == 1 || x->type == 2) x->flags = g.counterClockwise ? 0 : 1;
            if (x->type == 3) {
                x->flags = (g.rational ? 1 : 0) | (g.periodic ? 2 : 0);
                x->knots = new ValueArray<double>(int32_t(g.knots.size()));
                for (size_t j = 0; j < g.knots.size(); j++) x->knots->items[j] = g.knots[j];
                x->weights = new ValueArray<double>(int32_t(g.weights.size()));
                for (size_t j = 0; j < g.weights.size(); j++) x->weights->items[j] = g.weights[j];
                // A spline given only by fit points hands those out in the place of its control
                // points. When the knots do not match their number, PathOf writes the loop from
                // its boundary points.
                const auto& through = g.controlPoints.empty() ? g.fitPoints : g.controlPoints;
                x->controlPoints = new ValueArray<Point2>(int32_t(through.size()));
                for (size_t j = 0; j < through.size(); j++)
                    x->controlPoints->items[j] = {through[j].x, through[j].y};
            }
            loop->edges->items[k] = x;
        }
    }

    std::unique_ptr<EntityRecord> PolylineOf(const dwg::Vec<dwg::Entity>& es, size_t* i)
    {
        const dwg::Entity& e = es[*i];
        const dwg::PolylineData& p = e.As<dwg::PolylineData>();
        // The vertices follow their polyline in the block's list up to the SEQEND. i is left on
        // the SEQEND if there is one, else on the last vertex, and without vertices on the
        // polyline itself, so the caller's step forward is right in each case.
        size_t first = *i + 1, end = first;
        while (end < es.size() && es[end].kind == dwg::Kind::Vertex) end++;
        *i = end < es.size() && es[end].kind == dwg::Kind::SeqEnd ? end : end - 1;
        const size_t n = end - first;
        const bool closed = p.flags & 1;
        // The flags are tested in a fixed order: polyface mesh (64), polygon mesh (16), 3D
        // polyline (8). What has none of these bits is a 2D polyline.
        if (p.flags & 64) {
            auto r = std::make_unique<PolyFaceMeshRecord>();
            // A polyface mesh keeps its points and its faces as vertices of one list, and bit 64
            // of a vertex marks a point. The first pass counts both kinds to size the arrays, and
            // then the counters start again as the places to fill.
            size_t points = 0, faces = 0;
            for (size_t k = first; k < end; k++)
                (es[k].As<dwg::VertexData>().flags & 64 ? points : faces)++;
            r->vertices = NewPtrArray<Point3>(points);
            r->faces = NewPtrArray<MeshFace>(faces);
            points = faces = 0;
            for (size_t k = first; k < end; k++) {
                const dwg::VertexData& v = es[k].As<dwg::VertexData>();
                if (v.flags & 64)
                    r->vertices->items[points++] = new Point3(P3(v.position));
                else
                    r->faces->items[faces++] =
                        new MeshFace {{v.index[0], v.index[1], v.index[2], v.index[3]}};
            }
            return r;
        }
        if (p.flags & 16) {
            auto r = std::make_unique<PolygonMeshRecord>();
            r->mSize = p.meshM, r->nSize = p.meshN;
            r->mDensity = p.smoothM, r->nDensity = p.smoothN;
            // Bit 0 is closed in M, bit 1 closed in N, and the curve type begins at bit 2. Closed
            // both ways with curve type 6 gives 1 + 2 + 24 = 27, and the saving side gets 6 back
            // from 27 >> 2.
            r->flags2 = (closed ? 1 : 0) | (p.flags & 32 ? 2 : 0) | ((p.curveType & 0xFF) << 2);
            r->vertices = NewPtrArray<FlagVertex>(n);
            for (size_t k = 0; k < n; k++) {
                const dwg::VertexData& v = es[first + k].As<dwg::VertexData>();
                r->vertices->items[k] = new FlagVertex {P3(v.position), uint8_t(v.flags)};
            }
            // This must come last, because the faces are made from the sizes, the closed bits and
            // the vertices filled in above.
            r->graphics = MeshFacesOf(*r, e);
            return r;
        }
        if (p.flags & 8) {
            auto r = std::make_unique<Polyline3dRecord>();
            r->flags2 = (p.curveType & 0xFF) | (closed ? 0x100 : 0);
            r->vertices = NewPtrArray<FlagVertex>(n);
            for (size_t k = 0; k < n; k++) {
                const dwg::VertexData& v = es[first + k].As<dwg::VertexData>();
                r->vertices->items[k] = new FlagVertex {P3(v.position), uint8_t(v.flags)};
            }
            return r;
        }
        auto r = std::make_unique<Polyline2dRecord>();
        r->normal = P3(e.header.extrusion);
        r->values[0] = p.startWidth, r->values[1] = p.endWidth;
        r->thickness = e.header.thickness;
        r->elevation = p.elevation;
        // The low byte holds the curve type, 0x100 means closed and 0x200 that the line type runs
        // on through the vertices. A closed line of curve type 5 has 0x105.
        r->flags2 = (p.curveType & 0xFF) | (closed ? 0x100 : 0) | (p.flags & 128 ? 0x200 : 0);
        r->vertices = NewPtrArray<Polyline2dVertex>(n);
        for (size_t k = 0; k < n; k++) {
            const dwg::VertexData& v = es[first + k].As<dwg::VertexData>();
            // The four values are start width, end width, bulge and tangent, in this order. The 2D
            // case of AddEntity reads them by index.
            r->vertices->items[k] = new Polyline2dVertex {
                P3(v.position), {v.startWidth, v.endWidth, v.bulge, v.tangent}, v.flags, 0};
        }
        return r;
    }

    DictionaryRecord* DictionaryOf()
    {
        const dwg::Dictionary* named = nullptr;
        for (const dwg::Dictionary& dict : d_.dictionaries)
            if (dict.handle == d_.namedObjects) named = &dict;
        // A drawing whose named dictionary is not among its dictionaries gets a tree without one.
        // The pointer stays null.
        if (!named) return nullptr;
        auto r = std::make_unique<DictionaryRecord>(int64_t(named->handle));
        r->entries = NewPtrArray<DictEntry>(named->entries.size());
        for (size_t i = 0; i < named->entries.size(); i++) {
            auto* entry = new DictEntry;
            r->entries->items[i] = entry;
            entry->name = Text(named->entries[i].first);
            // Only the entry for the multiline styles is given a value; the others are listed by
            // name. The styles come from the drawing's own style list, while the handle of their
            // dictionary comes from the entry.
            if (named->entries[i].first == "ACAD_MLINESTYLE") {
                auto styles = std::make_unique<DictionaryRecord>(int64_t(named->entries[i].second));
                styles->entries = NewPtrArray<DictEntry>(d_.mlineStyles.size());
                for (size_t k = 0; k < d_.mlineStyles.size(); k++) {
                    auto* se = new DictEntry;
                    styles->entries->items[k] = se;
                    se->name = Text(d_.mlineStyles[k].name);
                    se->value = MLineStyleOf(d_.mlineStyles[k]);
                }
                entry->value = styles.release();
            }
        }
        return r.release();
    }

    static MLineStyleRecord* MLineStyleOf(const dwg::MLineStyle& s)
    {
        auto r = std::make_unique<MLineStyleRecord>(int64_t(s.handle));
        r->name = Text(s.name);
        r->description = Text(s.description);
        r->firstAngle = s.startAngle;
        r->secondAngle = s.endAngle;
        r->fill = RecordColor(s.fillColor, -1);
        // Place k of the record takes the bit of the style's flags that entry k names. Flags of 18
        // have bits 1 and 4 set, which fill places 4 and 1.
        static const int kBits[8] = {0, 4, 5, 6, 1, 2, 3, 7};
        for (int k = 0; k < 8; k++) r->flagBits[k] = (s.flags >> kBits[k]) & 1;
        r->elements = NewPtrArray<MLineElementRecord>(s.elements.size());
        for (size_t k = 0; k < s.elements.size(); k++) {
            auto* el = new MLineElementRecord;
            r->elements->items[k] = el;
            el->lineType = int64_t(s.elements[k].lineType);
            el->color = RecordColor(s.elements[k].color, -1);
            el->offset = s.elements[k].offset;
        }
        return r.release();
    }

    // Members are initialised in the order they are declared, and freeHandle_ reads its start
    // value through d_. This reference must therefore stay above it.
    const dwg::Drawing& d_;
    dwg::Handle byLayer_ = 0, byBlock_ = 0;
    dwg::Handle freeHandle_ = d_.nextHandle;  // handles no object of the drawing has
};

// ---- tree to file ----

class DrawingBuilder {
public:
    // Fills a new drawing from a record tree. The tree's handles do not hold in the new drawing,
    // so each table record and block is entered in a map from its old handle to its new one, and
    // entities are translated through these maps. Drawing and tree are held without ownership and
    // must outlive the builder.
    DrawingBuilder(dwg::Drawing* d, const RootRecord& root) : d_(d), root_(root) { }

    // False when the tree cannot become a drawing (a block reference to no block is dropped).
    void Build()
    {
        byLayer_ = dwg::FindRecordByName(d_, dwg::Table::LineType, "BYLAYER");
        byBlock_ = dwg::FindRecordByName(d_, dwg::Table::LineType, "BYBLOCK");
        // The order matters, because each step uses the maps of those before it. Layers name line
        // types, and entities name line types, styles, layers and blocks. A reference to something
        // not yet entered would come out as 0.
        for (int32_t i = 0; root_.lineTypes && i < root_.lineTypes->count; i++)
            if (const LineTypeRecord* r = root_.lineTypes->items[i]) AddLineType(*r);
        for (int32_t i = 0; root_.textStyles && i < root_.textStyles->count; i++)
            if (const TextStyleRecord* r = root_.textStyles->items[i]) AddStyle(*r);
        for (int32_t i = 0; root_.layers && i < root_.layers->count; i++)
            if (const LayerRecord* r = root_.layers->items[i]) AddLayer(*r);
        // The blocks are added in a first pass and their entities in a second one. An insert in
        // the first block may refer to the last block, and in a single pass it would find no
        // target and be dropped.
        std::vector<std::pair<const BlockRecord*, dwg::Handle>> blocks;
        dwg::BlockAdder adder(d_);
        for (int32_t i = 0; root_.blocks && i < root_.blocks->count; i++) {
            const BlockRecord* r = root_.blocks->items[i];
            if (!r) continue;
            dwg::Handle h = AddBlock(*r, adder);
            // A block that could not be added is left out together with its entities. Inserts of
            // it then find no target and are dropped too.
            if (h) blocks.push_back({r, h});
        }
        for (const auto& [r, h] : blocks) {
            // Room for the block's entities at once: lists grown entity by entity left the heap
            // full of freed pieces too small for the next list, which every request searched.
            if (dwg::Block* b = d_->FindBlock(h))
                b->entities.reserve(b->entities.size() + Entities(*r));
            for (int32_t i = 0; r->entities && i < r->entities->count; i++)
                if (const EntityRecord* e = r->entities->items[i]) AddEntity(h, *e);
        }
        // The numbers 10 and 70 are the DXF group codes under which the values are written: a
        // point and a 16-bit integer.
        d_->SetHeaderPoint("$INSBASE", 10, V3(root_.basePoint));
        d_->SetHeaderInt("$MEASUREMENT", 70, root_.measurement);
        d_->SetHeaderInt("$INSUNITS", 70, root_.insertionUnits);
    }

    // Counts the entity records that gave no entity: inserts without a target block, hatches
    // without a usable loop, multilines without vertices, and kinds that AddEntity has no case
    // for.
    int32_t dropped = 0;

private:
    static dwg::Handle Mapped(const std::map<int64_t, dwg::Handle>& m, int64_t h)
    {
        // An unknown handle gives 0, and the callers decide what that means: a layer falls back to
        // CONTINUOUS, and an insert is dropped. Using find leaves the map as it is, which the []
        // operator would not.
        auto it = m.find(h);
        return it == m.end() ? 0 : it->second;
    }

    void AddLineType(const LineTypeRecord& r)
    {
        const char* name = r.name ? r.name : "";
        // If the drawing already has a line type of this name, it is used and the record's own
        // pattern is not. This covers BYLAYER and BYBLOCK and also a name that comes twice, so the
        // handles of both records lead to one entry.
        if (dwg::Handle h = dwg::FindRecordByName(d_, dwg::Table::LineType, name)) {
            lineTypes_[r.handle] = h;
            return;
        }
        dwg::LineType t;
        t.name = name;
        if (r.description) t.description = r.description;
        t.patternLength = r.length;
        for (int32_t i = 0; r.dashes && i < r.dashes->count; i++) {
            const DashRecord* s = r.dashes->items[i];
            if (!s) continue;
            dwg::LineTypeDash dash;
            dash.length = s->length;
            dash.complex = int16_t(s->flags & 1);
            // The bits for text (2) and shape (4) are set from what the record really holds, so a
            // dash without a text is not announced as one that has it.
            if (s->text && *s->text) dash.complex |= 2, dash.text = s->text;
            if (s->shapeNr) dash.complex |= 4, dash.shapeNumber = int16_t(s->shapeNr);
            dash.scale = s->scale;
            dash.rotation = s->rotation;
            dash.offset = {s->offset.x, s->offset.y};
            t.dashes.push_back(dash);
        }
        // If the line type cannot be added, nothing is entered for its handle, and whatever refers
        // to it gets 0 from Mapped.
        if (dwg::Handle h = dwg::AddLineType(d_, t)) lineTypes_[r.handle] = h;
    }

    void AddStyle(const TextStyleRecord& r)
    {
        const char* name = r.name ? r.name : "";
        if (dwg::Handle h = dwg::FindRecordByName(d_, dwg::Table::TextStyle, name)) {
            styles_[r.handle] = h;
            return;
        }
        dwg::TextStyle s;
        s.name = name;
        if (r.fontFile) s.font = r.fontFile;
        if (r.bigFontFile) s.bigFont = r.bigFontFile;
        s.height = r.firstSize;
        // A width factor of zero or less would flatten or mirror the text, so it becomes 1.
        s.widthFactor = r.secondSize > 0 ? r.secondSize : 1;
        s.flags = int16_t((r.flags[0] ? 4 : 0) | (r.flags[3] ? 1 : 0));
        s.generation = int16_t((r.flags[1] ? 2 : 0) | (r.flags[2] ? 4 : 0));
        s.oblique = r.angle;
        if (dwg::Handle h = dwg::AddTextStyle(d_, s)) styles_[r.handle] = h;
    }

    void AddLayer(const LayerRecord& r)
    {
        dwg::Layer l;
        l.name = r.name ? r.name : "";
        int16_t aci = 7;
        CodecColor(r.color, &aci, &l.trueColor);
        // A layer cannot take its colour from itself or from a block, so by layer and by block are
        // replaced by 7. For 0 there is a second reason: it has no negative, so a layer of that
        // colour could not be stored as switched off.
        if (aci == 0 || aci == 256) aci = 7;
        l.color = int16_t(r.flags & 1 ? aci : -aci);
        l.flags = int16_t((r.flags & 2 ? 4 : 0) | (r.flags & 4 ? 1 : 0));
        l.lineType = Mapped(lineTypes_, r.lineType);
        // The line type of a layer must be a real one, for the same reason as its colour. An
        // unknown one, BYLAYER and BYBLOCK are replaced by CONTINUOUS.
        if (!l.lineType || l.lineType == byLayer_ || l.lineType == byBlock_)
            l.lineType = dwg::FindRecordByName(d_, dwg::Table::LineType, "CONTINUOUS");
        l.lineWeight = int16_t(r.lineWeight);
        // Unlike a line type or style of a known name, an existing layer takes over the record's
        // values. It is replaced under its old handle, so that what already refers to it stays
        // valid.
        if (dwg::Handle h = dwg::FindRecordByName(d_, dwg::Table::Layer, l.name.c_str())) {
            l.handle = h;
            dwg::ReplaceLayer(d_, l);
            layers_[r.handle] = h;
        } else if (dwg::Handle h = dwg::AddLayer(d_, l)) {
            layers_[r.handle] = h;
        }
    }

    template <typename Array> static size_t Count(const Array* a)
    {
        return a ? size_t(a->count) : 0;
    }
    // A list with room for n entities, made at once rather than grown one by one.
    static std::vector<dwg::Entity> Reserved(size_t n)
    {
        std::vector<dwg::Entity> v;
        v.reserve(n);
        return v;
    }

    // How many entities the block's records become (at most).
    static size_t Entities(const BlockRecord& r)
    {
        size_t n = 0;
        for (int32_t i = 0; r.entities && i < r.entities->count; i++) {
            const EntityRecord* e = r.entities->items[i];
            if (!e) continue;
            // One is added for the record itself, and the cases below add what follows it in the
            // block's list. The result only serves to reserve room, so it may be too high, as when
            // a list has null entries or an entity is dropped.
            n++;
            switch (e->kind) {
            case kRecBlockRef: {
                const auto* a = static_cast<const BlockRefRecord*>(e)->attributes;
                // An insert with attributes brings those and a closing SEQEND, so three attributes
                // make five entities with the insert.
                if (a && a->count > 0) n += size_t(a->count) + 1;
                break;
            }
            case kRec2dPolyline: {
                const auto* v = static_cast<const Polyline2dRecord*>(e)->vertices;
                n += (v ? size_t(v->count) : 0) + 1;
                break;
            }
            case kRec3dPolyline:
            case kRecPolygonMesh: {
                const PtrArray<FlagVertex>* v =
                    e->kind == kRecPolygonMesh ? static_cast<const PolygonMeshRecord*>(e)->vertices
                                               : static_cast<const Polyline3dRecord*>(e)->vertices;
                n += (v ? size_t(v->count) : 0) + 1;
                break;
            }
            case kRecPolyFaceMesh: {
                const auto& x = static_cast<const PolyFaceMeshRecord&>(*e);
                n += (x.vertices ? size_t(x.vertices->count) : 0) +
                     (x.faces ? size_t(x.faces->count) : 0) + 1;
                break;
            }
            default:
                break;
            }
        }
        return n;
    }

    dwg::Handle AddBlock(const BlockRecord& r, dwg::BlockAdder& adder)
    {
        dwg::Handle h = 0;
        const char* name = r.name ? r.name : "";
        // Model space is recognised by its flag or by the root's handle, and is the first block
        // the new drawing already has. A name with a star is looked up next, and only what is not
        // found is added. The order keeps a star name on the model space record from being
        // searched for.
        if ((r.flags & 2) || r.handle == root_.modelSpace) {
            h = d_->blocks[0].handle;
        } else if (name[0] == '*' && (h = StarBlock(name))) {
            // paper space
        } else {
            dwg::Block b;
            b.name = name;
            b.base = V3(r.origin);
            if (r.comment) b.description = r.comment;
            if (r.flags & 1) b.flags |= 1;
            // The external reference bit is set only together with a path. Without one the block
            // is written as an ordinary block.
            if ((r.flags & 8) && r.xrefPath && *r.xrefPath) b.flags |= 4, b.xrefPath = r.xrefPath;
            h = adder.Add(b);
        }
        if (h) blocks_[r.handle] = h;
        return h;
    }

    static std::string Upper(const char* name)
    {
        // Only the letters a to z are changed, whatever the program's locale is. Bytes above 127
        // stay as they are, so names in other scripts must match exactly.
        std::string u(name);
        for (char& c : u)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        return u;
    }

    // The drawing's first block of that name, as the toolkit's search by name finds it, from an
    // index of the names: searched for each of thousands of "*C" blocks, the save grew with the
    // square. The index takes the blocks added since; it is made again when the ones it holds
    // moved.
    dwg::Handle StarBlock(const char* name)
    {
        const auto& all = d_->blocks;
        // The index is trusted as long as the list has not shrunk and the last block it took in
        // still stands in its place. Otherwise it is emptied and built anew by the loop below,
        // which in the ordinary case just adds the new blocks.
        if (all.size() < starIndexed_ ||
            (starIndexed_ && all[starIndexed_ - 1].handle != starLast_)) {
            starNames_.clear();
            starIndexed_ = 0;
        }
        for (; starIndexed_ < all.size(); starIndexed_++)
            starNames_.emplace(Upper(all[starIndexed_].name.c_str()), all[starIndexed_].handle);
        // Together with starIndexed_ this is the mark the next search checks. Both have to be set
        // after the loop, or the next call would hold the list against an old position.
        starLast_ = starIndexed_ ? all[starIndexed_ - 1].handle : 0;
        auto it = starNames_.find(Upper(name));
        return it == starNames_.end() ? 0 : it->second;
    }

    dwg::Entity Header(dwg::Kind kind, const EntityRecord& r) const
    {
        dwg::Entity e = dwg::MakeEntity(kind);
        e.header.layer = Mapped(layers_, r.layer);
        // The way back from FillHeader. BYBLOCK becomes a mark and BYLAYER the absence of a line
        // type. The second test of lt matters when the drawing has no BYBLOCK entry: both handles
        // are then 0, and an unknown line type would otherwise count as by block.
        const dwg::Handle lt = Mapped(lineTypes_, r.lineType);
        if (lt == byBlock_ && lt)
            e.header.lineTypeByBlock = true;
        else if (lt != byLayer_)
            e.header.lineType = lt;
        CodecColor(r.color, &e.header.color, &e.header.trueColor);
        e.header.lineWeight = int16_t(r.lineWeight);
        e.header.invisible = !(r.flags & 1);
        e.header.lineTypeScale = r.lineTypeScale;
        return e;
    }

    static int16_t AttFlags(int32_t f)
    {
        // The same exchange of bits 2 and 8 as in AttributeFlags. It is its own reverse, so 3
        // becomes 9 again.
        return int16_t((f & 1 ? 1 : 0) | (f & 2 ? 8 : 0) | (f & 4 ? 4 : 0) | (f & 8 ? 2 : 0));
    }

    void TextOf(dwg::Entity& e, const TextRecord& r) const
    {
        // The entity must be of a kind that carries text data. Besides the text this also sets
        // extrusion and thickness in the header, so it has to run after Header has made the
        // entity.
        dwg::TextData& t = e.As<dwg::TextData>();
        t.style = Mapped(styles_, r.style);
        if (r.contents) t.text = r.contents;
        t.insertion = V3(r.position);
        t.alignment = V3(r.alignment);
        e.header.extrusion = V3(r.normal);
        e.header.thickness = r.spare;
        t.oblique = r.oblique;
        t.height = r.height;
        t.rotation = r.rotation;
        t.widthFactor = r.widthFactor;
        t.vAlign = int16_t(r.verticalMode);
        t.hAlign = int16_t(r.horizontalMode);
        t.generation = int16_t((r.flags2 & 1 ? 2 : 0) | (r.flags2 & 2 ? 4 : 0));
    }

    // The entity moved into the block: each is made for its one add.
    void Add(dwg::Handle block, dwg::Entity&& e) { dwg::AddEntity(d_, block, std::move(e)); }

    void AddEntity(dwg::Handle block, const EntityRecord& r)
    {
        // The casts are unchecked: the kind alone decides which class a record is taken for, so a
        // record must be built as the class that belongs to its kind. Each case starts from
        // Header, adds its own data and moves the entity into the block.
        switch (r.kind) {
        case kRecLine: {
            const auto& x = static_cast<const LineRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Line, r);
            e.As<dwg::LineData>() = {V3(x.start), V3(x.end)};
            e.header.extrusion = V3(x.normal);
            e.header.thickness = x.thickness;
            return Add(block, std::move(e));
        }
        case kRecPoint: {
            const auto& x = static_cast<const PointRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Point, r);
            e.As<dwg::PointData>() = {V3(x.position), x.spare};
            e.header.extrusion = V3(x.normal);
            e.header.thickness = x.thickness;
            return Add(block, std::move(e));
        }
        case kRecCircle: {
            const auto& x = static_cast<const CircleRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Circle, r);
            e.As<dwg::CircleData>() = {V3(x.centre), x.radius};
            e.header.extrusion = V3(x.normal);
            e.header.thickness = x.thickness;
            return Add(block, std::move(e));
        }
        case kRecArc: {
            const auto& x = static_cast<const ArcRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Arc, r);
            e.As<dwg::ArcData>() = {V3(x.centre), x.radius, x.startAngle, x.endAngle};
            e.header.extrusion = V3(x.normal);
            e.header.thickness = x.thickness;
            return Add(block, std::move(e));
        }
        case kRecEllipse: {
            const auto& x = static_cast<const EllipseRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Ellipse, r);
            e.As<dwg::EllipseData>() = {V3(x.centre), V3(x.majorAxis), x.radiusRatio, x.startAngle,
                                        x.endAngle};
            e.header.extrusion = V3(x.normal);
            return Add(block, std::move(e));
        }
        case kRecSpline: {
            const auto& x = static_cast<const SplineRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Spline, r);
            dwg::SplineData& s = e.As<dwg::SplineData>();
            s.degree = int16_t(x.degree);
            // The reverse of the exchange in EntityOf: bits 1, 2 and 4 go back to rational (4),
            // closed (1) and periodic (2).
            s.flags =
                int16_t((x.flags2 & 1 ? 4 : 0) | (x.flags2 & 2 ? 1 : 0) | (x.flags2 & 4 ? 2 : 0));
            s.fitTolerance = x.fitTolerance;
            s.controlTolerance = x.controlTolerance;
            s.knotTolerance = x.knotTolerance;
            s.startTangent = V3(x.startTangent);
            s.endTangent = V3(x.endTangent);
            for (int32_t k = 0; x.knots && k < x.knots->count; k++)
                s.knots.push_back(x.knots->items[k]);
            for (int32_t k = 0; x.controlPoints && k < x.controlPoints->count; k++)
                s.controlPoints.push_back(V3(x.controlPoints->items[k]));
            for (int32_t k = 0; x.weights && k < x.weights->count; k++)
                s.weights.push_back(x.weights->items[k]);
            for (int32_t k = 0; x.fitPoints && k < x.fitPoints->count; k++)
                s.fitPoints.push_back(V3(x.fitPoints->items[k]));
            return Add(block, std::move(e));
        }
        case kRecText: {
            dwg::Entity e = Header(dwg::Kind::Text, r);
            TextOf(e, static_cast<const TextRecord&>(r));
            return Add(block, std::move(e));
        }
        case kRecAttrDef: {
            const auto& x = static_cast<const AttrDefRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::AttDef, r);
            TextOf(e, x);
            dwg::TextData& t = e.As<dwg::TextData>();
            if (x.tag) t.tag = x.tag;
            if (x.prompt) t.prompt = x.prompt;
            t.fieldLength = int16_t(x.fieldLength);
            t.attFlags = AttFlags(x.flags3);
            return Add(block, std::move(e));
        }
        case kRecMText: {
            const auto& x = static_cast<const MTextRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::MText, r);
            dwg::MTextData& m = e.As<dwg::MTextData>();
            m.style = Mapped(styles_, x.style);
            m.insertion = V3(x.position);
            m.xAxis = V3(x.second);
            if (x.contents) m.text = x.contents;
            m.height = x.geometry[0];
            m.referenceWidth = x.geometry[1];
            // A line spacing factor of zero or less would put the lines on top of each other or
            // turn their order, so it becomes 1.
            m.lineSpacingFactor = x.geometry[2] > 0 ? x.geometry[2] : 1;
            // An attachment outside the nine positions leaves the value the codec's entity starts
            // with. The same holds for a direction or spacing style of 0.
            if (x.values[0] >= 1 && x.values[0] <= 9) m.attachment = int16_t(x.values[0]);
            if (x.values[1]) m.drawingDirection = int16_t(x.values[1]);
            if (x.values[2]) m.lineSpacingStyle = int16_t(x.values[2]);
            return Add(block, std::move(e));
        }
        case kRecBlockRef: {
            const auto& x = static_cast<const BlockRefRecord&>(r);
            // The target is looked up before the entity is made. An insert without a block has
            // nothing to show, so it is counted as dropped, and its attributes go with it.
            const dwg::Handle target = Mapped(blocks_, x.block);
            if (!target) {
                dropped++;
                return;
            }
            dwg::Entity e = Header(dwg::Kind::Insert, r);
            dwg::InsertData& n = e.As<dwg::InsertData>();
            n.block = target;
            n.insertion = V3(x.position);
            n.scale = V3(x.scale);
            n.rotation = x.rotation;
            e.header.extrusion = V3(x.normal);
            // The counts are stored in 16 bits, so a value that does not fit, such as 40000,
            // becomes 1 like zero and negative ones. The insert then shows a single copy.
            n.columns = int16_t(x.columns > 0 && x.columns < 32768 ? x.columns : 1);
            n.rows = int16_t(x.rows > 0 && x.rows < 32768 ? x.rows : 1);
            n.columnSpacing = x.columnSpacing;
            n.rowSpacing = x.rowSpacing;
            const bool attributes = x.attributes && x.attributes->count > 0;
            // The mark must agree with what is added below: when it is set, attributes and a
            // SEQEND follow the insert. EntityOf relies on the same sequence when such a file is
            // read.
            n.attributesFollow = attributes;
            Add(block, std::move(e));
            if (!attributes) return;
            for (int32_t k = 0; k < x.attributes->count; k++) {
                const AttributeRecord* a = x.attributes->items[k];
                if (!a) continue;
                dwg::Entity ae = Header(dwg::Kind::Attrib, *a);
                TextOf(ae, *a);
                if (a->tag) ae.As<dwg::TextData>().tag = a->tag;
                ae.As<dwg::TextData>().attFlags = AttFlags(a->flags3);
                Add(block, std::move(ae));
            }
            // The SEQEND closes the run even if the entries of the list were null, because the
            // insert has already announced that a sequence follows.
            return Add(block, Header(dwg::Kind::SeqEnd, r));
        }
        case kRecPolyline: {
            const auto& x = static_cast<const PolylineRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::LwPolyline, r);
            dwg::LwPolylineData& p = e.As<dwg::LwPolylineData>();
            e.header.extrusion = V3(x.normal);
            e.header.thickness = x.thickness;
            p.elevation = x.elevation;
            p.constantWidth = x.constantWidth;
            p.flags = int16_t(x.flags2 & 129);
            for (int32_t k = 0; x.vertices && k < x.vertices->count; k++)
                if (const BulgeVertex* v = x.vertices->items[k])
                    p.vertices.push_back({v->x, v->y, v->startWidth, v->endWidth, v->bulge});
            return Add(block, std::move(e));
        }
        case kRec2dPolyline: {
            const auto& x = static_cast<const Polyline2dRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Polyline, r);
            dwg::PolylineData& p = e.As<dwg::PolylineData>();
            e.header.extrusion = V3(x.normal);
            e.header.thickness = x.thickness;
            p.elevation = x.elevation;
            p.startWidth = x.values[0], p.endWidth = x.values[1];
            p.flags = int16_t((x.flags2 & 0x100 ? 1 : 0) | (x.flags2 & 0x200 ? 128 : 0));
            p.curveType = int16_t(x.flags2 & 0xFF);
            std::vector<dwg::Entity> vs;
            for (int32_t k = 0; x.vertices && k < x.vertices->count; k++) {
                const Polyline2dVertex* v = x.vertices->items[k];
                if (!v) continue;
                // The vertices have no header fields of their own in the tree. They take layer,
                // colour and line type from the polyline's record.
                dwg::Entity ve = Header(dwg::Kind::Vertex, r);
                dwg::VertexData& vd = ve.As<dwg::VertexData>();
                vd.position = V3(v->position);
                vd.startWidth = v->values[0], vd.endWidth = v->values[1];
                vd.bulge = v->values[2], vd.tangent = v->values[3];
                // The bits 32, 64 and 128 mark vertices of 3D polylines and meshes, which would
                // contradict a 2D polyline. The remaining bits, such as those for curve fitting,
                // are kept.
                vd.flags = int16_t(v->flags & ~(32 | 64 | 128));
                vs.push_back(std::move(ve));
            }
            return AddSequence(block, std::move(e), std::move(vs), r);
        }
        case kRec3dPolyline:
        case kRecPolygonMesh: {
            // Both kinds store their vertices in the same form and are written as a polyline with
            // a sequence. The flags tell them apart in the file: 16 on the polyline and 64 on its
            // vertices for a mesh, 8 and 32 for a 3D line.
            const bool mesh = r.kind == kRecPolygonMesh;
            const PtrArray<FlagVertex>* verts =
                mesh ? static_cast<const PolygonMeshRecord&>(r).vertices
                     : static_cast<const Polyline3dRecord&>(r).vertices;
            dwg::Entity e = Header(dwg::Kind::Polyline, r);
            dwg::PolylineData& p = e.As<dwg::PolylineData>();
            if (mesh) {
                const auto& x = static_cast<const PolygonMeshRecord&>(r);
                p.flags = int16_t(16 | (x.flags2 & 1 ? 1 : 0) | (x.flags2 & 2 ? 32 : 0));
                p.meshM = int16_t(x.mSize), p.meshN = int16_t(x.nSize);
                p.smoothM = int16_t(x.mDensity), p.smoothN = int16_t(x.nDensity);
                p.curveType = int16_t((x.flags2 >> 2) & 0xFF);
            } else {
                const auto& x = static_cast<const Polyline3dRecord&>(r);
                p.flags = int16_t(8 | (x.flags2 & 0x100 ? 1 : 0));
                p.curveType = int16_t(x.flags2 & 0xFF);
            }
            std::vector<dwg::Entity> vs;
            for (int32_t k = 0; verts && k < verts->count; k++) {
                const FlagVertex* v = verts->items[k];
                if (!v) continue;
                dwg::Entity ve = Header(dwg::Kind::Vertex, r);
                ve.As<dwg::VertexData>().position = V3(v->position);
                ve.As<dwg::VertexData>().flags = int16_t(mesh ? 64 : 32);
                vs.push_back(std::move(ve));
            }
            return AddSequence(block, std::move(e), std::move(vs), r);
        }
        case kRecPolyFaceMesh: {
            const auto& x = static_cast<const PolyFaceMeshRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Polyline, r);
            e.As<dwg::PolylineData>().flags = 64;
            // The points come before the faces, since a face names its corners by their position
            // among the points. The list is made at its full length, one entry for each point and
            // face.
            std::vector<dwg::Entity> vs = Reserved(Count(x.vertices) + Count(x.faces));
            int16_t points = 0, faces = 0;
            for (int32_t k = 0; x.vertices && k < x.vertices->count; k++) {
                if (!x.vertices->items[k]) continue;
                dwg::Entity ve = Header(dwg::Kind::Vertex, r);
                ve.As<dwg::VertexData>().position = V3(*x.vertices->items[k]);
                // A point carries 64 and 128, a face just 128. PolylineOf tells the two apart by
                // the 64 when the file is read again.
                ve.As<dwg::VertexData>().flags = 64 | 128;
                vs.push_back(std::move(ve));
                points++;
            }
            for (int32_t k = 0; x.faces && k < x.faces->count; k++) {
                const MeshFace* f = x.faces->items[k];
                if (!f) continue;
                dwg::Entity ve = Header(dwg::Kind::Vertex, r);
                ve.As<dwg::VertexData>().flags = 128;
                for (int c = 0; c < 4; c++)
                    ve.As<dwg::VertexData>().index[c] = int16_t(f->vertex[c]);
                vs.push_back(std::move(ve));
                faces++;
            }
            // In a polyface mesh these two fields hold the numbers of points and faces. They are
            // set after the loops because null entries are skipped, and the counts must match what
            // was really added.
            e.As<dwg::PolylineData>().meshM = points;
            e.As<dwg::PolylineData>().meshN = faces;
            return AddSequence(block, std::move(e), std::move(vs), r);
        }
        case kRecTrace:
        case kRecSolid: {
            const auto& x = static_cast<const TraceRecord&>(r);
            dwg::Entity e = Header(r.kind == kRecSolid ? dwg::Kind::Solid : dwg::Kind::Trace, r);
            e.header.thickness = x.thickness;
            e.header.extrusion = V3(x.normal);
            // The entity has room for four corners, so further ones in the list are not read. A
            // missing corner keeps the value the entity starts with.
            for (int32_t k = 0; x.corners && k < x.corners->count && k < 4; k++)
                if (x.corners->items[k]) e.As<dwg::FaceData>().corner[k] = V3(*x.corners->items[k]);
            return Add(block, std::move(e));
        }
        case kRecFace: {
            const auto& x = static_cast<const FaceRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Face3D, r);
            dwg::FaceData& f = e.As<dwg::FaceData>();
            for (int32_t k = 0; x.corners && k < x.corners->count && k < 4; k++) {
                if (!x.corners->items[k]) continue;
                f.corner[k] = V3(x.corners->items[k]->position);
                // An edge that is not shown sets its bit, the reverse of what EntityOf does.
                // Corners marked 0, 1, 0, 1 give 1 + 4 = 5.
                if (!(x.corners->items[k]->edge & 1)) f.invisibleEdges |= int16_t(1 << k);
            }
            return Add(block, std::move(e));
        }
        case kRecHatch: {
            const auto& x = static_cast<const HatchRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::Hatch, r);
            dwg::HatchData& h = e.As<dwg::HatchData>();
            e.header.extrusion = V3(x.normal);
            HatchOf(x, h);
            // The test has to wait until the loops are converted, because a record may have loops
            // of which none can be written. A hatch without a boundary is dropped.
            if (h.paths.empty()) {
                dropped++;
                return;
            }
            return Add(block, std::move(e));
        }
        case kRecXLine:
        case kRecRay: {
            const auto& x = static_cast<const XLineRecord&>(r);
            dwg::Entity e = Header(r.kind == kRecRay ? dwg::Kind::Ray : dwg::Kind::XLine, r);
            e.As<dwg::RayData>() = {V3(x.base), V3(x.direction)};
            return Add(block, std::move(e));
        }
        case kRecMLine: {
            const auto& x = static_cast<const MLineRecord&>(r);
            dwg::Entity e = Header(dwg::Kind::MLine, r);
            dwg::MLineData& m = e.As<dwg::MLineData>();
            m.scale = x.scale;
            m.justification = x.justification;
            // Bit 1 is set on every multiline written here, while the other three move back up to
            // 2, 4 and 8.
            m.flags = int16_t(1 | (x.flags2 & 1 ? 2 : 0) | (x.flags2 & 2 ? 4 : 0) |
                              (x.flags2 & 4 ? 8 : 0));
            e.header.extrusion = V3(x.normal);
            for (int32_t k = 0; x.vertices && k < x.vertices->count; k++) {
                const MLineVertexRecord* vr = x.vertices->items[k];
                if (!vr) continue;
                dwg::MLineVertex v;
                v.position = V3(vr->point), v.direction = V3(vr->axis), v.miter = V3(vr->miter);
                // A missing parameter record still adds two empty lists. Leaving it out would move
                // the parameters of the later elements to the wrong lines.
                for (int32_t l = 0; vr->parameters && l < vr->parameters->count; l++) {
                    const MLineParametersRecord* pr = vr->parameters->items[l];
                    dwg::Vec<double> seg, fill;
                    for (int32_t j = 0; pr && pr->segments && j < pr->segments->count; j++)
                        seg.push_back(pr->segments->items[j]);
                    for (int32_t j = 0; pr && pr->areaFills && j < pr->areaFills->count; j++)
                        fill.push_back(pr->areaFills->items[j]);
                    v.parameters.push_back(seg);
                    v.fillParameters.push_back(fill);
                }
                // The line count is the largest number of elements found at a vertex, so a vertex
                // with fewer does not lower it.
                m.lineCount = std::max(m.lineCount, int16_t(v.parameters.size()));
                m.vertices.push_back(v);
            }
            if (m.vertices.empty()) {
                dropped++;
                return;
            }
            // The start point is not in the record and is taken from the first vertex. The test
            // for an empty list above must therefore stay before it.
            m.start = m.vertices[0].position;
            return Add(block, std::move(e));
        }
        default:
            // What has no case above is counted and not written. Dimensions, leaders and proxies
            // are among these, although the reading side makes records for them.
            dropped++;
            return;  // block markers, and kinds without their data
        }
    }

    void AddSequence(dwg::Handle block, dwg::Entity&& head, std::vector<dwg::Entity>&& vs,
                     const EntityRecord& r)
    {
        // The sequence is bound to this order: the polyline, its vertices, then the SEQEND. A
        // reader gives the vertices to the polyline before them, so nothing else may be added to
        // the block in between.
        Add(block, std::move(head));
        for (dwg::Entity& v : vs) Add(block, std::move(v));
        Add(block, Header(dwg::Kind::SeqEnd, r));
    }

    dwg::Drawing* d_;
    const RootRecord& root_;
    dwg::Handle byLayer_ = 0, byBlock_ = 0;
    // Each maps a handle of the tree to the one the new drawing gave the same thing. They are
    // separate by table, so a layer's handle looked up among the styles gives 0 and not a wrong
    // record.
    std::map<int64_t, dwg::Handle> lineTypes_, layers_, styles_, blocks_;
    std::unordered_map<std::string, dwg::Handle> starNames_;  // upper case, the first of each
    // The first so many blocks of the drawing are in the index. The count and starLast_ belong
    // together, and StarBlock updates both.
    size_t starIndexed_ = 0;
    dwg::Handle starLast_ = 0;
};

// The export dialog's version codes.
dwg::Version VersionOfCode(int32_t code)
{
    // A code not listed, such as 7, gives Unknown. DwgSave refuses that before it makes a drawing
    // or touches the file.
    switch (code) {
    case 4:
        return dwg::Version::AC1009;
    case 5:
        return dwg::Version::AC1012;
    case 6:
        return dwg::Version::AC1014;
    case 8:
        return dwg::Version::AC1015;
    case 9:
        return dwg::Version::AC1018;
    case 10:
        return dwg::Version::AC1021;
    default:
        return dwg::Version::Unknown;
    }
}

}  // namespace

EXPORT int32_t GetDllVersion() { return kLibraryVersion; }

// The text is static and belongs to the library, so the caller must not free it.
EXPORT const char* GetDwgVersion() { return kVersionText; }

// Present for the program's check; there is nothing to set up or tear down.
EXPORT void DwgInit() { }
EXPORT void DwgUnInit() { }

EXPORT velkdwg::RootRecord* DwgLoad(const char* path, int32_t* flags)
{
    // A caller may pass no flags word. The results then go into this local one, and the code below
    // needs no further tests.
    int32_t ignored = 0;
    if (!flags) flags = &ignored;
    if (!path) {
        *flags |= kFlagCannotRead;
        return nullptr;
    }
    // The drawing belongs to this function from here on and is closed on the way out, also after a
    // failed build. The tree holds copies and outlives it.
    dwg::Drawing* d = dwg::OpenDrawing(path);
    if (!d) {
        *flags |= kFlagCannotRead;
        return nullptr;
    }
    velkdwg::RootRecord* root = nullptr;
    // An exception must not leave through the C interface, so running out of memory becomes the
    // cannot-read flag. The root is still null then, because the assignment did not take place.
    try {
        root = TreeBuilder(*d).Build(path);
        // The mark for a repaired file is set after the tree is complete, so it comes together
        // with a tree and not with a failed load.
        if (d->recovered) *flags |= kFlagRecovered;
    } catch (const std::bad_alloc&) {
        *flags |= kFlagCannotRead;
    }
    dwg::CloseDrawing(d);
    return root;
}

// The tree was allocated in this library and has to be freed here. A program with another runtime
// would hand the memory to the wrong heap. A null tree is allowed.
EXPORT void DwgFreeData(velkdwg::RootRecord* root) { delete root; }

namespace {

// One value for the whole library, overwritten by each save and not by a load. A caller has to ask
// for it after its own save and before the next one, and two saves at the same time would mix
// their reasons.
velkdwg::SaveReason gSaveReason = velkdwg::kSaveWritten;

// The codec's last failure as the program tells it.
velkdwg::SaveReason ReasonOfLastFailure()
{
    // The codec's own error goes first, since it is more exact than a system error, which may have
    // nothing to do with the failure. The system error is consulted only when the codec's is
    // neither of these two.
    switch (dwg::LastError()) {
    case dwg::kVersionNotWritten:
        return velkdwg::kSaveNotWritable;
    case dwg::kNoMemory:
        return velkdwg::kSaveNoMemory;
    default:
        break;
    }
    switch (dwg::LastSystemError()) {
    case ENOENT:
        return velkdwg::kSaveNoFolder;
    case EACCES:
    case EPERM:
    case EROFS:
        return velkdwg::kSaveDenied;
    case EBUSY:
        return velkdwg::kSaveInUse;
    case ENOSPC:
        return velkdwg::kSaveDiskFull;
    // An error code not listed, or none at all, still gives an answer: the save was refused
    // without a closer reason.
    default:
        return velkdwg::kSaveRefused;
    }
}

}  // namespace

EXPORT int32_t DwgSave(const char* path, int32_t* flags, const velkdwg::RootRecord* root,
                       int32_t versionCode, int32_t fileKind)
{
    int32_t ignored = 0;
    if (!flags) flags = &ignored;
    // The reason is set before the step that may fail, so the early returns need not set it. This
    // one covers the checks of the arguments and the version.
    gSaveReason = velkdwg::kSaveNotWritable;
    // File kind 2 has one fixed version, and the version code is not looked at for it. For the
    // other two kinds an unknown code ends the save in the test below.
    const dwg::Version version = fileKind == 2 ? dwg::Version::AC1015 : VersionOfCode(versionCode);
    // The order of the tests counts: the kind is known to be 0 to 2 before it is cast to the
    // codec's type and passed to CanWrite.
    if (!path || !root || fileKind < 0 || fileKind > 2 || version == dwg::Version::Unknown ||
        !dwg::CanWrite(dwg::FileKind(fileKind), version)) {
        *flags |= kFlagCannotWrite;
        return 0;
    }
    // From here on the likely failure is memory. This value stays in force both when no drawing
    // can be made and when building or saving throws bad_alloc, as the line that replaces it is
    // then not reached.
    gSaveReason = velkdwg::kSaveNoMemory;
    dwg::Drawing* d = dwg::CreateDrawing(version);
    if (!d) {
        *flags |= kFlagCannotWrite;
        return 0;
    }
    bool saved = false;
    try {
        DrawingBuilder(d, *root).Build();
        saved = dwg::SaveDrawing(d, path, dwg::FileKind(fileKind), version);
        // The reason is fetched before the drawing is closed, so that closing cannot change the
        // codec's last error first.
        gSaveReason = saved ? velkdwg::kSaveWritten : ReasonOfLastFailure();
    } catch (const std::bad_alloc&) {
        saved = false;
    }
    // This is reached after a save, a refusal and a lack of memory alike, so the drawing is freed
    // in each of these cases.
    dwg::CloseDrawing(d);
    if (!saved) *flags |= kFlagCannotWrite;
    return saved ? 1 : 0;
}

EXPORT int32_t DwgSaveReason() { return gSaveReason; }

EXPORT int32_t DwgGetPreviewData(const char* path, velkdwg::PreviewRecord** out)
{
    // Without a place for the result there is nothing to do. Past this point the result is null
    // unless 1 is returned, so a caller can pass it to DwgFreePreviewData in either case.
    if (!out) return 0;
    *out = nullptr;
    if (!path) return 0;
    try {
        dwg::Vec<uint8_t> bmp;
        // The file's BMP less its 14-byte file header: a packed DIB.
        if (!dwg::ReadPreviewBmp(path, &bmp) || bmp.size() <= 14) return 0;
        auto record = std::make_unique<velkdwg::PreviewRecord>();
        auto part = std::make_unique<velkdwg::PreviewPart>();
        // The length leaves out the 14 bytes of the file header, so a BMP of 1094 bytes gives a
        // part of 1080. The test above has made sure that at least one byte remains.
        part->length = int32_t(bmp.size() - 14);
        // The data is held by a bare pointer, which the part's owner here would not free by
        // itself. That is why it is allocated last: nothing after it can throw before the part
        // goes into the record.
        part->data = new uint8_t[size_t(part->length)];
        memcpy(part->data, bmp.data() + 14, size_t(part->length));
        // The picture goes into place 1 of the parts. The caller owns the record from here on and
        // gives it back through DwgFreePreviewData.
        record->parts[1] = part.release();
        *out = record.release();
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

EXPORT void DwgFreePreviewData(velkdwg::PreviewRecord* record)
{
    if (!record) return;
    for (velkdwg::PreviewPart* part : record->parts) {
        if (!part) continue;
        // The bytes came from an array new and need the array form of delete. They have to go
        // before the part, which holds the only pointer to them.
        delete[] part->data;
        delete part;
    }
    delete record;
}
