// The DWG reader of Release 12 and older (AC1009 back to AC2.10): the file header with the
// places of the entity sections and tables, the header variables, the tables by index, the
// entities of model space, of the blocks section and of the extra section (joined by jump
// records), each entity a record of its type, flags, size, layer index and option word, its
// optional fields as those flags say. Erased records (their type has the high bit) are passed
// over. A record that does not fit where it stands ends its section and marks the drawing
// recovered; a file whose header does not hold together is refused as damaged.
#include "libs/dwg/bits.h"
#include "libs/dwg/bytes.h"
#include "libs/dwg/codepage.h"
#include "libs/dwg/dwgr12.h"

#include <cstring>

namespace dwg::detail {

namespace {
// A namespace of its own: the codec's files are compiled together in units.
namespace oldread {

// A cursor over one record: every read is checked against the record's end.
class Rec {
public:
    Rec(const uint8_t* p, size_t size) : p_(p), n_(size) { }
    bool Ok() const { return ok_; }
    size_t Left() const { return ok_ ? n_ - at_ : 0; }
    bool Need(size_t k)
    {
        if (!ok_ || k > n_ - at_) ok_ = false;
        return ok_;
    }
    uint8_t U8()
    {
        if (!Need(1)) return 0;
        return p_[at_++];
    }
    int16_t S16()
    {
        if (!Need(2)) return 0;
        int16_t v = int16_t(Le16(p_ + at_));
        at_ += 2;
        return v;
    }
    uint32_t U32()
    {
        if (!Need(4)) return 0;
        uint32_t v = Le32(p_ + at_);
        at_ += 4;
        return v;
    }
    double D()
    {
        if (!Need(8)) return 0;
        double v = LeDouble(p_ + at_);
        at_ += 8;
        return v;
    }
    Vec2 P2()
    {
        Vec2 v;
        v.x = D();
        v.y = D();
        return v;
    }
    Vec3 P3()
    {
        Vec3 v;
        v.x = D();
        v.y = D();
        v.z = D();
        return v;
    }
    void Skip(size_t k)
    {
        if (Need(k)) at_ += k;
    }
    // A text of a length given before it (16-bit); a NUL inside ends it.
    Str Text()
    {
        int16_t len = S16();
        if (len < 0 || !Need(size_t(len))) return Str();
        const char* s = reinterpret_cast<const char*>(p_ + at_);
        size_t k = 0;
        while (k < size_t(len) && s[k]) k++;
        at_ += size_t(len);
        return Str(s, k);
    }

private:
    const uint8_t* p_;
    size_t n_, at_ = 0;
    bool ok_ = true;
};

// A name field of a fixed width: up to its first NUL.
Str FixedName(const uint8_t* p, size_t width)
{
    size_t k = 0;
    while (k < width && p[k]) k++;
    return Str(reinterpret_cast<const char*>(p), k);
}

struct TablePlace {
    uint16_t itemSize = 0, items = 0;
    uint32_t begin = 0;
};

// Where an entity stream runs: the main entities, the blocks section, the extra section.
struct Region {
    size_t begin = 0, end = 0;
};

class OldReader {
public:
    OldReader(const uint8_t* p, size_t n, Drawing& d, int32_t cp) : p_(p), n_(n), d_(d), target_(cp)
    {
    }
    void Read();

private:
    Str Txt(const Str& raw)
    {
        Str out;
        ConvertText(raw.data(), raw.size(), source_, target_, &out);
        return out;
    }
    TablePlace Place(size_t at) const
    {
        TablePlace t;
        t.itemSize = Le16(p_ + at);
        t.items = Le16(p_ + at + 2);
        t.begin = Le32(p_ + at + 6);
        return t;
    }
    // The records of a table that lie in the file; a table that runs past its end is cut there.
    size_t Records(const TablePlace& t, size_t least)
    {
        if (!t.items) return 0;
        if (t.itemSize < least || t.begin > n_) {
            d_.recovered = true;
            return 0;
        }
        size_t fit = (n_ - t.begin) / t.itemSize;
        if (fit < t.items) d_.recovered = true;
        return std::min<size_t>(fit, t.items);
    }
    void Header();
    void Tables();
    void ReadStream(Region start, Vec<Entity>& into, Block* block);
    bool ReadRecord(const uint8_t* r, size_t size, Entity& e, Block* block);
    Handle LayerAt(int32_t i) const
    {
        return i >= 0 && size_t(i) < layers_.size() && layers_[size_t(i)] ? layers_[size_t(i)]
                                                                          : layer0_;
    }
    Handle LineTypeAt(int32_t i) const
    {
        return i >= 0 && size_t(i) < lineTypes_.size() ? lineTypes_[size_t(i)] : 0;
    }
    Handle StyleAt(int32_t i) const
    {
        return i >= 0 && size_t(i) < styles_.size() && styles_[size_t(i)] ? styles_[size_t(i)]
                                                                          : style0_;
    }
    Handle BlockAt(int32_t i) const
    {
        return i >= 0 && size_t(i) < blocks_.size() ? blocks_[size_t(i)] : 0;
    }

