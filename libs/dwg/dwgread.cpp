// The DWG reader, R13 to 2007 (AC1012, AC1014, AC1015, AC1018, AC1021): file header, header
// variables, classes, object map, the objects and the preview; 2004 and 2007 keep them in the
// sections of their paged containers (dwg2004.h, dwg2007.h). Every object's CRC is checked; an
// object that is damaged (wrong CRC, data that runs past its end) is skipped and the drawing marked
// recovered. Other releases are refused with their name.
#include "libs/dwg/bytes.h"
#include "libs/dwg/codepage.h"
#include "libs/dwg/dwg2004.h"
#include "libs/dwg/dwg2007.h"
#include "libs/dwg/dwgformat.h"
#include "libs/dwg/dwgheader.h"
#include "libs/dwg/dwgr12.h"
#include "libs/dwg/dwgtables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dwg::detail {

namespace {

// One entity as it was decoded, with what Assemble needs to put it in its place. The objects come
// in the order of the object map, so a parent, a child or a neighbour may not have been read yet;
// they are kept as handles until every object is in.
struct Parsed {
    Entity e;
    bool entity = false;
    // Says where the entity belongs: 2 is model space, 1 is paper space, and with 0 the object
    // names its owner by handle. Assemble turns the value into the owner's handle.
    int entmode = 2;
    Handle owner = 0, prev = 0, next = 0;
    bool links = false;                      // prev and next were given
    // The ends of the chain of sub-entities and the entity that closes it. Up to 2000 these are
    // read from the object; for 2004 Assemble fills first and last from the owned list.
    Handle first = 0, last = 0, seqend = 0;  // a polyline's vertices, an insert's attributes
    Vec<Handle> owned;                       // 2004: the same as a list
    int16_t type = 0;
};

// A block table record as stored. It stays apart from the drawing's Block because begin, end,
// first, last and owned are handles of entities that may come later in the map; Assemble resolves
// them.
struct BlockRecord {
    Handle handle = 0;
    Str name;
    int16_t flags = 0;
    Vec3 base;
    Str xref, description;
    // begin and end are the entities that open and close the block, first and last the ends of the
    // chain of its contents. An external reference has no chain in the file, so first and last
    // stay 0.
    Handle begin = 0, end = 0, first = 0, last = 0, layout = 0;
    Vec<Handle> owned;
    Vec<uint8_t> preview;
};

// Reads one drawing, once. The steps depend on each other: the header gives the handles of model
// and paper space, the classes give meaning to the type numbers of class-based objects, the map
// gives their offsets, and Assemble needs all objects decoded.
class DwgReader {
public:
    DwgReader(const uint8_t* p, size_t n, Drawing& d, int32_t cp) : p_(p), n_(n), d_(d), target_(cp)
    {
    }
    void Read();

private:
    // Converts a text from the file's code page to the one the caller asked for. Texts that go
    // into the drawing for display pass through here once; converting one twice would garble
    // characters outside ASCII.
    Str Text(const Str& raw)
    {
        Str out;
        ConvertText(raw.data(), raw.size(), source_, target_, &out);
        return out;
    }
    Str TV(BitReader& r) { return Text(r.TV()); }

    void FileHeader();
    void Read2004();
    void HeaderSection(size_t at, size_t size);
    void ClassSection(size_t at, size_t size);
    void ObjectMap(size_t at, size_t size, size_t objectBytes);
    // A colour: an entity's (2004: with its flags, true colour and transparency) and another
    // object's (2004: with its colour method and names).
    int16_t EntityColor(BitReader& r, EntityHeader& hd);
    int16_t ObjectColor(BitReader& r);
    // 2004 lists what a block, polyline or insert owns instead of linking it.
    void OwnedList(BitReader& r, BitReader& h, Handle own, Vec<Handle>& list, int32_t count);
    void Objects();
    void Object(Handle expected, size_t offset);
    void Thumbnail(size_t at, size_t bias = 0);
    void Assemble();

    // Object parts.
    bool EntityData(BitReader& r, BitReader& h, int16_t type, Parsed& out, Handle own);
    void TableObject(BitReader& r, BitReader& h, int16_t type, Handle own, Handle owner);
    void ReadEed(BitReader& r, EntityHeader* header);
    void ReadHatch(BitReader& r, BitReader& h, HatchData& p, Handle own);
    void ReadArcText(BitReader& r, BitReader& h, ArcTextData& p, Handle own);

    // The bytes being read at the moment: the whole file up to 2000, one unpacked section after
    // another from 2004 on. Every offset in the methods below is relative to this buffer, so p_
    // and n_ must be changed together.
    const uint8_t* p_;
    size_t n_;
    Drawing& d_;
    // 1252 stays in force when the file's code page number has no counterpart, that is, when
    // CodePageFromDwgNumber returns 0.
    int32_t source_ = 1252, target_;
    Version v_ = Version::Unknown;
    // r2000_ and r2004_ mean that release or a later one: for AC1021 r2000_, r2004_ and r2007_ are
    // all true. A branch on r2000_ therefore also runs for 2004 and 2007.
    bool r2000_ = false, r13_ = false, r2004_ = false;
    bool r2007_ = false;  // texts in a stream of their own, as UTF-16
    struct Locator {
        size_t at = 0, size = 0;
    } sections_[8];
    int sectionCount_ = 0;
    uint32_t imageAt_ = 0;
    // Handles collected while the header variables are read. They can be resolved to blocks,
    // layers and styles only after the objects, which Assemble does.
    HeaderHandles hh_;
    // Handle and byte offset of each object, in the map's order. The offsets count from the start
    // of the buffer that Objects reads: the file, or the objects section from 2004 on.
    Vec<std::pair<Handle, uint32_t>> map_;
    Vec<Parsed> parsed_;
    // Gives an entity's index in parsed_ rather than a pointer, since parsed_ still grows while
    // objects are read. If a handle occurs twice, the later object wins.
    HashMap<Handle, size_t> byHandle_;
    Vec<BlockRecord> blockRecords_;
    Vec<Handle> blockOrder_;  // the block table's entries, model and paper space not among them
    Handle modelRecord_ = 0, paperRecord_ = 0;
    // A member rather than a local of Object, because TableObject also asks how many bits are left
    // in it when it checks a dictionary's count.
    BitReader strings_ {nullptr, 0};  // the texts of the object being read (2007)
};

void DwgReader::Read()
{
    Version v = DwgVersionOf(p_, n_);
    // These two releases keep their data in paged containers, so the plain file header read below
    // does not apply to them. Read2004 runs the same steps over the unpacked sections.
    if (v == Version::AC1018 || v == Version::AC1021) {
        Read2004();
        return;
    }
    FileHeader();
    if (sectionCount_ < 3) Fail(kDamaged, "DWG: the file header names fewer than three sections");
    HeaderSection(sections_[0].at, sections_[0].size);
    ClassSection(sections_[1].at, sections_[1].size);
    ObjectMap(sections_[2].at, sections_[2].size, n_);
    Objects();
    Assemble();
    // An address of 0 means there is no preview. The preview is read last and its failure is
    // caught here, so a bad picture costs only the picture and not the drawing already assembled.
    if (imageAt_) {
        try {
            Thumbnail(imageAt_);
        } catch (const Failure&) {
            d_.thumbnail.clear();
        }
    }
}

void DwgReader::FileHeader()
{
    // 43 bytes at least: the fixed fields up to 0x19, then a CRC of 2 bytes and a sentinel of 16.
    // It must come before the fixed fields are read below.
    if (n_ < 0x19 + 2 + 16) Fail(kDamaged, "DWG: the file is too short");
    v_ = DwgVersionOf(p_, n_);
    if (v_ != Version::AC1012 && v_ != Version::AC1014 && v_ != Version::AC1015) {
        Failure f;
        f.code = kVersionRefused;
        f.version = v_;
        // The six version bytes go into the message. Bytes outside printable ASCII become '?', and
        // the seventh byte stays 0 to end the string.
        char name[7] = {};
        memcpy(name, p_, 6);
        for (int i = 0; i < 6; i++)
            if (uint8_t(name[i]) < 32 || uint8_t(name[i]) > 126) name[i] = '?';
        if (v_ == Version::Unknown)
            snprintf(f.text, sizeof f.text,
                     "DWG of a release older than Release 2.10 or unknown (%s) is not read", name);
        else
            snprintf(f.text, sizeof f.text, "DWG of %s (%s) is not read", ReleaseName(v_), name);
        throw f;
    }
    d_.version = v_;
    r2000_ = v_ >= Version::AC1015;
    r13_ = v_ == Version::AC1012;
    imageAt_ = Le32(p_ + 0x0D);
    int32_t cp = CodePageFromDwgNumber(Le16(p_ + 0x13));
    if (cp) source_ = cp;
    uint32_t count = Le32(p_ + 0x15);
    // A section record takes 9 bytes, and 18 more follow the last one. With 3 sections the file
    // needs 25 + 27 + 18 = 70 bytes. The upper limit of 8 also keeps kMagic[count] below inside
    // its nine entries.
    if (count < 3 || count > 8 || 0x19 + size_t(count) * 9 + 18 > n_)
        Fail(kDamaged, "DWG: the file header's section count %u does not fit", unsigned(count));
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* rec = p_ + 0x19 + i * 9;
        uint8_t number = rec[0];
        // The range test on these two compares size with n_ - at only after at is known to be
        // within the file, so the subtraction cannot wrap. A record of size 0 passes with any
        // address.
        size_t at = Le32(rec + 1), size = Le32(rec + 5);
        // Every section the header names lies inside the file: one that does not was cut off.
        if (size && (at > n_ || size > n_ - at))
            Fail(kDamaged, "DWG: section %u lies outside the file", unsigned(number));
        // sections_ has eight places; a record with a higher number is checked but not kept.
        if (number < 8) sections_[number] = {at, size};
    }
    sectionCount_ = int(count);
    size_t end = 0x19 + size_t(count) * 9;
    static const uint16_t kMagic[9] = {0, 0, 0, 0xA598, 0x8101, 0x3CC4, 0x8461, 0, 0};
    // The CRC covers the file from its first byte to the end of the last record and is combined
    // with a value that depends on the section count. With 3 sections, end is 25 + 27 = 52: bytes
    // 0 to 51 are summed, the result is XORed with 0xA598 and compared with bytes 52 and 53. A
    // mismatch marks the drawing recovered and reading goes on.
    uint16_t crc = Crc16(p_, end, 0) ^ kMagic[count];
    if (crc != Le16(p_ + end)) d_.recovered = true;
}

