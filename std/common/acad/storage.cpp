// The ACad3 model section and the ACad3Data values of the drawing file.
#include "std/common/acad/storage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/surface/surface.h"
#include "std/common/acad/acis.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/surfaces.h"
#include "std/common/binstr.h"

// Writes the ACad3 model section and the ACad3Data values as one flat binary stream and reads them
// back, with paired Put and Get functions that must agree field by field, because the stream
// carries no tags between fields. Handles go out as small integers and come back as eight-byte
// keys that are looked up in the model's amap. The section has to go before the data values in
// both directions: saving it restarts the handle ids, and loading it fills the map through which
// later references resolve. Loading collects new records in a Pending and registers them once the
// error count shows that the whole section was read. The functions at the end tie saving, loading,
// freeing and copying of a value to its property.
ZR_SOURCE_NAME("std/common/acad/storage");

namespace {

// Supplies the objects whose data decides what a save keeps. While it is null the object list is
// empty, and the section is written as absent.
ACad3DataSourceFn gSource = nullptr;
std::string gReadFolder;
// Keeps the notice about a linked file that could not be loaded to one per section read;
// LoadACad3ModelSection sets it back to false.
bool gLoadNoticeShown = false;

// The identities of one save: 1, 2, ... in the order handles are first written.
std::unordered_map<const ACad3Handle*, int32_t>& SaveIds()
{
    // Keyed by the address of the handle, so a handle must stay alive for the whole save. The map
    // outlives SaveACad3ModelSection on purpose of use: data values written afterwards find the
    // ids given there.
    static std::unordered_map<const ACad3Handle*, int32_t> ids;
    return ids;
}

// Used on the reading side alone. The writers here make no version test and emit one layout, so a
// new field needs a version check in its reader.
int32_t Version() { return BinLoadVersion(); }

// Takes the error count noted at the start of a read, so errors reported before that point do not
// make the current read fail.
bool Failed(int errors) { return BinErrorCount() != errors; }

long Left()
{
    // A position past the end gives a negative difference, which becomes 0 so that GetCount then
    // refuses any count above zero.
    const long left = BinFileLength() - BinTell();
    return left < 0 ? 0 : left;
}

// A count read from the stream: refused (signalled) when the bytes left cannot hold `each`
// bytes per element.
int32_t GetCount(long each)
{
    const int32_t count = BinGetInt();
    // Dividing the bytes left avoids the overflow that count * each could cause. With 100 bytes
    // left and 24 per element, 100 / 24 is 4, so a count of 5 is refused and 4 passes.
    if (count < 0 || (each > 0 && count > Left() / each)) {
        IOSignalException("ACad3CountBeyondEnd", kZrSourceName, __LINE__);
        // If the signal returns, a count of zero makes the caller's loop run no times; the caller
        // notices the failure through the error count.
        return 0;
    }
    return count;
}

ACad3Key GetKey()
{
    ACad3Key key {};
    // A key cut short by the end of the stream is dropped whole, so a half-read key cannot match
    // some other handle in the map.
    if (BinGetBytes(key.data(), 8) != 8) key = ACad3Key {};
    return key;
}
void PutKey(const ACad3Key& key)
{
    for (uint8_t b : key) BinPutByte(b);
}

// Creates a handle and files it under the key, which is what lets LoadACad3HandleRef find it
// later. Without a model or with a zero key the result is null, so a record's own handle can be
// null too.
ACad3Handle* Define(const ACad3Key& key)
{
    ACad3Model* m = GetACad3Model();
    if (IsZeroACad3Key(key) || !m) return nullptr;
    ACad3Handle* h = NewACad3Handle(m);
    ACad3MapPut(m->amap.get(), key, h);
    return h;
}
// For places where the stream introduces a handle instead of referring to one. Reading such a
// place with LoadACad3HandleRef would look up a key that has not been filed yet.
ACad3Handle* DefineRef() { return Define(GetKey()); }

std::string GetText(size_t field)
{
    std::string s;
    StdGetStr(&s);
    // The string is read in full and cut afterwards, so the stream stays in step however long it
    // was. The limit counts a closing zero: GetText(40) keeps at most 39 characters. A field of 0
    // would wrap field - 1 round to a huge number and cut nothing.
    if (s.size() > field - 1) s.resize(field - 1);
    return s;
}

void PutP3(const ACad3Point& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
    BinPutReal(p.z);
}
ACad3Point GetP3()
{
    ACad3Point p;
    // Separate statements fix the order x, y, z; as arguments of one call the three reads could
    // happen in any order. A point takes 24 bytes, the figure that the GetCount calls rely on.
    p.x = BinGetReal();
    p.y = BinGetReal();
    p.z = BinGetReal();
    return p;
}
void PutP2(const ACad3Point2& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
}
ACad3Point2 GetP2()
{
    ACad3Point2 p;
    p.x = BinGetReal();
    p.y = BinGetReal();
    return p;
}

void PutStrs(const std::vector<std::string>& list) { StdPutStrList(list); }
void GetStrs(std::vector<std::string>* list, size_t field)
{
    StdGetStrList(list);
    // The cut applies per string, with the same closing zero counted as in GetText; the number of
    // strings is left as it was read.
    for (auto& s : *list)
        if (s.size() > field - 1) s.resize(field - 1);
}

// ---- ACIS bodies ----

// The converter's model goes as a list: the form's name with its version, then the lines of the
// Viz3I text form. Files of before kept an empty list here; a body read without a model (from
// them, or in a form this program does not know) is converted again when it is asked for.
constexpr const char* kBodyModelForm = "body model 1";

void PutBody(const ACad3Payload& p)
{
    PutP3(p.p[0]);
    PutStrs(p.pieces);
    BinPutByte(p.b[0]);
    std::vector<std::string> model = ACad3BodyModelLines(p.acis.get());
    // The form's name goes in front of real lines only. A body without a model is written as an
    // empty list, which GetBody takes as nothing to restore.
    if (!model.empty()) model.insert(model.begin(), kBodyModelForm);
    PutStrs(model);
}

void GetBody(ACad3Payload& p)
{
    p.p[0] = GetP3();
    GetStrs(&p.pieces, 1 << 20);
    p.b[0] = static_cast<uint8_t>(BinGetByte());
    std::vector<std::string> model;
    GetStrs(&model, 1 << 16);
    // Both cases return after the list has been consumed, so the next entity is read from the
    // right place. p.acis then stays unset.
    if (model.empty() || model.front() != kBodyModelForm) return;
    // The first entry is the form's name and not part of the model, so it has to go before the
    // lines are converted back.
    model.erase(model.begin());
    p.acis = ACad3BodyModelFromLines(model);
}

// ---- hatches ----

void PutHatchEdge(const ACad3HatchEdge& e)
{
    // The type comes first because it decides the layout of everything after it; GetHatchEdge
    // switches on the same value.
    BinPutShort(e.type);
    switch (e.type) {
    case 1:
        PutP2(e.a);
        PutP2(e.b);
        break;
    case 2:
        PutP2(e.a);
        BinPutReal(e.radius);
        BinPutReal(e.start);
        BinPutReal(e.end);
        BinPutShort(e.counterClockwise);
        break;
    case 3:
        PutP2(e.a);
        PutP2(e.b);
        BinPutReal(e.radius);
        BinPutReal(e.start);
        BinPutReal(e.end);
        BinPutShort(e.counterClockwise);
        break;
    // The layout that GetHatchEdge expects under type 4: degree, two flags, a counted list of
    // knots, then a counted list of controls.
    default:
        BinPutInt(e.degree);
        BinPutShort(e.rational);
        BinPutShort(e.periodic);
        BinPutInt(static_cast<int32_t>(e.knots.size()));
        for (double k : e.knots) BinPutReal(k);
        BinPutInt(static_cast<int32_t>(e.controls.size()));
        for (size_t i = 0; i < e.controls.size(); i++) {
            PutP2(e.controls[i]);
            // A rational edge has one weight behind each control, making 24 bytes per control
            // instead of 16. A missing weight is written as 1 so that the number of reals still
            // matches the count.
            if (e.rational) BinPutReal(i < e.weights.size() ? e.weights[i] : 1);
        }
        break;
    }
}

void PutHatch(const ACad3Hatch& h)
{
    PutP3(h.elevation);
    BinPutStr(h.pattern.c_str());
    BinPutInt(h.solid);
    BinPutInt(h.associative);
    // Holds a place in the layout. GetHatch reads and drops an integer here and at the two later
    // zeros, so taking one out would shift the fields behind it.
    BinPutInt(0);
    BinPutInt(h.style);
    BinPutInt(h.patternType);
    BinPutReal(h.angle);
    BinPutReal(h.scale);
    BinPutInt(h.doubled);
    BinPutInt(0);
    BinPutReal(h.pixelSize);
    BinPutInt(0);
    BinPutInt(static_cast<int32_t>(h.paths.size()));
    for (const auto& path : h.paths) {
        BinPutInt(path.flags);
        // Bit 2 of the flags chooses between a list of points and a list of edges. Flags of 3 give
        // points, since 3 & 2 is 2; flags of 5 give edges, since 5 & 2 is 0. GetHatch makes the
        // same test.
        if (path.flags & 2) {
            BinPutShort(path.hasBulge);
            BinPutShort(path.closed);
            BinPutInt(static_cast<int32_t>(path.points.size()));
            for (size_t i = 0; i < path.points.size(); i++) {
                PutP2(path.points[i]);
                // A bulge list shorter than the point list is filled up with 0, because the reader
                // expects one real behind each point when hasBulge is set.
                if (path.hasBulge) BinPutReal(i < path.bulges.size() ? path.bulges[i] : 0);
            }
        } else {
            BinPutInt(static_cast<int32_t>(path.edges.size()));
            for (const auto& e : path.edges) PutHatchEdge(e);
        }
        BinPutInt(0);  // source objects: the boundary's associations are not kept
    }
    BinPutInt(static_cast<int32_t>(h.lines.size()));
    for (const auto& l : h.lines) {
        BinPutReal(l.angle);
        BinPutReal(l.base.x);
        BinPutReal(l.base.y);
        BinPutReal(l.offset.x);
        BinPutReal(l.offset.y);
        // The dash count goes out twice. GetHatch skips the first and checks the second against
        // the bytes left.
        BinPutInt(static_cast<int32_t>(l.dashes.size()));
        BinPutInt(static_cast<int32_t>(l.dashes.size()));
        for (double d : l.dashes) BinPutReal(d);
    }
    BinPutInt(static_cast<int32_t>(h.seeds.size()));
    for (const auto& q : h.seeds) PutP2(q);
}

// False when an edge of an unknown type leaves the rest unreadable.
bool GetHatchEdge(ACad3HatchEdge* e)
{
    e->type = BinGetShort();
    switch (e->type) {
    case 1:
        e->a = GetP2();
        e->b = GetP2();
        return true;
    case 2:
        e->a = GetP2();
        e->radius = BinGetReal();
        e->start = BinGetReal();
        e->end = BinGetReal();
        e->counterClockwise = BinGetShort();
        return true;
    case 3:
        e->a = GetP2();
        e->b = GetP2();
        e->radius = BinGetReal();
        e->start = BinGetReal();
        e->end = BinGetReal();
        e->counterClockwise = BinGetShort();
        return true;
    case 4: {
        e->degree = BinGetInt();
        e->rational = BinGetShort();
        e->periodic = BinGetShort();
        const int32_t knots = GetCount(8);
        for (int32_t i = 0; i < knots; i++) e->knots.push_back(BinGetReal());
        // A control is two reals, with a third for its weight when the edge is rational, so
        // rational has to be read before this count can be checked.
        const int32_t controls = GetCount(e->rational ? 24 : 16);
        for (int32_t i = 0; i < controls; i++) {
            e->controls.push_back(GetP2());
            if (e->rational) e->weights.push_back(BinGetReal());
        }
        return true;
    }
    // The length of an unknown edge cannot be told, so there is no way to step over it to the next
    // one. False makes GetHatch stop reading.
    default:
        IOSignalException("ACad3UnknownHatchEdge", kZrSourceName, __LINE__);
        return false;
    }
}

// Files older than 416 have no paths.
void GetHatch(ACad3Hatch* h)
{
    h->elevation = GetP3();
    h->pattern = GetText(512);
    // These values are 16 bits wide in memory but 32 in the stream, as PutHatch writes them, so
    // four bytes must be read before narrowing.
    h->solid = static_cast<int16_t>(BinGetInt());
    h->associative = static_cast<int16_t>(BinGetInt());
    BinGetInt();
    h->style = static_cast<int16_t>(BinGetInt());
    h->patternType = static_cast<int16_t>(BinGetInt());
    h->angle = BinGetReal();
    h->scale = BinGetReal();
    h->doubled = static_cast<int16_t>(BinGetInt());
    BinGetInt();
    h->pixelSize = BinGetReal();
    BinGetInt();
    // Eight bytes is a floor and not the real size: an edge path with no edges already takes 12,
    // for its flags, its edge count and the closing zero. The pattern lines and seeds below are
    // read whatever the version.
    const int32_t paths = Version() >= 416 ? GetCount(8) : 0;
    for (int32_t n = 0; n < paths; n++) {
        ACad3HatchPath path;
        path.flags = BinGetInt();
        if (path.flags & 2) {
            path.hasBulge = BinGetShort();
            path.closed = BinGetShort();
            const int32_t count = GetCount(path.hasBulge ? 24 : 16);
            for (int32_t i = 0; i < count; i++) {
                path.points.push_back(GetP2());
                if (path.hasBulge) path.bulges.push_back(BinGetReal());
            }
        } else {
            // 18 bytes is the smallest edge, a type 4 one without knots or controls: 2 for the
            // type, 4 for the degree, 2 + 2 for the flags and 4 + 4 for the two counts.
            const int32_t count = GetCount(2 + 16);
            for (int32_t i = 0; i < count; i++) {
                ACad3HatchEdge e;
                // The path in progress is dropped, while paths finished earlier stay in the hatch.
                // Lines and seeds are not read.
                if (!GetHatchEdge(&e)) return;
                path.edges.push_back(std::move(e));
            }
        }
        if (BinGetInt() != 0) {
            // The flag lasts as long as the program runs, so the report appears once and not for
            // each path.
            static bool told = false;
            if (!told) ZR_ERROR("ERROR", "Error");
            told = true;
        }
        h->paths.push_back(std::move(path));
    }
    // A pattern line has five reals and two counts, 48 bytes, before its dashes.
    const int32_t lines = GetCount(5 * 8 + 8);
    for (int32_t n = 0; n < lines; n++) {
        ACad3PatternLine l;
        l.angle = BinGetReal();
        l.base.x = BinGetReal();
        l.base.y = BinGetReal();
        l.offset.x = BinGetReal();
        l.offset.y = BinGetReal();
        // Drops the first of the two equal dash counts; the loop below uses the second.
        BinGetInt();
        const int32_t dashes = GetCount(8);
        for (int32_t i = 0; i < dashes; i++) l.dashes.push_back(BinGetReal());
        h->lines.push_back(std::move(l));
    }
    const int32_t seeds = GetCount(16);
    for (int32_t n = 0; n < seeds; n++) h->seeds.push_back(GetP2());
}

// ---- fields kept in their stored order ----

void PutFields(const std::vector<ACad3Field>& fields)
{
    // The type letters themselves are not written. The reader must therefore hold a list with the
    // same types in the same order, and changing that list changes the file layout.
    for (const auto& f : fields) {
        switch (f.type) {
        case 'b':
            BinPutByte(static_cast<uint8_t>(f.i));
            break;
        case 's':
            BinPutShort(static_cast<int16_t>(f.i));
            break;
        case 'i':
            BinPutInt(f.i);
            break;
        case 'd':
            BinPutReal(f.d[0]);
            break;
        case '2':
            BinPutReal(f.d[0]), BinPutReal(f.d[1]);
            break;
        case '3':
            BinPutReal(f.d[0]), BinPutReal(f.d[1]), BinPutReal(f.d[2]);
            break;
        case 'S':
            BinPutStr(f.s.c_str());
            break;
        // Handles of both kinds end here. The distinction between a defined handle ('H') and a
        // mere reference matters to GetFields alone, since both go out as the same eight bytes.
        default:
            SaveACad3HandleRef(f.h);
            break;
        }
    }
}

void GetFields(std::vector<ACad3Field>* fields)
{
    // Fills in a list that already has its types; an empty list reads nothing. Callers pass the
    // list of a freshly made record.
    for (auto& f : *fields) {
        switch (f.type) {
        case 'b':
            f.i = BinGetByte();
            break;
        case 's':
            f.i = BinGetShort();
            break;
        case 'i':
            f.i = BinGetInt();
            break;
        case 'd':
            f.d[0] = BinGetReal();
            break;
        case '2':
            for (int i = 0; i < 2; i++) f.d[i] = BinGetReal();
            break;
        case '3':
            for (int i = 0; i < 3; i++) f.d[i] = BinGetReal();
            break;
        case 'S':
            f.s = GetText(512);
            break;
        // This field introduces its handle, so a new one is created under the key. Fields and
        // records read later can then refer to it.
        case 'H':
            f.h = DefineRef();
            break;
        default:
            f.h = LoadACad3HandleRef();
            break;
        }
    }
}

// ---- entities ----

void PutAttrs(const ACad3TextAttrs& a)
{
    BinPutReal(a.height);
    BinPutReal(a.rotation);
    BinPutReal(a.widthFactor);
    BinPutReal(a.oblique);
    BinPutByte(a.generation);
    BinPutByte(a.hAlign);
    BinPutByte(a.vAlign);
    PutP2(a.alignment);
    SaveACad3HandleRef(a.style);
}
ACad3TextAttrs GetAttrs()
{
    ACad3TextAttrs a;
    a.height = BinGetReal();
    a.rotation = BinGetReal();
    a.widthFactor = BinGetReal();
    a.oblique = BinGetReal();
    a.generation = static_cast<uint8_t>(BinGetByte());
    a.hAlign = static_cast<uint8_t>(BinGetByte());
    a.vAlign = static_cast<uint8_t>(BinGetByte());
    a.alignment = GetP2();
    // Streams up to 412 carry no style here. Reading one anyway would swallow the eight bytes that
    // belong to the next field.
    if (Version() > 412) a.style = LoadACad3HandleRef();
    return a;
}

void PutEnt(const ACad3Ent& e)
{
    const ACad3EntHeader& h = e.header;
    BinPutInt(h.kind);
    SaveACad3HandleRef(h.spare);
    SaveACad3HandleRef(h.layer);
    SaveACad3HandleRef(h.ltype);
    SaveACad3HandleRef(h.third);
    BinPutReal(h.thickness);
    BinPutInt(h.color);
    PutP3(h.extrusion);
    BinPutReal(h.second);
    BinPutByte(h.flags);
    BinPutInt(h.value16);
    BinPutInt(static_cast<int32_t>(h.value64));
    SaveACad3HandleRef(h.trailing[0]);
    SaveACad3HandleRef(h.trailing[1]);
    // An entity without a payload ends after its header. GetEnt decides by HasACad3Payload
    // instead, so the payload must be present exactly for the kinds that function accepts, or the
    // reader loses step.
    if (!e.payload) return;
    const ACad3Payload& p = *e.payload;
    // Each case is mirrored by the same kind in GetEnt. A field added or moved in one switch has
    // to be changed in the other at the same place.
    switch (h.kind) {
    case 1:
    case 26:
    case 27:
        PutP3(p.p[0]);
        PutP3(p.p[1]);
        break;
    case 2:
    case 3:
        PutP3(p.p[0]);
        BinPutReal(p.d[0]);
        break;
    case 5:
        PutP3(p.p[0]);
        PutP3(p.p[1]);
        for (int i = 0; i < 3; i++) BinPutReal(p.d[i]);
        break;
    case 6:
        BinPutShort(static_cast<int16_t>(p.i[0]));
        BinPutShort(static_cast<int16_t>(p.i[1]));
        for (int i = 0; i < 3; i++) BinPutReal(p.d[i]);
        PutP3(p.p[0]);
        PutP3(p.p[1]);
        BinPutInt(static_cast<int32_t>(p.points.size()));
        for (size_t i = 0; i < p.points.size(); i++) {
            PutP3(p.points[i]);
            // Missing weights go out as 0 here, whereas PutHatchEdge uses 1. Points and weights
            // come back as two lists of equal length.
            BinPutReal(i < p.weights.size() ? p.weights[i] : 0);
        }
        BinPutInt(static_cast<int32_t>(p.fitPoints.size()));
        for (const auto& f : p.fitPoints) PutP3(f);
        BinPutInt(static_cast<int32_t>(p.knots.size()));
        for (double k : p.knots) BinPutReal(k);
        break;
    case 7:
        PutP3(p.p[0]);
        PutAttrs(p.attrs);
        BinPutStr(p.text.c_str());
        break;
    case 8:
        PutP3(p.p[0]);
        for (int i = 0; i < 3; i++) BinPutReal(p.d[i]);
        break;
    case 9:
    case 11:
        for (int i = 0; i < 4; i++) PutP3(p.p[i]);
        break;
    case 22:
        for (int i = 0; i < 4; i++) PutP3(p.p[i]);
        BinPutInt(p.i[0]);
        break;
    case 10:
    case 25:
    case 35:
        PutBody(p);
        break;
    case 14:
        PutP3(p.p[0]);
        for (int i = 0; i < 6; i++) BinPutReal(p.d[i]);
        BinPutInt(p.i[0]);
        BinPutInt(p.i[1]);
        SaveACad3HandleRef(p.block);
        // The attributes are a counted entity list of their own, so this runs back through PutEnt
        // for each one; GetEnt follows with a limit on the depth.
        SaveACad3Ents(p.attribs);
        break;
    case 15:
    case 16:
        PutP3(p.p[0]);
        BinPutByte(p.b[0]);
        BinPutInt(p.i[0]);
        PutAttrs(p.attrs);
        BinPutStr(p.tag.c_str());
        // Kind 16 shares the whole layout except the prompt, and GetEnt makes the same test before
        // reading it.
        if (h.kind == 15) BinPutStr(p.prompt.c_str());
        BinPutStr(p.text.c_str());
        break;
    case 19:
        for (int i = 0; i < 3; i++) BinPutReal(p.d[i]);
        for (int i = 0; i < 6; i++) BinPutInt(p.i[i]);
        BinPutInt(static_cast<int32_t>(p.vertices.size()));
        for (const auto& v : p.vertices) {
            PutP3(v.point);
            BinPutInt(v.flags);
            BinPutReal(v.startWidth);
            BinPutReal(v.endWidth);
            BinPutInt(v.values[0]);
            BinPutInt(v.values[1]);
            BinPutReal(v.bulge);
            BinPutReal(v.tangent);
            for (int i = 0; i < 5; i++) BinPutInt(v.face[i]);
        }
        break;
    case 23: {
        const ACad3Point none;
        // The layout has room for exactly three points, without a count, so a shorter list is
        // filled up with a default point. That point is declared outside the lambda because a
        // reference to it is returned.
        auto point = [&](size_t i) -> const ACad3Point& {
            return i < p.points.size() ? p.points[i] : none;
        };
        BinPutShort(static_cast<int16_t>(p.i[0]));
        PutP3(p.p[0]);
        BinPutByte(p.b[0]);
        PutP3(p.p[1]);
        PutP3(p.p[2]);
        PutP3(p.p[3]);
        PutP3(p.p[3]);  // the third of the four, twice
        PutP3(point(0));
        for (int i = 0; i < 4; i++) BinPutReal(p.d[i]);
        PutP3(point(1));
        PutP3(point(2));
        BinPutReal(p.d[4]);
        BinPutShort(static_cast<int16_t>(p.i[1]));
        BinPutShort(static_cast<int16_t>(p.i[2]));
        BinPutReal(p.d[5]);
        BinPutReal(p.d[6]);
        SaveACad3HandleRef(p.block);
        SaveACad3HandleRef(p.handle2);
        BinPutReal(p.d[7]);
        BinPutStr(p.text.c_str());
        break;
    }
    case 28:
        PutP3(p.p[0]);
        PutP3(p.p[1]);
        BinPutReal(p.d[0]);
        BinPutReal(p.d[1]);
        BinPutByte(p.b[0]);
        BinPutByte(p.b[1]);
        BinPutReal(p.d[2]);
        BinPutReal(p.d[3]);
        // An integer stored as a real. GetEnt converts it back, and an eight-byte real holds a
        // 32-bit integer exactly.
        BinPutReal(p.i[0]);
        BinPutReal(p.d[4]);
        SaveACad3HandleRef(p.handle2);
        PutStrs(p.pieces);
        break;
    case 30:
        PutP3(p.p[0]);
        PutP3(p.p[1]);
        SaveACad3HandleRef(p.handle2);
        BinPutReal(p.d[0]);
        BinPutStr(p.text.c_str());
        break;
    case 29:
        for (int i = 0; i < 4; i++) BinPutByte(static_cast<uint8_t>(p.i[i]));
        BinPutShort(static_cast<int16_t>(p.i[4]));
        BinPutShort(static_cast<int16_t>(p.i[5]));
        BinPutReal(p.d[0]);
        BinPutReal(p.d[1]);
        for (int i = 0; i < 3; i++) PutP3(p.p[i]);
        SaveACad3HandleRef(p.handle2);
        // A null reference keeps an eight-byte slot filled; GetEnt reads a handle here and drops
        // it.
        SaveACad3HandleRef(nullptr);
        BinPutInt(static_cast<int32_t>(p.points.size()));
        for (const auto& v : p.points) PutP3(v);
        break;
    case 31: {
        BinPutReal(p.d[0]);
        BinPutShort(static_cast<int16_t>(p.i[0]));
        BinPutShort(static_cast<int16_t>(p.i[1]));
        BinPutShort(static_cast<int16_t>(p.i[2]));
        PutP3(p.p[0]);
        BinPutStr(p.text.c_str());  // the style's name
        auto reals = [](const std::vector<double>& v) {
            BinPutInt(static_cast<int32_t>(v.size()));
            for (double x : v) BinPutReal(x);
        };
        BinPutInt(static_cast<int32_t>(p.segments.size()));
        for (const ACad3MlineSegment& seg : p.segments) {
            PutP3(seg.position);
            PutP3(seg.direction);
            PutP3(seg.miter);
            // The two lists are written in pairs, so the longer one sets the count and the shorter
            // is filled up with empty lists. Three params and two fills give three pairs, the last
            // with a fill count of 0, and after loading both lists have three entries.
            const size_t lines = std::max(seg.params.size(), seg.fills.size());
            BinPutInt(static_cast<int32_t>(lines));
            for (size_t l = 0; l < lines; l++) {
                reals(l < seg.params.size() ? seg.params[l] : std::vector<double> {});
                reals(l < seg.fills.size() ? seg.fills[l] : std::vector<double> {});
            }
        }
        break;
    }
    case 10002:
        // A missing hatch is written as a default one, because GetEnt reads a hatch for this kind
        // without asking whether there was one.
        PutHatch(p.hatch ? *p.hatch : ACad3Hatch {});
        break;
    case 10000:
        BinPutInt(p.i[0]);
        BinPutInt(p.i[1]);
        BinPutReal(p.d[0]);
        BinPutReal(p.d[1]);
        BinPutInt(static_cast<int32_t>(p.lwVertices.size()));
        for (const auto& v : p.lwVertices) {
            PutP2(v.point);
            BinPutInt(v.value);
            BinPutReal(v.bulge);
            BinPutReal(v.startWidth);
            BinPutReal(v.endWidth);
        }
        break;
    default:
        break;
    }
}

// The size of an entity before its payload: kind 4, four handles 32, thickness 8, colour 4,
// extrusion 24, second 8, flags 1, two integers 8 and two trailing handles 16, together 105 bytes.
// LoadACad3Ents uses it as the smallest entity, so 1000 bytes left allow at most 9. It must follow
// any change to the header in PutEnt.
constexpr long kHeaderBytes = 4 + 8 * 4 + 8 + 4 + 24 + 8 + 1 + 4 + 4 + 16;

ACad3EntPtr GetEnt(int depth)
{
    ACad3EntPtr e(new ACad3Ent);
    ACad3EntHeader& h = e->header;
    // Kept at its full width beside the narrowed h.kind, so that the test after the header can
    // compare the two.
    const int32_t kind = BinGetInt();
    h.kind = static_cast<int16_t>(kind);
    h.spare = LoadACad3HandleRef();
    h.layer = LoadACad3HandleRef();
    h.ltype = LoadACad3HandleRef();
    h.third = LoadACad3HandleRef();
    h.thickness = BinGetReal();
    h.color = static_cast<int16_t>(BinGetInt());
    h.extrusion = GetP3();
    h.second = BinGetReal();
    h.flags = static_cast<uint8_t>(BinGetByte());
    h.value16 = static_cast<int16_t>(BinGetInt());
    h.value64 = BinGetInt();
    h.trailing[0] = LoadACad3HandleRef();
    h.trailing[1] = LoadACad3HandleRef();
    // A kind that does not fit 16 bits must not pass for another: 65537 narrows to 1 and would be
    // read with the payload of kind 1. Such an entity keeps its header and gets no payload.
    if (!HasACad3Payload(h.kind) || kind != h.kind) return e;
    e->payload.reset(new ACad3Payload);
    ACad3Payload& p = *e->payload;
    switch (h.kind) {
    case 1:
    case 26:
    case 27:
        p.p[0] = GetP3();
        p.p[1] = GetP3();
        break;
    case 2:
    case 3:
        p.p[0] = GetP3();
        p.d[0] = BinGetReal();
        break;
    case 5:
        p.p[0] = GetP3();
        p.p[1] = GetP3();
        for (int i = 0; i < 3; i++) p.d[i] = BinGetReal();
        break;
    case 6: {
        p.i[0] = BinGetShort();
        p.i[1] = BinGetShort();
        for (int i = 0; i < 3; i++) p.d[i] = BinGetReal();
        p.p[0] = GetP3();
        p.p[1] = GetP3();
        // A control point of 24 bytes and its weight of 8 make 32 per element.
        const int32_t controls = GetCount(32);
        for (int32_t i = 0; i < controls; i++) {
            p.points.push_back(GetP3());
            p.weights.push_back(BinGetReal());
        }
        const int32_t fits = GetCount(24);
        for (int32_t i = 0; i < fits; i++) p.fitPoints.push_back(GetP3());
        const int32_t knots = GetCount(8);
        for (int32_t i = 0; i < knots; i++) p.knots.push_back(BinGetReal());
        break;
    }
    case 7:
        p.p[0] = GetP3();
        p.attrs = GetAttrs();
        p.text = GetText(2048);
        break;
    case 8:
        p.p[0] = GetP3();
        for (int i = 0; i < 3; i++) p.d[i] = BinGetReal();
        break;
    case 9:
    case 11:
        for (int i = 0; i < 4; i++) p.p[i] = GetP3();
        break;
    case 22:
        for (int i = 0; i < 4; i++) p.p[i] = GetP3();
        p.i[0] = BinGetInt();
        break;
    case 10:
    case 25:
    case 35:
        GetBody(p);
        break;
    case 14:
        p.p[0] = GetP3();
        for (int i = 0; i < 6; i++) p.d[i] = BinGetReal();
        p.i[0] = BinGetInt();
        p.i[1] = BinGetInt();
        p.block = LoadACad3HandleRef();
        // LoadACad3Ents raises the depth before it calls here, so entities of an outermost list
        // have depth 1. Depths 1 to 3 may load attributes, which allows four lists inside one
        // another; at depth 4 an error is signalled instead. This bounds the recursion on a
        // damaged stream.
        if (depth < 4) {
            LoadACad3Ents(&p.attribs);
        } else {
            IOSignalException("ACad3NestedTooDeep", kZrSourceName, __LINE__);
        }
        break;
    case 15:
    case 16:
        p.p[0] = GetP3();
        p.b[0] = static_cast<uint8_t>(BinGetByte());
        p.i[0] = BinGetInt();
        p.attrs = GetAttrs();
        p.tag = GetText(513);
        if (h.kind == 15) p.prompt = GetText(513);
        // The limit depends on the kind: up to 512 characters for 15 and up to 2048 for 16.
        p.text = GetText(h.kind == 15 ? 513 : 2049);
        break;
    case 19: {
        for (int i = 0; i < 3; i++) p.d[i] = BinGetReal();
        for (int i = 0; i < 6; i++) p.i[i] = BinGetInt();
        const int32_t count = GetCount(24 + 4 + 16 + 8 + 32 + 20);
        p.vertices.reserve(count);
        for (int32_t n = 0; n < count; n++) {
            ACad3Vertex v;
            v.point = GetP3();
            v.flags = BinGetInt();
            v.startWidth = BinGetReal();
            v.endWidth = BinGetReal();
            v.values[0] = BinGetInt();
            v.values[1] = BinGetInt();
            v.bulge = BinGetReal();
            v.tangent = BinGetReal();
            for (int i = 0; i < 5; i++) v.face[i] = BinGetInt();
            p.vertices.push_back(v);
        }
        break;
    }
    case 23:
        p.i[0] = BinGetShort();
        p.p[0] = GetP3();
        p.b[0] = static_cast<uint8_t>(BinGetByte());
        p.p[1] = GetP3();
        p.p[2] = GetP3();
        p.p[3] = GetP3();
        p.p[3] = GetP3();  // the same point again
        // The three points have no count in the stream, and they are not adjacent: the first comes
        // before four reals and the other two after them.
        p.points.resize(3);
        p.points[0] = GetP3();
        for (int i = 0; i < 4; i++) p.d[i] = BinGetReal();
        p.points[1] = GetP3();
        p.points[2] = GetP3();
        p.d[4] = BinGetReal();
        p.i[1] = BinGetShort();
        p.i[2] = BinGetShort();
        p.d[5] = BinGetReal();
        p.d[6] = BinGetReal();
        p.block = LoadACad3HandleRef();
        p.handle2 = LoadACad3HandleRef();
        p.d[7] = BinGetReal();
        p.text = GetText(1024);
        break;
    case 28:
        p.p[0] = GetP3();
        p.p[1] = GetP3();
        p.d[0] = BinGetReal();
        p.d[1] = BinGetReal();
        p.b[0] = static_cast<uint8_t>(BinGetByte());
        p.b[1] = static_cast<uint8_t>(BinGetByte());
        p.d[2] = BinGetReal();
        p.d[3] = BinGetReal();
        p.i[0] = static_cast<int32_t>(BinGetReal());
        p.d[4] = BinGetReal();
        p.handle2 = LoadACad3HandleRef();
        GetStrs(&p.pieces, 512);
        break;
    case 30:
        p.p[0] = GetP3();
        p.p[1] = GetP3();
        p.handle2 = LoadACad3HandleRef();
        p.d[0] = BinGetReal();
        p.text = GetText(1024);
        break;
    case 29: {
        for (int i = 0; i < 4; i++) p.i[i] = BinGetByte();
        p.i[4] = BinGetShort();
        p.i[5] = BinGetShort();
        p.d[0] = BinGetReal();
        p.d[1] = BinGetReal();
        for (int i = 0; i < 3; i++) p.p[i] = GetP3();
        p.handle2 = LoadACad3HandleRef();
        // Steps over the null reference that PutEnt writes here.
        LoadACad3HandleRef();
        const int32_t count = GetCount(24);
        for (int32_t n = 0; n < count; n++) p.points.push_back(GetP3());
        break;
    }
    case 31: {
        p.d[0] = BinGetReal();
        p.i[0] = BinGetShort();
        p.i[1] = BinGetShort();
        p.i[2] = BinGetShort();
        p.p[0] = GetP3();
        p.text = GetText(512);
        // Each call reads a count and then that many reals. An empty list therefore still takes
        // four bytes, which is why a pair of lists below is checked against eight.
        auto reals = [](std::vector<double>* v) {
            const int32_t n = GetCount(8);
            for (int32_t k = 0; k < n; k++) v->push_back(BinGetReal());
        };
        const int32_t count = GetCount(3 * 24 + 4);
        for (int32_t n = 0; n < count; n++) {
            ACad3MlineSegment seg;
            seg.position = GetP3();
            seg.direction = GetP3();
            seg.miter = GetP3();
            const int32_t lines = GetCount(8);
            for (int32_t l = 0; l < lines; l++) {
                // An empty list is added first and filled in place, so params and fills keep the
                // same length and the index of a line means the same in both.
                seg.params.emplace_back();
                reals(&seg.params.back());
                seg.fills.emplace_back();
                reals(&seg.fills.back());
            }
            p.segments.push_back(std::move(seg));
        }
        break;
    }
    case 10002:
        p.hatch.reset(new ACad3Hatch);
        GetHatch(p.hatch.get());
        break;
    case 10000: {
        p.i[0] = BinGetInt();
        p.i[1] = BinGetInt();
        p.d[0] = BinGetReal();
        p.d[1] = BinGetReal();
        const int32_t count = GetCount(16 + 4 + 24);
        p.lwVertices.reserve(count);
        for (int32_t n = 0; n < count; n++) {
            ACad3LwVertex v;
            v.point = GetP2();
            v.value = BinGetInt();
            v.bulge = BinGetReal();
            v.startWidth = BinGetReal();
            v.endWidth = BinGetReal();
            p.lwVertices.push_back(v);
        }
        break;
    }
    default:
        break;
    }
    return e;
}

// How many entity lists are being read inside one another. It is global because the recursion
// passes through LoadACad3Ents, whose signature has no place for a depth.
int gEntDepth = 0;

// ---- records ----

void PutStyle(const ACad3StyleRec& r)
{
    SaveACad3HandleRef(r.drawing);
    PutKey(r.toolkit);
    BinPutStr(r.font.c_str());
    BinPutByte(r.flag);
    BinPutShort(r.value16);
    BinPutByte(r.b1);
    BinPutByte(r.b2);
    BinPutStr(r.name.c_str());
    BinPutStr(r.bigFont.c_str());
    for (double d : r.d) BinPutReal(d);
    // GetStyle stops just before this handle. LoadACad3ModelSection reads it and the two fields
    // after it, because it must first decide whether a registered style gives up its handle.
    SaveACad3HandleRef(r.own);
    SaveACad3HandleRef(r.h1);
    BinPutInt(static_cast<int32_t>(r.value64));
}
// Returns a new record that the caller owns and must finish: the key of its own handle, h1 and
// value64 are still in the stream.
ACad3StyleRec* GetStyle()
{
    auto* r = new ACad3StyleRec;
    r->drawing = LoadACad3HandleRef();
    r->toolkit = GetKey();
    r->font = GetText(256);
    r->flag = static_cast<uint8_t>(BinGetByte());
    r->value16 = BinGetShort();
    r->b1 = static_cast<uint8_t>(BinGetByte());
    r->b2 = static_cast<uint8_t>(BinGetByte());
    r->name = GetText(512);
    r->bigFont = GetText(256);
    for (double& d : r->d) d = BinGetReal();
    r->own = nullptr;
    return r;
}

void PutDimStyle(const ACad3DimStyleRec& r)
{
    PutKey(r.toolkit);
    BinPutShort(r.value16);
    BinPutByte(r.b1);
    BinPutByte(r.b2);
    BinPutStr(r.name.c_str());
    PutFields(r.vars);
    SaveACad3HandleRef(r.own);
    SaveACad3HandleRef(r.h1);
    SaveACad3HandleRef(r.h2);
    BinPutInt(r.value32);
}
// Like GetStyle, this leaves the stream at the record's own handle. The caller reads that key, h1,
// h2 and value32.
ACad3DimStyleRec* GetDimStyle()
{
    auto* r = new ACad3DimStyleRec;
    r->toolkit = GetKey();
    r->value16 = BinGetShort();
    r->b1 = static_cast<uint8_t>(BinGetByte());
    r->b2 = static_cast<uint8_t>(BinGetByte());
    r->name = GetText(512);
    // The new record must already carry the typed list of variables, since GetFields reads by
    // those types and adds none.
    GetFields(&r->vars);
    return r;
}

void PutLType(const ACad3LTypeRec& r)
{
    SaveACad3HandleRef(r.drawing);
    PutKey(r.toolkit);
    BinPutByte(r.b);
    BinPutInt(r.value16);
    BinPutStr(r.name.c_str());
    BinPutStr(r.description.c_str());
    BinPutByte(r.b1);
    BinPutByte(r.b2);
    BinPutInt(r.dashCount);
    BinPutReal(r.patternLength);
    // The own handle lies in the middle of the record, which is why the reading is split into
    // GetLTypeHead and GetLTypeTail.
    SaveACad3HandleRef(r.own);
    SaveACad3HandleRef(r.h1);
    BinPutStr(r.text.c_str());
    BinPutInt(static_cast<int32_t>(r.value64));
    SaveACad3HandleRef(r.h2);
    BinPutInt(static_cast<int32_t>(r.dashes.size()));
    for (const auto& d : r.dashes) {
        BinPutReal(d.length);
        BinPutInt(d.value);
        for (double x : d.d) BinPutReal(x);
        SaveACad3HandleRef(d.style);
        BinPutInt(d.v[0]);
        BinPutInt(d.v[1]);
    }
}
// The line type up to its own handle (defined by the caller), then the rest.
ACad3LTypeRec* GetLTypeHead()
{
    auto* r = new ACad3LTypeRec;
    r->drawing = LoadACad3HandleRef();
    r->toolkit = GetKey();
    r->b = static_cast<uint8_t>(BinGetByte());
    r->value16 = static_cast<int16_t>(BinGetInt());
    r->name = GetText(512);
    r->description = GetText(512);
    r->b1 = static_cast<uint8_t>(BinGetByte());
    r->b2 = static_cast<uint8_t>(BinGetByte());
    r->dashCount = static_cast<int16_t>(BinGetInt());
    r->patternLength = BinGetReal();
    return r;
}
void GetLTypeTail(ACad3LTypeRec* r)
{
    // Must run directly after the own key has been read. By then the line type's handle is in the
    // map, so a reference from its own dashes would resolve.
    r->h1 = LoadACad3HandleRef();
    r->text = GetText(256);
    r->value64 = BinGetInt();
    r->h2 = LoadACad3HandleRef();
    const int32_t count = GetCount(8 + 4 + 32 + 8 + 8);
    for (int32_t n = 0; n < count; n++) {
        ACad3Dash d;
        d.length = BinGetReal();
        d.value = static_cast<int16_t>(BinGetInt());
        for (double& x : d.d) x = BinGetReal();
        d.style = LoadACad3HandleRef();
        d.v[0] = static_cast<int16_t>(BinGetInt());
        d.v[1] = static_cast<int16_t>(BinGetInt());
        // At most 15 dashes are kept. Further ones are still read in full, or the next record
        // would start in the middle of a dash.
        if (r->dashes.size() < 15) r->dashes.push_back(d);
    }
}

// Its counterpart is the layer loop in LoadACad3ModelSection. That loop tests the version before
// reading the last three fields, so a new field belongs behind them with a test of its own.
void PutLayer(const ACad3LayerRec& r)
{
    SaveACad3HandleRef(r.spare);
    BinPutInt(r.flags);
    BinPutInt(r.color);
    BinPutByte(r.b);
    BinPutStr(r.name.c_str());
    SaveACad3HandleRef(r.ltype);
    SaveACad3HandleRef(r.own);
    SaveACad3HandleRef(r.h1);
    BinPutInt(static_cast<int32_t>(r.value64));
    SaveACad3HandleRef(r.h2);
    BinPutInt(r.v[0]);
    BinPutInt(r.v[1]);
    SaveACad3HandleRef(r.h3);
    BinPutBool(r.on);
    BinPutBool(r.frozen);
    BinPutBool(r.locked);
    BinPutBool(r.frozenNew);
    SaveACad3HandleRef(r.drawing);
    BinPutInt(r.show3D);
    BinPutReal(r.floor);
    BinPutReal(r.height);
}

void PutBlock(const ACad3BlockRec& r)
{
    const ACad3BlockHeader& h = r.header;
    // Holds a place in the layout; the block loop in LoadACad3ModelSection reads this integer and
    // drops it.
    BinPutInt(0);
    PutKey(h.toolkit);
    PutKey(h.second);
    BinPutByte(h.flags);
    BinPutStr(h.name.c_str());
    BinPutByte(h.skipByte);
    BinPutByte(static_cast<uint8_t>(h.value16));
    SaveACad3HandleRef(h.own);
    BinPutByte(h.b1);
    BinPutByte(h.b2);
    SaveACad3HandleRef(h.handle);
    BinPutStr(h.text.c_str());
    BinPutInt(static_cast<int32_t>(h.value64));
    // The record ends without its entities. These follow after the last block record, so that an
    // entity can refer to a block that comes later in the list.
    PutP3(r.base);
    SaveACad3HandleRef(r.drawing);
}

void PutDrawing(const ACad3DrawingRec& r)
{
    BinPutReal(r.unitCopy);
    BinPutReal(r.unit);
    BinPutReal(r.scale);
    // Stands in for a missing viewport so that the drawing keeps its fixed layout.
    // GetDrawingDetails recognises it by its empty name and missing own handle and leaves the
    // viewport unset.
    static const ACad3ViewportRec zero;
    PutFields(r.viewport ? r.viewport->f : zero.f);
    BinPutByte(r.b);
    BinPutStr(r.path.c_str());
    SaveACad3HandleRef(r.handle);
    BinPutInt(r.forceColor);
    BinPutBool(r.show);
    BinPutBool(r.hideEmptyLayers);
    BinPutBool(r.show3D);
    BinPutBool(r.linked);
    BinPutBool(r.optimise3D);
    BinPutReal(r.precision3D);
    BinPutBool(r.linkToFile);
    BinPutReal(r.headerScale);
}
void GetDrawingDetails(ACad3DrawingRec* r)
{
    const int32_t v = Version();
    r->unitCopy = BinGetReal();
    r->unit = BinGetReal();
    r->scale = BinGetReal();
    std::unique_ptr<ACad3ViewportRec> vp(new ACad3ViewportRec);
    // The fields are read in any case to keep the stream in step; whether they amount to a
    // viewport is judged afterwards.
    GetFields(&vp->f);
    if (vp->Name().empty() && !vp->Own()) vp.reset();  // a drawing without one
    r->viewport = std::move(vp);
    r->b = static_cast<uint8_t>(BinGetByte());
    r->path = GetText(260);
    r->handle = LoadACad3HandleRef();
    r->forceColor = BinGetInt();
    r->show = BinGetByte();
    r->hideEmptyLayers = BinGetByte();
    r->show3D = BinGetByte();
    // Later versions added fields at the end of the record. Version 415, for example, has linked
    // and the two 3D values, but not linkToFile (above 418) or headerScale (above 420); those keep
    // what the new record started with.
    if (v > 410) r->linked = BinGetByte();
    if (v > 411) {
        r->optimise3D = BinGetByte();
        r->precision3D = BinGetReal();
    }
    if (v > 418) r->linkToFile = BinGetByte();
    if (v > 420) r->headerScale = BinGetReal();
}

// ---- what is saved ----

// Marks: 1 for what no object uses (left out), 0 for what is used.
void MarkUsed(const ACad3Ents& ents, std::unordered_set<const ACad3BlockRec*>& seen)
{
    for (const auto& e : ents) {
        if (!e || !e->payload) continue;
        // Inserts and dimensions are the entities followed here to a block through payload->block.
        if (e->header.kind != kACad3Insert && e->header.kind != kACad3Dimension) continue;
        auto* b = GetItemAs<ACad3BlockRec>(e->payload->block, kACad3BlockItem);
        // The set ends the recursion when blocks contain one another, and it saves walking a block
        // again when many inserts share it.
        if (!b || !seen.insert(b).second) continue;
        // The mark sits on the handle and not on the record, so whatever holds the handle can see
        // it. The block's drawing is cleared as well, because the block needs its record in the
        // file.
        if (b->header.own) b->header.own->mark = 0;
        if (b->drawing) b->drawing->mark = 0;
        // Blocks used inside this block count as used too, however deep they lie.
        MarkUsed(b->ents, seen);
    }
}

template <class T> std::vector<T*> Items(ACad3Model* m, int32_t type)
{
    // Collects the pointers into a typed list of its own. The cast is not checked, so T must be
    // the record type that belongs to the given item type.
    std::vector<T*> out;
    for (void* r : ACad3Items(m, type)) out.push_back(static_cast<T*>(r));
    return out;
}

}  // namespace