    const uint8_t* p_;
    size_t n_;
    Drawing& d_;
    int32_t source_ = 1252, target_;
    Version v_ = Version::Unknown;
    bool r11_ = false;  // CRCs and sentinels, line types by 16-bit index, extra flags
    bool r10_ = false;  // extrusions, 3D points by the 2D flag
    Region main_, blocks_section_, extra_;
    TablePlace blockTable_, layerTable_, styleTable_, lineTypeTable_, viewTable_, ucsTable_,
        vportTable_, appIdTable_, dimStyleTable_;
    int16_t headerVars_ = 0;
    // Table records by their index in the file (0 for an erased one).
    Vec<Handle> layers_, lineTypes_, styles_, blocks_;
    Vec<uint32_t> blockAddress_;
    Handle layer0_ = 0, style0_ = 0;
    size_t jumps_ = 0;
};

void OldReader::Header()
{
    v_ = DwgVersionOf(p_, n_);
    if (n_ < 0x5E + 0x1E0) Fail(kDamaged, "DWG: the file is too short");
    d_.version = v_;
    r11_ = v_ == Version::AC1009;
    r10_ = v_ == Version::AC1006 || r11_;
    headerVars_ = int16_t(Le16(p_ + 0x11));
    auto region = [&](uint32_t at, uint32_t size) {
        Region g;
        size &= 0xFFFFFFu;
        if (at > n_ || size > n_ - at) {
            d_.recovered = true;
            at = std::min<uint32_t>(at, uint32_t(n_));
            size = uint32_t(n_ - at);
        }
        g.begin = at;
        g.end = size_t(at) + size;
        return g;
    };
    uint32_t es = Le32(p_ + 0x14), ee = Le32(p_ + 0x18);
    if (ee < es) Fail(kDamaged, "DWG: the entities section ends before it begins");
    main_ = region(es, ee - es);
    blocks_section_ = region(Le32(p_ + 0x1C), Le32(p_ + 0x20));
    extra_ = region(Le32(p_ + 0x24), Le32(p_ + 0x28));
    blockTable_ = Place(0x2C);
    layerTable_ = Place(0x36);
    styleTable_ = Place(0x40);
    lineTypeTable_ = Place(0x4A);
    viewTable_ = Place(0x54);
    bool tail = n_ >= 0x6A9;
    if (r10_ && tail) {
        ucsTable_ = Place(0x3EF);
        vportTable_ = Place(0x500);
        if (r11_ || headerVars_ >= 160) appIdTable_ = Place(0x512);
        if (r11_) dimStyleTable_ = Place(0x522);
    }
    if (r11_ && tail) {
        int32_t cp = CodePageFromDwgNumber(Le16(p_ + 0x3F9));
        if (cp) source_ = cp;
    }

    auto point3 = [&](const char* name, size_t at) {
        Vec3 v {LeDouble(p_ + at), LeDouble(p_ + at + 8), LeDouble(p_ + at + 16)};
        d_.SetHeaderPoint(name, 10, v);
    };
    auto point2 = [&](const char* name, size_t at) {
        Vec3 v {LeDouble(p_ + at), LeDouble(p_ + at + 8), 0};
        d_.SetHeaderPoint(name, 10, v);
    };
    auto real = [&](const char* name, size_t at) { d_.SetHeaderReal(name, 40, LeDouble(p_ + at)); };
    auto shortValue = [&](const char* name, size_t at) {
        d_.SetHeaderInt(name, 70, int16_t(Le16(p_ + at)));
    };
    point3("$INSBASE", 0x5E);
    point3("$EXTMIN", 0x78);
    point3("$EXTMAX", 0x90);
    point2("$LIMMIN", 0xA8);
    point2("$LIMMAX", 0xB8);
    real("$LTSCALE", 0x132);
    real("$TEXTSIZE", 0x13A);
    real("$TRACEWID", 0x142);
    shortValue("$LUNITS", 0x164);
    shortValue("$LUPREC", 0x166);
    shortValue("$AUNITS", 0x18A);
    shortValue("$AUPREC", 0x18C);
    real("$DIMSCALE", 0x1A3);
    real("$DIMASZ", 0x1AB);
    real("$DIMEXO", 0x1B3);
    real("$DIMDLI", 0x1BB);
    real("$DIMEXE", 0x1C3);
    real("$DIMTXT", 0x1DB);
    real("$DIMCEN", 0x1E3);
    real("$DIMTSZ", 0x1EB);
    if (n_ >= 0x367) {
        d_.SetHeaderReal("$ANGBASE", 50, LeDouble(p_ + 0x353));
        shortValue("$ANGDIR", 0x35B);
        shortValue("$PDMODE", 0x35D);
        real("$PDSIZE", 0x35F);
    }
    // A header that does not hold itself together is told by its CRC, a file that was cut by
    // the end of the auxiliary header that closes it (R11 and R12).
    if (r11_ && headerVars_ >= 205 && n_ >= 0x6BF) {
        uint16_t crc = Crc16(p_, 0x6BD, 0xC0C1);
        if (crc != Le16(p_ + 0x6BD)) d_.recovered = true;
    }
    static const uint8_t kAuxEnd[16] = {0xD6, 0x72, 0x2E, 0xB6, 0x56, 0x8C, 0xE0, 0x15,
                                        0x66, 0x21, 0xCD, 0x06, 0xB2, 0xF5, 0x1F, 0xE6};
    if (r11_ && memcmp(p_ + n_ - 16, kAuxEnd, 16) != 0) d_.recovered = true;
}

void OldReader::Tables()
{
    const size_t crc = r11_ ? 2 : 0;
    const size_t used = r11_ ? 2 : 0;
    // Line types: flag, name, (R11: use count), description, alignment, dash count, pattern
    // length, twelve dashes.
    {
        size_t n = Records(lineTypeTable_, 1 + 32 + used + 48 + 2 + 8 + 96);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + lineTypeTable_.begin + i * lineTypeTable_.itemSize;
            lineTypes_.push_back(0);
            if (r[0] & 0x80) continue;
            LineType t;
            t.name = Txt(FixedName(r + 1, 32));
            if (t.name.empty()) continue;
            t.description = Txt(FixedName(r + 33 + used, 48));
            uint8_t dashes = r[33 + used + 49];
            t.patternLength = LeDouble(r + 33 + used + 50);
            for (uint8_t k = 0; k < dashes && k < 12; k++) {
                LineTypeDash dash;
                dash.length = LeDouble(r + 33 + used + 58 + k * 8);
                t.dashes.push_back(dash);
            }
            if (d_.FindLineTypeByName(t.name.c_str())) {
                lineTypes_.back() = d_.FindLineTypeByName(t.name.c_str())->handle;
                continue;
            }
            t.handle = d_.NewHandle();
            lineTypes_.back() = t.handle;
            d_.lineTypes.push_back(std::move(t));
        }
    }
    // Layers: flag (1 frozen, 2 frozen in new viewports, 4 locked), name, (use count), colour
    // (negative: off), line type index.
    {
        size_t n = Records(layerTable_, 1 + 32 + used + 4);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + layerTable_.begin + i * layerTable_.itemSize;
            layers_.push_back(0);
            if (r[0] & 0x80) continue;
            Layer l;
            l.name = Txt(FixedName(r + 1, 32));
            if (l.name.empty() || d_.FindLayerByName(l.name.c_str())) continue;
            l.flags = int16_t(r[0] & 0x07);
            l.color = int16_t(Le16(r + 33 + used));
            if (l.color == 0) l.color = 7;
            l.lineType = LineTypeAt(int16_t(Le16(r + 35 + used)));
            l.handle = d_.NewHandle();
            layers_.back() = l.handle;
            d_.layers.push_back(std::move(l));
        }
    }
    // Text styles: flag (1 shape file, 4 vertical), name, (use count), height, width factor,
    // oblique angle, generation, last height, font file, big font file (R9 on).
    {
        size_t n = Records(styleTable_, 1 + 32 + used + 33 + 64);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + styleTable_.begin + i * styleTable_.itemSize;
            styles_.push_back(0);
            if (r[0] & 0x80) continue;
            TextStyle s;
            const uint8_t* q = r + 33 + used;
            s.name = Txt(FixedName(r + 1, 32));
            s.flags = int16_t(r[0] & 0x05);
            s.height = LeDouble(q);
            s.widthFactor = LeDouble(q + 8);
            s.oblique = LeDouble(q + 16);
            s.generation = int16_t(q[24] & 0x06);
            s.lastHeight = LeDouble(q + 25);
            s.font = Txt(FixedName(q + 33, 64));
            if (styleTable_.itemSize >= 1 + 32 + used + 33 + 128 + crc)
                s.bigFont = Txt(FixedName(q + 97, 64));
            s.handle = d_.NewHandle();
            styles_.back() = s.handle;
            d_.textStyles.push_back(std::move(s));
        }
    }
    // Views: flag, name, (use count), height, centre, width, direction.
    {
        size_t n = Records(viewTable_, 1 + 32 + used + 56);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + viewTable_.begin + i * viewTable_.itemSize;
            if (r[0] & 0x80) continue;
            View v;
            const uint8_t* q = r + 33 + used;
            v.name = Txt(FixedName(r + 1, 32));
            if (v.name.empty()) continue;
            v.height = LeDouble(q);
            v.centre = {LeDouble(q + 8), LeDouble(q + 16)};
            v.width = LeDouble(q + 24);
            v.direction = {LeDouble(q + 32), LeDouble(q + 40), LeDouble(q + 48)};
            v.handle = d_.NewHandle();
            d_.views.push_back(std::move(v));
        }
    }
    // UCS: flag, name, (use count), origin, x and y axis.
    {
        size_t n = Records(ucsTable_, 1 + 32 + used + 72);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + ucsTable_.begin + i * ucsTable_.itemSize;
            if (r[0] & 0x80) continue;
            Ucs u;
            const uint8_t* q = r + 33 + used;
            u.name = Txt(FixedName(r + 1, 32));
            if (u.name.empty()) continue;
            u.origin = {LeDouble(q), LeDouble(q + 8), LeDouble(q + 16)};
            u.xAxis = {LeDouble(q + 24), LeDouble(q + 32), LeDouble(q + 40)};
            u.yAxis = {LeDouble(q + 48), LeDouble(q + 56), LeDouble(q + 64)};
            u.handle = d_.NewHandle();
            d_.ucss.push_back(std::move(u));
        }
    }
    // Viewports: flag, name, (use count), lower left, upper right, target, direction, twist,
    // height, centre, aspect, lens, front and back clip, eight settings, snap rotation, snap
    // base, snap and grid spacing.
    {
        size_t n = Records(vportTable_, 1 + 32 + used + 216);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + vportTable_.begin + i * vportTable_.itemSize;
            if (r[0] & 0x80) continue;
            ViewportRecord v;
            const uint8_t* q = r + 33 + used;
            v.name = Txt(FixedName(r + 1, 32));
            if (v.name.empty()) continue;
            v.lowerLeft = {LeDouble(q), LeDouble(q + 8)};
            v.upperRight = {LeDouble(q + 16), LeDouble(q + 24)};
            v.target = {LeDouble(q + 32), LeDouble(q + 40), LeDouble(q + 48)};
            v.direction = {LeDouble(q + 56), LeDouble(q + 64), LeDouble(q + 72)};
            v.twist = LeDouble(q + 80);
            v.height = LeDouble(q + 88);
            v.centre = {LeDouble(q + 96), LeDouble(q + 104)};
            v.aspect = LeDouble(q + 112);
            v.lens = LeDouble(q + 120);
            v.front = LeDouble(q + 128);
            v.back = LeDouble(q + 136);
            v.viewMode = int16_t(Le16(q + 144));
            v.circleZoom = int16_t(Le16(q + 146));
            v.fastZoom = int16_t(Le16(q + 148));
            v.ucsIcon = int16_t(Le16(q + 150));
            v.snap = int16_t(Le16(q + 152));
            v.grid = int16_t(Le16(q + 154));
            v.snapStyle = int16_t(Le16(q + 156));
            v.snapIsoPair = int16_t(Le16(q + 158));
            v.snapRotation = LeDouble(q + 160);
            v.snapBase = {LeDouble(q + 168), LeDouble(q + 176)};
            v.snapSpacing = {LeDouble(q + 184), LeDouble(q + 192)};
            v.gridSpacing = {LeDouble(q + 200), LeDouble(q + 208)};
            if (!(v.height > 0)) v.height = 1;
            if (!(v.aspect > 0)) v.aspect = 1;
            v.handle = d_.NewHandle();
            d_.viewports.push_back(std::move(v));
        }
    }
    // Applications and dimension styles: their names.
    {
        size_t n = Records(appIdTable_, 1 + 32);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + appIdTable_.begin + i * appIdTable_.itemSize;
            if (r[0] & 0x80) continue;
            AppId a;
            a.name = Txt(FixedName(r + 1, 32));
            if (a.name.empty() || d_.FindAppIdByName(a.name.c_str())) continue;
            a.handle = d_.NewHandle();
            d_.appIds.push_back(std::move(a));
        }
        n = Records(dimStyleTable_, 1 + 32);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + dimStyleTable_.begin + i * dimStyleTable_.itemSize;
            if (r[0] & 0x80) continue;
            DimStyle s;
            s.name = Txt(FixedName(r + 1, 32));
            if (s.name.empty() || d_.FindDimStyleByName(s.name.c_str())) continue;
            s.handle = d_.NewHandle();
            d_.dimStyles.push_back(std::move(s));
        }
    }
    // Blocks: flag (1 anonymous, 2 attributes, 4 external reference), name, (use count), the
    // address of its BLOCK record in the blocks section.
    {
        size_t n = Records(blockTable_, 1 + 32 + used + 4);
        for (size_t i = 0; i < n; i++) {
            const uint8_t* r = p_ + blockTable_.begin + i * blockTable_.itemSize;
            blocks_.push_back(0);
            blockAddress_.push_back(UINT32_MAX);
            if (r[0] & 0x80) continue;
            Block b;
            b.name = Txt(FixedName(r + 1, 32));
            if (b.name.empty()) continue;
            b.flags = int16_t(r[0] & 0x17);
            b.handle = d_.NewHandle();
            blocks_.back() = b.handle;
            blockAddress_.back() = Le32(r + 33 + used) & 0xFFFFFFu;
            d_.blocks.push_back(std::move(b));
        }
    }
}