// Runs the steps of Read for 2004 and 2007. The container is unpacked first, then p_ and n_ are
// pointed at one section after another, so each section starts at offset 0.
void DwgReader::Read2004()
{
    v_ = DwgVersionOf(p_, n_);
    r2007_ = v_ == Version::AC1021;
    d_.version = v_;
    // FileHeader does not run for these releases, so the release flags are set here, before any
    // section is read.
    r2000_ = r2004_ = true;
    if (n_ < 0x100) Fail(kDamaged, "DWG: the file is too short");
    int32_t cp = CodePageFromDwgNumber(Le16(p_ + 0x13));
    if (cp) source_ = cp;
    // The preview's addresses are the file's: its bytes begin where the file header says.
    size_t previewAt = Le32(p_ + 0x0D);
    // p_ points into this container's sections from here on, so it has to live until the last of
    // them has been read.
    Container2004 c;
    if (r2007_) {
        ReadContainer2007(p_, n_, c);
        // Text must see UTF-8 as the source for 2007, because its UTF-16 units are turned into
        // UTF-8 before they reach Text, as ReadEed does. The code page number from the file header
        // is overruled.
        source_ = kUtf8;
    } else {
        ReadContainer2004(p_, n_, c);
    }
    if (c.recovered) d_.recovered = true;
    const char* names[4] = {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:AcDbObjects"};
    const Vec<uint8_t>* s[4];
    for (int i = 0; i < 4; i++) {
        s[i] = c.Find(names[i]);
        // The drawing cannot be read without any one of these four, so a missing or empty section
        // ends the reading. The preview below is optional and is simply left out.
        if (!s[i] || s[i]->empty()) Fail(kDamaged, "DWG: the file has no section %s", names[i]);
    }
    // The reader's bytes are each section's in turn.
    p_ = s[0]->data();
    n_ = s[0]->size();
    HeaderSection(0, n_);
    p_ = s[1]->data();
    n_ = s[1]->size();
    ClassSection(0, n_);
    p_ = s[2]->data();
    n_ = s[2]->size();
    // The map's offsets point into the objects section while p_ and n_ are on the map section, so
    // the size to check them against is passed separately.
    ObjectMap(0, n_, s[3]->size());
    p_ = s[3]->data();
    n_ = s[3]->size();
    Objects();
    Assemble();
    // The addresses inside the preview count from the start of the file, but the bytes here are
    // the section's alone. previewAt is what Thumbnail subtracts from them.
    if (const Vec<uint8_t>* preview = c.Find("AcDb:Preview")) {
        p_ = preview->data();
        n_ = preview->size();
        try {
            Thumbnail(0, previewAt);
        } catch (const Failure&) {
            d_.thumbnail.clear();
        }
    }
}

// From 2004 on the low nine bits hold the colour index and the high bits say what follows: 0x8000
// a colour value, 0x2000 a transparency. Flags of 0x8007 with the value 0xC2FF8000 give index 7
// and the true colour 0xFF8000. Another top byte than 0xC2 is read but leaves trueColor as it was.
// Both values must be taken from the stream when announced, or everything after them is misread.
int16_t DwgReader::EntityColor(BitReader& r, EntityHeader& hd)
{
    if (!r2004_) return r.CMC();
    uint16_t flags = uint16_t(r.BS());
    if (flags & 0x8000) {
        uint32_t rgb = uint32_t(r.BL());
        if ((rgb >> 24) == 0xC2) hd.trueColor = int32_t(rgb & 0xFFFFFF);
    }
    if (flags & 0x2000) r.BL();  // transparency
    return int16_t(flags & 0x1FF);
}

int16_t DwgReader::ObjectColor(BitReader& r) { return ReadObjectColor(r, r2004_); }

// Appends count handles from the handle stream to list. The count comes from the object data, so
// it is checked first: a handle takes 8 bits at least, and a wrong count is to fail before the
// list grows.
void DwgReader::OwnedList(BitReader& r, BitReader& h, Handle own, Vec<Handle>& list, int32_t count)
{
    (void)r;
    if (count < 0) Fail(kDamaged, "DWG: a negative count of owned objects");
    h.Need(uint64_t(count) * 8);
    for (int32_t i = 0; i < count; i++) list.push_back(h.HAbs(own));
}

void DwgReader::HeaderSection(size_t at, size_t size)
{
    // 38 bytes is a section without data: a sentinel of 16, a length of 4, a CRC of 2 and 16 more
    // at the end that are not looked at here. A section of 138 bytes can thus declare 100 bytes of
    // data at most.
    if (at > n_ || size > n_ - at || size < 38)
        Fail(kDamaged, "DWG: the header section lies outside the file");
    if (memcmp(p_ + at, kHeaderSentinel, 16) != 0)
        Fail(kDamaged, "DWG: the header section has no sentinel");
    size_t length = Le32(p_ + at + 16);
    if (length > size - 38) Fail(kDamaged, "DWG: the header section's size does not fit");
    // The CRC starts from 0xC0C1 and covers the length field and the data, but not the sentinel. A
    // mismatch only marks the drawing recovered; the variables are still read.
    if (Crc16(p_ + at + 16, 4 + length, 0xC0C1) != Le16(p_ + at + 20 + length)) d_.recovered = true;
    uint64_t end = uint64_t(at + 20 + length) * 8;
    if (r2007_) {
        // The data's size in bits opens it; texts and handles follow in streams of their own.
        if (length < 4) Fail(kDamaged, "DWG: the header section is too short");
        // Positions are in bits, and the stored size counts from its own first bit. With at = 0,
        // base is 160; a size of 1000 puts the data at bit 192, after the 32 bits of the size, and
        // the handles from bit 1160 to the end.
        uint64_t base = uint64_t(at + 20) * 8, stop = base + Le32(p_ + at + 20);
        if (stop > end) Fail(kDamaged, "DWG: the header section's data does not fit");
        BitReader strings(p_, n_);
        // The texts lie at the end of the data. The split sets up a reader for them and returns
        // where the remaining data stops, so that r does not run into them.
        uint64_t dataEnd = SplitStrings(p_, n_, base, stop, strings);
        BitReader r(p_, n_, base + 32, dataEnd), h(p_, n_, stop, end);
        r.Strings(&strings);
        ReadHeaderVariables(r, v_, d_, hh_, &h);
    } else {
        BitReader r(p_, n_, uint64_t(at + 20) * 8, end);
        ReadHeaderVariables(r, v_, d_, hh_);
    }
    // The header's text values were read in the file's code page.
    for (auto& var : d_.header)
        for (HeaderValue& hv : var.second)
            if (!hv.text.empty()) hv.text = Text(hv.text);
}

// Checks the section in the same way as HeaderSection, then reads classes until too few bits are
// left, since their number is not used. It must run before Objects: the type number of a
// class-based object means nothing without this list.
void DwgReader::ClassSection(size_t at, size_t size)
{
    if (at > n_ || size > n_ - at || size < 38)
        Fail(kDamaged, "DWG: the classes section lies outside the file");
    if (memcmp(p_ + at, kClassSentinel, 16) != 0)
        Fail(kDamaged, "DWG: the classes section has no sentinel");
    size_t length = Le32(p_ + at + 16);
    if (length > size - 38) Fail(kDamaged, "DWG: the classes section's size does not fit");
    if (Crc16(p_ + at + 16, 4 + length, 0xC0C1) != Le16(p_ + at + 20 + length)) d_.recovered = true;
    uint64_t end = uint64_t(at + 20 + length) * 8;
    BitReader r(p_, n_, uint64_t(at + 20) * 8, end), strings(p_, n_);
    if (r2007_) {
        if (length < 4) Fail(kDamaged, "DWG: the classes section is too short");
        uint64_t base = uint64_t(at + 20) * 8, stop = base + Le32(p_ + at + 20);
        if (stop > end) Fail(kDamaged, "DWG: the classes section's data does not fit");
        // Replaces the reader made above: the data starts after the 32 bits of the size and stops
        // where the texts begin, and TV takes its texts from the other reader.
        r = BitReader(p_, n_, base + 32, SplitStrings(p_, n_, base, stop, strings));
        r.Strings(&strings);
    }
    // 2004 puts these fields before the first class. They are not kept, but must be read for the
    // first class to begin at the right bit.
    if (r2004_) {
        r.BS();  // the highest class number
        r.RC();
        r.RC();
        r.B();
    }
    // 2007 ends its data where the last class ends; a class without its texts takes 17 bits
    // at least. Before, the data may close with padding.
    while (r.Left() >= (r2007_ ? 17 : 8 * 8)) {
        ClassDef c;
        c.number = r.BS();
        c.proxyFlags = r.BS();
        c.appName = TV(r);
        // This name and the next keep the bytes of the file; TableObject compares dxfName with
        // plain ASCII names such as "LAYOUT".
        c.cppName = r.TV();
        c.dxfName = r.TV();
        c.wasProxy = r.B() != 0;
        c.isEntity = r.BS() == 0x1F2;
        if (r2004_) {
            r.BL();  // instances
            r.BL();  // the release and maintenance release that made it
            r.BL();
            r.BL();
            r.BL();
        }
        // Bounds the list when damaged data go on yielding classes.
        if (d_.classes.size() >= 5000) Fail(kDamaged, "DWG: too many classes");

        d_.classes.push_back(std::move(c));
    }
}

// Turns the map's sections into handles and offsets. Each section holds pairs of differences: (5,
// 100) and then (1, -40) give handle 5 at offset 100 and handle 6 at offset 60.
void DwgReader::ObjectMap(size_t at, size_t size, size_t objectBytes)
{
    if (at > n_ || size > n_ - at) Fail(kDamaged, "DWG: the object map lies outside the file");
    size_t pos = at, end = at + size;
    while (pos + 2 <= end) {
        // Length and CRC of a map section have their high byte first, unlike the numbers read with
        // Le16 and Le32. The length counts its own two bytes and the pairs, but not the CRC.
        size_t length = size_t(p_[pos]) << 8 | p_[pos + 1];
        // A section without pairs closes the map.
        if (length == 2) break;
        if (length < 2 || pos + length + 2 > end)
            Fail(kDamaged, "DWG: an object map section does not fit");
        uint16_t crc = uint16_t(p_[pos + length] << 8 | p_[pos + length + 1]);
        if (Crc16(p_ + pos, length, 0xC0C1) != crc) d_.recovered = true;
        BitReader r(p_ + pos + 2, length - 2);
        // Both sums start from 0 in each section, so damage in one section does not shift the
        // handles and offsets of the next.
        Handle h = 0;
        int64_t offset = 0;
        // A pair takes two bytes at least; fewer remaining bits cannot hold one.
        while (r.Left() >= 16) {
            h += Handle(r.UMC());
            offset += r.MC();
            // A pair that points outside the objects is left out, but its differences have been
            // added by now, so the pairs after it still come out relative to it.
            if (offset < 0 || uint64_t(offset) >= objectBytes) {
                d_.recovered = true;
                continue;
            }
            // Keeps a damaged map from filling memory: no object fits in four bytes. The test
            // comes before the entry is added, so 4000 bytes of objects admit 1001 entries and
            // refuse the next.
            if (map_.size() > objectBytes / 4)
                Fail(kDamaged, "DWG: the object map holds more objects than the file can");
            map_.emplace_back(h, uint32_t(offset));
        }
        pos += length + 2;
    }
}

// Damage is confined to one object: its failure is caught, the drawing marked and the next object
// read. Object and TableObject store an entity or a table entry only after its last field, so a
// failed one leaves no half-filled entry. Failures with another code are not about a single object
// and go on to the caller.
void DwgReader::Objects()
{
    for (const auto& m : map_) {
        try {
            Object(m.first, m.second);
        } catch (const Failure& f) {
            if (f.code != kDamaged) throw;
            d_.recovered = true;
        }
    }
}

// Reads the blocks of extended data, one for each application, until a size of 0. Without a header
// the blocks are stepped over, which is how Object uses it for objects that are not entities.
void DwgReader::ReadEed(BitReader& r, EntityHeader* header)
{
    for (int guard = 0; guard < 4096; guard++) {
        int32_t size = r.BS();
        if (size == 0) return;
        if (size < 0) Fail(kDamaged, "DWG: extended data of a negative size");
        Handle app = r.H().value;
        r.Need(uint64_t(size) * 8);
        // Where this block ends whatever its items say. The final Seek goes there, so items that
        // stop short or are not understood cannot shift the next block.
        uint64_t end = r.Position() + uint64_t(size) * 8;
        if (header) {
            XData x;
            x.app = app;
            while (r.Position() + 8 <= end) {
                XDataItem item;
                uint8_t code = r.RC();
                // The byte is the DXF group code less 1000: 40 becomes 1040, a real number.
                item.code = int16_t(1000 + code);
                switch (code) {
                case 0: {
                    Str raw;
                    if (r2007_) {
                        // 2007: a count of UTF-16 units and the units.
                        int len = uint16_t(r.RS());
                        for (int i = 0; i < len && r.Position() + 16 <= end; i++) {
                            uint32_t c = uint16_t(r.RS());
                            // Each unit is converted by itself, so a surrogate cannot be joined
                            // with its partner: a character stored as a pair becomes two question
                            // marks.
                            AppendUtf8(c >= 0xD800 && c < 0xE000 ? '?' : c, raw);
                        }
                        item.text = Text(raw);
                        break;
                    }
                    int len = r2000_ ? r.RC() : r.RC();
                    r.RS();  // its code page
                    for (int i = 0; i < len && r.Position() + 8 <= end; i++)
                        raw.push_back(char(r.RC()));
                    item.text = Text(raw);
                    break;
                }
                case 2:
                    item.integer = r.RC();
                    // Group 1002, the brackets of a list: 0 opens it and any other value closes
                    // it.
                    item.text = item.integer ? "}" : "{";
                    break;
                case 3:
                case 5: {
                    Handle hv = 0;
                    // Eight bytes, the lowest first, written as hexadecimal digits without leading
                    // zeros: 2A 01 followed by six zeros gives "12A". Sixteen digits and the
                    // closing 0 fit into the buffer.
                    for (int i = 0; i < 8; i++) hv |= Handle(r.RC()) << (8 * i);
                    char hex[24];
                    snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(hv));
                    item.text = hex;
                    break;
                }
                case 4: {
                    // Binary data keep their bytes; they do not pass through Text, since a code
                    // page conversion would change them.
                    int len = r.RC();
                    for (int i = 0; i < len && r.Position() + 8 <= end; i++)
                        item.text.push_back(char(r.RC()));
                    break;
                }
                case 10:
                case 11:
                case 12:
                case 13:
                case 20:
                case 21:
                case 30:
                case 31:
                    item.real[0] = r.RD();
                    item.real[1] = r.RD();
                    item.real[2] = r.RD();
                    break;
                case 40:
                case 41:
                case 42:
                    item.real[0] = r.RD();
                    break;
                case 70:
                    item.integer = r.RS();
                    break;
                case 71:
                    item.integer = r.RL();
                    break;
                default:
                    // The length of an unknown item cannot be told, so nothing behind it in this
                    // block can be found either. The item itself stays in the list with its code.
                    r.Seek(end);
                    break;
                }
                x.items.push_back(std::move(item));
            }
            header->xdata.push_back(std::move(x));
        }
        r.Seek(end);
    }
    // Reached after 4096 blocks without a closing 0, which would otherwise keep the loop running
    // on damaged data.
    Fail(kDamaged, "DWG: extended data do not end");
}