void SetACad3DataSource(ACad3DataSourceFn source) { gSource = source; }
void SetACad3ReadFolder(const char* folder) { gReadFolder = folder ? folder : ""; }

void SaveACad3HandleRef(const ACad3Handle* handle)
{
    // Zero stands for no handle; the ids of real handles start at 1.
    int32_t id = 0;
    if (handle) {
        auto& ids = SaveIds();
        auto it = ids.find(handle);
        // C++17 evaluates the right side of an assignment before the left, so the size is taken
        // before the new entry exists. The first handle gets 0 + 1 = 1 and the third 2 + 1 = 3.
        id = it != ids.end() ? it->second : (ids[handle] = static_cast<int32_t>(ids.size()) + 1);
    }
    // The two integers fill the eight bytes that GetKey reads back as one key, so their total size
    // and order must stay as they are.
    BinPutInt(0);
    BinPutInt(id);
}

ACad3Handle* LoadACad3HandleRef()
{
    // The key is read before the model is looked at, so the stream moves on by eight bytes even
    // when there is no model.
    const ACad3Key key = GetKey();
    ACad3Model* m = GetACad3Model();
    // A pure lookup: a key that has not been filed yet is not found. The section is therefore
    // ordered so that records are defined before the references that need them.
    return ShareACad3Handle(m ? ACad3AMapGet(m->amap.get(), key) : nullptr);
}