// The fields of one record after its type, flags, size, layer and options, into an entity.
// False when the record is no entity the model keeps (a jump, an erased one, a viewport).
bool OldReader::ReadRecord(const uint8_t* at, size_t size, Entity& e, Block* block)
{
    const uint8_t type = at[0];
    const uint8_t mode = at[1];
    Rec r(at + 8, size - 8 - (r11_ ? 2 : 0));
    const int16_t layerIndex = int16_t(Le16(at + 4));
    const uint16_t opts = Le16(at + 6);
    auto opt = [&](uint16_t bit) { return (opts & bit) != 0; };

    Kind kind = Kind::None;
    switch (type) {
    case 1:
    case 21:  // a 3D line of Release 9 and 10
        kind = Kind::Line;
        break;
    case 2:
        kind = Kind::Point;
        break;
    case 3:
        kind = Kind::Circle;
        break;
    case 4:
        kind = Kind::Shape;
        break;
    case 7:
        kind = Kind::Text;
        break;
    case 8:
        kind = Kind::Arc;
        break;
    case 9:
        kind = Kind::Trace;
        break;
    case 11:
        kind = Kind::Solid;
        break;
    case 12:
        kind = Kind::Block;
        break;
    case 13:
        kind = Kind::EndBlk;
        break;
    case 14:
        kind = Kind::Insert;
        break;
    case 15:
        kind = Kind::AttDef;
        break;
    case 16:
        kind = Kind::Attrib;
        break;
    case 17:
        kind = Kind::SeqEnd;
        break;
    case 19:
        kind = Kind::Polyline;
        break;
    case 20:
        kind = Kind::Vertex;
        break;
    case 22:
        kind = Kind::Face3D;
        break;
    case 23:
        kind = Kind::Dimension;
        break;
    default:
        return false;  // REPEAT and ENDREP marks, viewport entities, kinds of no description
    }
    e = MakeEntity(kind);
    EntityHeader& h = e.header;
    h.layer = LayerAt(layerIndex);

    // The common fields. Release 11 and 12 put their extra flags first (after the colour and
    // the heights for traces and vertices), an insert its extended data before its colour.
    const bool twoD = (mode & 0x04) != 0;
    double elevation = 0;
    uint8_t extra = 0;
    auto readExtra = [&] {
        if (r11_ && (mode & 0x40)) extra = r.U8();
    };
    auto readEed = [&] {
        if (r11_ && (mode & 0x40) && (extra & 0x02)) {
            uint16_t len = uint16_t(r.S16());
            r.Skip(len);
        }
    };
    const bool late = r11_ && (type == 9 || type == 20);
    const bool noElevation = type == 1 || type == 2 || type == 21 || type == 22;
    if (!late) readExtra();
    if (type == 14) readEed();
    if (mode & 0x01) {
        uint8_t c = r.U8();
        h.color = int16_t(c);
    }
    if (mode & 0x02) {
        int32_t lt = r11_ ? int32_t(r.S16()) : int32_t(r.U8());
        bool byLayer = r11_ ? (lt == 0x7FFF || lt == 256) : lt == 0xFF;
        bool byBlock = r11_ ? (lt == 0x7FFE || lt == 255) : lt == 0xFE;
        if (byBlock)
            h.lineTypeByBlock = true;
        else if (!byLayer)
            h.lineType = LineTypeAt(lt);
    }
    if (r11_ && type != 14) {
        if (mode & 0x08) h.thickness = r.D();
        if ((mode & 0x04) && !noElevation) elevation = r.D();
    } else {
        if ((mode & 0x04) && !noElevation) elevation = r.D();
        if (mode & 0x08) h.thickness = r.D();
    }
    if (late) readExtra();
    if (type != 14) readEed();
    if (mode & 0x20) {
        uint8_t len = r.U8();
        r.Skip(len);
    }
    if (r11_ && (mode & 0x40) && (extra & 0x04)) r.S16();
    h.paperSpace = r11_ && (mode & 0x40) && (extra & 0x01);

    auto at2 = [&](Vec2 p) { return Vec3 {p.x, p.y, elevation}; };
    auto extrusion = [&](uint16_t bit) {
        if (r10_ && opt(bit)) h.extrusion = r.P3();
    };
    // Points of the kinds that may be 3D: their z is left out in the 2D form; before Release
    // 10 a 3D line and a face give each corner's z as their options say.
    auto point = [&](int index) {
        Vec3 p;
        p.x = r.D();
        p.y = r.D();
        bool z = r10_ ? !twoD : (type == 21 || type == 22) && opt(uint16_t(1u << index));
        if (z) p.z = r.D();
        return p;
    };

    switch (kind) {
    case Kind::Line: {
        LineData& l = e.As<LineData>();
        if (type == 21 && r10_) {
            l.start = r.P3();
            l.end = r.P3();
        } else {
            l.start = point(0);
            l.end = point(1);
        }
        if (type == 1) extrusion(0x0001);
        break;
    }
    case Kind::Point:
        e.As<PointData>().position = point(0);
        break;
    case Kind::Circle: {
        CircleData& c = e.As<CircleData>();
        c.centre = at2(r.P2());
        c.radius = r.D();
        extrusion(0x0001);
        break;
    }
    case Kind::Arc: {
        ArcData& a = e.As<ArcData>();
        a.centre = at2(r.P2());
        a.radius = r.D();
        a.startAngle = r.D();
        a.endAngle = r.D();
        extrusion(0x0001);
        break;
    }
    case Kind::Trace:
    case Kind::Solid: {
        FaceData& f = e.As<FaceData>();
        for (Vec3& c : f.corner) c = at2(r.P2());
        if (kind == Kind::Solid || r11_) extrusion(0x0001);
        break;
    }
    case Kind::Face3D: {
        FaceData& f = e.As<FaceData>();
        for (int i = 0; i < 4; i++) f.corner[i] = point(i);
        if (r10_ && opt(0x0001)) f.invisibleEdges = int16_t(uint16_t(r.S16()) & 0x0F);
        break;
    }
    case Kind::Shape: {
        // Position, size, shape number, then rotation, the shape file's style, width factor
        // and oblique angle as the options say.
        ShapeData& sh = e.As<ShapeData>();
        sh.insertion = at2(r.P2());
        sh.size = r.D();
        sh.number = int16_t(r.U8());
        if (opt(0x0001)) sh.rotation = r.D();
        sh.style = StyleAt(opt(0x0002) ? r.U8() : 0);
        if (opt(0x0004)) sh.widthFactor = r.D();
        if (opt(0x0008)) sh.oblique = r.D();
        break;
    }
    case Kind::Text: {
        TextData& t = e.As<TextData>();
        t.insertion = at2(r.P2());
        t.height = r.D();
        t.text = Txt(r.Text());
        t.style = style0_;
        if (opt(0x0001)) t.rotation = r.D();
        if (opt(0x0002)) t.widthFactor = r.D();
        if (opt(0x0004)) t.oblique = r.D();
        if (opt(0x0008)) t.style = StyleAt(r.U8());
        if (opt(0x0010)) t.generation = int16_t(r.U8() & 0x06);
        if (opt(0x0020)) t.hAlign = int16_t(r.U8());
        if (opt(0x0040)) t.alignment = at2(r.P2());
        if (r11_) {
            if (opt(0x0080)) h.extrusion = r.P3();
            if (opt(0x0100)) t.vAlign = int16_t(r.U8());
        }
        break;
    }
    case Kind::AttDef:
    case Kind::Attrib: {
        TextData& t = e.As<TextData>();
        t.insertion = at2(r.P2());
        t.height = r.D();
        if (kind == Kind::AttDef) {
            t.text = Txt(r.Text());
            t.prompt = Txt(r.Text());
        } else {
            t.text = Txt(r.Text());
        }
        t.tag = Txt(r.Text());
        t.attFlags = int16_t(r.U8() & 0x0F);
        t.style = style0_;
        if (opt(0x0002)) t.rotation = r.D();
        if (opt(0x0004)) t.widthFactor = r.D();
        if (opt(0x0008)) t.oblique = r.D();
        if (opt(0x0010)) t.style = StyleAt(r.U8());
        if (opt(0x0020)) t.generation = int16_t(r.U8() & 0x06);
        if (opt(0x0040)) t.hAlign = int16_t(r.U8());
        if (opt(0x0080)) t.alignment = at2(r.P2());
        if (r10_ && opt(0x0100)) h.extrusion = r.P3();
        if (r11_ && opt(0x0200)) t.vAlign = int16_t(r.U8());
        break;
    }
    case Kind::Block: {
        if (!block) return false;
        Vec2 base = r.P2();
        block->base = {base.x, base.y, elevation};
        if (opt(0x0002)) block->xrefPath = Txt(r.Text());
        break;
    }
    case Kind::Insert: {
        InsertData& s = e.As<InsertData>();
        s.block = BlockAt(r.S16());
        s.insertion = at2(r.P2());
        if (opt(0x0001)) s.scale.x = r.D();
        if (opt(0x0002)) s.scale.y = r.D();
        if (opt(0x0004)) s.rotation = r.D();
        if (opt(0x0008)) s.scale.z = r.D();
        if (opt(0x0010)) s.columns = r.S16();
        if (opt(0x0020)) s.rows = r.S16();
        if (opt(0x0040)) s.columnSpacing = r.D();
        if (opt(0x0080)) s.rowSpacing = r.D();
        if (r10_ && opt(0x0100)) h.extrusion = r.P3();
        s.attributesFollow = (mode & 0x80) != 0;
        if (s.columns < 1) s.columns = 1;
        if (s.rows < 1) s.rows = 1;
        if (!s.block) return false;  // an insert of no block
        break;
    }
    case Kind::SeqEnd:
        break;
    case Kind::Polyline: {
        PolylineData& p = e.As<PolylineData>();
        p.elevation = elevation;
        if (opt(0x0001)) p.flags = int16_t(r.U8());
        if (opt(0x0002)) p.startWidth = r.D();
        if (opt(0x0004)) p.endWidth = r.D();
        if (r10_ && opt(0x0008)) h.extrusion = r.P3();
        if (r10_ && opt(0x0010)) p.meshM = r.S16();
        if (r10_ && opt(0x0020)) p.meshN = r.S16();
        if (r11_ && opt(0x0040)) p.smoothM = r.S16();
        if (r11_ && opt(0x0080)) p.smoothN = r.S16();
        if (r11_ && opt(0x0100)) p.curveType = r.S16();
        break;
    }
    case Kind::Vertex: {
        VertexData& v = e.As<VertexData>();
        if (!(r11_ && opt(0x4000))) {
            Vec2 xy = r.P2();
            v.position = at2(xy);
        }
        if (opt(0x0001)) v.startWidth = r.D();
        if (opt(0x0002)) v.endWidth = r.D();
        if (opt(0x0004)) v.bulge = r.D();
        if (opt(0x0008)) v.flags = int16_t(r.U8());
        if (opt(0x0010)) v.tangent = r.D();
        if (r11_) {
            if (opt(0x0020)) v.index[0] = r.S16();
            if (opt(0x0040)) v.index[1] = r.S16();
            if (opt(0x0080)) v.index[2] = r.S16();
            if (opt(0x0100)) v.index[3] = r.S16();
        }
        break;
    }
    case Kind::Dimension: {
        DimensionData& m = e.As<DimensionData>();
        // Before Release 10 every point of a dimension is 2D.
        auto defining = [&] { return r10_ ? r.P3() : at2(r.P2()); };
        m.block = BlockAt(r.S16());
        m.definition = defining();
        m.textMid = at2(r.P2());
        m.flags = 0;
        if (opt(0x0001)) m.clone = at2(r.P2());
        if (opt(0x0002)) {
            uint8_t t = r.U8();
            m.type = int16_t(t & 0x0F);
            m.flags = int16_t(t & 0xE0);
        }
        if (opt(0x0004)) m.text = Txt(r.Text());
        if (opt(0x0008)) m.p13 = defining();
        if (opt(0x0010)) m.p14 = defining();
        if (opt(0x0020)) m.p15 = defining();
        if (opt(0x0040)) m.arcPoint = r11_ ? at2(r.P2()) : defining();
        if (opt(0x0080)) {
            m.leaderLength = r.D();
            if (r11_) r.D();
        }
        if (opt(0x0100)) m.rotation = r.D();
        if (r11_) {
            if (opt(0x0200)) m.oblique = r.D();
            if (opt(0x0400)) m.textRotation = r.D();
        }
        if (m.type > 6) m.type = 0;
        break;
    }
    default:
        break;
    }
    if (!r.Ok()) d_.recovered = true;  // a record shorter than its fields: what fit is kept
    return true;
}