// Decodes one object at its offset: size, CRC, type, handle, extended data, then the body by
// EntityData or TableObject. Entities go to parsed_ for Assemble, other objects straight into the
// drawing. Damage leaves by exception, and Objects then skips the object.
void DwgReader::Object(Handle expected, size_t offset)
{
    BitReader head(p_, n_);
    head.Seek(uint64_t(offset) * 8);
    int32_t size = head.MS();
    uint64_t start = head.Position();
    // The size counts the bytes after the size field up to the CRC. The last term makes sure that
    // the two CRC bytes lie in the buffer as well, before they are read below.
    if (size <= 0 || uint64_t(size) * 8 > head.Left() || start / 8 + size_t(size) + 2 > n_)
        Fail(kDamaged, "DWG: an object runs past the end of the file");
    uint64_t end = start + uint64_t(size) * 8;
    size_t crcAt = size_t(end / 8);
    // The CRC begins at the object's offset, so it includes the size field. It is checked before
    // anything of the body is decoded.
    if (Crc16(p_ + offset, crcAt - offset, 0xC0C1) != Le16(p_ + crcAt))
        Fail(kDamaged, "DWG: an object's CRC is wrong");
    BitReader r(p_, n_, start, end);
    int16_t type = r.BS();
    uint64_t handleStart = end;
    // The position of the handles counts in bits from the start of the body, not from here. R2000
    // and later give it before the handle; R13 and R14 give it after the extended data and the
    // graphics, which is why it is read again further down for them.
    if (r2000_) handleStart = start + uint32_t(r.RL());
    Handle own = r.H().value;
    // Finds a map entry that leads to an intact object, but to the wrong one; the CRC alone would
    // not show that.
    if (own != expected) Fail(kDamaged, "DWG: an object's handle is not the one the map gives");
    // Reported before the next return, so the handle of a viewport that is dropped counts too.
    d_.SeeHandle(own);

    if (type == kViewportType) return;  // paper-space viewports are not kept

    Kind kind = KindOfType(type, d_);
    bool isEntity = IsEntityType(type, d_);
    Parsed out;
    out.type = type;
    // A type without a kind becomes a proxy, so that its graphics and its undecoded data have a
    // place to go.
    out.e = MakeEntity(kind == Kind::None ? Kind::Proxy : kind);
    out.e.header.handle = own;
    ReadEed(r, isEntity ? &out.e.header : nullptr);
    if (isEntity) {
        if (r.B()) {
            int32_t graphics = r.RL();
            if (graphics < 0) Fail(kDamaged, "DWG: proxy graphics of a negative size");
            r.Need(uint64_t(graphics) * 8);
            // The graphics are kept for proxies and for MTEXT; for the other kinds they are
            // skipped, as the entity is described by its own data.
            if (kind == Kind::None || kind == Kind::Proxy || kind == Kind::MText) {
                Vec<uint8_t>& g =
                    kind == Kind::MText ? out.e.header.graphics : out.e.As<ProxyData>().graphics;
                for (int32_t i = 0; i < graphics; i++) g.push_back(r.RC());
            } else {
                r.Seek(r.Position() + uint64_t(graphics) * 8);
            }
        }
    }
    if (!r2000_) handleStart = start + uint32_t(r.RL());
    // The handles must start after what has been read and inside the object; otherwise the two
    // readers below would overlap or leave it.
    if (handleStart > end || handleStart < r.Position())
        Fail(kDamaged, "DWG: an object's handles lie outside it");
    // From here two readers walk through the object: r through the data and h through the handles.
    // Each must be read in the file's order, including the values nobody keeps, but a read from
    // one does not move the other. That is why a handle may be read long after the data that
    // announce it.
    BitReader h(p_, n_, handleStart, end);
    r.Limit(handleStart);
    if (r2007_) {
        // In 2007 the texts lie between the data and the handles. The data end before them, so the
        // counts checked against r.Left() do not include the texts.
        r.Limit(SplitStrings(p_, n_, start, handleStart, strings_));
        r.Strings(&strings_);
    }
    if (isEntity) {
        // False means that the kind is known but has no reader here: the entity is dropped without
        // marking the drawing recovered.
        if (!EntityData(r, h, type, out, own)) return;
        // The index must be taken before the entity is added, so that it names the entity's own
        // place.
        size_t index = parsed_.size();
        parsed_.push_back(std::move(out));
        byHandle_[own] = index;
        return;
    }
    int32_t reactors = r.BL();
    // The bit exists from 2004 on. The release is tested first so that earlier files do not lose a
    // bit to it; the same holds wherever a read follows && in this reader.
    bool noDictionary = r2004_ && r.B();
    // Handles of an object that is no entity: its owner, its reactors, its extension dictionary,
    // then those of its type. Reactors and dictionary are not kept, but h has to pass them.
    Handle owner = h.HAbs(own);
    if (reactors < 0) Fail(kDamaged, "DWG: a negative count of reactors");
    for (int32_t i = 0; i < reactors; i++) h.HAbs(own);
    if (!noDictionary) h.HAbs(own);  // the extension dictionary
    TableObject(r, h, type, own, owner);
}