void SaveACad3Ents(const ACad3Ents& ents)
{
    // Null entries are skipped below, so they must not be counted; a higher count would make the
    // reader take the following data for entities.
    int32_t count = 0;
    for (const auto& e : ents) count += e ? 1 : 0;
    BinPutInt(count);
    for (const auto& e : ents)
        if (e) PutEnt(*e);
}

int32_t LoadACad3Ents(ACad3Ents* ents)
{
    // Noted afresh for each list, so the result speaks of this list and the ones nested in it.
    const int errors = BinErrorCount();
    const int32_t count = GetCount(kHeaderBytes);
    // A report that unwinds out of a damaged list must not leave the depth raised: every later
    // reading would find its attributes too deep.
    struct Deeper {
        Deeper() { gEntDepth++; }
        ~Deeper() { gEntDepth--; }
    } deeper;
    // Stops after the first entity that raised an error. What was read up to then, that entity
    // included, stays in the list, so on a result of 0 the caller has to discard it.
    for (int32_t n = 0; n < count && !Failed(errors); n++) ents->push_back(GetEnt(gEntDepth));
    return Failed(errors) ? 0 : 1;
}

int32_t SaveACad3ModelSection()
{
    ACad3Model* m = GetACad3Model();
    std::vector<const ACad3Data*> objects = gSource ? gSource() : std::vector<const ACad3Data*> {};
    bool present = false;
    for (const ACad3Data* d : objects) present = present || d;
    // Without one non-null object the section is a single zero byte, which LoadACad3ModelSection
    // accepts as success. Records in the model alone do not cause a section to be written.
    if (!m || !present) {
        BinPutBool(0);
        return 1;
    }
    // Must come before the first handle is written, and must not be repeated before the data
    // values are saved, or the same handle would get different ids in the section and in the
    // values.
    SaveIds().clear();
    auto blocks = Items<ACad3BlockRec>(m, kACad3BlockItem);
    auto drawings = Items<ACad3DrawingRec>(m, kACad3DrawingItem);
    // Marking takes two rounds: the handles of blocks and drawings are first set to 1, then
    // whatever is referred to is set back to 0. A clearing step moved ahead of these two loops
    // would be undone by them.
    for (auto* b : blocks)
        if (b->header.own) b->header.own->mark = 1;
    for (auto* d : drawings)
        if (d->own) d->own->mark = 1;
    for (auto* l : Items<ACad3LayerRec>(m, kACad3LayerItem))
        if (l->drawing) l->drawing->mark = 0;
    for (auto* l : Items<ACad3LTypeRec>(m, kACad3LTypeItem))
        if (l->drawing) l->drawing->mark = 0;
    for (auto* s : Items<ACad3StyleRec>(m, kACad3StyleItem))
        if (s->drawing) s->drawing->mark = 0;
    std::unordered_set<const ACad3BlockRec*> seen;
    // A linked drawing whose file is gone holds no entities, yet its record (path, scale) stays.
    for (const ACad3Data* d : objects) {
        if (!d) continue;
        if (d->drawingptr) d->drawingptr->mark = 0;
        // One set serves the whole save, so a block shared by several objects is walked once.
        if (!d->ents.empty()) MarkUsed(d->ents, seen);
    }
    m->amap->map.clear();

    BinPutBool(1);
    SaveACad3HandleRef(m->scratch);
    // Read back for versions above 421, directly after the scratch handle.
    SaveACad3Surfaces();
    std::vector<ACad3DrawingRec*> kept;
    // A drawing without an own handle cannot carry a mark, so it is kept.
    for (auto* d : drawings)
        if (!d->own || d->own->mark != 1) kept.push_back(d);
    BinPutInt(static_cast<int32_t>(kept.size()));
    for (auto* d : kept) {
        // Just the id and handle go out here, ahead of the layers, styles and blocks that refer to
        // drawings. The details follow at the end of the section, in the same order of kept.
        BinPutStr(d->id.c_str());
        SaveACad3HandleRef(d->own);
    }
    SaveACad3HandleRef(m->mainDrawing);
    auto styles = Items<ACad3StyleRec>(m, kACad3StyleItem);
    BinPutInt(static_cast<int32_t>(styles.size()));
    for (auto* s : styles) PutStyle(*s);
    auto dims = Items<ACad3DimStyleRec>(m, kACad3DimStyleItem);
    BinPutInt(static_cast<int32_t>(dims.size()));
    for (auto* s : dims) PutDimStyle(*s);
    auto ltypes = Items<ACad3LTypeRec>(m, kACad3LTypeItem);
    BinPutInt(static_cast<int32_t>(ltypes.size()));
    for (auto* l : ltypes) PutLType(*l);
    auto layers = Items<ACad3LayerRec>(m, kACad3LayerItem);
    BinPutInt(static_cast<int32_t>(layers.size()));
    for (auto* l : layers) PutLayer(*l);
    auto aliases = Items<ACad3Alias>(m, kACad3AliasItem);
    BinPutInt(static_cast<int32_t>(aliases.size()));
    for (auto* a : aliases) {
        SaveACad3HandleRef(a->objhandle);
        SaveACad3HandleRef(a->destination);
        BinPutInt(a->destinationType);
    }
    std::vector<ACad3BlockRec*> saved;
    for (auto* b : blocks) {
        auto* drawing = GetItemAs<ACad3DrawingRec>(b->drawing, kACad3DrawingItem);
        // Skips blocks without an own handle, blocks that no object uses and blocks of linked
        // drawings. An entity may still refer to a skipped block; its id then has no record in the
        // section.
        if (!b->header.own || b->header.own->mark == 1 || (drawing && drawing->linked)) {
            zprintf("Doesn't save linked block %s\n", b->header.name.c_str());
            continue;
        }
        saved.push_back(b);
    }
    BinPutInt(static_cast<int32_t>(saved.size()));
    for (auto* b : saved) PutBlock(*b);
    // Uses the same list and order as the records above, because LoadACad3ModelSection matches
    // entity lists to blocks by position alone.
    for (auto* b : saved) SaveACad3Ents(b->ents);
    for (auto* d : kept) PutDrawing(*d);
    // Write errors are not checked along the way; this one test at the end covers the section.
    return BinWriteFailed() ? 0 : 1;
}