void OldReader::ReadStream(Region start, Vec<Entity>& into, Block* block)
{
    Region g = start;
    size_t at = g.begin;
    const size_t crc = r11_ ? 2 : 0;
    while (at < g.end) {
        if (g.end - at < 4) break;
        const uint8_t* rec = p_ + at;
        int16_t size = int16_t(Le16(rec + 2));
        if (size < 8 + int16_t(crc) || size_t(size) > g.end - at) {
            if (rec[0] == 18 && size >= 8 && size_t(size) <= n_ - at) {
                // a jump may stand at the very end of its section
            } else {
                d_.recovered = true;
                return;
            }
        }
        uint8_t type = rec[0];
        if (type == 18) {
            // A jump: to an address of the extra section (0x80), of the blocks section (0x40)
            // or of the file.
            if (++jumps_ > n_ / 8 + 1) {
                d_.recovered = true;
                return;
            }
            uint32_t raw = Le32(rec + 4);
            size_t off = raw & 0xFFFFFFu;
            Region to;
            if (raw & 0x80000000u)
                to = {extra_.begin + off, extra_.end};
            else if (raw & 0x40000000u)
                to = {blocks_section_.begin + off, blocks_section_.end};
            else if (off >= main_.begin && off < main_.end)
                to = {off, main_.end};
            else if (off >= extra_.begin && off < extra_.end)
                to = {off, extra_.end};
            else if (off >= blocks_section_.begin && off < blocks_section_.end)
                to = {off, blocks_section_.end};
            else {
                d_.recovered = true;
                return;
            }
            if (to.begin > to.end) {
                d_.recovered = true;
                return;
            }
            g = to;
            at = to.begin;
            continue;
        }
        at += size_t(size);
        if (type & 0x80) continue;  // erased
        if (r11_) {
            uint16_t stored = Le16(rec + size - 2);
            if (Crc16(rec, size_t(size) - 2, 0xC0C1) != stored) d_.recovered = true;
        }
        Entity e;
        if (!ReadRecord(rec, size_t(size), e, block)) continue;
        if (e.kind == Kind::Block) {
            if (block) block->begin = std::move(e);
            continue;
        }
        if (e.kind == Kind::EndBlk) {
            if (block) {
                block->end = std::move(e);
                return;
            }
            continue;
        }
        e.header.handle = d_.NewHandle();
        into.push_back(std::move(e));
    }
}