// Decodes an entity into out: first the data and handles common to all entities, then those of its
// type. The common handles must all be taken from h before the switch, as the type's own handles
// follow them.
bool DwgReader::EntityData(BitReader& r, BitReader& h, int16_t type, Parsed& out, Handle own)
{
    Entity& e = out.e;
    EntityHeader& hd = e.header;
    out.entity = true;
    // The common part.
    out.entmode = int(r.BB());
    int32_t reactors = r.BL();
    if (reactors < 0) Fail(kDamaged, "DWG: a negative count of reactors");
    bool noDictionary = r2004_ && r.B();
    // Before R2000 one bit says that the line type comes from the layer; without it the line
    // type's handle follows the layer's.
    bool byLayerLt = r2000_ ? false : r.B() != 0;
    bool noLinks = r2004_ || r.B() != 0;
    hd.color = EntityColor(r, hd);
    hd.lineTypeScale = r.BD();
    uint32_t ltFlags = 0, psFlags = 0;
    uint32_t materialFlags = 0;
    if (r2000_) {
        // Each of these two-bit codes says whether a handle follows: 3 means yes. For the line
        // type 1 means by block; with the other values lineType stays 0, the same value that
        // Assemble gives to by layer.
        ltFlags = r.BB();
        psFlags = r.BB();
    }
    if (r2007_) {
        materialFlags = r.BB();
        r.RC();  // how it casts and receives shadows
    }
    hd.invisible = (r.BS() & 1) != 0;
    if (r2000_) hd.lineWeight = LineWeightFromIndex(r.RC());
    hd.paperSpace = out.entmode == 1;

    // Model and paper space entities store no owner, so h already stands at the reactors for them.
    if (out.entmode == 0) out.owner = h.HAbs(own);
    for (int32_t i = 0; i < reactors; i++) h.HAbs(own);
    if (!noDictionary) h.HAbs(own);  // the extension dictionary
    Handle layer = 0, lineType = 0;
    // The place of the layer and line type handles changed: before R2000 they precede the links to
    // the neighbours, from R2000 on they follow them.
    if (!r2000_) {
        layer = h.HAbs(own);
        if (!byLayerLt) lineType = h.HAbs(own);
    }
    if (!noLinks) {
        out.prev = h.HAbs(own);
        out.next = h.HAbs(own);
        out.links = true;
    } else if (!r2004_) {
        // Without links the neighbours are the adjoining handles: entity 0x40 lies between 0x3F
        // and 0x41. The ends of a chain get such neighbours too, so ordered checks every step
        // against the owner's members.
        out.prev = own - 1;
        out.next = own + 1;
    }
    if (r2000_) {
        layer = h.HAbs(own);
        if (ltFlags == 3) lineType = h.HAbs(own);
        if (psFlags == 3) h.HAbs(own);
        if (materialFlags == 3) h.HAbs(own);
        if (ltFlags == 1) hd.lineTypeByBlock = true;
    }
    hd.layer = layer;
    hd.lineType = lineType;
    // A polyline's vertices (2004: their count closes the data), then its sequence end.
    auto SubEntities = [&](Parsed& o) {
        if (r2004_) {
            OwnedList(r, h, own, o.owned, r.BL());
        } else {
            o.first = h.HAbs(own);
            o.last = h.HAbs(own);
        }
        o.seqend = h.HAbs(own);
    };

    auto text = [&](TextData& t, bool att) {
        if (r2000_) {
            // A set bit means that the field has its default and is not stored. With flags of 3
            // the elevation is 0 and the alignment point equals the insertion point, and neither
            // is read; the oblique angle, the rotation and the rest are.
            uint8_t df = r.RC();
            double elevation = (df & 1) ? 0.0 : r.RD();
            Vec2 ins = r.RD2();
            Vec2 al = ins;
            if (!(df & 2)) {
                // The alignment point is coded against the insertion point, so that must be read
                // first.
                al.x = r.DD(ins.x);
                al.y = r.DD(ins.y);
            }
            hd.extrusion = r.BE(true);
            hd.thickness = r.BT(true);
            t.oblique = (df & 4) ? 0.0 : r.RD();
            t.rotation = (df & 8) ? 0.0 : r.RD();
            t.height = r.RD();
            t.widthFactor = (df & 16) ? 1.0 : r.RD();
            t.text = TV(r);
            t.generation = (df & 32) ? 0 : r.BS();
            t.hAlign = (df & 64) ? 0 : r.BS();
            t.vAlign = (df & 128) ? 0 : r.BS();
            t.insertion = {ins.x, ins.y, elevation};
            t.alignment = {al.x, al.y, elevation};
        } else {
            double elevation = r.BD();
            Vec2 ins = r.RD2(), al = r.RD2();
            hd.extrusion = r.BD3();
            hd.thickness = r.BD();
            t.oblique = r.BD();
            t.rotation = r.BD();
            t.height = r.BD();
            t.widthFactor = r.BD();
            t.text = TV(r);
            t.generation = r.BS();
            t.hAlign = r.BS();
            t.vAlign = r.BS();
            t.insertion = {ins.x, ins.y, elevation};
            t.alignment = {al.x, al.y, elevation};
        }
        if (att) {
            t.tag = TV(r);
            t.fieldLength = r.BS();
            t.attFlags = r.RC();
        }
        t.style = h.HAbs(own);
    };

    switch (type) {
    case kTextType:
        text(e.As<TextData>(), false);
        break;
    case kAttribType:
        text(e.As<TextData>(), true);
        break;
    case kAttdefType:
        text(e.As<TextData>(), true);
        e.As<TextData>().prompt = TV(r);
        break;
    case kBlockType:
        // The name is read to pass it and then dropped: Assemble names the block from its block
        // table record.
        TV(r);
        break;
    case kEndblkType:
    case kSeqendType:
        break;
    case kInsertType:
    case kMinsertType: {
        InsertData& p = e.As<InsertData>();
        p.insertion = r.BD3();
        if (r2000_) {
            // The code says how much of the scale is stored: 3 nothing, as all factors are 1; 1
            // only y and z; 2 one value for all three; 0 x in full, with y and z coded against it.
            switch (r.BB()) {
            case 3:
                p.scale = {1, 1, 1};
                break;
            case 1: {
                double y = r.DD(1.0), z = r.DD(1.0);
                p.scale = {1, y, z};
                break;
            }
            case 2: {
                double x = r.RD();
                p.scale = {x, x, x};
                break;
            }
            default: {
                double x = r.RD();
                double y = r.DD(x), z = r.DD(x);
                p.scale = {x, y, z};
                break;
            }
            }
        } else {
            p.scale = r.BD3();
        }
        p.rotation = r.BD();
        hd.extrusion = r.BD3();
        p.attributesFollow = r.B() != 0;
        // 2004 stores the count here, before a multiple insert's rows and columns, while the
        // handles it counts come from h later; it has to be read now and kept until then.
        int32_t attribs = p.attributesFollow && r2004_ ? r.BL() : 0;
        if (type == kMinsertType) {
            p.columns = r.BS();
            p.rows = r.BS();
            p.columnSpacing = r.BD();
            p.rowSpacing = r.BD();
        }
        p.block = h.HAbs(own);
        if (p.attributesFollow) {
            if (r2004_) {
                OwnedList(r, h, own, out.owned, attribs);
            } else {
                out.first = h.HAbs(own);
                out.last = h.HAbs(own);
            }
            out.seqend = h.HAbs(own);
        }
        break;
    }
    case kVertex2dType: {
        VertexData& v = e.As<VertexData>();
        v.flags = r.RC();
        v.position = r.BD3();
        double sw = r.BD();
        // A negative start width stands for two equal widths, and no end width is stored: -0.5
        // gives 0.5 for both. Reading an end width in that case would shift the bulge and the
        // tangent.
        if (sw < 0) {
            v.startWidth = v.endWidth = -sw;
        } else {
            v.startWidth = sw;
            v.endWidth = r.BD();
        }
        v.bulge = r.BD();
        v.tangent = r.BD();
        break;
    }
    case kVertex3dType:
    case kVertexMeshType:
    case kVertexPfaceType: {
        VertexData& v = e.As<VertexData>();
        v.flags = r.RC();
        v.position = r.BD3();
        break;
    }
    case kVertexPfaceFaceType: {
        VertexData& v = e.As<VertexData>();
        // A face record has no position, only indices of the mesh's vertices. The flag value 128
        // is set here because the file does not store one for this type.
        v.flags = 128;
        for (int16_t& i : v.index) i = r.BS();
        break;
    }
    case kPolyline2dType: {
        PolylineData& p = e.As<PolylineData>();
        p.flags = r.BS();
        p.curveType = r.BS();
        p.startWidth = r.BD();
        p.endWidth = r.BD();
        hd.thickness = r.BT(r2000_);
        p.elevation = r.BD();
        hd.extrusion = r.BE(r2000_);
        SubEntities(out);
        break;
    }
    case kPolyline3dType: {
        PolylineData& p = e.As<PolylineData>();
        uint8_t spline = r.RC(), closed = r.RC();
        // Builds the DXF values from two bytes. Flag 8 marks a 3D polyline, 1 a closed one and 4
        // one with spline points: a spline byte of 1 and a closed byte of 1 give curve type 5 and
        // flags 8 + 1 + 4 = 13.
        p.curveType = int16_t(spline == 1 ? 5 : spline == 2 ? 6 : 0);
        p.flags = int16_t(8 | ((closed & 1) ? 1 : 0) | (spline ? 4 : 0));
        SubEntities(out);
        break;
    }
    case kPolylinePfaceType: {
        PolylineData& p = e.As<PolylineData>();
        p.flags = 64;
        p.meshM = r.BS();
        p.meshN = r.BS();
        SubEntities(out);
        break;
    }
    case kPolylineMeshType: {
        PolylineData& p = e.As<PolylineData>();
        // The polyline types share PolylineData, so the flags must tell them apart afterwards: 16
        // for a mesh, 64 for a polyface mesh, 8 for a 3D polyline.
        p.flags = int16_t(r.BS() | 16);
        p.curveType = r.BS();
        p.meshM = r.BS();
        p.meshN = r.BS();
        p.smoothM = r.BS();
        p.smoothN = r.BS();
        SubEntities(out);
        break;
    }
    case kArcType:
    case kCircleType: {
        // Arc and circle begin alike; an arc's angles come only after the thickness and the
        // extrusion.
        Vec3 c = r.BD3();
        double radius = r.BD();
        hd.thickness = r.BT(r2000_);
        hd.extrusion = r.BE(r2000_);
        if (type == kArcType) {
            ArcData& a = e.As<ArcData>();
            a.centre = c;
            a.radius = radius;
            a.startAngle = r.BD();
            a.endAngle = r.BD();
        } else {
            e.As<CircleData>().centre = c;
            e.As<CircleData>().radius = radius;
        }
        break;
    }
    case kLineType: {
        LineData& l = e.As<LineData>();
        if (r2000_) {
            // When the bit is set no z is stored for either end. The end's coordinates are coded
            // against the start's, so start and end are read axis by axis.
            bool zZero = r.B() != 0;
            l.start.x = r.RD();
            l.end.x = r.DD(l.start.x);
            l.start.y = r.RD();
            l.end.y = r.DD(l.start.y);
            if (!zZero) {
                l.start.z = r.RD();
                l.end.z = r.DD(l.start.z);
            }
        } else {
            l.start = r.BD3();
            l.end = r.BD3();
        }
        hd.thickness = r.BT(r2000_);
        hd.extrusion = r.BE(r2000_);
        break;
    }
    case kPointType: {
        PointData& p = e.As<PointData>();
        p.position = r.BD3();
        hd.thickness = r.BT(r2000_);
        hd.extrusion = r.BE(r2000_);
        p.xAxisAngle = r.BD();
        break;
    }
    case kFace3dType: {
        FaceData& f = e.As<FaceData>();
        if (r2000_) {
            bool noFlags = r.B() != 0;
            bool zZero = r.B() != 0;
            f.corner[0].x = r.RD();
            f.corner[0].y = r.RD();
            f.corner[0].z = zZero ? 0.0 : r.RD();
            for (int k = 1; k < 4; k++) {
                // Each corner is coded against the one before, so the corners have to be read in
                // order and none can be skipped.
                f.corner[k].x = r.DD(f.corner[k - 1].x);
                f.corner[k].y = r.DD(f.corner[k - 1].y);
                f.corner[k].z = r.DD(f.corner[k - 1].z);
            }
            if (!noFlags) f.invisibleEdges = r.BS();
        } else {
            for (Vec3& c : f.corner) c = r.BD3();
            f.invisibleEdges = r.BS();
        }
        break;
    }
    case kSolidType:
    case kTraceType: {
        FaceData& f = e.As<FaceData>();
        hd.thickness = r.BT(r2000_);
        // One elevation serves all four corners, which are stored in two dimensions.
        double elevation = r.BD();
        for (Vec3& c : f.corner) {
            Vec2 p = r.RD2();
            c = {p.x, p.y, elevation};
        }
        hd.extrusion = r.BE(r2000_);
        break;
    }
    case kEllipseType: {
        EllipseData& p = e.As<EllipseData>();
        p.centre = r.BD3();
        p.majorAxis = r.BD3();
        hd.extrusion = r.BD3();
        p.ratio = r.BD();
        p.startParam = r.BD();
        p.endParam = r.BD();
        break;
    }
    case kSplineType: {
        SplineData& p = e.As<SplineData>();
        int32_t scenario = r.BS();
        p.degree = int16_t(r.BS());
        int32_t knots = 0, controls = 0, fits = 0;
        bool weights = false;
        // Scenario 2 describes the spline by fit points, a tolerance and end tangents; the other
        // form gives knots and control points. The counts of the form that is not used stay 0, so
        // the loops below do nothing for it.
        if (scenario == 2) {
            p.fitTolerance = r.BD();
            p.startTangent = r.BD3();
            p.endTangent = r.BD3();
            fits = r.BL();
        } else {
            bool rational = r.B(), closed = r.B(), periodic = r.B();
            // DXF flags: 1 closed, 2 periodic, 4 rational, 8 planar, the last being always set in
            // this form. A closed rational spline gets 4 + 1 + 8 = 13.
            p.flags = int16_t((rational ? 4 : 0) | (closed ? 1 : 0) | (periodic ? 2 : 0) | 8);
            p.knotTolerance = r.BD();
            p.controlTolerance = r.BD();
            knots = r.BL();
            controls = r.BL();
            weights = r.B() != 0;
        }
        // A coded double takes 2 bits at least and a point 6, so the bits left bound the counts
        // before anything is added: with 100 bits left, more than 50 knots are refused.
        if (knots < 0 || controls < 0 || fits < 0 || uint64_t(knots) * 2 > r.Left() ||
            uint64_t(controls) * 6 > r.Left() || uint64_t(fits) * 6 > r.Left())
            Fail(kDamaged, "DWG: a spline's counts do not fit its data");
        for (int32_t i = 0; i < knots; i++) p.knots.push_back(r.BD());
        for (int32_t i = 0; i < controls; i++) {
            p.controlPoints.push_back(r.BD3());
            // The weights are not a list of their own; each follows its control point directly.
            if (weights) p.weights.push_back(r.BD());
        }
        for (int32_t i = 0; i < fits; i++) p.fitPoints.push_back(r.BD3());
        if (weights) p.flags |= 4;
        break;
    }
    case kRegionType:
    case kSolid3dType:
    case kBodyType: {
        AcisData& a = e.As<AcisData>();
        if (r.B()) break;  // empty
        r.B();
        a.modelerVersion = r.BS();
        // Leaves the rest of the data unread. That does no harm, because the object's bounds come
        // from its size and not from where r stops.
        if (a.modelerVersion != 1) break;  // binary SAB data is not kept
        // Declared outside the loop because a line may begin in one block of text and end in the
        // next.
        Str line;
        for (int guard = 0; guard < 1 << 20; guard++) {
            int32_t size = r.BL();
            if (size <= 0) break;
            r.Need(uint64_t(size) * 8);
            for (int32_t i = 0; i < size; i++) {
                uint8_t c = r.RC();
                // The characters are stored mirrored, except the blank and the control characters:
                // a stored 94 becomes 159 - 94 = 65, the letter A.
                c = c <= 32 ? c : uint8_t(159 - c);
                if (c == '\n' || c == '\r') {
                    // Empty lines are not kept, so a carriage return followed by a line feed ends
                    // one line and does not add a second.
                    if (!line.empty()) a.lines.push_back(std::move(line));
                    line.clear();
                } else {
                    line.push_back(char(c));
                }
            }
        }
        // The last line may end with the data instead of a line break.
        if (!line.empty()) a.lines.push_back(std::move(line));
        break;
    }
    case kRayType:
    case kXlineType: {
        RayData& p = e.As<RayData>();
        p.base = r.BD3();
        p.direction = r.BD3();
        break;
    }
    case kMtextType: {
        MTextData& t = e.As<MTextData>();
        t.insertion = r.BD3();
        hd.extrusion = r.BD3();
        t.xAxis = r.BD3();
        t.referenceWidth = r.BD();
        if (r2007_) r.BD();  // the frame's height
        t.height = r.BD();
        t.attachment = r.BS();
        t.drawingDirection = r.BS();
        r.BD();  // the extents' height and width
        r.BD();
        t.text = TV(r);
        if (r2000_) {
            t.lineSpacingStyle = r.BS();
            t.lineSpacingFactor = r.BD();
            r.B();
        }
        // The flags exist from 2004 on. When bit 1 is set the fill's fields follow and must be
        // passed, although they are not kept.
        if (r2004_ && (r.BL() & 1)) {
            r.BL();  // a background fill: its scale, colour and transparency, not kept
            ReadObjectColor(r, true);
            r.BL();
        }
        t.style = h.HAbs(own);
        break;
    }
    case kLeaderType: {
        LeaderData& p = e.As<LeaderData>();
        r.B();
        p.creation = r.BS();
        p.pathType = r.BS();
        int32_t count = r.BL();
        if (count < 0 || uint64_t(count) * 6 > r.Left())
            Fail(kDamaged, "DWG: a leader's point count does not fit");
        for (int32_t i = 0; i < count; i++) p.vertices.push_back(r.BD3());
        r.BD3();  // the end point projection
        hd.extrusion = r.BD3();
        p.normal = hd.extrusion;
        p.horizontal = r.BD3();
        // R13 does not store these two offsets; reading them there would shift the text's height
        // and width.
        if (v_ >= Version::AC1014) {
            p.blockOffset = r.BD3();
            p.annotationOffset = r.BD3();
        }
        if (!r2000_) r.BD();  // the dimension gap
        p.textHeight = r.BD();
        p.textWidth = r.BD();
        p.hookLineOnX = r.B() != 0;
        p.arrowhead = r.B() != 0;
        if (!r2000_) {
            r.BS();
            r.BD();
            r.B();
            r.B();
            r.BS();
            p.colour = r.BS();
            r.B();
            r.B();
        } else {
            r.BS();
            r.B();
            r.B();
        }
        p.annotation = h.HAbs(own);
        p.style = h.HAbs(own);
        break;
    }
    case kToleranceType: {
        ToleranceData& p = e.As<ToleranceData>();
        if (!r2000_) {
            r.BS();
            p.height = r.BD();
            r.BD();
        }
        p.insertion = r.BD3();
        p.direction = r.BD3();
        hd.extrusion = r.BD3();
        p.text = TV(r);
        p.style = h.HAbs(own);
        break;
    }
    case kMlineType: {
        MLineData& p = e.As<MLineData>();
        p.scale = r.BD();
        p.justification = r.RC();
        p.start = r.BD3();
        hd.extrusion = r.BD3();
        int16_t open = r.BS();
        p.flags = int16_t(open == 3 ? 3 : 1);
        p.lineCount = r.RC();
        int32_t count = r.BS();
        // A vertex holds three points of 6 bits at least, hence 18 bits.
        if (count < 0 || uint64_t(count) * 18 > r.Left())
            Fail(kDamaged, "DWG: an mline's vertex count does not fit");
        for (int32_t i = 0; i < count; i++) {
            MLineVertex v;
            v.position = r.BD3();
            v.direction = r.BD3();
            v.miter = r.BD3();
            // Each line of the multiline has two lists at every vertex, the parameters of the line
            // and those of its fill, each with its own count. An empty list is added too, so the
            // index in both lists is the line's number.
            for (int16_t l = 0; l < p.lineCount; l++) {
                int32_t k = r.BS();
                if (k < 0 || uint64_t(k) * 2 > r.Left())
                    Fail(kDamaged, "DWG: an mline's parameters do not fit");
                Vec<double> a;
                for (int32_t j = 0; j < k; j++) a.push_back(r.BD());
                k = r.BS();
                if (k < 0 || uint64_t(k) * 2 > r.Left())
                    Fail(kDamaged, "DWG: an mline's parameters do not fit");
                Vec<double> f;
                for (int32_t j = 0; j < k; j++) f.push_back(r.BD());
                v.parameters.push_back(std::move(a));
                v.fillParameters.push_back(std::move(f));
            }
            p.vertices.push_back(std::move(v));
        }
        p.style = h.HAbs(own);
        break;
    }
    case kDimOrdinateType:
    case kDimLinearType:
    case kDimAlignedType:
    case kDimAng3ptType:
    case kDimAng2lnType:
    case kDimRadiusType:
    case kDimDiameterType: {
        // The seven dimension types share this first part. The switch below then reads the points
        // of each type, whose order in the file differs from type to type.
        DimensionData& p = e.As<DimensionData>();
        hd.extrusion = r.BD3();
        Vec2 mid = r.RD2();
        double elevation = r.BD();
        uint8_t flags = r.RC();
        p.text = TV(r);
        p.textRotation = r.BD();
        p.horizontal = r.BD();
        r.BD3();  // the insert's scale
        r.BD();   // and rotation
        if (r2000_) {
            p.attachment = r.BS();
            p.lineSpacingStyle = r.BS();
            p.lineSpacingFactor = r.BD();
            p.measurement = r.BD();
        }
        if (r2007_) {
            r.B();  // a flag, then whether the arrows are flipped
            r.B();
            r.B();
        }
        Vec2 clone = r.RD2();
        p.textMid = {mid.x, mid.y, elevation};
        p.clone = {clone.x, clone.y, elevation};
        // Maps the stored flags to those of DXF. The first bit is inverted: stored flags of 0 give
        // 32, and 3 gives 128.
        p.flags = int16_t(((flags & 1) ? 0 : 32) | ((flags & 2) ? 128 : 0));
        switch (type) {
        case kDimOrdinateType:
            // The number DXF gives to this type of dimension. It goes into p.type, apart from the
            // flags, in each of the cases.
            p.type = 6;
            p.definition = r.BD3();
            p.p13 = r.BD3();
            p.p14 = r.BD3();
            if (r.RC() & 1) p.flags |= 64;
            break;
        case kDimLinearType:
            p.type = 0;
            p.p13 = r.BD3();
            p.p14 = r.BD3();
            p.definition = r.BD3();
            p.oblique = r.BD();
            p.rotation = r.BD();
            break;
        case kDimAlignedType:
            p.type = 1;
            p.p13 = r.BD3();
            p.p14 = r.BD3();
            p.definition = r.BD3();
            p.oblique = r.BD();
            break;
        case kDimAng3ptType:
            p.type = 5;
            p.definition = r.BD3();
            p.p13 = r.BD3();
            p.p14 = r.BD3();
            p.p15 = r.BD3();
            break;
        case kDimAng2lnType: {
            p.type = 2;
            Vec2 arc = r.RD2();
            // The arc's point is stored in two dimensions and takes the elevation read with the
            // text's position.
            p.p16 = {arc.x, arc.y, elevation};
            p.p13 = r.BD3();
            p.p14 = r.BD3();
            p.p15 = r.BD3();
            p.definition = r.BD3();
            break;
        }
        case kDimRadiusType:
            p.type = 4;
            p.definition = r.BD3();
            p.p15 = r.BD3();
            p.leaderLength = r.BD();
            break;
        case kDimDiameterType:
            p.type = 3;
            p.p15 = r.BD3();
            p.definition = r.BD3();
            p.leaderLength = r.BD();
            break;
        }
        // These handles stand in h in the same place for all seven types, so they are read once
        // after the switch.
        p.style = h.HAbs(own);
        p.block = h.HAbs(own);
        break;
    }
    case kLwplineType:
    default:
        // Class-based entities carry numbers that the file's own class list assigns, so they
        // cannot be case labels. Here the kind decides, which Object found from the type and the
        // classes.
        if (e.kind == Kind::LwPolyline) {
            LwPolylineData& p = e.As<LwPolylineData>();
            int32_t flags = r.BS();
            // The optional fields come in this order, which is not the order of their bits: width,
            // elevation, thickness, extrusion.
            if (flags & 4) p.constantWidth = r.BD();
            if (flags & 8) p.elevation = r.BD();
            if (flags & 2) hd.thickness = r.BD();
            if (flags & 1) hd.extrusion = r.BD3();
            int32_t count = r.BL();
            int32_t bulges = (flags & 16) ? r.BL() : 0;
            int32_t widths = (flags & 32) ? r.BL() : 0;
            // A vertex takes 4 bits at least. Bulges and widths may not outnumber the vertices,
            // since the loops below store them in the vertices by index.
            if (count < 0 || bulges < 0 || widths < 0 || uint64_t(count) * 4 > r.Left() ||
                bulges > count || widths > count)
                Fail(kDamaged, "DWG: an lwpolyline's counts do not fit its data");
            // Moves the stored bits to their places in DXF: 512 becomes 1, closed, and 256 becomes
            // 128.
            p.flags = int16_t(((flags & 512) ? 1 : 0) | ((flags & 256) ? 128 : 0));
            p.vertices.resize(size_t(count));
            for (int32_t i = 0; i < count; i++) {
                LwVertex& v = p.vertices[size_t(i)];
                // From R2000 on, a vertex after the first is coded against the one before; R13 and
                // R14 store each in full.
                if (i == 0 || !r2000_) {
                    Vec2 q = r.RD2();
                    v.x = q.x;
                    v.y = q.y;
                } else {
                    v.x = r.DD(p.vertices[size_t(i) - 1].x);
                    v.y = r.DD(p.vertices[size_t(i) - 1].y);
                }
            }
            for (int32_t i = 0; i < bulges; i++) p.vertices[size_t(i)].bulge = r.BD();
            for (int32_t i = 0; i < widths; i++) {
                p.vertices[size_t(i)].startWidth = r.BD();
                p.vertices[size_t(i)].endWidth = r.BD();
            }
            break;
        }
        if (e.kind == Kind::Hatch) {
            ReadHatch(r, h, e.As<HatchData>(), own);
            break;
        }
        if (e.kind == Kind::ArcAlignedText) {
            ReadArcText(r, h, e.As<ArcTextData>(), own);
            break;
        }
        // A class the codec does not know: a proxy with its graphics and its data.
        if (e.kind == Kind::Proxy) {
            ProxyData& p = e.As<ProxyData>();
            const ClassDef* c = nullptr;
            for (const ClassDef& k : d_.classes)
                if (k.number == type) c = &k;
            p.className = c                        ? c->dxfName
                          : type == kShapeType     ? Str("SHAPE")
                          : type == kOleframeType  ? Str("OLEFRAME")
                          : type == kOle2frameType ? Str("OLE2FRAME")
                                                   : Str("ACAD_PROXY_ENTITY");
            p.classId = type;
            // Has to be taken before the data are read, as the loop below uses up the reader. The
            // number of bits is kept beside the bytes, cut to what an int32_t can hold.
            uint64_t bits = r.Left();
            p.dataBits = int32_t(std::min<uint64_t>(bits, INT32_MAX));
            while (r.Left() >= 8) p.data.push_back(r.RC());
            break;
        }
        return false;
    }
    return true;
}