namespace {

// What a section read made, registered only once the whole section held together.
struct Pending {
    // The second pointer may be null and belongs to the model, so the destructor must not touch
    // it.
    std::vector<std::pair<ACad3DrawingRec*, ACad3DrawingRec*>> drawings;  // new, given way to
    std::vector<ACad3StyleRec*> styles;
    std::vector<ACad3DimStyleRec*> dims;
    std::vector<ACad3LTypeRec*> ltypes;
    std::vector<ACad3LayerRec*> layers;
    std::vector<ACad3Alias*> aliases;
    std::vector<ACad3BlockRec*> blocks;
    // Frees what is still listed when a read is given up at some point. On success each list is
    // cleared after its records were registered, so nothing that the model then holds is deleted
    // here.
    ~Pending()
    {
        for (auto& d : drawings) delete d.first;
        for (auto* s : styles) delete s;
        for (auto* s : dims) delete s;
        for (auto* l : ltypes) delete l;
        for (auto* l : layers) delete l;
        for (auto* a : aliases) delete a;
        for (auto* b : blocks) delete b;
    }
};

// The own handle of a record read: a registered one of the same name gives way (the file's
// record takes over its handle), else a new handle.
template <class Rec>
ACad3Handle* TakeOver(ACad3Model* m, int32_t type, const std::string& name, const ACad3Key& key,
                      std::vector<std::pair<int32_t, void*>>& giveWay)
{
    auto* old = static_cast<Rec*>(GetItemByName(m, name.c_str(), type));
    // Without a registered record of that name, or with one that has no own handle, there is
    // nothing to take over.
    if (!old || !old->own) return Define(key);
    // Leads the file's key to the existing handle, so references read from the file and pointers
    // already held in the program meet at one handle.
    ACad3MapPut(m->amap.get(), key, old->own);
    // Only noted for now. Removing the old record here would damage the model if a later part of
    // the section fails.
    giveWay.emplace_back(type, old);
    return old->own;
}

}  // namespace

