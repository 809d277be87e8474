// The drawing model's names, look-ups and the contents every drawing has (model.h).
#include "libs/dwg/model.h"

#include <cstring>

namespace dwg {

namespace {

// Maps versions and entity kinds to their texts and back by two tables, finds records by handle or
// name, and reads and writes header variables. It also fills in what a drawing needs before other
// code can count on it. The searches are linear scans that give pointers into the drawing's lists,
// so a pointer goes stale once its list grows or shifts. CompleteDrawing registers the handles in
// use, then adds tables, blocks, dictionaries and layouts in the order they refer to one another.
// NewDrawing runs it on an empty drawing, and CompleteNewBlock does the block part for one block.
struct VersionName {
    Version version;
    const char* code;
    const char* release;
};
// Each code has exactly six characters, and VersionFromString relies on that when it compares six
// bytes. Version::Unknown has no row, so both name functions fall through to their defaults for
// it.
const VersionName kVersions[] = {
    {Version::AC1_40, "AC1.40", "Release 1.4"},  {Version::AC1_50, "AC1.50", "Release 2.0"},
    {Version::AC2_10, "AC2.10", "Release 2.10"}, {Version::AC1001, "AC1001", "Release 2.2"},
    {Version::AC1002, "AC1002", "Release 2.5"},  {Version::AC1003, "AC1003", "Release 2.6"},
    {Version::AC1004, "AC1004", "Release 9"},    {Version::AC1006, "AC1006", "Release 10"},
    {Version::AC1009, "AC1009", "Release 12"},   {Version::AC1012, "AC1012", "Release 13"},
    {Version::AC1014, "AC1014", "Release 14"},   {Version::AC1015, "AC1015", "AutoCAD 2000"},
    {Version::AC1018, "AC1018", "AutoCAD 2004"}, {Version::AC1021, "AC1021", "AutoCAD 2007"},
    {Version::AC1024, "AC1024", "AutoCAD 2010"}, {Version::AC1027, "AC1027", "AutoCAD 2013"},
    {Version::AC1032, "AC1032", "AutoCAD 2018"},
};

// The function KindName further down has the same name, so the bare name does not serve as the
// type there; the loops over kKinds use const auto& instead.
struct KindName {
    Kind kind;
    const char* name;
};
// Each kind and each name occurs once, so a name from KindName leads back to the same kind through
// KindFromName. A kind without a row has no name.
const KindName kKinds[] = {
    {Kind::Line, "LINE"},
    {Kind::Point, "POINT"},
    {Kind::Circle, "CIRCLE"},
    {Kind::Shape, "SHAPE"},
    {Kind::Ellipse, "ELLIPSE"},
    {Kind::Spline, "SPLINE"},
    {Kind::Text, "TEXT"},
    {Kind::Arc, "ARC"},
    {Kind::Trace, "TRACE"},
    {Kind::Region, "REGION"},
    {Kind::Solid, "SOLID"},
    {Kind::Block, "BLOCK"},
    {Kind::EndBlk, "ENDBLK"},
    {Kind::Insert, "INSERT"},
    {Kind::AttDef, "ATTDEF"},
    {Kind::Attrib, "ATTRIB"},
    {Kind::SeqEnd, "SEQEND"},
    {Kind::Polyline, "POLYLINE"},
    {Kind::Vertex, "VERTEX"},
    {Kind::Face3D, "3DFACE"},
    {Kind::Dimension, "DIMENSION"},
    {Kind::Solid3D, "3DSOLID"},
    {Kind::Ray, "RAY"},
    {Kind::XLine, "XLINE"},
    {Kind::MText, "MTEXT"},
    {Kind::Leader, "LEADER"},
    {Kind::Tolerance, "TOLERANCE"},
    {Kind::MLine, "MLINE"},
    {Kind::Body, "BODY"},
    {Kind::LwPolyline, "LWPOLYLINE"},
    {Kind::ArcAlignedText, "ARCALIGNEDTEXT"},
    {Kind::Hatch, "HATCH"},
    {Kind::Proxy, "ACAD_PROXY_ENTITY"},
};

// Compares without regard to the case of the letters a to z; other bytes must match exactly. Thus
// "*ACTIVE" equals "*Active".
bool SameName(const Str& a, const char* b)
{
    size_t n = strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; i++) {
        // Works on copies, so neither name changes. Only a to z are shifted: 'a' is 97 and becomes
        // 65, 'A', while digits, '*' and '_' pass through.
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Handle 0 stands for no handle and finds nothing, even when a record still has 0 because it has
// not been given one. Of several records with the same handle the first is returned.
template <class T> T* ByHandle(Vec<T>& v, Handle h)
{
    if (!h) return nullptr;
    for (T& t : v)
        if (t.handle == h) return &t;
    return nullptr;
}

// A null name finds nothing. When names differ only by case, the first in list order is returned,
// so the position in the list matters.
template <class T> T* ByName(Vec<T>& v, const char* name)
{
    if (!name) return nullptr;
    for (T& t : v)
        if (SameName(t.name, name)) return &t;
    return nullptr;
}

// A variable that is present with an empty list of values counts as absent, so the readers below
// fall back to their default instead of reading element 0 of nothing.
const HeaderValue* First(const OrderedMap<Str, Vec<HeaderValue>>& h, const char* name)
{
    auto it = h.find(Str(name));
    if (it == h.end() || it->second.empty()) return nullptr;
    return &it->second[0];
}

}  // namespace

// The result points to a constant string that the caller must not free; a version outside the
// table gives an empty string, not null.
const char* VersionString(Version v)
{
    for (const VersionName& n : kVersions)
        if (n.version == v) return n.code;
    return "";
}

const char* ReleaseName(Version v)
{
    for (const VersionName& n : kVersions)
        if (n.version == v) return n.release;
    return "an unknown release";
}

// The text needs no terminating zero, since its length is tested before six bytes are compared.
// Case counts here, unlike in SameName.
Version VersionFromString(const char* text, size_t length)
{
    if (length != 6) return Version::Unknown;
    for (const VersionName& n : kVersions)
        if (memcmp(n.code, text, 6) == 0) return n.version;
    return Version::Unknown;
}

const char* KindName(Kind k)
{
    for (const auto& n : kKinds)
        if (n.kind == k) return n.name;
    return "";
}

// The length test comes before memcmp, which keeps the comparison inside both strings and stops a
// prefix from matching: "LINE" with length 4 is not taken for "LINETYPE". The name must be in
// capitals as in the table.
Kind KindFromName(const char* name, size_t length)
{
    for (const auto& n : kKinds)
        if (strlen(n.name) == length && memcmp(n.name, name, length) == 0) return n.kind;
    return Kind::None;
}

// The type put into data has to agree with the kind, because readers choose the type for As by the
// kind alone. A new kind with its own data needs a case here, or it gets EmptyData. The header
// keeps its defaults: handle, owner and layer are for the caller to fill in.
Entity MakeEntity(Kind kind)
{
    Entity e;
    e.kind = kind;
    switch (kind) {
    case Kind::Line:
        e.data = LineData();
        break;
    case Kind::Point:
        e.data = PointData();
        break;
    case Kind::Circle:
        e.data = CircleData();
        break;
    case Kind::Arc:
        e.data = ArcData();
        break;
    case Kind::Ellipse:
        e.data = EllipseData();
        break;
    case Kind::Spline:
        e.data = SplineData();
        break;
    // Kinds that share a case share a data type, so code that reads one as TextData can read all
    // three.
    case Kind::Text:
    case Kind::AttDef:
    case Kind::Attrib:
        e.data = TextData();
        break;
    case Kind::MText:
        e.data = MTextData();
        break;
    case Kind::Insert:
        e.data = InsertData();
        break;
    case Kind::Polyline:
        e.data = PolylineData();
        break;
    case Kind::Vertex:
        e.data = VertexData();
        break;
    case Kind::LwPolyline:
        e.data = LwPolylineData();
        break;
    case Kind::Face3D:
    case Kind::Solid:
    case Kind::Trace:
        e.data = FaceData();
        break;
    case Kind::MLine:
        e.data = MLineData();
        break;
    case Kind::Hatch:
        e.data = HatchData();
        break;
    case Kind::Dimension:
        e.data = DimensionData();
        break;
    case Kind::Leader:
        e.data = LeaderData();
        break;
    case Kind::Tolerance:
        e.data = ToleranceData();
        break;
    case Kind::Ray:
    case Kind::XLine:
        e.data = RayData();
        break;
    case Kind::ArcAlignedText:
        e.data = ArcTextData();
        break;
    case Kind::Region:
    case Kind::Solid3D:
    case Kind::Body:
        e.data = AcisData();
        break;
    case Kind::Proxy:
        e.data = ProxyData();
        break;
    case Kind::Shape:
        e.data = ShapeData();
        break;
    // Block, EndBlk and SeqEnd come here: they are markers with a header but no data of their own.
    default:
        e.data = EmptyData();
        break;
    }
    return e;
}

// lastFoundBlock is only a hint. It is tested against the list's size and the handle each time, so
// after blocks are inserted, erased or moved an outdated value costs a scan but does not give a
// wrong block. A search that fails leaves it as it was.
Block* Drawing::FindBlock(Handle h)
{
    // The block found last or the one after it, when that has the handle: callers go through
    // the blocks in order, and handles are unique, so it is the one a scan would find.
    if (h && lastFoundBlock < blocks.size() && blocks[lastFoundBlock].handle == h)
        return &blocks[lastFoundBlock];
    // With block 5 found last and the handle of block 6 wanted, this test succeeds and moves the
    // hint to 6, so a walk through the blocks in order needs no scan.
    if (h && lastFoundBlock + 1 < blocks.size() && blocks[lastFoundBlock + 1].handle == h)
        return &blocks[++lastFoundBlock];
    Block* b = ByHandle(blocks, h);
    if (b) lastFoundBlock = size_t(b - blocks.data());
    return b;
}
// Does not use or move lastFoundBlock, so a search by name leaves a walk by handle undisturbed.
Block* Drawing::FindBlockByName(const char* name) { return ByName(blocks, name); }
Layer* Drawing::FindLayer(Handle h) { return ByHandle(layers, h); }
Layer* Drawing::FindLayerByName(const char* name) { return ByName(layers, name); }
LineType* Drawing::FindLineType(Handle h) { return ByHandle(lineTypes, h); }
LineType* Drawing::FindLineTypeByName(const char* name) { return ByName(lineTypes, name); }
TextStyle* Drawing::FindTextStyle(Handle h) { return ByHandle(textStyles, h); }
TextStyle* Drawing::FindTextStyleByName(const char* name) { return ByName(textStyles, name); }
DimStyle* Drawing::FindDimStyle(Handle h) { return ByHandle(dimStyles, h); }
DimStyle* Drawing::FindDimStyleByName(const char* name) { return ByName(dimStyles, name); }
AppId* Drawing::FindAppIdByName(const char* name) { return ByName(appIds, name); }
MLineStyle* Drawing::FindMLineStyle(Handle h) { return ByHandle(mlineStyles, h); }
Dictionary* Drawing::FindDictionary(Handle h) { return ByHandle(dictionaries, h); }

// The group code decides which field holds the number: codes 60 to 79 are integers, others are
// taken from real[0]. $MEASUREMENT, set with code 70 and the integer 1, reads as 1.0, and
// $LTSCALE, set with code 40, comes from real[0].
double Drawing::HeaderReal(const char* name, double fallback) const
{
    const HeaderValue* v = First(header, name);
    return v ? (v->code >= 60 && v->code < 80 ? double(v->integer) : v->real[0]) : fallback;
}

// Reads the integer field whatever the code is; a value stored as a real is not converted.
int64_t Drawing::HeaderInt(const char* name, int64_t fallback) const
{
    const HeaderValue* v = First(header, name);
    return v ? v->integer : fallback;
}

Str Drawing::HeaderText(const char* name, const char* fallback) const
{
    const HeaderValue* v = First(header, name);
    return v ? v->text : Str(fallback);
}

Vec3 Drawing::HeaderPoint(const char* name, Vec3 fallback) const
{
    const HeaderValue* v = First(header, name);
    return v ? Vec3 {v->real[0], v->real[1], v->real[2]} : fallback;
}

namespace {
// Makes the variable if it is new and otherwise drops its old values, leaving exactly one default
// value. A setter therefore replaces the variable, and nothing from an earlier value or type
// remains in the fields it does not write.
Vec<HeaderValue>& Slot(Drawing& d, const char* name)
{
    Vec<HeaderValue>& v = d.header[Str(name)];
    v.clear();
    v.emplace_back();
    return v;
}
}  // namespace

// The code should lie outside 60 to 79, since HeaderReal would look for such a value in the
// integer field.
void Drawing::SetHeaderReal(const char* name, int16_t code, double value)
{
    HeaderValue& v = Slot(*this, name)[0];
    v.code = code;
    v.real[0] = value;
}

void Drawing::SetHeaderInt(const char* name, int16_t code, int64_t value)
{
    HeaderValue& v = Slot(*this, name)[0];
    v.code = code;
    v.integer = value;
}

void Drawing::SetHeaderText(const char* name, int16_t code, const char* value)
{
    HeaderValue& v = Slot(*this, name)[0];
    v.code = code;
    v.text = value;
}

void Drawing::SetHeaderPoint(const char* name, int16_t code, Vec3 value)
{
    HeaderValue& v = Slot(*this, name)[0];
    v.code = code;
    v.real[0] = value.x;
    v.real[1] = value.y;
    v.real[2] = value.z;
}

namespace {

// Returns the handle and not a pointer, because the next dictionary added can move the list. A
// handle passed in is kept, so references that already name the missing dictionary become valid;
// with 0 a new one is drawn.
Handle AddDictionary(Drawing& d, Handle owner, Handle handle = 0)
{
    Dictionary dict;
    dict.handle = handle ? handle : d.NewHandle();
    dict.owner = owner;
    d.dictionaries.push_back(dict);
    return dict.handle;
}

// Gives 0 both for a missing dictionary and for a missing entry; names are compared without case.
Handle DictEntry(Drawing& d, Handle dict, const char* name)
{
    Dictionary* p = d.FindDictionary(dict);
    if (!p) return 0;
    for (auto& e : p->entries)
        if (SameName(e.first, name)) return e.second;
    return 0;
}

void PutEntry(Drawing& d, Handle dict, const char* name, Handle h)
{
    Dictionary* p = d.FindDictionary(dict);
    if (p) p->entries.emplace_back(Str(name), h);
}

// Makes sure that the named block exists and stands at the given place. Inserting or moving it
// shifts other blocks, so pointers and indexes into d.blocks taken earlier must not be used
// afterwards.
Block& EnsureBlock(Drawing& d, const char* name, size_t place)
{
    Block* b = d.FindBlockByName(name);
    if (!b) {
        Block nb;
        nb.name = name;
        nb.handle = d.NewHandle();
        // The place is limited to the end of the list: place 1 in an empty list would otherwise
        // lie beyond it. The insertion may move the storage, hence the second search by name.
        d.blocks.insert(d.blocks.begin() + std::min(place, d.blocks.size()), nb);
        b = d.FindBlockByName(name);
    } else if (size_t(b - d.blocks.data()) != place && place < d.blocks.size()) {
        // The copy has to be made before the erase, since b points into the list. A block moved
        // from 3 to 0 pushes blocks 0, 1 and 2 up by one.
        Block moved = *b;
        d.blocks.erase(d.blocks.begin() + (b - d.blocks.data()));
        d.blocks.insert(d.blocks.begin() + place, moved);
        b = &d.blocks[place];
    }
    return *b;
}

// Gives the block proper begin and end markers, with handles, layer and owner. The block's own
// handle must be set before, as it becomes the owner, and the layers must exist for the default
// layer.
void CompleteBlockEntities(Drawing& d, Block& b)
{
    if (b.begin.kind != Kind::Block) {
        // A marker of the wrong kind is built anew and only its layer is carried over, so it draws
        // a new handle below.
        Handle layer = b.begin.header.layer;
        b.begin = MakeEntity(Kind::Block);
        b.begin.header.layer = layer;
    }
    if (!b.begin.header.handle) b.begin.header.handle = d.NewHandle();
    if (b.end.kind != Kind::EndBlk) {
        Handle layer = b.end.header.layer;
        b.end = MakeEntity(Kind::EndBlk);
        b.end.header.layer = layer;
    }
    if (!b.end.header.handle) b.end.header.handle = d.NewHandle();
    Handle layer0 = d.layers.empty() ? 0 : d.layers[0].handle;
    if (!b.begin.header.layer) b.begin.header.layer = layer0;
    if (!b.end.header.layer) b.end.header.layer = layer0;
    b.begin.header.owner = b.handle;
    b.end.header.owner = b.handle;
}

}  // namespace

// The order of the steps matters: layers need the Continuous line type, the dimension style needs
// the text style, entities need a layer, and layouts need the two space blocks in their places.
void CompleteDrawing(Drawing& d)
{
    // Handles the file used must not be given out again.
    auto see = [&](Handle h) { d.SeeHandle(h); };
    for (auto& t : d.lineTypes) see(t.handle);
    for (auto& t : d.layers) see(t.handle);
    for (auto& t : d.textStyles) see(t.handle);
    for (auto& t : d.views) see(t.handle);
    for (auto& t : d.ucss) see(t.handle);
    for (auto& t : d.viewports) see(t.handle);
    for (auto& t : d.appIds) see(t.handle);
    for (auto& t : d.dimStyles) see(t.handle);
    for (auto& t : d.dictionaries) see(t.handle);
    for (auto& t : d.mlineStyles) see(t.handle);
    for (auto& t : d.layouts) see(t.handle);
    for (auto& t : d.placeholders) see(t.handle);
    for (auto& b : d.blocks) {
        see(b.handle);
        see(b.begin.header.handle);
        see(b.end.header.handle);
        for (auto& e : b.entities) see(e.header.handle);
    }

    if (!d.FindLineTypeByName("ByBlock")) {
        LineType t;
        t.name = "ByBlock";
        t.handle = d.NewHandle();
        d.lineTypes.insert(d.lineTypes.begin(), t);
    }
    // Also inserted at the front, after ByBlock, so when both were missing the list starts with
    // ByLayer, then ByBlock.
    if (!d.FindLineTypeByName("ByLayer")) {
        LineType t;
        t.name = "ByLayer";
        t.handle = d.NewHandle();
        d.lineTypes.insert(d.lineTypes.begin(), t);
    }
    // From here on a search for Continuous succeeds, which is why the layers below use its result
    // without a null test.
    if (!d.FindLineTypeByName("Continuous")) {
        LineType t;
        t.name = "Continuous";
        t.description = "Solid line";
        t.handle = d.NewHandle();
        d.lineTypes.push_back(t);
    }
    // Afterwards the layer list is not empty, so the uses of d.layers[0] further down have an
    // element to read.
    if (!d.FindLayerByName("0")) {
        Layer l;
        l.name = "0";
        l.handle = d.NewHandle();
        l.lineType = d.FindLineTypeByName("Continuous")->handle;
        d.layers.insert(d.layers.begin(), l);
    }
    for (Layer& l : d.layers)
        if (!l.lineType) l.lineType = d.FindLineTypeByName("Continuous")->handle;
    if (!d.FindTextStyleByName("Standard")) {
        TextStyle s;
        s.name = "Standard";
        s.handle = d.NewHandle();
        d.textStyles.insert(d.textStyles.begin(), s);
    }
    if (!d.FindDimStyleByName("Standard")) {
        DimStyle s;
        s.name = "Standard";
        s.handle = d.NewHandle();
        s.textStyle = d.FindTextStyleByName("Standard")->handle;
        d.dimStyles.insert(d.dimStyles.begin(), s);
    }
    if (!d.FindAppIdByName("ACAD")) {
        AppId a;
        a.name = "ACAD";
        a.handle = d.NewHandle();
        d.appIds.insert(d.appIds.begin(), a);
    }
    bool active = false;
    for (auto& v : d.viewports)
        if (SameName(v.name, "*Active")) active = true;
    if (!active) {
        ViewportRecord v;
        v.name = "*Active";
        v.handle = d.NewHandle();
        v.aspect = 1.5;
        v.centre = {7.5, 5};
        d.viewports.insert(d.viewports.begin(), v);
    }

    // Model space goes first, because placing it at 0 shifts the rest; placing paper space at 1
    // then leaves it alone. From paper space, A, model space the first call makes model space,
    // paper space, A, and the second changes nothing. ModelSpaceExtents and the layouts below rely
    // on index 0 being model space.
    EnsureBlock(d, "*Model_Space", 0);
    EnsureBlock(d, "*Paper_Space", 1);
    for (Block& b : d.blocks) CompleteBlockEntities(d, b);
    for (Block& b : d.blocks)
        for (Entity& e : b.entities) {
            // The owner is overwritten for every entity, while the layer is replaced only when it
            // is 0 or names no layer in the drawing.
            if (!e.header.handle) e.header.handle = d.NewHandle();
            e.header.owner = b.handle;
            if (!e.header.layer || !d.FindLayer(e.header.layer))
                e.header.layer = d.layers[0].handle;
        }

    // The objects: named-objects dictionary, groups, multiline styles, layouts.
    if (!d.namedObjects || !d.FindDictionary(d.namedObjects))
        d.namedObjects = AddDictionary(d, 0, d.namedObjects);
    Handle groups = DictEntry(d, d.namedObjects, "ACAD_GROUP");
    if (!groups || !d.FindDictionary(groups)) {
        groups = AddDictionary(d, d.namedObjects);
        PutEntry(d, d.namedObjects, "ACAD_GROUP", groups);
    }
    Handle styles = DictEntry(d, d.namedObjects, "ACAD_MLINESTYLE");
    if (!styles || !d.FindDictionary(styles)) {
        styles = AddDictionary(d, d.namedObjects);
        PutEntry(d, d.namedObjects, "ACAD_MLINESTYLE", styles);
    }
    // The default style has two lines, at 0.5 and -0.5, so they lie 1 apart about the axis.
    if (d.mlineStyles.empty()) {
        MLineStyle s;
        s.handle = d.NewHandle();
        s.owner = styles;
        s.name = "Standard";
        MLineElement a, b;
        a.offset = 0.5;
        b.offset = -0.5;
        s.elements.push_back(a);
        s.elements.push_back(b);
        d.mlineStyles.push_back(s);
    }
    for (MLineStyle& s : d.mlineStyles) {
        // Names are compared without case, and an entry already under the name stays as it is; of
        // two styles with the same name, only one gets an entry here.
        if (!DictEntry(d, styles, s.name.c_str())) PutEntry(d, styles, s.name.c_str(), s.handle);
        s.owner = styles;
    }
    Handle layouts = DictEntry(d, d.namedObjects, "ACAD_LAYOUT");
    if (!layouts || !d.FindDictionary(layouts)) {
        layouts = AddDictionary(d, d.namedObjects);
        PutEntry(d, d.namedObjects, "ACAD_LAYOUT", layouts);
    }
    // Looks for the layout by its block's handle and not by its name, so a layout called something
    // else keeps its name and tab order. The name and tab passed in serve only a layout made here.
    auto ensureLayout = [&](const char* name, size_t blockIndex, int16_t tab) {
        Block& b = d.blocks[blockIndex];
        Layout* found = nullptr;
        for (Layout& l : d.layouts)
            if (l.block == b.handle) found = &l;
        if (!found) {
            Layout l;
            l.handle = d.NewHandle();
            l.name = name;
            l.block = b.handle;
            l.tabOrder = tab;
            l.flags = blockIndex == 0 ? 1 : 0;
            d.layouts.push_back(l);
            // Taken after push_back, since adding to the list can move the layouts.
            found = &d.layouts.back();
        }
        found->owner = layouts;
        if (!DictEntry(d, layouts, found->name.c_str()))
            PutEntry(d, layouts, found->name.c_str(), found->handle);
        d.blocks[blockIndex].layout = found->handle;
    };
    ensureLayout("Model", 0, 0);
    ensureLayout("Layout1", 1, 1);
}

// The drawing must already have a layer, because entities without a valid one get d.layers[0]. The
// block's handle is registered but not drawn, so the caller sets it first; the block is not added
// to d.blocks either.
void CompleteNewBlock(Drawing& d, Block& b)
{
    // In the order CompleteDrawing takes them: the handles it has seen, then the markers' and
    // the entities' new ones.
    d.SeeHandle(b.handle);
    d.SeeHandle(b.begin.header.handle);
    d.SeeHandle(b.end.header.handle);
    for (auto& e : b.entities) d.SeeHandle(e.header.handle);
    CompleteBlockEntities(d, b);
    for (Entity& e : b.entities) {
        if (!e.header.handle) e.header.handle = d.NewHandle();
        e.header.owner = b.handle;
        if (!e.header.layer || !d.FindLayer(e.header.layer)) e.header.layer = d.layers[0].handle;
    }
}

// The caller owns the drawing and has to delete it. The header variables are set here because
// CompleteDrawing adds records and objects but no header variables.
Drawing* NewDrawing(Version version)
{
    Drawing* d = new Drawing;
    d->version = version;
    d->SetHeaderText("$ACADVER", 1, VersionString(version));
    d->SetHeaderText("$DWGCODEPAGE", 3, "ANSI_1252");
    d->SetHeaderPoint("$INSBASE", 10, {0, 0, 0});
    d->SetHeaderPoint("$EXTMIN", 10, {0, 0, 0});
    d->SetHeaderPoint("$EXTMAX", 10, {0, 0, 0});
    d->SetHeaderPoint("$LIMMIN", 10, {0, 0, 0});
    d->SetHeaderPoint("$LIMMAX", 10, {420, 297, 0});
    d->SetHeaderReal("$LTSCALE", 40, 1);
    d->SetHeaderReal("$TEXTSIZE", 40, 2.5);
    d->SetHeaderInt("$MEASUREMENT", 70, 1);
    CompleteDrawing(*d);
    return d;
}

// Counts over all blocks, model and paper space included, and each block once however often it is
// inserted: a block with 3 lines referenced ten times adds 3. The begin and end markers are
// outside the entities lists and are not counted.
size_t CountEntities(const Drawing& d, Kind kind)
{
    size_t n = 0;
    for (const Block& b : d.blocks)
        for (const Entity& e : b.entities)
            if (e.kind == kind) n++;
    return n;
}

}  // namespace dwg