// Reads a hatch: the boundary paths, then the pattern, then the seed points. The handles of the
// boundary objects come from h at the very end, although their counts are given path by path.
void DwgReader::ReadHatch(BitReader& r, BitReader& h, HatchData& p, Handle own)
{
    if (r2004_) {
        // A gradient fill: not kept.
        r.BL();
        r.BL();
        r.BD();
        r.BD();
        r.BL();
        r.BD();
        int32_t colors = r.BL();
        if (colors < 0 || uint64_t(colors) * 8 > r.Left())
            Fail(kDamaged, "DWG: a hatch's gradient colour count does not fit");
        for (int32_t i = 0; i < colors; i++) {
            r.BD();
            ReadObjectColor(r, true);
        }
        r.TV();
    }
    double z = r.BD();
    p.elevation = {0, 0, z};
    r.BD3();  // the extrusion, kept in the header
    p.patternName = TV(r);
    p.solidFill = r.B() != 0;
    p.associative = r.B() != 0;
    int32_t paths = r.BL();
    if (paths < 0 || uint64_t(paths) * 8 > r.Left())
        Fail(kDamaged, "DWG: a hatch's path count does not fit");
    bool derived = false;
    // One count for each path, in step with p.paths, kept for the loop at the end that deals out
    // the handles.
    Vec<int32_t> sourceCounts;
    for (int32_t i = 0; i < paths; i++) {
        HatchPath path;
        path.flags = r.BL();
        // Collected over all paths: a pixel size is stored once, behind the pattern, as soon as
        // one path has this flag.
        derived |= (path.flags & 4) != 0;
        // Flag 2 marks a path stored as a polyline; without it the path is a list of edges.
        if (!(path.flags & 2)) {
            int32_t edges = r.BL();
            if (edges < 0 || uint64_t(edges) * 8 > r.Left())
                Fail(kDamaged, "DWG: a hatch's edge count does not fit");
            for (int32_t k = 0; k < edges; k++) {
                HatchEdge e;
                e.type = r.RC();
                // The edge types are those of DXF: 1 a line, 2 a circular arc, 3 an elliptical
                // arc, 4 a spline. For the elliptical arc, b is the end of the major axis and
                // radius holds the ratio of the axes.
                switch (e.type) {
                case 1:
                    e.a = r.RD2();
                    e.b = r.RD2();
                    break;
                case 2:
                    e.a = r.RD2();
                    e.radius = r.BD();
                    e.start = r.BD();
                    e.end = r.BD();
                    e.counterClockwise = r.B() != 0;
                    break;
                case 3:
                    e.a = r.RD2();
                    e.b = r.RD2();
                    e.radius = r.BD();
                    e.start = r.BD();
                    e.end = r.BD();
                    e.counterClockwise = r.B() != 0;
                    break;
                case 4: {
                    e.degree = r.BL();
                    e.rational = r.B() != 0;
                    e.periodic = r.B() != 0;
                    int32_t knots = r.BL(), controls = r.BL();
                    if (knots < 0 || controls < 0 || uint64_t(knots) * 2 > r.Left() ||
                        uint64_t(controls) * 128 > r.Left())
                        Fail(kDamaged, "DWG: a hatch spline's counts do not fit");
                    for (int32_t j = 0; j < knots; j++) e.knots.push_back(r.BD());
                    for (int32_t j = 0; j < controls; j++) {
                        e.controlPoints.push_back(r.RD2());
                        if (e.rational) e.weights.push_back(r.BD());
                    }
                    break;
                }
                default:
                    // The length of an unknown edge cannot be told, so nothing after it can be
                    // read and the whole hatch is given up.
                    Fail(kDamaged, "DWG: a hatch edge of an unknown type");
                }
                path.edges.push_back(std::move(e));
            }
        } else {
            path.hasBulge = r.B() != 0;
            path.closed = r.B() != 0;
            int32_t count = r.BL();
            if (count < 0 || uint64_t(count) * 128 > r.Left())
                Fail(kDamaged, "DWG: a hatch path's vertex count does not fit");
            for (int32_t k = 0; k < count; k++) {
                path.points.push_back(r.RD2());
                if (path.hasBulge) path.bulges.push_back(r.BD());
            }
        }
        int32_t sources = r.BL();
        if (sources < 0 || uint64_t(sources) * 8 > h.Left() + 8)
            Fail(kDamaged, "DWG: a hatch's boundary objects do not fit");
        sourceCounts.push_back(sources);
        p.paths.push_back(std::move(path));
    }
    p.style = r.BS();
    p.patternType = r.BS();
    // A solid fill stores no angle, scale or lines; the seed points follow directly.
    if (!p.solidFill) {
        p.patternAngle = r.BD();
        p.patternScale = r.BD();
        p.patternDouble = r.B() != 0;
        int32_t lines = r.BS();
        if (lines < 0 || uint64_t(lines) * 10 > r.Left())
            Fail(kDamaged, "DWG: a hatch's pattern lines do not fit");
        for (int32_t i = 0; i < lines; i++) {
            PatternLine l;
            l.angle = r.BD();
            l.base = r.BD2();
            l.offset = r.BD2();
            int32_t dashes = r.BS();
            if (dashes < 0 || uint64_t(dashes) * 2 > r.Left())
                Fail(kDamaged, "DWG: a hatch's dashes do not fit");
            for (int32_t k = 0; k < dashes; k++) l.dashes.push_back(r.BD());
            p.patternLines.push_back(std::move(l));
        }
    }
    if (derived) p.pixelSize = r.BD();
    int32_t seeds = r.BL();
    if (seeds < 0 || uint64_t(seeds) * 128 > r.Left())
        Fail(kDamaged, "DWG: a hatch's seed points do not fit");
    for (int32_t i = 0; i < seeds; i++) p.seeds.push_back(r.RD2());
    // The handles lie one path after another without separators, so the counts gathered above
    // decide which path each one belongs to.
    for (size_t i = 0; i < p.paths.size(); i++)
        for (int32_t k = 0; k < sourceCounts[i]; k++) p.paths[i].sources.push_back(h.HAbs(own));
}