int32_t LoadACad3ModelSection()
{
    const int32_t v = Version();
    // Streams up to 403 have no section at all, not even the byte that says so, so nothing may be
    // read.
    if (v <= 403) return 1;
    const int errors = BinErrorCount();
    const int present = BinGetByte();
    if (Failed(errors)) return 0;
    if (!present) return 1;
    ACad3Model* m = GetACad3Model();
    if (!m) {
        PutACad3Model(NewACad3Model());
        m = GetACad3Model();
    }
    // Ids start at 1 in every save, so keys left from an earlier file would lead to the wrong
    // handles.
    m->amap->map.clear();
    gLoadNoticeShown = false;
    GetKey();  // the scratch handle
    // The layers' surfaces join the holder only once the whole section held together.
    std::unique_ptr<SurfaceTable, void (*)(SurfaceTable*)> surfaces(
        v > 421 ? BinLoadSurfaceTable(nullptr) : nullptr, &DeleteSurfaceTable);
    Pending p;
    std::vector<std::pair<int32_t, void*>> giveWay;  // registered records the file's replace
    std::vector<std::pair<std::string, ACad3Key>> ids;
    const int32_t drawingCount = GetCount(8);
    for (int32_t n = 0; n < drawingCount && !Failed(errors); n++) {
        // Up to version 426 the ids were not in the stream. Such drawings get a new id, which then
        // also serves for the search by name below.
        std::string id = v > 426 ? GetText(40) : NewACad3Id();
        ids.emplace_back(id, GetKey());
    }
    ACad3Key mainKey {};
    if (v > 420) mainKey = GetKey();
    // Drawings first: every later reference to them resolves.
    for (auto& [id, key] : ids) {
        auto* rec = new ACad3DrawingRec;
        rec->id = id;
        auto* old = static_cast<ACad3DrawingRec*>(GetItemByName(m, id.c_str(), 3));
        if (old && old->own) {
            rec->own = old->own;
            ACad3MapPut(m->amap.get(), key, old->own);
        } else {
            rec->own = Define(key);
        }
        p.drawings.emplace_back(rec, old);
    }
    // Its key was read before the drawings were in the map, so the lookup has to wait until the
    // loop above has filed them.
    ACad3Handle* mainDrawing = v > 420 ? ACad3AMapGet(m->amap.get(), mainKey) : nullptr;
    if (v > 412) {
        const int32_t count = GetCount(8);
        for (int32_t n = 0; n < count && !Failed(errors); n++) {
            ACad3StyleRec* r = GetStyle();
            // The key read here is the next field in the stream after those of GetStyle. The name
            // is passed by reference and is already read, so the search for a record of that name
            // can be done in the same call.
            r->own = TakeOver<ACad3StyleRec>(m, kACad3StyleItem, r->name, GetKey(), giveWay);
            r->h1 = LoadACad3HandleRef();
            r->value64 = BinGetInt();
            p.styles.push_back(r);
        }
    }
    if (v > 414) {
        const int32_t count = GetCount(8);
        for (int32_t n = 0; n < count && !Failed(errors); n++) {
            ACad3DimStyleRec* r = GetDimStyle();
            r->own = TakeOver<ACad3DimStyleRec>(m, kACad3DimStyleItem, r->name, GetKey(), giveWay);
            r->h1 = LoadACad3HandleRef();
            r->h2 = LoadACad3HandleRef();
            r->value32 = BinGetInt();
            p.dims.push_back(r);
        }
    }
    const int32_t ltypeCount = GetCount(8);
    for (int32_t n = 0; n < ltypeCount && !Failed(errors); n++) {
        ACad3LTypeRec* r = GetLTypeHead();
        // Between head and tail the own key is read and filed, which leaves the stream where
        // GetLTypeTail begins.
        r->own = TakeOver<ACad3LTypeRec>(m, kACad3LTypeItem, r->name, GetKey(), giveWay);
        GetLTypeTail(r);
        p.ltypes.push_back(r);
    }
    const int32_t layerCount = GetCount(8);
    for (int32_t n = 0; n < layerCount && !Failed(errors); n++) {
        auto* r = new ACad3LayerRec;
        r->spare = LoadACad3HandleRef();
        r->flags = static_cast<int16_t>(BinGetInt());
        r->color = static_cast<int16_t>(BinGetInt());
        r->b = static_cast<uint8_t>(BinGetByte());
        r->name = GetText(512);
        r->ltype = LoadACad3HandleRef();
        const ACad3Key key = GetKey();
        // A registered layer of the same name is kept; the file's key leads to it.
        auto* old = static_cast<ACad3LayerRec*>(GetItemByName(m, r->name.c_str(), 2));
        // Layers go the other way from styles, line types and blocks: the registered one wins. The
        // record from the file gets no handle then, but its remaining fields are still read to
        // keep the stream in step.
        r->own = old ? nullptr : Define(key);
        if (old) ACad3MapPut(m->amap.get(), key, old->own);
        r->h1 = LoadACad3HandleRef();
        r->value64 = BinGetInt();
        r->h2 = LoadACad3HandleRef();
        r->v[0] = static_cast<int16_t>(BinGetInt());
        r->v[1] = static_cast<int16_t>(BinGetInt());
        r->h3 = LoadACad3HandleRef();
        r->on = BinGetByte();
        r->frozen = BinGetByte();
        r->locked = BinGetByte();
        r->frozenNew = BinGetByte();
        r->drawing = LoadACad3HandleRef();
        if (v > 413) {
            r->show3D = BinGetInt();
            r->floor = BinGetReal();
            r->height = BinGetReal();
        }
        // The file's layer was read only to pass over its bytes; references to its key already
        // lead to the registered layer.
        if (old)
            delete r;
        else
            p.layers.push_back(r);
    }
    if (v > 414) {
        const int32_t count = GetCount(20);
        for (int32_t n = 0; n < count && !Failed(errors); n++) {
            auto* a = new ACad3Alias;
            // Creates the handle that the alias stands for, so references read later under this
            // key resolve to it.
            a->objhandle = DefineRef();
            a->destination = LoadACad3HandleRef();
            a->destinationType = BinGetInt();
            p.aliases.push_back(a);
        }
    }
    // The smallest block record, with two bytes counted for each string: 4 + 16 + 1 + 2 + 2 + 8 +
    // 2 + 8 + 2 + 4 + 24 + 8 = 81. With 1000 bytes left, a count above 12 is refused.
    const int32_t blockCount = GetCount(4 + 16 + 1 + 2 + 2 + 8 + 2 + 8 + 2 + 4 + 24 + 8);
    for (int32_t n = 0; n < blockCount && !Failed(errors); n++) {
        auto* r = new ACad3BlockRec;
        ACad3BlockHeader& h = r->header;
        BinGetInt();
        h.toolkit = GetKey();
        h.second = GetKey();
        h.flags = static_cast<uint8_t>(BinGetByte());
        h.name = GetText(512);
        h.skipByte = static_cast<uint8_t>(BinGetByte());
        h.value16 = static_cast<int16_t>(BinGetByte());
        const ACad3Key key = GetKey();
        auto* old = static_cast<ACad3BlockRec*>(GetItemByName(m, h.name.c_str(), 1));
        if (old && old->header.own) {
            // The new record adopts the handle of the registered block, as TakeOver does for the
            // others. It is written out here because a block keeps its handle in its header.
            h.own = old->header.own;
            ACad3MapPut(m->amap.get(), key, h.own);
            giveWay.emplace_back(kACad3BlockItem, old);
        } else {
            h.own = Define(key);
        }
        h.b1 = static_cast<uint8_t>(BinGetByte());
        h.b2 = static_cast<uint8_t>(BinGetByte());
        h.handle = LoadACad3HandleRef();
        h.text = GetText(512);
        h.value64 = BinGetInt();
        r->base = GetP3();
        r->drawing = LoadACad3HandleRef();
        p.blocks.push_back(r);
    }
    // By now the keys of the whole block list are filed, so an insert finds its block wherever
    // that stands in the list.
    for (auto* b : p.blocks) {
        if (Failed(errors)) break;
        LoadACad3Ents(&b->ents);
    }
    for (auto& d : p.drawings) {
        if (Failed(errors)) break;
        GetDrawingDetails(d.first);
    }
    if (Failed(errors)) return 0;  // Pending frees what was read; the model is as it was

    // The whole section held together: replaced records give way, the file's are registered.
    std::unordered_set<void*> gone;
    for (auto& g : giveWay)
        if (gone.insert(g.second).second) RemoveAndFreeItem(m, g.first, g.second, 0);
    for (auto& d : p.drawings) {
        if (d.second && gone.insert(d.second).second)
            RemoveAndFreeItem(m, kACad3DrawingItem, d.second, 0);
        AddDrawingItem(m, d.first);
    }
    if (v > 420 && mainDrawing) m->mainDrawing = mainDrawing;
    for (auto& d : p.drawings) SetMainACad3Drawing(m, d.first);
    // The records now belong to the model. Clearing takes them out of Pending's reach, which would
    // otherwise delete them on return; the same holds for each clear below.
    p.drawings.clear();
    for (auto* s : p.styles) AddStyleItem(m, s);
    p.styles.clear();
    for (auto* s : p.dims) AddDimStyleItem(m, s);
    p.dims.clear();
    for (auto* l : p.ltypes) AddLTypeItem(m, l);
    p.ltypes.clear();
    for (auto* l : p.layers) AddLayerItem(m, l, 0);
    p.layers.clear();
    // A refused alias is deleted at once, since the clear below forgets the pointer.
    for (auto* a : p.aliases)
        if (!AddAlias(m, a)) delete a;
    p.aliases.clear();
    for (auto* b : p.blocks) AddBlockItem(m, b);
    p.blocks.clear();
    // release gives up the table, so the smart pointer does not delete what has just been merged.
    MergeACad3SurfaceTable(surfaces.release());
    return 1;
}

