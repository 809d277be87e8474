// The DWG writer of Release 12 (AC1009): the file header with its 205 header variables at their
// places, the entities of model space, the ten tables, the blocks section and an empty extra
// section, each between its sentinels, every record and the header with its CRC, and the
// auxiliary header that repeats the sections' places. Tables are written by index (layers,
// line types, styles and blocks are referred to by their place in their table), names in
// capitals and at most 31 characters long, made unique. What Release 12 has no kind for is
// converted as for DXF of R12 (LWPOLYLINE, ELLIPSE, SPLINE to POLYLINE, MTEXT to TEXT lines) or
// left out and counted; paper space is left out.
#include "libs/dwg/bits.h"
#include "libs/dwg/codepage.h"
#include "libs/dwg/curves.h"
#include "libs/dwg/dwgr12.h"

#include <cmath>
#include <cstring>

namespace dwg::detail {

namespace {
// A namespace of its own: the codec's files are compiled together in units.
namespace r12write {

// The variables take the bytes below this place. With the two CRC bytes behind them the header is
// 0x6BF, or 1727, bytes long, and the first sentinel follows directly.
constexpr size_t kHeaderEnd = 0x6BD;  // the header variables end here, its CRC follows
// One start value serves the header, each record and the auxiliary header; Crc() and the header's
// own sum in Write() both take it from here.
constexpr uint16_t kCrcSeed = 0xC0C1;
// Goes into an entity's line type field where an index would otherwise stand. BYBLOCK gets no
// record in the line type table, so there is no index to give.
constexpr int16_t kByBlockLineType = 0x7FFE;

// The begin sentinels; an end sentinel is its begin one with every bit turned over.
const uint8_t kEntitiesMark[16] = {0xC4, 0x6E, 0x68, 0x54, 0xF8, 0x6E, 0x33, 0x30,
                                   0x63, 0x3E, 0xC1, 0x85, 0x2A, 0xDC, 0x94, 0x01};
const uint8_t kBlocksMark[16] = {0x72, 0x2B, 0x7D, 0xEC, 0x3E, 0x8C, 0x88, 0x6C,
                                 0x7A, 0x72, 0x0A, 0xFD, 0xC8, 0x6C, 0x84, 0x26};
const uint8_t kExtraMark[16] = {0xD5, 0xF9, 0xD3, 0xBB, 0x0A, 0xA9, 0x69, 0xA6,
                                0xCD, 0x1C, 0x87, 0xC7, 0xEE, 0x80, 0x4B, 0x17};
const uint8_t kAuxMark[16] = {0x29, 0x8D, 0xD1, 0x49, 0xA9, 0x73, 0x1F, 0xEA,
                              0x99, 0xDE, 0x32, 0xF9, 0x4D, 0x0A, 0xE0, 0x19};
// The tables in the order of the file: their sentinels, their number in the auxiliary header,
// the place of their entry in the header, the size of a record.
struct TableKind {
    uint8_t mark[16];
    // Not the index in kTables: the numbers run from 1 to 11 with 4 left out, so the line types,
    // fourth in the file, carry 5.
    uint16_t number;
    // An entry takes 10 bytes. The first five lie end to end from 0x2C and stop at 0x5E, where the
    // insertion base starts; the other five stand between header variables, so Header() must keep
    // off those bytes.
    uint32_t headerAt;
    uint16_t recordSize;
};
// The values index kTables, tableAt_ and tableCount_ and pick the case in Table(), so their order
// must be that of kTables.
enum TableIndex {
    kBlockT,
    kLayerT,
    kStyleT,
    kLineTypeT,
    kViewT,
    kUcsT,
    kVportT,
    kAppIdT,
    kDimT,
    kVxT
};
const TableKind kTables[10] = {
    {{0xDB, 0xEF, 0xB3, 0xF0, 0xC7, 0x3E, 0x6D, 0xA6, 0xC9, 0xB6, 0x24, 0x5C, 0x4C, 0x6F, 0x32,
      0xCB},
     1,
     0x2C,
     45},
    {{0x0E, 0xC4, 0x64, 0x6F, 0xBB, 0x1D, 0xD3, 0x8B, 0x00, 0x49, 0xC2, 0xEF, 0x18, 0xEA, 0x6F,
      0xFB},
     2,
     0x36,
     41},
    {{0xE2, 0x3E, 0xC1, 0x82, 0x43, 0x9F, 0x61, 0x77, 0x50, 0xAB, 0xC7, 0x66, 0x96, 0x00, 0x06,
      0x18},
     3,
     0x40,
     198},
    {{0xAC, 0x90, 0x1A, 0xCA, 0x1C, 0xBD, 0x95, 0x15, 0x16, 0x16, 0x4C, 0x14, 0xCE, 0x18, 0x88,
      0xAF},
     5,
     0x4A,
     191},
    {{0xC1, 0x3C, 0xAA, 0x56, 0x68, 0xF4, 0xB4, 0x1E, 0x4B, 0x74, 0xF4, 0x08, 0x42, 0x4D, 0xBF,
      0xA5},
     6,
     0x54,
     153},
    {{0x60, 0x4A, 0xFA, 0x3D, 0x84, 0x90, 0xCC, 0x5B, 0xEF, 0xE7, 0xD6, 0xA5, 0x7F, 0x1E, 0x61,
      0xCD},
     7,
     0x3EF,
     109},
    {{0xF6, 0xED, 0x44, 0x61, 0x2A, 0xDC, 0xE4, 0x7B, 0x4E, 0xB9, 0x2B, 0xBB, 0x66, 0x60, 0x63,
      0x8D},
     8,
     0x500,
     253},
    {{0xE1, 0x25, 0xC2, 0x50, 0x36, 0x68, 0x6C, 0x0C, 0x3B, 0xD3, 0x5D, 0x56, 0xC1, 0x79, 0x1C,
      0x3A},
     9,
     0x512,
     37},
    {{0xB4, 0x18, 0x3E, 0x42, 0xC9, 0x9F, 0xFF, 0xE5, 0xB6, 0xE2, 0xCB, 0xB3, 0x75, 0xC3, 0xC3,
      0xB0},
     10,
     0x522,
     324},
    {{0xE0, 0xCA, 0x36, 0x7C, 0xCE, 0xE7, 0x58, 0x6F, 0x2B, 0x7D, 0x74, 0x55, 0x05, 0xF1, 0x44,
      0x7F},
     11,
     0x69F,
     43},
};

// Little-endian values appended to a byte buffer or put at a place in it.
struct Bytes {
    Vec<uint8_t>& b;
    void U8(uint8_t v) { b.push_back(v); }
    void S16(int16_t v)
    {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(uint16_t(v) >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
    }
    void D(double v)
    {
        uint8_t raw[8];
        // The double goes out in the machine's own byte order, which is the file's order on a
        // little-endian machine. PutD() rests on the same.
        memcpy(raw, &v, 8);
        b.insert(b.end(), raw, raw + 8);
    }
    void P2(double x, double y)
    {
        D(x);
        D(y);
    }
    void P3(Vec3 p)
    {
        D(p.x);
        D(p.y);
        D(p.z);
    }
    void Raw(const void* p, size_t n)
    {
        const uint8_t* q = static_cast<const uint8_t*>(p);
        b.insert(b.end(), q, q + n);
    }
    // A text with its 16-bit length before it.
    void Text(const Str& s)
    {
        // The cap keeps the length from turning negative in its signed field. An entity with a
        // text that long goes over the record limit as well and is taken out again by Record().
        size_t n = std::min<size_t>(s.size(), 0x7FFF);
        S16(int16_t(n));
        Raw(s.data(), n);
    }
    // A name in a field of a fixed width, NUL-padded.
    void Fixed(const Str& s, size_t width)
    {
        // One byte of the field is always left for a NUL, so a 32-byte field holds 31 characters,
        // the length TableName() cuts to. Longer input, such as a font path in a 64-byte field, is
        // cut at 63.
        size_t n = std::min(s.size(), width - 1);
        Raw(s.data(), n);
        b.insert(b.end(), width - n, 0);
    }
};

// The Put functions overwrite bytes that are already there and never grow the buffer: the place
// and its full width must lie inside it. They serve fields whose value is known only later, and
// the header, which is laid out in one go.
void PutS16(Vec<uint8_t>& b, size_t at, int16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(uint16_t(v) >> 8);
}
void PutU32(Vec<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void PutD(Vec<uint8_t>& b, size_t at, double v) { memcpy(b.data() + at, &v, 8); }
void PutP2(Vec<uint8_t>& b, size_t at, double x, double y)
{
    PutD(b, at, x);
    PutD(b, at + 8, y);
}
void PutP3(Vec<uint8_t>& b, size_t at, Vec3 p)
{
    PutD(b, at, p.x);
    PutD(b, at + 8, p.y);
    PutD(b, at + 16, p.z);
}
// Writes no NUL and no padding, so the field must be zero beforehand, as it is in a freshly
// assigned header.
void PutText(Vec<uint8_t>& b, size_t at, const char* s, size_t width)
{
    size_t n = std::min(strlen(s), width - 1);
    memcpy(b.data() + at, s, n);
}

// Inverting happens in int and is cut back to a byte: 0xC4 becomes 0x3B.
void Mark(Vec<uint8_t>& b, const uint8_t* mark, bool end)
{
    for (int i = 0; i < 16; i++) b.push_back(end ? uint8_t(~mark[i]) : mark[i]);
}

// Sums everything from `from` to the present end of the buffer, so it has to run right after a
// record's last byte. A size field inside the record must have its final value before this, or the
// sum would not match the bytes.
void Crc(Vec<uint8_t>& b, size_t from)
{
    uint16_t c = Crc16(b.data() + from, b.size() - from, kCrcSeed);
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
}

// Turns ASCII letters only and leaves every other byte as it is, independent of the locale.
Str Upper(const Str& s)
{
    Str u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// Julian date (days and milliseconds) of a header date.
void PutDate(Vec<uint8_t>& b, size_t at, double julian)
{
    if (!(julian > 0) || julian > 1e7) julian = 2451545.0;
    double day = std::floor(julian);
    PutU32(b, at, uint32_t(day));
    // The fraction of the day in milliseconds: 2451545.25 gives day 2451545 and 21600000.
    PutU32(b, at + 4, uint32_t(std::lround((julian - day) * 86400000.0)));
}

// An exact comparison: a normal that is off by a rounding error counts as tilted and is written
// out in full.
bool Flat(Vec3 n) { return n.x == 0 && n.y == 0 && n.z == 1; }

// The record type of a kind in Release 12; 0: none.
uint8_t RecordType(Kind k)
{
    switch (k) {
    case Kind::Line:
        return 1;
    case Kind::Point:
        return 2;
    case Kind::Circle:
        return 3;
    case Kind::Shape:
        return 4;
    case Kind::Text:
        return 7;
    case Kind::Arc:
        return 8;
    case Kind::Trace:
        return 9;
    case Kind::Solid:
        return 11;
    case Kind::Insert:
        return 14;
    case Kind::AttDef:
        return 15;
    case Kind::Attrib:
        return 16;
    case Kind::SeqEnd:
        return 17;
    case Kind::Polyline:
        return 19;
    case Kind::Vertex:
        return 20;
    case Kind::Face3D:
        return 22;
    case Kind::Dimension:
        return 23;
    default:
        return 0;
    }
}

// One object writes one file, as its lists and addresses are only ever added to. It keeps
// references to the drawing and pointers to its records, so the drawing must stay alive and
// unchanged until Write() is done.
class Writer {
public:
    Writer(const Drawing& d, const SaveOptions& o, Vec<uint8_t>& out, SaveReport& rep)
        : d_(d), o_(o), out_(out), rep_(rep)
    {
    }
    void Write();

private:
    // Text goes from the drawing's code page to that of the file. Lengths are taken after this
    // step, since they count the bytes written.
    Str Out(const Str& s) const
    {
        Str r;
        ConvertText(s.data(), s.size(), d_.codePage, o_.codePage, &r);
        return r;
    }
    Str TableName(const Str& name, HashMap<Str, bool>& used);
    void Names();
    void Header();
    void Table(size_t t, Vec<uint8_t>& b);
    // The entities of a list into a section; `base` is the section's place in the file, `block`
    // whether addresses point into the blocks section.
    void Entities(const Vec<Entity>& list, Vec<uint8_t>& b, size_t base, bool block);
    void Record(const Entity& e, Vec<uint8_t>& b, size_t base, bool block);
    // A handle without a record gets the caller's fallback: 0 names the first record of the table,
    // while a dimension passes -1 when its block is not found.
    int16_t Index(const HashMap<Handle, int16_t>& m, Handle h, int16_t fallback) const
    {
        auto it = m.find(h);
        return it == m.end() ? fallback : it->second;
    }

    const Drawing& d_;
    const SaveOptions& o_;
    Vec<uint8_t>& out_;
    SaveReport& rep_;
    // What is written, in the tables' order, and the index of each record by its handle.
    Vec<const LineType*> lineTypes_;
    Vec<const Layer*> layers_;
    Vec<const TextStyle*> styles_;
    Vec<const Block*> blocks_;
    Vec<Str> lineTypeNames_, layerNames_, styleNames_, blockNames_, appNames_;
    HashMap<Handle, int16_t> lineTypeIndex_, layerIndex_, styleIndex_, blockIndex_;
    // The offset of each block's begin record within the blocks section, in step with blocks_.
    // Write() fills it before the block table is written.
    Vec<uint32_t> blockAddress_;
    // The file place just behind a table's begin sentinel. The header and the auxiliary header
    // both take places and counts from these two arrays after the tables are out.
    size_t tableAt_[10] = {};
    size_t tableCount_[10] = {};
    size_t owner_ = 0;  // the address a SEQEND gives: its POLYLINE's or INSERT's record
};

Str Writer::TableName(const Str& name, HashMap<Str, bool>& used)
{
    Str n = Upper(Out(name));
    // The cast matters where char is signed: a letter above 127 would otherwise be negative, count
    // as below 32 and be replaced.
    for (char& c : n)
        if (uint8_t(c) < 32) c = '_';
    if (n.size() > 31) n.resize(31);
    if (n.empty()) n = "_";
    Str unique = n;
    // Adds _1, _2 and so on until the name is free, shortening the stem to stay within 31. Two
    // names that agree in their first 31 characters give the 31 characters for the first, and 29
    // of them with "_1" for the second. The tail's 12 bytes hold the underscore, ten digits and
    // the NUL.
    for (int k = 1; used.count(unique); k++) {
        char tail[12];
        snprintf(tail, sizeof tail, "_%d", k);
        Str stem = n.substr(0, std::min<size_t>(n.size(), 31 - strlen(tail)));
        unique = stem + tail;
    }
    used[unique] = true;
    return unique;
}

// Fixes which records are written and at which index, so it must run before anything that looks up
// an index. `used` is cleared between tables because names need to be unique only within their own
// table.
void Writer::Names()
{
    HashMap<Str, bool> used;
    // Line types: BYLAYER and BYBLOCK are no records of R12; CONTINUOUS comes first.
    for (int pass = 0; pass < 2; pass++)
        for (const LineType& t : d_.lineTypes) {
            Str u = Upper(t.name);
            if (u == "BYLAYER" || u == "BYBLOCK") continue;
            // Pass 0 lets only CONTINUOUS through and pass 1 only the others. If the drawing has
            // that line type it gets index 0, which is also the fallback for a layer whose line
            // type is not found.
            if ((u == "CONTINUOUS") != (pass == 0)) continue;
            lineTypeIndex_[t.handle] = int16_t(lineTypes_.size());
            lineTypes_.push_back(&t);
            lineTypeNames_.push_back(TableName(t.name, used));
        }
    used.clear();
    for (const Layer& l : d_.layers) {
        // Keeps the index within 16 signed bits. Entities on a layer beyond the limit are written
        // with index 0, the first layer.
        if (layers_.size() >= 0x7FFE) break;
        layerIndex_[l.handle] = int16_t(layers_.size());
        layers_.push_back(&l);
        layerNames_.push_back(TableName(l.name, used));
    }
    used.clear();
    for (const TextStyle& s : d_.textStyles) {
        if (styles_.size() >= 255) break;  // an entity names its style in one byte
        styleIndex_[s.handle] = int16_t(styles_.size());
        styles_.push_back(&s);
        // A shape file's style has no name.
        styleNames_.push_back((s.flags & 1) && s.name.empty() ? Str() : TableName(s.name, used));
    }
    used.clear();
    // Blocks 0 and 1 are model space and paper space. Write() handles these itself and they get no
    // record in the block table.
    for (size_t i = 2; i < d_.blocks.size(); i++) {
        const Block& b = d_.blocks[i];
        // An INSERT of a block past this limit finds no index and is dropped in Entities().
        if (blocks_.size() >= 0x7FFE) break;
        blockIndex_[b.handle] = int16_t(blocks_.size());
        blocks_.push_back(&b);
        blockNames_.push_back(TableName(b.name, used));
    }
    used.clear();
    for (const AppId& a : d_.appIds) appNames_.push_back(TableName(a.name, used));
}

// Empties the output and lays out the header at fixed places, everything not set here staying
// zero. It needs the layer list from Names(). The places of sections and tables and the CRC are
// still missing afterwards; Write() puts them in once they are known.
void Writer::Header()
{
    Vec<uint8_t>& b = out_;
    b.assign(kHeaderEnd + 2, 0);
    memcpy(b.data(), "AC1009", 6);
    b[0x0C] = 1;
    PutS16(b, 0x0D, 3);    // entity sections: model space, blocks, extra
    PutS16(b, 0x0F, 5);    // the tables the header's first part names
    PutS16(b, 0x11, 205);  // header variables
    auto real = [&](const char* name, double fallback) { return d_.HeaderReal(name, fallback); };
    auto integer = [&](const char* name, int64_t fallback) {
        return int16_t(d_.HeaderInt(name, fallback));
    };
    PutP3(b, 0x5E, d_.HeaderPoint("$INSBASE", {}));
    Vec3 lo = d_.HeaderPoint("$EXTMIN", {}), hi = d_.HeaderPoint("$EXTMAX", {});
    PutP3(b, 0x78, lo);
    PutP3(b, 0x90, hi);
    Vec3 limLo = d_.HeaderPoint("$LIMMIN", {}), limHi = d_.HeaderPoint("$LIMMAX", {12, 9, 0});
    PutP2(b, 0xA8, limLo.x, limLo.y);
    PutP2(b, 0xB8, limHi.x, limHi.y);
    // The view of the *ACTIVE viewport.
    const ViewportRecord* active = nullptr;
    // The search does not stop at the first match, so of several viewports with this name the last
    // one counts. Table() uses the same rule, which keeps the header's view and the viewport
    // record alike.
    for (const ViewportRecord& v : d_.viewports)
        if (Upper(v.name) == "*ACTIVE") active = &v;
    // Without an active viewport the view is centred on the default limits of 12 by 9 at their
    // full height. A height or aspect that is not positive is replaced too.
    Vec2 centre = active ? active->centre : Vec2 {6, 4.5};
    double height = active && active->height > 0 ? active->height : 9;
    double aspect = active && active->aspect > 0 ? active->aspect : 1;
    PutP3(b, 0xC8, {centre.x, centre.y, 0});
    PutD(b, 0xE0, height);
    PutP2(b, 0xEA, 1, 1);  // snap spacing
    PutS16(b, 0x12A, 1);   // REGENMODE
    PutS16(b, 0x12C, 1);   // FILLMODE
    PutS16(b, 0x130, 2);   // DRAGMODE
    PutD(b, 0x132, real("$LTSCALE", 1));
    PutD(b, 0x13A, real("$TEXTSIZE", 0.2));
    PutD(b, 0x142, real("$TRACEWID", 0.05));
    Str clayer = Upper(d_.HeaderText("$CLAYER", "0"));
    // Compares the drawing's own names, not those in layerNames_, which may have been cut or
    // numbered. If no layer matches, the field keeps its zero and names the first layer.
    for (size_t i = 0; i < layers_.size(); i++)
        if (Upper(layers_[i]->name) == clayer) PutS16(b, 0x14A, int16_t(i));
    PutS16(b, 0x14C, 15);
    PutD(b, 0x15C, aspect);
    PutS16(b, 0x164, integer("$LUNITS", 2));
    PutS16(b, 0x166, integer("$LUPREC", 4));
    PutD(b, 0x17A, 0.1);  // SKETCHINC
    PutS16(b, 0x18A, integer("$AUNITS", 0));
    PutS16(b, 0x18C, integer("$AUPREC", 0));
    PutS16(b, 0x192, 1);  // ATTMODE
    PutText(b, 0x194, "acad", 15);
    PutD(b, 0x1A3, real("$DIMSCALE", 1));
    PutD(b, 0x1AB, real("$DIMASZ", 0.18));
    PutD(b, 0x1B3, real("$DIMEXO", 0.0625));
    PutD(b, 0x1BB, real("$DIMDLI", 0.38));
    PutD(b, 0x1C3, real("$DIMEXE", 0.18));
    PutD(b, 0x1DB, real("$DIMTXT", 0.18));
    PutD(b, 0x1E3, real("$DIMCEN", 0.09));
    PutD(b, 0x1EB, real("$DIMTSZ", 0));
    b[0x1F5] = 1;                // DIMTIH
    b[0x1F6] = 1;                // DIMTOH
    PutP3(b, 0x239, {0, 0, 1});  // VIEWDIR
    PutS16(b, 0x2E3, 1);         // BLIPMODE
    PutS16(b, 0x317, 100);       // circle zoom percent
    PutS16(b, 0x31B, 256);       // CECOLOR by layer
    PutS16(b, 0x31D, 0x7FFF);    // CELTYPE by layer
    PutDate(b, 0x31F, real("$TDCREATE", 0));
    PutDate(b, 0x327, real("$TDUPDATE", 0));
    PutS16(b, 0x33F, 1);  // USRTIMER
    PutS16(b, 0x341, 1);  // FASTZOOM
    PutD(b, 0x353, real("$ANGBASE", 0));
    PutS16(b, 0x35B, integer("$ANGDIR", 0));
    PutS16(b, 0x35D, integer("$PDMODE", 0));
    PutD(b, 0x35F, real("$PDSIZE", 0));
    b[0x3A2] = 2;          // DIMALTD
    b[0x3A3] = 1;          // DIMASO
    b[0x3A4] = 1;          // DIMSHO
    PutD(b, 0x3C5, 25.4);  // DIMALTF
    PutD(b, 0x3CD, 1);     // DIMLFAC
    PutS16(b, 0x3D5, 8);   // SPLINESEGS
    PutS16(b, 0x3D9, 1);   // ATTREQ
    PutS16(b, 0x3ED, 1);   // MIRRTEXT
    PutS16(b, 0x3F9, int16_t(DwgNumberFromCodePage(o_.codePage)));
    PutP3(b, 0x413, {1, 0, 0});                                     // UCSXDIR
    PutP3(b, 0x42B, {0, 1, 0});                                     // UCSYDIR
    PutD(b, 0x45B, 50);                                             // LENSLENGTH
    // Five 16-bit values. The loop must stop at 0x500, where the viewport table's entry starts.
    for (size_t at = 0x4F6; at < 0x500; at += 2) PutS16(b, at, 6);  // SURFU ... SURFTAB2
    PutS16(b, 0x50C, 6);                                            // SPLINETYPE
    PutS16(b, 0x50E, 1);                                            // UCSICON
    PutS16(b, 0x510, -1);                                           // UCSNAME none
    PutS16(b, 0x51C, 1);                                            // WORLDVIEW
    PutS16(b, 0x537, 3);                                            // SHADEDGE
    PutS16(b, 0x539, 70);                                           // SHADEDIF
    PutD(b, 0x5DF, 1);                                              // DIMTFAC
    PutP3(b, 0x5FF, {1, 0, 0});                                     // PUCSXDIR
    PutP3(b, 0x617, {0, 1, 0});                                     // PUCSYDIR
    PutS16(b, 0x62F, -1);                                           // PUCSNAME
    PutS16(b, 0x631, 1);                                            // TILEMODE
    PutP3(b, 0x637, {1e20, 1e20, 1e20});                            // PEXTMIN
    PutP3(b, 0x64F, {-1e20, -1e20, -1e20});                         // PEXTMAX
    PutP2(b, 0x677, 12, 9);                                         // PLIMMAX
    PutS16(b, 0x6A9, 16);                                           // MAXACTVP
    PutD(b, 0x6AB, real("$DIMGAP", 0.09));
}

// Appends the records of one table between the sentinels that Write() sets, and notes their
// number. All records of a table must come out at the size given in kTables, hence the fixed-width
// names and the padded lists.
void Writer::Table(size_t t, Vec<uint8_t>& b)
{
    Bytes w {b};
    auto record = [&](size_t at) { Crc(b, at); };
    switch (t) {
    case kBlockT:
        for (size_t i = 0; i < blocks_.size(); i++) {
            size_t at = b.size();
            w.U8(uint8_t((blocks_[i]->flags & 0x07) | 0x40));
            w.Fixed(blockNames_[i], 32);
            w.S16(-1);
            // The top bits 0x40000000 go with an address that counts from the start of the blocks
            // section instead of the start of the file; the owner address in Record() is marked
            // the same way.
            w.U32(blockAddress_[i] | 0x40000000u);
            w.S16(-1);
            w.U8(0xFF);
            w.U8(0xFF);
            record(at);
        }
        tableCount_[t] = blocks_.size();
        break;
    case kLayerT:
        for (size_t i = 0; i < layers_.size(); i++) {
            const Layer& l = *layers_[i];
            size_t at = b.size();
            w.U8(uint8_t(l.flags & 0x07));
            w.Fixed(layerNames_[i], 32);
            w.S16(-1);
            // Colour 0 is BYBLOCK, which has no meaning for a layer, so it becomes 7. A negative
            // number, which marks a layer switched off, passes through unchanged.
            int16_t c = l.color == 0 ? 7 : l.color;
            w.S16(c);
            w.S16(Index(lineTypeIndex_, l.lineType, 0));
            record(at);
        }
        tableCount_[t] = layers_.size();
        break;
    case kStyleT:
        for (size_t i = 0; i < styles_.size(); i++) {
            const TextStyle& s = *styles_[i];
            size_t at = b.size();
            w.U8(uint8_t(s.flags & 0x05));
            w.Fixed(styleNames_[i], 32);
            w.S16(-1);
            w.D(s.height);
            // A width factor that is not above zero would collapse the text, so 1 is written in
            // its place.
            w.D(s.widthFactor > 0 ? s.widthFactor : 1);
            w.D(s.oblique);
            w.U8(uint8_t(s.generation & 0x06));
            w.D(s.lastHeight > 0 ? s.lastHeight : 0.2);
            w.Fixed(Out(s.font), 64);
            w.Fixed(Out(s.bigFont), 64);
            record(at);
        }
        tableCount_[t] = styles_.size();
        break;
    case kLineTypeT:
        for (size_t i = 0; i < lineTypes_.size(); i++) {
            const LineType& l = *lineTypes_[i];
            size_t at = b.size();
            w.U8(0);
            w.Fixed(lineTypeNames_[i], 32);
            w.S16(-1);
            w.Fixed(Out(l.description), 48);
            w.U8('A');
            // The record has room for twelve dashes: a longer pattern is cut and a shorter one
            // filled with zeros, so that the record stays at 191 bytes. The count and the list
            // both use the cut number.
            size_t dashes = std::min<size_t>(l.dashes.size(), 12);
            w.U8(uint8_t(dashes));
            w.D(l.patternLength);
            for (size_t k = 0; k < 12; k++) w.D(k < dashes ? l.dashes[k].length : 0);
            record(at);
        }
        tableCount_[t] = lineTypes_.size();
        break;
    case kVportT: {
        // The active viewport only.
        const ViewportRecord* active = nullptr;
        for (const ViewportRecord& v : d_.viewports)
            if (Upper(v.name) == "*ACTIVE") active = &v;
        // Stands in when the drawing has no active viewport, so this table always holds exactly
        // one record.
        ViewportRecord def;
        const ViewportRecord& v = active ? *active : def;
        size_t at = b.size();
        w.U8(0);
        w.Fixed("*ACTIVE", 32);
        w.S16(-1);
        w.P2(v.lowerLeft.x, v.lowerLeft.y);
        w.P2(v.upperRight.x, v.upperRight.y);
        w.P3(v.target);
        w.P3(v.direction);
        w.D(v.twist);
        w.D(v.height > 0 ? v.height : 1);
        w.P2(v.centre.x, v.centre.y);
        w.D(v.aspect > 0 ? v.aspect : 1);
        w.D(v.lens > 0 ? v.lens : 50);
        w.D(v.front);
        w.D(v.back);
        for (int16_t s : {v.viewMode, v.circleZoom, v.fastZoom, v.ucsIcon, v.snap, v.grid,
                          v.snapStyle, v.snapIsoPair})
            w.S16(s);
        w.D(v.snapRotation);
        w.P2(v.snapBase.x, v.snapBase.y);
        w.P2(v.snapSpacing.x, v.snapSpacing.y);
        w.P2(v.gridSpacing.x, v.gridSpacing.y);
        record(at);
        tableCount_[t] = 1;
        break;
    }
    case kAppIdT:
        for (const Str& name : appNames_) {
            size_t at = b.size();
            w.U8(0);
            w.Fixed(name, 32);
            w.S16(-1);
            record(at);
        }
        tableCount_[t] = appNames_.size();
        break;
    // Such a table still gets both sentinels, its place and its record size; only the count is
    // zero.
    default:  // views, UCS, dimension styles, viewport entity headers: none
        tableCount_[t] = 0;
        break;
    }
}

// Appends one entity with its CRC to b, or leaves b as it was if the kind has no record or the
// record is too long. Callers tell the two outcomes apart by the size of b. The type-specific part
// is built first in a buffer of its own, because the option bits that stand before it are known
// only once it is done.
void Writer::Record(const Entity& e, Vec<uint8_t>& b, size_t base, bool block)
{
    const EntityHeader& h = e.header;
    const uint8_t type = RecordType(e.kind);
    if (type == 0) return;
    // The elevation of the kinds whose points are 2D; a face, line or point gives its z's.
    double elevation = 0;
    switch (e.kind) {
    case Kind::Circle:
        elevation = e.As<CircleData>().centre.z;
        break;
    case Kind::Arc:
        elevation = e.As<ArcData>().centre.z;
        break;
    case Kind::Shape:
        elevation = e.As<ShapeData>().insertion.z;
        break;
    case Kind::Text:
    case Kind::AttDef:
    case Kind::Attrib:
        elevation = e.As<TextData>().insertion.z;
        break;
    case Kind::Trace:
    case Kind::Solid:
        // Only one z can be stored for all four corners, so the first corner's is taken.
        elevation = e.As<FaceData>().corner[0].z;
        break;
    case Kind::Insert:
        elevation = e.As<InsertData>().insertion.z;
        break;
    case Kind::Polyline:
        elevation = e.As<PolylineData>().elevation;
        break;
    case Kind::Vertex:
        elevation = e.As<VertexData>().position.z;
        break;
    default:
        break;
    }
    // These kinds give no elevation: their points carry their own z, and a SEQEND has no point at
    // all.
    const bool hasZ = e.kind == Kind::Line || e.kind == Kind::Point || e.kind == Kind::Face3D ||
                      e.kind == Kind::Dimension || e.kind == Kind::SeqEnd;
    uint8_t mode = 0;
    // 256 means by layer and is expressed by leaving the field out. 0, by block, is a real value
    // and is written.
    bool colour = h.color != 256 && h.color >= 0 && h.color <= 255;
    if (colour) mode |= 0x01;
    // A line type without a record writes no field. That covers a handle to BYLAYER, which Names()
    // skips, so such an entity follows its layer as it should.
    bool lineType = h.lineTypeByBlock || (h.lineType && lineTypeIndex_.count(h.lineType));
    if (lineType) mode |= 0x02;
    if (!hasZ && elevation != 0) mode |= 0x04;
    if (h.thickness != 0) mode |= 0x08;
    if (e.kind == Kind::Polyline) mode |= 0x80;
    if (e.kind == Kind::Insert && e.As<InsertData>().attributesFollow) mode |= 0x80;

    Vec<uint8_t> body;
    Bytes w {body};
    uint16_t opts = 0;
    const bool flatExtrusion = Flat(h.extrusion);
    // Sets the bit and returns the same condition, so a bit and its value are written together or
    // not at all. A reader finds the values by order alone, so the calls in each case must keep
    // their sequence.
    auto opt = [&](uint16_t bit, bool on) {
        if (on) opts = uint16_t(opts | bit);
        return on;
    };
    // The bit for the extrusion differs from kind to kind, so each case passes its own.
    auto extrusion = [&](uint16_t bit) {
        if (opt(bit, !flatExtrusion)) w.P3(h.extrusion);
    };
    switch (e.kind) {
    case Kind::Line: {
        const LineData& l = e.As<LineData>();
        w.P3(l.start);
        w.P3(l.end);
        extrusion(0x0001);
        break;
    }
    case Kind::Point:
        w.P3(e.As<PointData>().position);
        break;
    case Kind::Circle: {
        const CircleData& c = e.As<CircleData>();
        w.P2(c.centre.x, c.centre.y);
        w.D(c.radius);
        extrusion(0x0001);
        break;
    }
    case Kind::Arc: {
        const ArcData& a = e.As<ArcData>();
        w.P2(a.centre.x, a.centre.y);
        w.D(a.radius);
        w.D(a.startAngle);
        w.D(a.endAngle);
        extrusion(0x0001);
        break;
    }
    case Kind::Trace:
    case Kind::Solid: {
        const FaceData& f = e.As<FaceData>();
        for (const Vec3& c : f.corner) w.P2(c.x, c.y);
        extrusion(0x0001);
        break;
    }
    case Kind::Shape: {
        const ShapeData& sh = e.As<ShapeData>();
        w.P2(sh.insertion.x, sh.insertion.y);
        w.D(sh.size);
        w.U8(uint8_t(sh.number));
        if (opt(0x0001, sh.rotation != 0)) w.D(sh.rotation);
        int16_t style = Index(styleIndex_, sh.style, 0);
        if (opt(0x0002, style != 0)) w.U8(uint8_t(style));
        if (opt(0x0004, sh.widthFactor != 1)) w.D(sh.widthFactor);
        if (opt(0x0008, sh.oblique != 0)) w.D(sh.oblique);
        break;
    }
    case Kind::Face3D: {
        const FaceData& f = e.As<FaceData>();
        for (const Vec3& c : f.corner) w.P3(c);
        if (opt(0x0001, f.invisibleEdges != 0)) w.S16(int16_t(f.invisibleEdges & 0x0F));
        break;
    }
    case Kind::Text: {
        const TextData& t = e.As<TextData>();
        w.P2(t.insertion.x, t.insertion.y);
        w.D(t.height);
        w.Text(Out(t.text));
        if (opt(0x0001, t.rotation != 0)) w.D(t.rotation);
        if (opt(0x0002, t.widthFactor != 1)) w.D(t.widthFactor);
        if (opt(0x0004, t.oblique != 0)) w.D(t.oblique);
        // Index 0 is what a missing field stands for, so only another style sets the bit. A style
        // left out at the limit of 255 therefore falls back to the first one.
        int16_t style = Index(styleIndex_, t.style, 0);
        if (opt(0x0008, style != 0)) w.U8(uint8_t(style));
        if (opt(0x0010, t.generation != 0)) w.U8(uint8_t(t.generation & 0x06));
        if (opt(0x0020, t.hAlign != 0)) w.U8(uint8_t(t.hAlign));
        // The second point is needed as soon as either alignment is set, so its condition is wider
        // than that of hAlign alone.
        if (opt(0x0040, t.hAlign != 0 || t.vAlign != 0)) w.P2(t.alignment.x, t.alignment.y);
        if (opt(0x0100, t.vAlign != 0)) w.U8(uint8_t(t.vAlign));
        break;
    }
    case Kind::AttDef:
    case Kind::Attrib: {
        const TextData& t = e.As<TextData>();
        w.P2(t.insertion.x, t.insertion.y);
        w.D(t.height);
        w.Text(Out(t.text));
        // Only a definition has a prompt, and it stands between the default text and the tag.
        if (e.kind == Kind::AttDef) w.Text(Out(t.prompt));
        w.Text(Upper(Out(t.tag)));
        w.U8(uint8_t(t.attFlags & 0x0F));
        if (opt(0x0002, t.rotation != 0)) w.D(t.rotation);
        if (opt(0x0004, t.widthFactor != 1)) w.D(t.widthFactor);
        if (opt(0x0008, t.oblique != 0)) w.D(t.oblique);
        int16_t style = Index(styleIndex_, t.style, 0);
        if (opt(0x0010, style != 0)) w.U8(uint8_t(style));
        if (opt(0x0020, t.generation != 0)) w.U8(uint8_t(t.generation & 0x06));
        if (opt(0x0040, t.hAlign != 0)) w.U8(uint8_t(t.hAlign));
        if (opt(0x0080, t.hAlign != 0 || t.vAlign != 0)) w.P2(t.alignment.x, t.alignment.y);
        extrusion(0x0100);
        if (opt(0x0200, t.vAlign != 0)) w.U8(uint8_t(t.vAlign));
        break;
    }
    case Kind::Insert: {
        const InsertData& s = e.As<InsertData>();
        w.S16(Index(blockIndex_, s.block, 0));
        w.P2(s.insertion.x, s.insertion.y);
        if (opt(0x0001, s.scale.x != 1)) w.D(s.scale.x);
        if (opt(0x0002, s.scale.y != 1)) w.D(s.scale.y);
        if (opt(0x0004, s.rotation != 0)) w.D(s.rotation);
        if (opt(0x0008, s.scale.z != 1)) w.D(s.scale.z);
        // A count of 0 or 1 means a single copy and writes nothing.
        if (opt(0x0010, s.columns > 1)) w.S16(s.columns);
        if (opt(0x0020, s.rows > 1)) w.S16(s.rows);
        if (opt(0x0040, s.columnSpacing != 0)) w.D(s.columnSpacing);
        if (opt(0x0080, s.rowSpacing != 0)) w.D(s.rowSpacing);
        extrusion(0x0100);
        break;
    }
    case Kind::SeqEnd:
        // Takes the address kept from the last POLYLINE or INSERT written, so a SEQEND has to come
        // after its owner in the list.
        w.U32(uint32_t(owner_));
        break;
    case Kind::Polyline: {
        const PolylineData& p = e.As<PolylineData>();
        if (opt(0x0001, p.flags != 0)) w.U8(uint8_t(p.flags));
        if (opt(0x0002, p.startWidth != 0)) w.D(p.startWidth);
        if (opt(0x0004, p.endWidth != 0)) w.D(p.endWidth);
        extrusion(0x0008);
        if (opt(0x0010, p.meshM != 0)) w.S16(p.meshM);
        if (opt(0x0020, p.meshN != 0)) w.S16(p.meshN);
        if (opt(0x0040, p.smoothM != 0)) w.S16(p.smoothM);
        if (opt(0x0080, p.smoothN != 0)) w.S16(p.smoothN);
        if (opt(0x0100, p.curveType != 0)) w.S16(p.curveType);
        break;
    }
    case Kind::Vertex: {
        const VertexData& v = e.As<VertexData>();
        // A polyface mesh's face record has no position.
        bool face = (v.flags & 128) && !(v.flags & 64);
        if (!opt(0x4000, face)) w.P2(v.position.x, v.position.y);
        if (opt(0x0001, v.startWidth != 0)) w.D(v.startWidth);
        if (opt(0x0002, v.endWidth != 0)) w.D(v.endWidth);
        if (opt(0x0004, v.bulge != 0)) w.D(v.bulge);
        if (opt(0x0008, v.flags != 0)) w.U8(uint8_t(v.flags));
        if (opt(0x0010, v.tangent != 0)) w.D(v.tangent);
        for (int i = 0; i < 4; i++)
            if (opt(uint16_t(0x0020 << i), v.index[i] != 0)) w.S16(v.index[i]);
        break;
    }
    case Kind::Dimension: {
        const DimensionData& m = e.As<DimensionData>();
        w.S16(Index(blockIndex_, m.block, -1));
        w.P3(m.definition);
        w.P2(m.textMid.x, m.textMid.y);
        if (opt(0x0001, m.clone.x != 0 || m.clone.y != 0)) w.P2(m.clone.x, m.clone.y);
        // The type byte is written for every dimension, so its bit is set without a condition.
        opt(0x0002, true);
        // The low four bits hold the type and the top three the flags: type 2 with flags 0xA0
        // gives 0xA2.
        w.U8(uint8_t((m.type & 0x0F) | (m.flags & 0xE0)));
        if (opt(0x0004, !m.text.empty())) w.Text(Out(m.text));
        auto zero = [](Vec3 p) { return p.x == 0 && p.y == 0 && p.z == 0; };
        if (opt(0x0008, !zero(m.p13))) w.P3(m.p13);
        if (opt(0x0010, !zero(m.p14))) w.P3(m.p14);
        if (opt(0x0020, !zero(m.p15))) w.P3(m.p15);
        if (opt(0x0040, !zero(m.arcPoint))) w.P2(m.arcPoint.x, m.arcPoint.y);
        if (opt(0x0080, m.leaderLength != 0)) {
            w.D(m.leaderLength);
            w.D(0);
        }
        if (opt(0x0100, m.rotation != 0)) w.D(m.rotation);
        break;
    }
    default:
        break;
    }

    size_t at = b.size();
    Bytes r {b};
    r.U8(type);
    r.U8(mode);
    r.S16(0);  // the size, put in below
    r.S16(Index(layerIndex_, h.layer, 0));
    r.S16(int16_t(opts));
    if (colour) r.U8(uint8_t(h.color));
    if (lineType)
        r.S16(h.lineTypeByBlock ? kByBlockLineType : Index(lineTypeIndex_, h.lineType, 0));
    // An INSERT has its elevation before its thickness, all other kinds the other way round. Both
    // are doubles, so a swap would go unnoticed in the record's size and show only as wrong
    // values.
    if (e.kind == Kind::Insert) {
        if (mode & 0x04) r.D(elevation);
        if (mode & 0x08) r.D(h.thickness);
    } else {
        if (mode & 0x08) r.D(h.thickness);
        if (mode & 0x04) r.D(elevation);
    }
    r.Raw(body.data(), body.size());
    // The 2 is for the CRC still to come. A plain line has 8 bytes of head and 48 of points, so
    // its size is 58; a colour of its own makes it 59.
    size_t size = b.size() - at + 2;
    if (size > 0x7FFF) {
        // A record too long for its size field (a text of many thousand characters).
        b.resize(at);
        // The cut-back buffer tells Entities() not to count the entity as written, so it is
        // counted once, as dropped.
        rep_.dropped++;
        Count(rep_.droppedKinds, KindName(e.kind));
        return;
    }
    PutS16(b, at + 2, int16_t(size));
    Crc(b, at);
    if (e.kind == Kind::Polyline || e.kind == Kind::Insert)
        owner_ = block ? ((at - base) | 0x40000000u) : base + at;
}

// Decides for each entity between writing it as it is, writing simpler parts, and dropping it, and
// keeps the report's counts. List order is kept, which polylines with their vertices and inserts
// with their attributes depend on.
void Writer::Entities(const Vec<Entity>& list, Vec<uint8_t>& b, size_t base, bool block)
{
    // `base` is the file place of b's first byte.
    auto holds = [](Kind k) {
        switch (k) {
        case Kind::Line:
        case Kind::Point:
        case Kind::Circle:
        case Kind::Text:
        case Kind::Arc:
        case Kind::Trace:
        case Kind::Solid:
        case Kind::Insert:
        case Kind::AttDef:
        case Kind::Attrib:
        case Kind::SeqEnd:
        case Kind::Polyline:
        case Kind::Vertex:
        case Kind::Face3D:
        case Kind::Dimension:
            return true;
        default:
            return false;
        }
    };
    // A shape known only by its name (read from DXF) has no number to store: without its
    // shape file it is left out.
    auto numbered = [](const Entity& e) { return e.As<ShapeData>().number > 0; };
    // Parts made by SimplerForm() get handles above the highest in this list, so they do not clash
    // with its entities. The records themselves store no handles, so the numbers do not reach the
    // file.
    Handle next = 0;
    for (const Entity& e : list) next = std::max(next, e.header.handle + 1);
    auto fresh = [&] { return next++; };
    for (const Entity& e : list) {
        if (e.kind == Kind::Insert && e.As<InsertData>().block &&
            !blockIndex_.count(e.As<InsertData>().block)) {
            rep_.dropped++;
            Count(rep_.droppedKinds, "INSERT");
            continue;
        }
        if (holds(e.kind) || (e.kind == Kind::Shape && numbered(e))) {
            size_t before = b.size();
            Record(e, b, base, block);
            // Record() may have taken the entity back as too long and counted it as dropped; only
            // a buffer that has grown means it was written.
            if (b.size() != before) rep_.written++;
            continue;
        }
        Vec<Entity> parts;
        if (SimplerForm(e, true, parts, fresh)) {
            rep_.converted++;
            Count(rep_.convertedKinds, KindName(e.kind));
            // The source entity is counted once as converted, whatever the number of its parts;
            // the parts do not add to the written count.
            for (const Entity& part : parts) Record(part, b, base, block);
            continue;
        }
        rep_.dropped++;
        Count(rep_.droppedKinds, KindName(e.kind));
    }
}

// Runs the steps in an order set by what each needs: indices before everything, block offsets
// before the block table, all places before the header's CRC. The drawing must have at least its
// first two blocks, model and paper space.
void Writer::Write()
{
    Names();
    Header();
    // Model space.
    Mark(out_, kEntitiesMark, false);
    // Places are taken behind the begin sentinel, here as for the tables and the other sections.
    // With a header of 1727 bytes and 16 of sentinel, the entities start at 1743.
    size_t entitiesAt = out_.size();
    Entities(d_.blocks[0].entities, out_, 0, false);
    size_t entitiesEnd = out_.size();
    Mark(out_, kEntitiesMark, true);
    for (const Entity& e : d_.blocks[1].entities) {
        rep_.dropped++;
        Count(rep_.droppedKinds, KindName(e.kind));
    }
    // The blocks section first, so that the block table knows each block's place; it is put
    // after the tables.
    Vec<uint8_t> blocks;
    // Offsets count from the start of this separate buffer. They stay right when the buffer is
    // later copied behind the tables, as its first byte then is the section's place.
    for (size_t i = 0; i < blocks_.size(); i++) {
        const Block& blk = *blocks_[i];
        blockAddress_.push_back(uint32_t(blocks.size()));
        Bytes w {blocks};
        size_t at = blocks.size();
        uint16_t opts = 0x0004;
        // The path is written only for an external reference that has one; bit 0x0002 tells that
        // it stands before the name.
        bool xref = (blk.flags & 4) && !blk.xrefPath.empty();
        if (xref) opts |= 0x0002;
        w.U8(12);
        // As with an entity, a base point off z = 0 sets the elevation bit and puts the z before
        // the 2D point.
        w.U8(blk.base.z != 0 ? 0x04 : 0x00);
        w.S16(0);
        w.S16(Index(layerIndex_, blk.begin.header.layer, 0));
        w.S16(int16_t(opts));
        if (blk.base.z != 0) w.D(blk.base.z);
        w.P2(blk.base.x, blk.base.y);
        if (xref) w.Text(Out(blk.xrefPath));
        w.Text(blockNames_[i]);
        // The size includes the CRC and must be in before the sum is taken. A block named DOOR at
        // z = 0 without a path has 8 + 16 + 2 + 4 + 2 = 32 bytes.
        PutS16(blocks, at + 2, int16_t(blocks.size() - at + 2));
        Crc(blocks, at);
        Entities(blk.entities, blocks, 0, true);
        at = blocks.size();
        w.U8(13);
        w.U8(0);
        // The end record has no optional fields, so its size is fixed: 8 bytes and 2 of CRC.
        w.S16(10);
        w.S16(Index(layerIndex_, blk.end.header.layer, 0));
        w.S16(0);
        Crc(blocks, at);
    }
    for (size_t t = 0; t < 10; t++) {
        Mark(out_, kTables[t].mark, false);
        tableAt_[t] = out_.size();
        Table(t, out_);
        Mark(out_, kTables[t].mark, true);
    }
    Mark(out_, kBlocksMark, false);
    size_t blocksAt = out_.size();
    // A plain copy is enough, as all addresses inside the blocks are relative to the section.
    out_.insert(out_.end(), blocks.begin(), blocks.end());
    Mark(out_, kBlocksMark, true);
    Mark(out_, kExtraMark, false);
    // The section has no content, so this place is that of its own end sentinel.
    size_t extraAt = out_.size();
    Mark(out_, kExtraMark, true);

    // The sections' and tables' places in the header.
    PutU32(out_, 0x14, uint32_t(entitiesAt));
    PutU32(out_, 0x18, uint32_t(entitiesEnd));
    PutU32(out_, 0x1C, uint32_t(blocksAt));
    // The low bits hold the section's length in bytes, without its sentinels.
    PutU32(out_, 0x20, uint32_t(blocks.size()) | 0x40000000u);
    PutU32(out_, 0x24, uint32_t(extraAt));
    PutU32(out_, 0x28, 0x80000000u);
    for (size_t t = 0; t < 10; t++) {
        size_t at = kTables[t].headerAt;
        PutS16(out_, at, int16_t(kTables[t].recordSize));
        PutS16(out_, at + 2, int16_t(tableCount_[t]));
        PutS16(out_, at + 4, 0);
        PutU32(out_, at + 6, uint32_t(tableAt_[t]));
    }
    // Taken last, after every field below kHeaderEnd has its final value. A later change to the
    // header would make the sum wrong.
    uint16_t crc = Crc16(out_.data(), kHeaderEnd, kCrcSeed);
    out_[kHeaderEnd] = uint8_t(crc);
    out_[kHeaderEnd + 1] = uint8_t(crc >> 8);

    // The auxiliary header: the sections' and tables' places again.
    size_t auxAt = out_.size();
    Mark(out_, kAuxMark, false);
    size_t dataAt = out_.size();
    // From here on w appends to the output itself, so places are measured with out_.size() as
    // before.
    Bytes w {out_};
    w.S16(16);
    w.S16(0);  // its size, put in below
    w.U32(uint32_t(entitiesAt));
    w.U32(uint32_t(entitiesEnd));
    w.U32(uint32_t(blocksAt));
    w.U32(uint32_t(extraAt));
    w.S16(0);  // HANDLING
    for (int i = 0; i < 8; i++) w.U8(0);
    w.S16(10);
    for (size_t t = 0; t < 10; t++) {
        w.S16(int16_t(kTables[t].number));
        w.S16(int16_t(kTables[t].recordSize));
        w.S16(int16_t(tableCount_[t]));
        w.U32(uint32_t(tableAt_[t]));
    }
    w.U32(uint32_t(auxAt));
    // The data have 136 bytes: 32 up to the number of tables, 100 for ten entries of 10 bytes, and
    // 4 for the header's own place. With the CRC the size put in is 138. The sum starts behind the
    // sentinel, at the data's first byte.
    PutS16(out_, dataAt + 2, int16_t(out_.size() - dataAt + 2));
    Crc(out_, dataAt);
    Mark(out_, kAuxMark, true);
}

}  // namespace r12write
}  // namespace

// Whatever `out` held is replaced, because the header assigns the buffer anew. The counts in
// `report` are added to, not reset.
void WriteDwgR12(const Drawing& d, const SaveOptions& o, Vec<uint8_t>& out, SaveReport& report)
{
    r12write::Writer w(d, o, out, report);
    w.Write();
}

}  // namespace dwg::detail