void DwgReader::ReadArcText(BitReader& r, BitReader& h, ArcTextData& p, Handle own)
{
    p.text = TV(r);
    p.fontName = TV(r);
    p.bigFontName = TV(r);
    p.centre = r.BD3();
    p.radius = r.BD();
    p.widthFactor = r.BD();
    p.height = r.BD();
    p.spacing = r.BD();
    p.offset = r.BD();
    p.rightOffset = r.BD();
    p.leftOffset = r.BD();
    p.startAngle = r.BD();
    p.endAngle = r.BD();
    // The ten numbers are read in the order of this list. The order is that of the file and must
    // not be rearranged.
    for (int16_t* v : {&p.reversed, &p.direction, &p.alignment, &p.side, &p.bold, &p.italic,
                       &p.underline, &p.charset, &p.pitchFamily, &p.fontType})
        *v = r.BS();
    p.colour = r.BL();
    r.BD3();
    p.style = h.HAbs(own);
    p.wizard = h.HAbs(own);
}

// ---- tables and objects ----

void DwgReader::TableObject(BitReader& r, BitReader& h, int16_t type, Handle own, Handle owner)
{
    // The beginning common to the table entries. Every entry has to go through it before its own
    // fields, as the bits and the index behind the name must be passed.
    auto entryName = [&]() {
        Str name = TV(r);
        r.B();                // 64-flag
        if (!r2007_) r.BS();  // xref index
        r.B();                // dependent on an xref
        return name;
    };
    switch (type) {
    case kBlockHeaderType: {
        BlockRecord b;
        b.handle = own;
        b.name = entryName();
        // The declarators are evaluated from left to right, so the four bits are read in the order
        // of the names.
        bool anonymous = r.B(), hasAttributes = r.B(), xref = r.B(), overlaid = r.B();
        if (r2000_) r.B();
        b.flags = int16_t((anonymous ? 1 : 0) | (hasAttributes ? 2 : 0) | (xref ? 4 : 0) |
                          (overlaid ? 8 : 0));
        // External references and overlays own nothing in this drawing and store no count; the
        // same condition guards the handles below, and the two must stay alike.
        int32_t owned = r2004_ && !xref && !overlaid ? r.BL() : 0;
        b.base = r.BD3();
        b.xref = TV(r);
        int inserts = 0;
        if (r2000_) {
            // One non-zero byte stands for each insert of the block, and a 0 ends the run. The
            // number matters only for the handles: that many must be passed in h to reach the
            // layout's.
            for (int guard = 0; guard < 1 << 20 && r.RC() != 0; guard++) inserts++;
            b.description = TV(r);
            int32_t preview = r.BL();
            if (preview < 0) Fail(kDamaged, "DWG: a block's preview of a negative size");
            r.Need(uint64_t(preview) * 8);
            for (int32_t i = 0; i < preview; i++) b.preview.push_back(r.RC());
        }
        h.HAbs(own);  // the external reference's block
        b.begin = h.HAbs(own);
        if (!xref && !overlaid) {
            if (r2004_) {
                OwnedList(r, h, own, b.owned, owned);
            } else {
                b.first = h.HAbs(own);
                b.last = h.HAbs(own);
            }
        }
        b.end = h.HAbs(own);
        if (r2000_) {
            for (int i = 0; i < inserts; i++) h.HAbs(own);
            b.layout = h.HAbs(own);
        }
        blockRecords_.push_back(std::move(b));
        break;
    }
    case kLayerType: {
        Layer l;
        l.handle = own;
        l.name = entryName();
        bool off = false;
        if (r2000_) {
            int32_t flags = uint16_t(r.BS());
            // Repacks the R2000 bits, with the line weight's index in bits 5 to 9. A value of 41
            // (32 + 8 + 1) is a frozen and locked layer with flags 1 + 4 = 5, switched on, not
            // plotted, with weight index 1.
            l.flags =
                int16_t(((flags & 1) ? 1 : 0) | ((flags & 4) ? 2 : 0) | ((flags & 8) ? 4 : 0));
            off = (flags & 2) != 0;
            l.plot = (flags & 16) != 0;
            l.lineWeight = LineWeightFromIndex((flags >> 5) & 31);
        } else {
            // A layer that is off has a negative colour, as in DXF.
            bool frozen = r.B();
            r.B();
            bool frozenNew = r.B(), locked = r.B();
            l.flags = int16_t((frozen ? 1 : 0) | (frozenNew ? 2 : 0) | (locked ? 4 : 0));
        }
        int16_t color = ObjectColor(r);
        // The sign carries the on/off state, so it is taken off first and put back for a layer
        // that is off. Colour 0 has no sign and becomes 7; an R2000 layer that is off with colour
        // 3 ends as -3.
        l.color = int16_t(std::abs(color == 0 ? 7 : color));
        if (off || color < 0) l.color = int16_t(-l.color);
        h.HAbs(own);
        if (r2000_) l.plotStyle = h.HAbs(own);
        if (r2007_) h.HAbs(own);  // its material
        l.lineType = h.HAbs(own);
        d_.layers.push_back(std::move(l));
        break;
    }
    case kStyleType: {
        TextStyle s;
        s.handle = own;
        s.name = entryName();
        bool vertical = r.B(), shape = r.B();
        s.flags = int16_t((vertical ? 4 : 0) | (shape ? 1 : 0));
        s.height = r.BD();
        s.widthFactor = r.BD();
        s.oblique = r.BD();
        s.generation = r.RC();
        s.lastHeight = r.BD();
        s.font = TV(r);
        s.bigFont = TV(r);
        d_.textStyles.push_back(std::move(s));
        break;
    }
    case kLtypeType: {
        LineType t;
        t.handle = own;
        t.name = entryName();
        t.description = TV(r);
        t.patternLength = r.BD();
        r.RC();  // alignment
        int dashes = r.RC();
        for (int i = 0; i < dashes; i++) {
            LineTypeDash dash;
            dash.length = r.BD();
            // For a dash with a text (bit 2 of complex) this is not a shape's number but the place
            // of the text in the area behind the dashes. It is replaced by the text below and set
            // to 0.
            dash.shapeNumber = r.BS();
            dash.offset.x = r.RD();
            dash.offset.y = r.RD();
            dash.scale = r.BD();
            dash.rotation = r.BD();
            dash.complex = r.BS();
            t.dashes.push_back(std::move(dash));
        }
        if (r2007_) {
            // 2007 keeps the area of the dashes' texts, 256 UTF-16 units, only when one has a
            // text.
            bool texts = false;
            for (const LineTypeDash& dash : t.dashes) texts = texts || (dash.complex & 2);
            if (texts) {
                r.Need(512 * 8);
                uint16_t area[256];
                for (uint16_t& c : area) c = uint16_t(r.RS());
                for (LineTypeDash& dash : t.dashes) {
                    if (!(dash.complex & 2)) continue;
                    // The place is given in bytes and the area is held in 16-bit units: 12 leads
                    // to unit 6. The text runs to the next 0 or to the end of the area.
                    size_t at = size_t(uint16_t(dash.shapeNumber)) / 2;
                    Str raw;
                    for (; at < 256 && area[at]; at++) {
                        uint16_t c = area[at];
                        AppendUtf8(c >= 0xD800 && c < 0xE000 ? '?' : c, raw);
                    }
                    dash.text = Text(raw);
                    dash.shapeNumber = 0;
                }
            }
            h.HAbs(own);
            // There is a style handle for every dash, with or without a text, so h moves on by as
            // many handles as there are dashes.
            for (LineTypeDash& dash : t.dashes) dash.style = h.HAbs(own);
            d_.lineTypes.push_back(std::move(t));
            break;
        }
        // Before 2007 the area is always present, 256 single bytes, even if no dash has a text.
        r.Need(256 * 8);
        uint8_t strings[256];
        for (uint8_t& c : strings) c = r.RC();
        for (LineTypeDash& dash : t.dashes) {
            if (dash.complex & 2) {
                // Here the place counts bytes and is used as it stands. A place beyond the area
                // yields an empty text.
                size_t at = size_t(uint16_t(dash.shapeNumber));
                Str raw;
                while (at < 255 && strings[at]) raw.push_back(char(strings[at++]));
                dash.text = Text(raw);
                dash.shapeNumber = 0;
            }
        }
        h.HAbs(own);
        for (LineTypeDash& dash : t.dashes) dash.style = h.HAbs(own);
        d_.lineTypes.push_back(std::move(t));
        break;
    }
    case kViewType: {
        View v;
        v.handle = own;
        v.name = entryName();
        v.height = r.BD();
        v.width = r.BD();
        v.centre = r.RD2();
        v.target = r.BD3();
        v.direction = r.BD3();
        v.twist = r.BD();
        v.lens = r.BD();
        v.front = r.BD();
        v.back = r.BD();
        v.mode = int16_t(r.Bits(4));
        d_.views.push_back(std::move(v));
        break;
    }
    case kUcsType: {
        Ucs u;
        u.handle = own;
        u.name = entryName();
        u.origin = r.BD3();
        u.xAxis = r.BD3();
        u.yAxis = r.BD3();
        d_.ucss.push_back(std::move(u));
        break;
    }
    case kVportType: {
        ViewportRecord v;
        v.handle = own;
        v.name = entryName();
        v.height = r.BD();
        v.aspect = r.BD();
        v.centre = r.RD2();
        v.target = r.BD3();
        v.direction = r.BD3();
        v.twist = r.BD();
        v.lens = r.BD();
        v.front = r.BD();
        v.back = r.BD();
        v.viewMode = int16_t(r.Bits(4));
        if (r2000_) r.RC();
        if (r2007_) {
            r.B();  // default lights, their kind, brightness, contrast and ambient colour
            r.RC();
            r.BD();
            r.BD();
            ReadObjectColor(r, true);
        }
        v.lowerLeft = r.RD2();
        v.upperRight = r.RD2();
        r.B();  // UCSFOLLOW
        v.circleZoom = r.BS();
        v.fastZoom = int16_t(r.B());
        v.ucsIcon = int16_t(r.BB());
        v.grid = int16_t(r.B());
        v.gridSpacing = r.RD2();
        v.snap = int16_t(r.B());
        v.snapStyle = int16_t(r.B());
        v.snapIsoPair = r.BS();
        v.snapRotation = r.BD();
        v.snapBase = r.RD2();
        v.snapSpacing = r.RD2();
        d_.viewports.push_back(std::move(v));
        break;
    }
    case kAppidType: {
        AppId a;
        a.handle = own;
        a.name = entryName();
        d_.appIds.push_back(std::move(a));
        break;
    }
    case kDimstyleType: {
        DimStyle s;
        s.handle = own;
        s.name = entryName();
        // The values include texts, so the conversion is handed over; they then end in the
        // caller's code page like the other names.
        ReadDimStyleValues(r, h, v_, s, own, [&](const Str& raw) { return Text(raw); });
        d_.dimStyles.push_back(std::move(s));
        break;
    }
    case kDictionaryType: {
        Dictionary dict;
        dict.handle = own;
        dict.owner = owner;
        int32_t count = r.BL();
        // This byte exists in R14 alone, which is why the test is for the one release and not for
        // a range.
        if (v_ == Version::AC1014) r.RC();
        if (r2000_) {
            dict.cloning = r.BS();
            dict.hardOwner = r.RC() != 0;
        }
        // Each entry's name takes two bits at least (2007: in the object's texts).
        if (count < 0 || uint64_t(count) * 2 > (r2007_ ? strings_.Left() : r.Left()) + 2)
            Fail(kDamaged, "DWG: a dictionary's count does not fit");
        for (int32_t i = 0; i < count; i++) {
            // Names and handles are parallel lists in the two streams: the first name belongs to
            // the first handle.
            Str name = TV(r);
            dict.entries.emplace_back(std::move(name), h.HAbs(own));
        }
        d_.dictionaries.push_back(std::move(dict));
        break;
    }
    case kMlinestyleType: {
        MLineStyle s;
        s.handle = own;
        s.owner = owner;
        s.name = TV(r);
        s.description = TV(r);
        s.flags = r.BS();
        s.fillColor = ObjectColor(r);
        s.startAngle = r.BD();
        s.endAngle = r.BD();
        int lines = r.RC();
        for (int i = 0; i < lines; i++) {
            MLineElement el;
            el.offset = r.BD();
            el.color = ObjectColor(r);
            r.BS();  // the line type's index
            s.elements.push_back(el);
        }
        d_.mlineStyles.push_back(std::move(s));
        break;
    }
    default: {
        // Class-based objects this reader keeps: layouts, dictionaries with a default.
        const ClassDef* c = nullptr;
        for (const ClassDef& k : d_.classes)
            if (k.number == type) c = &k;
        // A layout is known either by its fixed type number or by the name of its class, as the
        // number of a class-based one depends on the file.
        bool layout = type == kLayoutType || (c && c->dxfName == "LAYOUT");
        if (layout) {
            Layout l;
            l.handle = own;
            l.owner = owner;
            l.pageName = TV(r);
            l.printer = TV(r);
            // The plot settings open the object. The unkept fields from here on are read only to
            // reach the layout's own name and limits.
            r.BS();
            for (int i = 0; i < 6; i++) r.BD();
            l.paper = TV(r);
            r.BD2();
            r.BS();
            r.BS();
            r.BS();
            r.BD2();
            r.BD2();
            if (!r2004_) l.plotView = TV(r);  // 2004 names the view by handle
            r.BD();
            r.BD();
            l.styleSheet = TV(r);
            r.BS();
            r.BD();
            r.BD2();
            if (r2004_) {
                r.BS();  // shade plot mode, resolution, DPI
                r.BS();
                r.BS();
            }
            l.name = TV(r);
            l.tabOrder = r.BS();
            l.flags = r.BS();
            r.BD3();
            l.limitsMin = r.RD2();
            l.limitsMax = r.RD2();
            l.insertionBase = r.BD3();
            r.BD3();
            r.BD3();
            r.BD();
            r.BS();
            l.extentsMin = r.BD3();
            l.extentsMax = r.BD3();
            if (r2004_) {
                r.BL();       // its viewports, listed by handle after the others
                h.HAbs(own);  // the plot view
            }
            if (r2007_) h.HAbs(own);  // the visual style
            l.block = h.HAbs(own);
            d_.layouts.push_back(std::move(l));
            break;
        }
        if (c && c->dxfName == "ACDBDICTIONARYWDFLT") {
            // Such an object begins like a plain dictionary, so it is read again as one; its
            // default entry stays unread. The type passed has a case of its own above, so the call
            // cannot repeat itself.
            TableObject(r, h, kDictionaryType, own, owner);
            break;
        }
        if (type == kBlockControlType) {
            int32_t count = r.BL();
            if (count < 0 || uint64_t(count) * 8 > h.Left())
                Fail(kDamaged, "DWG: the block table's count does not fit");
            // The order counts: Assemble uses a block's position in this list as the number of an
            // anonymous block.
            for (int32_t i = 0; i < count; i++) blockOrder_.push_back(h.HAbs(own));
            break;
        }
        bool control = type == kBlockControlType || type == kLayerControlType ||
                       type == kStyleControlType || type == kLtypeControlType ||
                       type == kViewControlType || type == kUcsControlType ||
                       type == kVportControlType || type == kAppidControlType ||
                       type == kDimstyleControlType || type == kVxControlType || type == kVxType;
        // The tables' own control objects are dropped. Any other object that is not decoded leaves
        // its handle and its owner in the drawing.
        if (!control) d_.placeholders.push_back({own, owner});
        break;
    }
    }
}