void SaveACad3DataValue(const ACad3Data* data)
{
    BinPutBool(data ? 1 : 0);
    if (!data) return;
    BinPutBool(data->loaded);
    // A linked drawing's entities are read again from its file. A value without its drawing
    // record (one of a file that had no model section) keeps its entities: nothing else holds
    // them.
    auto* drawing = GetItemAs<ACad3DrawingRec>(data->drawingptr, kACad3DrawingItem);
    // The zero is the count of an empty entity list, so LoadACad3DataValue reads it like any other
    // and needs no special case.
    if (drawing && drawing->linked)
        BinPutInt(0);
    else
        SaveACad3Ents(data->ents);
    SaveACad3HandleRef(data->drawingptr);
}

ACad3Data* LoadACad3DataValue(int32_t* ok)
{
    const int errors = BinErrorCount();
    // A null result has two meanings and ok tells them apart: 1 for a value that was saved as
    // null, 0 for a failed read.
    if (ok) *ok = 1;
    if (!BinGetByte() || Failed(errors)) {
        if (ok) *ok = Failed(errors) ? 0 : 1;
        return nullptr;
    }
    // Owned by a smart pointer until the end, so the early return on a failed read frees the
    // entities read so far.
    std::unique_ptr<ACad3Data> data(new ACad3Data);
    data->loaded = static_cast<uint8_t>(BinGetByte());
    if (!LoadACad3Ents(&data->ents) || Failed(errors)) {
        if (ok) *ok = 0;
        return nullptr;
    }
    // Resolves through the map that LoadACad3ModelSection filled, so the section must have been
    // read first. A missing record is logged and the value is still returned with its entities.
    data->drawingptr = LoadACad3HandleRef();
    data->drawing = GetItemAs<ACad3DrawingRec>(data->drawingptr, kACad3DrawingItem);
    if (!data->drawing) {
        zprintf("data->drawingptr = nil (%s), in %s, line %d\n", ACad3HandleText(data->drawingptr),
                kZrSourceName, __LINE__);
    } else if (data->drawing->linked) {
        if (!ReloadLinkedACad3Data(data.get(), gReadFolder.c_str())) {
            // A linked file that cannot be loaded is not a read error: ok stays 1, the value is
            // returned, and the drawing carries the mark.
            data->drawing->failed = 1;
            if (!gLoadNoticeShown) {
                gLoadNoticeShown = true;
                std::string text = GetRs("StdCommon", "ACad3CouldNotLoadFile");
                text += " \"" + data->drawing->path + "\"";
                ShowACad3Notice("ACad3Label", text, 4);
            }
        }
    }
    return data.release();
}