void OldReader::Read()
{
    Header();
    d_.blocks.clear();
    Block model, paper;
    model.name = "*Model_Space";
    paper.name = "*Paper_Space";
    model.handle = d_.NewHandle();
    paper.handle = d_.NewHandle();
    d_.blocks.push_back(std::move(model));
    d_.blocks.push_back(std::move(paper));
    // Layer 0 and the standard style stand in for an index the tables lack.
    Tables();
    if (Layer* l = d_.FindLayerByName("0")) layer0_ = l->handle;
    if (!layer0_) {
        Layer l;
        l.name = "0";
        l.handle = d_.NewHandle();
        layer0_ = l.handle;
        d_.layers.insert(d_.layers.begin(), std::move(l));
    }
    for (const TextStyle& s : d_.textStyles)
        if (!s.name.empty() && !(s.flags & 1)) {
            style0_ = s.handle;
            break;
        }

    ReadStream(main_, d_.blocks[0].entities, nullptr);
    // Entities of paper space go there.
    {
        Vec<Entity>& all = d_.blocks[0].entities;
        Vec<Entity> keep;
        for (Entity& e : all) {
            if (e.header.paperSpace)
                d_.blocks[1].entities.push_back(std::move(e));
            else
                keep.push_back(std::move(e));
        }
        all = std::move(keep);
    }
    for (size_t i = 0; i < blockAddress_.size(); i++) {
        if (blockAddress_[i] == UINT32_MAX || !blocks_[i]) continue;
        Block* b = d_.FindBlock(blocks_[i]);
        if (!b) continue;
        size_t at = blocks_section_.begin + blockAddress_[i];
        if (at >= blocks_section_.end) {
            d_.recovered = true;
            continue;
        }
        Vec<Entity> list;
        ReadStream({at, blocks_section_.end}, list, b);
        b->entities = std::move(list);
    }
    d_.nextHandle = std::max(d_.nextHandle, Handle(1));
}

}  // namespace oldread
}  // namespace

bool IsOldDwg(Version v)
{
    return v == Version::AC2_10 || v == Version::AC1001 || v == Version::AC1002 ||
           v == Version::AC1003 || v == Version::AC1004 || v == Version::AC1006 ||
           v == Version::AC1009;
}

void ReadOldDwg(const uint8_t* bytes, size_t length, Drawing& d, int32_t codePage)
{
    oldread::OldReader r(bytes, length, d, codePage);
    r.Read();
    d.codePage = codePage;
}

}  // namespace dwg::detail