// Looks for a bitmap among the preview's pictures. Data that do not begin with the image sentinel
// are passed over without a failure, and the drawing then has no thumbnail.
void DwgReader::Thumbnail(size_t at, size_t bias)
{
    if (at + 16 + 5 > n_ || memcmp(p_ + at, kImageSentinel, 16) != 0) return;
    // The sentinel takes 16 bytes and a size 4, so the count is byte 20 and the records start at
    // 21. A record has 9 bytes: a code, an address and a size.
    size_t count = p_[at + 20];
    size_t pos = at + 21;
    for (size_t i = 0; i < count && pos + 9 <= n_; i++, pos += 9) {
        uint8_t code = p_[pos];
        size_t start = Le32(p_ + pos + 1), size = Le32(p_ + pos + 5);
        // Turns an address in the file into one in the buffer: with a bias of 0x1000, 0x1050
        // becomes 0x50. An address before the bias would wrap round in the unsigned subtraction,
        // so it is left out first.
        if (start < bias) continue;
        start -= bias;
        if (code == 2 && start < n_ && size <= n_ - start)
            BmpFromDib(p_ + start, size, d_.thumbnail);
    }
}

// ---- the model from the objects ----

void DwgReader::Assemble()
{
    // Builds the drawing's blocks and their entities from the decoded objects. The order of the
    // steps matters: blocks are sorted and named, then created and indexed, entities are grouped
    // by owner, 2004's lists become links, and only then are the contents put in order.
    Handle modelHandle = hh_.object[kModelSpaceBlock], paperHandle = hh_.object[kPaperSpaceBlock];
    // Model and paper space first.
    std::stable_sort(blockRecords_.begin(), blockRecords_.end(),
                     [&](const BlockRecord& a, const BlockRecord& b) {
                         // The model space block has to come out at index 0, which is tested
                         // further down. The sort is stable, so the blocks of rank 2 keep the
                         // order in which they were read.
                         auto rank = [&](const BlockRecord& r) {
                             return r.handle == modelHandle ? 0 : r.handle == paperHandle ? 1 : 2;
                         };
                         return rank(a) < rank(b);
                     });
    // Anonymous blocks ("*D", "*U" ...) and the paper spaces of further layouts are stored without
    // their number: each gets its place in the block table, as CAD programs number them.
    for (size_t i = 0; i < blockOrder_.size(); i++)
        for (BlockRecord& r : blockRecords_)
            if (r.handle == blockOrder_[i] && r.handle != modelHandle && r.handle != paperHandle) {
                // The copy in capitals serves the comparison only; the block keeps the spelling of
                // its name.
                Str upper = r.name;
                for (char& c : upper)
                    if (c >= 'a' && c <= 'z') c = char(c - 32);
                bool bare = (upper.size() == 2 && upper[0] == '*') || upper == "*PAPER_SPACE" ||
                            upper == "*MODEL_SPACE";
                if (bare) {
                    char number[16];
                    // The number is the block's position in the table, counted from 0: a block
                    // "*D" at position 7 becomes "*D7". Without it the blocks of all dimensions
                    // would share one name.
                    snprintf(number, sizeof number, "%u", unsigned(i));
                    r.name += number;
                }
            }
    HashMap<Handle, size_t> blockIndex;
    d_.blocks.clear();
    for (BlockRecord& r : blockRecords_) {
        Block b;
        b.handle = r.handle;
        b.name = r.name;
        b.flags = r.flags;
        b.base = r.base;
        b.xrefPath = r.xref;
        b.description = r.description;
        b.layout = r.layout;
        // If the opening or closing entity was damaged and skipped, the block keeps its default
        // one.
        auto begin = byHandle_.find(r.begin);
        if (begin != byHandle_.end()) b.begin = parsed_[begin->second].e;
        auto end = byHandle_.find(r.end);
        if (end != byHandle_.end()) b.end = parsed_[end->second].e;
        blockIndex[r.handle] = d_.blocks.size();
        d_.blocks.push_back(std::move(b));
    }
    // The drawing must have a model space at index 0. If its record was lost, an empty one is put
    // in front; every other block moves up by one, so the index is built anew.
    if (d_.blocks.empty() || d_.blocks[0].handle != modelHandle) {
        d_.recovered = true;
        Block model;
        model.name = "*Model_Space";
        model.handle = modelHandle;
        d_.blocks.insert(d_.blocks.begin(), model);
        blockIndex.clear();
        for (size_t i = 0; i < d_.blocks.size(); i++) blockIndex[d_.blocks[i].handle] = i;
    }

    // Each entity to its owner: a block, or a polyline or insert for its vertices and
    // attributes.
    Handle byLayer = hh_.object[kByLayer], byBlock = hh_.object[kByBlock];
    HashMap<Handle, Vec<size_t>> members;
    for (size_t i = 0; i < parsed_.size(); i++) {
        Parsed& p = parsed_[i];
        // These two were placed in their Block above and are not part of its contents.
        if (p.e.kind == Kind::Block || p.e.kind == Kind::EndBlk) continue;
        // The by-layer and by-block line types are ordinary table entries in the file. They are
        // turned into 0 and a flag here, so that lineType names a real line type or none.
        if (p.e.header.lineType == byLayer) p.e.header.lineType = 0;
        // The test for 0 keeps an entity without a line type from becoming by block when the
        // header's by-block handle is 0 as well.
        if (p.e.header.lineType && p.e.header.lineType == byBlock) {
            p.e.header.lineType = 0;
            p.e.header.lineTypeByBlock = true;
        }
        Handle owner = p.entmode == 2 ? modelHandle : p.entmode == 1 ? paperHandle : p.owner;
        // A sequence's end is no link of the chain: its parent names it.
        if (p.e.kind != Kind::SeqEnd) members[owner].push_back(i);
    }
    // 2004 lists what each owns: the list gives the links.
    auto link = [&](const Vec<Handle>& owned, Handle& first, Handle& last) {
        // A list of A, B, C makes A the first, C the last, and links A to B and B to C. An empty
        // list leaves alone what was read, so the releases that store links pass through
        // unchanged.
        if (owned.empty()) return;
        first = owned.front();
        last = owned.back();
        for (size_t k = 0; k + 1 < owned.size(); k++) {
            auto at = byHandle_.find(owned[k]);
            if (at != byHandle_.end()) parsed_[at->second].next = owned[k + 1];
        }
    };
    for (BlockRecord& r : blockRecords_) link(r.owned, r.first, r.last);
    for (Parsed& p : parsed_) link(p.owned, p.first, p.last);
    // The order of a list: along its links from the first, else by handle.
    auto ordered = [&](Handle owner, Handle first, Handle last) {
        // Follows the links from the first entity to the last and returns indices into parsed_. If
        // the chain does not reach every member, the members are sorted by handle instead, so
        // broken links change the order but lose nothing: with members 10, 11, 12 and a chain from
        // 10 to 12, the result is 10, 11, 12.
        Vec<size_t> out;
        auto it = members.find(owner);
        if (it == members.end()) return out;
        Vec<size_t>& list = it->second;
        HashMap<Handle, bool> inList;
        for (size_t i : list) inList[parsed_[i].e.header.handle] = true;
        Handle at = first;
        HashMap<Handle, bool> seen;
        // The walk stops at a handle that is 0, belongs to another owner or came up before; the
        // last test prevents an endless loop when links form a circle. As every member was entered
        // in byHandle_, the lookup below finds it.
        while (at && inList.count(at) && !seen.count(at) && out.size() < list.size()) {
            seen[at] = true;
            size_t i = byHandle_[at];
            out.push_back(i);
            // Tested after the entity is added, so the last one is included. What its own link
            // says no longer matters.
            if (at == last) break;
            at = parsed_[i].next;
        }
        if (out.size() != list.size()) {
            out = list;
            std::sort(out.begin(), out.end(), [&](size_t a, size_t b) {
                return parsed_[a].e.header.handle < parsed_[b].e.header.handle;
            });
        }
        return out;
    };
    for (BlockRecord& r : blockRecords_) {
        auto bi = blockIndex.find(r.handle);
        if (bi == blockIndex.end()) continue;
        Vec<Entity>& target = d_.blocks[bi->second].entities;
        for (size_t i : ordered(r.handle, r.first, r.last)) {
            Parsed& p = parsed_[i];
            if (p.e.kind == Kind::Vertex || p.e.kind == Kind::SeqEnd || p.e.kind == Kind::Attrib) {
                // A vertex or attribute that names a block as its owner has lost its parent.
                d_.recovered = true;
                continue;
            }
            // A copy, because p is still needed below for its vertices or attributes after main
            // has been moved away.
            Entity main = p.e;
            main.header.owner = r.handle;
            bool hasSubs = p.e.kind == Kind::Polyline ||
                           (p.e.kind == Kind::Insert && p.e.As<InsertData>().attributesFollow);
            target.push_back(std::move(main));
            if (!hasSubs) continue;
            // Vertices and attributes go flat into the block's list, directly behind their parent
            // and closed by a sequence end. Their owner becomes the block, so it is the position
            // that ties them to the parent.
            for (size_t k : ordered(p.e.header.handle, p.first, p.last)) {
                Parsed& sub = parsed_[k];
                if (sub.e.kind == Kind::SeqEnd) continue;
                Entity s = sub.e;
                s.header.owner = r.handle;
                target.push_back(std::move(s));
            }
            // If the stored sequence end is missing or damaged, a new one takes its place; the end
            // is what separates the sub-entities from the next entity of the block. Without a
            // layer of its own it takes the parent's.
            Entity end = MakeEntity(Kind::SeqEnd);
            auto seq = byHandle_.find(p.seqend);
            if (seq != byHandle_.end()) end = parsed_[seq->second].e;
            end.header.owner = r.handle;
            if (!end.header.layer) end.header.layer = p.e.header.layer;
            target.push_back(std::move(end));
        }
    }

    // The header's names.
    for (auto& n : hh_.named) {
        Str name;
        if (Layer* l = d_.FindLayer(n.second))
            name = l->name;
        else if (TextStyle* s = d_.FindTextStyle(n.second))
            name = s->name;
        else if (LineType* t = d_.FindLineType(n.second))
            name = t->name;
        else if (DimStyle* s2 = d_.FindDimStyle(n.second))
            name = s2->name;
        else if (MLineStyle* m = d_.FindMLineStyle(n.second))
            name = m->name;
        else if (Block* b = d_.FindBlock(n.second))
            name = b->name;
        else {
            for (Ucs& u : d_.ucss)
                if (u.handle == n.second) name = u.name;
        }
        if (name.empty()) continue;
        // The DXF group code of the value: 8 for a layer, 7 for a text style, 6 for a line type, 1
        // for an arrow block, 2 for the rest. The comparison of seven characters also takes in
        // names such as $DIMBLK1 and $DIMBLK2.
        int16_t code = n.first == "$CLAYER"                                               ? 8
                       : n.first == "$TEXTSTYLE" || n.first == "$DIMTXSTY"                ? 7
                       : n.first == "$CELTYPE"                                            ? 6
                       : n.first.compare(0, 7, "$DIMBLK") == 0 || n.first == "$DIMLDRBLK" ? 1
                                                                                          : 2;
        d_.SetHeaderText(n.first.c_str(), code, name.c_str());
    }
    d_.namedObjects = hh_.object[kNamedObjects];
    // Only ever raised: if the header's seed lies below handles already seen, using it would give
    // out a handle that is taken.
    if (hh_.seed > d_.nextHandle) d_.nextHandle = hh_.seed;
}

}  // namespace

// Reads a drawing of any supported release into d, with its texts converted to codePage. The older
// releases have a reader of their own. A refused version or damage that cannot be confined to one
// object leaves as a Failure, and d then holds whatever was read up to that point.
void ReadDwg(const uint8_t* bytes, size_t length, Drawing& d, int32_t codePage)
{
    if (IsOldDwg(DwgVersionOf(bytes, length))) {
        ReadOldDwg(bytes, length, d, codePage);
        return;
    }
    DwgReader r(bytes, length, d, codePage);
    r.Read();
    d.codePage = codePage;
}

}  // namespace dwg::detail