namespace {

void SaveMethod(PropertyHolder*, intptr_t value)
{
    SaveACad3DataValue(reinterpret_cast<const ACad3Data*>(value));
}

void LoadMethod(PropertyHolder*, intptr_t* cell)
{
    int32_t ok = 1;
    *cell = reinterpret_cast<intptr_t>(LoadACad3DataValue(&ok));
    // The cell already holds null when a read has failed, so a signal that unwinds from here
    // leaves a value that FreeMethod and CopyMethod accept.
    if (!ok) IOSignalException("ACad3DataNotRead", kZrSourceName, __LINE__);
}

void FreeMethod(PropertyHolder*, intptr_t value)
{
    auto* data = reinterpret_cast<ACad3Data*>(value);
    if (!data) return;
    // The entities are handed to ACad3EntDelete one by one before the container that held them is
    // deleted.
    for (auto& e : data->ents) ACad3EntDelete(std::move(e));
    delete data;
}

void CopyMethod(PropertyHolder*, intptr_t* cell)
{
    auto* from = reinterpret_cast<const ACad3Data*>(*cell);
    // The cell arrives holding the pointer of the original. Null needs no copy; anything else must
    // be replaced, or two holders would free the same data.
    if (!from) return;
    auto* copy = new ACad3Data;
    copy->loaded = from->loaded;
    copy->drawingptr = ShareACad3Handle(from->drawingptr);
    // The drawing record is not duplicated: original and copy point to the same one, while the
    // entities are copied one by one.
    copy->drawing = from->drawing;
    for (const auto& e : from->ents)
        if (e) copy->ents.push_back(CopyACad3Ent(e.get()));
    *cell = reinterpret_cast<intptr_t>(copy);
}

}  // namespace

void InitACad3Storage()
{
    // The property's value is a bare pointer in an integer. These four methods give it its
    // meaning, and until this has run the functions above are not tied to the property.
    PutPropSaveMethod(&zp::ACad3Data, &SaveMethod);
    PutPropLoadMethod(&zp::ACad3Data, &LoadMethod);
    PutPropFreeMethod(&zp::ACad3Data, &FreeMethod);
    PutPropCopyMethod(&zp::ACad3Data, &CopyMethod);
}
