// Reading a workbook: the compound file's sector chains give the "Workbook" stream, its global
// records the shared strings and the first worksheet's place, the worksheet's records the cells.
// Every count and offset is checked against the bytes really there.
#include "libs/velkmso/xlsbook.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace velkmso {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr size_t kWholeChain = ~size_t(0);
constexpr uint8_t kCompoundMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// The bytes are put together one at a time, low byte first, so `p` needs no alignment and the
// host's byte order does not matter. The caller must know that two bytes are there.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
double F64(const uint8_t* p)
{
    uint64_t bits = static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An RK number: a 30-bit integer or the high bits of a double, perhaps times 100.
double RkValue(uint32_t rk)
{
    double value;
    if (rk & 2) {
        // The two low bits are flags, and the signed shift drops them while keeping a negative
        // number's sign. For rk 0x134B (4939) bits 1 and 0 are both set: 4939 >> 2 is 1234, and
        // the division by 100 below gives 12.34.
        value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        // The 30 bits become the top of a double whose lower 34 bits are zero: 0x3FF00000 gives
        // 1.0, and 0x3FF00001 gives 0.01 through the division below.
        uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 1 ? value / 100 : value;
}

// The characters of Windows-1252 at 0x80 .. 0x9F; 0 where the code page has none.
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

void AppendChar(std::string* out, uint16_t unit)
{
    // Units below 0x80 and from 0xA0 to 0xFF have the same value in Windows-1252. Unit 0 also
    // leaves here, so it cannot match the 0 entries of the table below.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        out->push_back(static_cast<char>(unit));
        return;
    }
    // The index in the table gives the byte: 0x20AC stands at 0 and becomes 0x80, 0x2013 stands at
    // 22 and becomes 0x96. A unit found nowhere becomes '?', so a character stored as two units
    // gives two of them.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == unit) {
            out->push_back(static_cast<char>(0x80 + i));
            return;
        }
    out->push_back('?');
}

// Takes one stream out of a compound file. The allocation table must be read first, since the
// directory, the mini stream and its table are all chains in it; only then can a small stream be
// followed. It keeps a reference to the file's bytes, which must outlive it.
class Compound {
public:
    explicit Compound(const std::vector<uint8_t>& bytes) : d_(bytes) { }

    // Call this once per object: `fat_` and `miniFat_` are appended to and not cleared first.
    // `*stream` is the workbook only when kXlsOk comes back.
    XlsStatus Workbook(std::vector<uint8_t>* stream)
    {
        // 512 bytes cover every header field read below, up to the last of the 109 table entries,
        // which ends at 0x4C + 4 * 109 = 512.
        if (d_.size() < 512 || std::memcmp(d_.data(), kCompoundMagic, 8) != 0)
            return kXlsNotCompound;
        const uint8_t* h = d_.data();
        uint16_t shift = U16(h + 0x1E);
        if ((shift != 9 && shift != 12) || U16(h + 0x20) != 6) return kXlsDamaged;
        sector_ = size_t(1) << shift;
        if (d_.size() < 2 * sector_) return kXlsDamaged;
        // The header takes up one whole sector, also when sectors are 4096 bytes, and is not
        // counted. The division drops a partial sector at the end of the file, so every number
        // below `sectors_` has all its bytes.
        sectors_ = (d_.size() - sector_) / sector_;
        cutoff_ = U32(h + 0x38);
        if (!ReadFat(h)) return kXlsDamaged;
        std::vector<uint8_t> directory;
        if (!ReadChain(fat_, U32(h + 0x30), kWholeChain, false, &directory)) return kXlsDamaged;
        // The first directory entry must be the root (type 5), because its start and size are used
        // next to find the mini stream.
        if (directory.size() < 128 || directory[66] != 5) return kXlsDamaged;
        // The root entry's stream is the mini stream of the small streams.
        if (!ReadChain(fat_, U32(&directory[116]), U32(&directory[120]), false, &mini_))
            return kXlsDamaged;
        // ReadChain gives whole sectors, so the tail past the stated size is cut off. The size of
        // `mini_` is later the bound for small streams.
        mini_.resize(U32(&directory[120]));
        uint32_t miniFatStart = U32(h + 0x3C);
        if (miniFatStart != kEndOfChain) {
            std::vector<uint8_t> raw;
            if (!ReadChain(fat_, miniFatStart, kWholeChain, false, &raw)) return kXlsDamaged;
            for (size_t i = 0; i + 4 <= raw.size(); i += 4) miniFat_.push_back(U32(&raw[i]));
        }
        bool older = false;
        // The entries are taken in order without following the directory's tree links, so the
        // first stream with the right name counts, at whatever depth it is stored.
        for (size_t e = 0; e + 128 <= directory.size(); e += 128) {
            const uint8_t* entry = &directory[e];
            if (entry[66] != 2) continue;
            std::string name = EntryName(entry);
            // An older "book" is only noted and the scan goes on, because a file may hold both
            // streams and "workbook" wins whichever comes first.
            if (name == "book") older = true;
            if (name != "workbook") continue;
            uint32_t size = U32(entry + 120);
            // The size alone decides which table and sector size the start number belongs to. With
            // a cutoff of 4096, a stream of 4095 bytes lies in 64-byte pieces of the mini stream
            // and one of 4096 bytes in ordinary sectors.
            bool small = size < cutoff_;
            if (small ? !ReadChain(miniFat_, U32(entry + 116), size, true, stream)
                      : !ReadChain(fat_, U32(entry + 116), size, false, stream))
                return kXlsDamaged;
            stream->resize(size);
            return kXlsOk;
        }
        return older ? kXlsNotBiff8 : kXlsNoWorkbook;
    }

private:
    // The sector numbers of the allocation table: 109 in the header, the rest in a chain of
    // sectors whose last word points to the next.
    bool ReadFat(const uint8_t* h)
    {
        uint32_t count = U32(h + 0x2C);
        // A table cannot have more sectors than the file, and this bound also limits how much
        // memory the loops below can take.
        if (count > sectors_) return false;
        std::vector<uint32_t> fatSectors;
        for (int i = 0; i < 109 && fatSectors.size() < count; ++i)
            fatSectors.push_back(U32(h + 0x4C + 4 * i));
        uint32_t next = U32(h + 0x44);
        // The last word of each such sector is the link, which leaves 127 numbers in a 512-byte
        // sector. For a count of 300, the header gives 109, the first chained sector 127 and the
        // second the remaining 64.
        size_t perSector = sector_ / 4 - 1;
        for (size_t hops = 0; fatSectors.size() < count; ++hops) {
            if (next >= sectors_ || hops > sectors_) return false;
            const uint8_t* s = Sector(next);
            for (size_t i = 0; i < perSector && fatSectors.size() < count; ++i)
                fatSectors.push_back(U32(s + 4 * i));
            next = U32(s + 4 * perSector);
        }
        // The sectors are joined in list order, so that `fat_[n]` is the sector that follows
        // sector n. Changing the order would break every chain.
        for (uint32_t s : fatSectors) {
            if (s >= sectors_) return false;
            const uint8_t* p = Sector(s);
            for (size_t i = 0; i < sector_ / 4; ++i) fat_.push_back(U32(p + 4 * i));
        }
        return true;
    }

    const uint8_t* Sector(uint32_t s) const
    {
        // The 1 added skips the header: with 512-byte sectors, sector 2 starts at byte 1536. The
        // caller must have checked that `s` is below `sectors_`.
        return d_.data() + (static_cast<size_t>(s) + 1) * sector_;
    }

    // The bytes of a chain: at least `size` of them, or the whole chain for kWholeChain. A
    // chain that loops, leaves the file or ends early is damage.
    bool ReadChain(const std::vector<uint32_t>& table, uint32_t start, size_t size, bool small,
                   std::vector<uint8_t>* out)
    {
        const size_t unit = small ? 64 : sector_;
        const size_t limit = small ? mini_.size() / 64 : sectors_;
        const bool whole = size == kWholeChain;
        // A size larger than its source is refused before anything is copied.
        if (!whole && size > (small ? mini_.size() : d_.size())) return false;
        out->clear();
        uint32_t s = start;
        for (size_t hops = 0;; ++hops) {
            // This test comes before the look at `s`, so a chain that has given enough bytes is
            // not faulted for its end mark, and a size of 0 succeeds whatever the start number is.
            // A size of 1000 in 512-byte sectors stops after two, with 1024 bytes.
            if (!whole && out->size() >= size) return true;
            if (whole && s == kEndOfChain) return true;
            // The end mark lies beyond the table, so reaching it with bytes still wanted fails
            // here. A chain without a loop visits each sector at most once, so `limit` hops
            // without an end mean a loop.
            if (s >= table.size() || s >= limit || hops >= limit) return false;
            const uint8_t* p = small ? mini_.data() + static_cast<size_t>(s) * 64 : Sector(s);
            out->insert(out->end(), p, p + unit);
            s = table[s];
        }
    }

    static std::string EntryName(const uint8_t* entry)
    {
        uint16_t length = U16(entry + 64);
        std::string name;
        // The stored length is in bytes and counts the closing null: "Workbook" has 18, which is 9
        // units, and the loop takes 8. The 31 keeps the reading inside the 64-byte name field when
        // the length is wrong. Letters are lowered so that Workbook can compare without regard to
        // case.
        for (int i = 0; i + 1 < length / 2 && i < 31; ++i) {
            uint16_t c = U16(entry + 2 * i);
            name.push_back(c < 0x80 ? static_cast<char>(std::tolower(c)) : '?');
        }
        return name;
    }

    const std::vector<uint8_t>& d_;
    size_t sector_ = 512;
    size_t sectors_ = 0;
    uint32_t cutoff_ = 4096;
    std::vector<uint32_t> fat_, miniFat_;
    std::vector<uint8_t> mini_;
};

// `data` points into the stream that Records reads and owns nothing, so a record, or a Pieces made
// of records, is good only while that stream is alive and unchanged.
struct Record {
    uint16_t type;
    const uint8_t* data;
    uint16_t length;
};

// The records of a stream, one after the other; a record running past the end is damage.
class Records {
public:
    explicit Records(const std::vector<uint8_t>& s) : s_(s) { }
    void Seek(size_t at) { pos_ = at; }
    // false at the end of the stream or on damage (damaged() tells).
    bool Next(Record* r)
    {
        // Fewer than the 4 bytes of a record's head are left. Exactly none is the proper end of
        // the stream; 1 to 3 stray bytes are damage.
        if (pos_ + 4 > s_.size()) {
            damaged_ = pos_ != s_.size();
            return false;
        }
        r->type = U16(&s_[pos_]);
        r->length = U16(&s_[pos_ + 2]);
        if (pos_ + 4 + r->length > s_.size()) {
            damaged_ = true;
            return false;
        }
        r->data = s_.data() + pos_ + 4;
        pos_ += 4 + r->length;
        return true;
    }
    bool Peek(Record* r)
    {
        // The position is put back whether or not a record was read, so the following Next sees
        // the same record again.
        size_t at = pos_;
        bool ok = Next(r);
        pos_ = at;
        return ok;
    }
    bool damaged() const { return damaged_; }

private:
    const std::vector<uint8_t>& s_;
    size_t pos_ = 0;
    bool damaged_ = false;
};

// Bytes read over a record and its CONTINUE records. A string's characters that run into the
// next piece go on after one option byte there, which says their width anew.
class Pieces {
public:
    void Add(const Record& r) { pieces_.push_back(r); }
    bool Byte(uint8_t* out)
    {
        while (piece_ < pieces_.size() && at_ >= pieces_[piece_].length) NextPiece();
        // Empty pieces have been passed over by now, so this means that all pieces are used up.
        if (piece_ >= pieces_.size()) return false;
        *out = pieces_[piece_].data[at_++];
        return true;
    }
    bool Word(uint16_t* out)
    {
        uint8_t a, b;
        if (!Byte(&a) || !Byte(&b)) return false;
        *out = static_cast<uint16_t>(a | b << 8);
        return true;
    }
    bool Long(uint32_t* out)
    {
        uint16_t a, b;
        if (!Word(&a) || !Word(&b)) return false;
        *out = a | static_cast<uint32_t>(b) << 16;
        return true;
    }
    bool Skip(uint32_t count)
    {
        uint8_t ignored;
        for (uint32_t i = 0; i < count; ++i)
            if (!Byte(&ignored)) return false;
        return true;
    }
    // Reads the count, the option byte and, as its bits say, a word with the number of formatting
    // runs (0x08) and a long with the size of further data (0x04); then come the characters, in
    // one byte or two each (0x01). The count is of characters, not bytes.
    bool String(std::string* out)
    {
        uint16_t count;
        uint8_t flags;
        if (!Word(&count) || !Byte(&flags)) return false;
        uint16_t runs = 0;
        uint32_t extra = 0;
        if ((flags & 0x08) && !Word(&runs)) return false;
        if ((flags & 0x04) && !Long(&extra)) return false;
        bool wide = flags & 0x01;
        out->clear();
        for (uint16_t i = 0; i < count; ++i) {
            // The test is made only before a character. A string that ends exactly with its piece
            // leaves the loop first, so the next string's count is not mistaken for an option
            // byte. Header fields cross a border through Byte, with no option byte.
            if (piece_ < pieces_.size() && at_ >= pieces_[piece_].length) {
                NextPiece();
                if (!Byte(&flags)) return false;
                // Only the width may change here: the run count and extra size were read at the
                // start of the string and stay as they are.
                wide = flags & 0x01;
            }
            uint8_t low, high = 0;
            if (!Byte(&low) || (wide && !Byte(&high))) return false;
            AppendChar(out, static_cast<uint16_t>(low | high << 8));
        }
        // The runs, of 4 bytes each, and the further data are not used, but they must be passed
        // over because the next shared string starts right behind them.
        return Skip(4u * runs) && Skip(extra);
    }

private:
    void NextPiece()
    {
        ++piece_;
        at_ = 0;
    }
    std::vector<Record> pieces_;
    size_t piece_ = 0;
    size_t at_ = 0;
};

// A string inside one record (LABEL, STRING): count, option byte, characters.
bool RecordString(const Record& r, size_t at, std::string* out)
{
    // Without this check the subtraction below could wrap to a large length and let Pieces read
    // past the record.
    if (at > r.length) return false;
    Record rest {r.type, r.data + at, static_cast<uint16_t>(r.length - at)};
    Pieces pieces;
    pieces.Add(rest);
    return pieces.String(out);
}

struct Globals {
    std::vector<std::string> strings;
    // Wider than the 32-bit offset in the file, so -1 for "none yet" cannot be confused with any
    // offset.
    int64_t firstSheet = -1;
};

bool ReadSst(Records& records, const Record& first, std::vector<std::string>* strings)
{
    Pieces pieces;
    pieces.Add(first);
    Record next;
    // Peek looks before Next takes: the first record that is no CONTINUE stays in place for
    // ReadGlobals, which would otherwise miss a BOUNDSHEET or the end record there.
    while (records.Peek(&next) && next.type == 0x003C) {
        records.Next(&next);
        pieces.Add(next);
    }
    uint32_t total, unique;
    if (!pieces.Long(&total) || !pieces.Long(&unique)) return false;
    // Only the count of different strings matters, and nothing is reserved for it: each string
    // needs at least 3 bytes, so a count that is too high fails as soon as the pieces run out. The
    // order must be kept, since cells name their string by its index.
    for (uint32_t i = 0; i < unique; ++i) {
        std::string text;
        if (!pieces.String(&text)) return false;
        strings->push_back(std::move(text));
    }
    return true;
}

XlsStatus ReadGlobals(Records& records, Globals* g)
{
    Record r;
    if (!records.Next(&r) || r.type != 0x0809 || r.length < 4) return kXlsNotBiff8;
    // The stream must open with version 0x0600 and the kind for workbook globals (0x0005);
    // anything else is reported as the wrong format, not as damage.
    if (U16(r.data) != 0x0600 || U16(r.data + 2) != 0x0005) return kXlsNotBiff8;
    while (records.Next(&r)) {
        switch (r.type) {
        case 0x000A:
            return g->firstSheet < 0 ? kXlsNoSheet : kXlsOk;
        case 0x00FC:
            if (!ReadSst(records, r, &g->strings)) return kXlsDamaged;
            break;
        case 0x0085:  // BOUNDSHEET: the sheet's offset; kind 0 is a worksheet
            if (r.length < 6) return kXlsDamaged;
            // Only the first entry of kind 0 is kept, so chart sheets standing before it are
            // passed over. The offset counts from the start of the Workbook stream.
            if (g->firstSheet < 0 && r.data[5] == 0) g->firstSheet = U32(r.data);
            break;
        default:
            break;
        }
    }
    // The records ran out before the end record 0x000A, so the globals are cut short, even if a
    // worksheet was already found.
    return kXlsDamaged;
}

// Turns one worksheet's records into cells. It keeps state between records only for a formula with
// a text result: Formula notes the place and PendingString fills it when the STRING record
// arrives.
class SheetReader {
public:
    SheetReader(const Globals& g, XlsSheet* sheet) : g_(g), sheet_(sheet) { }

    XlsStatus Read(Records& records)
    {
        Record r;
        if (!records.Next(&r) || r.type != 0x0809 || r.length < 4 || U16(r.data + 2) != 0x0010)
            return kXlsDamaged;
        int depth = 0;  // charts and other sub-streams inside the sheet
        while (records.Next(&r)) {
            if (r.type == 0x0809) {
                ++depth;
                continue;
            }
            if (r.type == 0x000A) {
                // The sheet's own opening record was taken above, so its end is met at depth 0. An
                // embedded chart raises the depth to 1 and its end record brings it back to 0,
                // after which the sheet's cells go on.
                if (depth-- == 0) return kXlsOk;
                continue;
            }
            // Records of an embedded sub-stream are left out, because their number records would
            // otherwise overwrite cells of the sheet.
            if (depth == 0 && !Cell(r)) return kXlsDamaged;
        }
        return kXlsDamaged;
    }

private:
    // False means damage and ends the whole reading; record types that are not handled return
    // true. Cell records start with row, column and format index, two bytes each, so their
    // contents begin at byte 6.
    bool Cell(const Record& r)
    {
        if (r.type == 0x0207) return PendingString(r);
        // Any other cell record ends the wait for a formula's string.
        if (r.type == 0x00FD || r.type == 0x0204 || r.type == 0x0203 || r.type == 0x027E ||
            r.type == 0x00BD || r.type == 0x0006 || r.type == 0x0205)
            pending_ = false;
        switch (r.type) {
        case 0x00FD: {  // LABELSST
            if (r.length < 10) return false;
            uint32_t index = U32(r.data + 6);
            if (index >= g_.strings.size()) return false;
            Text(r, g_.strings[index]);
            return true;
        }
        case 0x0204: {  // LABEL
            std::string text;
            if (r.length < 6 || !RecordString(r, 6, &text)) return false;
            Text(r, text);
            return true;
        }
        case 0x0203:  // NUMBER
            if (r.length < 14) return false;
            Number(U16(r.data), U16(r.data + 2), F64(r.data + 6));
            return true;
        case 0x027E:  // RK
            if (r.length < 10) return false;
            Number(U16(r.data), U16(r.data + 2), RkValue(U32(r.data + 6)));
            return true;
        case 0x00BD:  // MULRK
            return MulRk(r);
        case 0x0006:  // FORMULA: the value it last computed
            return Formula(r);
        case 0x0205:  // BOOLERR: a boolean or an error value (left empty)
            if (r.length < 8) return false;
            // Byte 7 tells an error value from a boolean. An error stores no cell, and
            // XlsReadColumn then gives an empty text for its row if a later one has text.
            if (r.data[7] == 0) Text(r, r.data[6] ? "TRUE" : "FALSE");
            return true;
        default:
            return true;
        }
    }

    // One record holds neighbouring cells of a row: row and first column, then 6 bytes per cell
    // (format index and RK number), then the last column. A length of 24 means 3 cells; with first
    // column 2 the last must be 4, and the numbers lie at bytes 6, 12 and 18.
    bool MulRk(const Record& r)
    {
        if (r.length < 6 || (r.length - 6) % 6 != 0) return false;
        uint16_t row = U16(r.data), first = U16(r.data + 2);
        uint32_t count = (r.length - 6) / 6;
        if (U16(r.data + r.length - 2) != first + count - 1) return false;
        for (uint32_t i = 0; i < count; ++i)
            Number(row, first + i, RkValue(U32(r.data + 4 + 6 * i + 2)));
        return true;
    }

    bool Formula(const Record& r)
    {
        if (r.length < 20) return false;
        const uint8_t* result = r.data + 6;
        // The result is a plain double unless its top two bytes are 0xFFFF. Then byte 0 tells the
        // kind of result and byte 2 holds the boolean.
        if (U16(result + 6) != 0xFFFF) {
            Number(U16(r.data), U16(r.data + 2), F64(result));
            return true;
        }
        switch (result[0]) {
        case 0:  // a text, in the STRING record that follows
            // The STRING record carries no row or column, so they are kept here until it comes.
            pending_ = true;
            pendingRow_ = U16(r.data);
            pendingColumn_ = U16(r.data + 2);
            break;
        case 1:
            Text(r, result[2] ? "TRUE" : "FALSE");
            break;
        case 3:
            Text(r, "");
            break;
        default:  // an error value: left empty
            break;
        }
        return true;
    }

    bool PendingString(const Record& r)
    {
        // A STRING record with no formula waiting for it is ignored and is not damage.
        if (!pending_) return true;
        pending_ = false;
        std::string text;
        if (!RecordString(r, 0, &text)) return false;
        XlsCell& cell = sheet_->cells[{pendingRow_, pendingColumn_}];
        cell = XlsCell();
        cell.text = std::move(text);
        return true;
    }

    void Text(const Record& r, const std::string& text)
    {
        XlsCell& cell = sheet_->cells[{U16(r.data), U16(r.data + 2)}];
        // The cell starts again from a default XlsCell, so a later record for the same place
        // replaces the earlier one whole. `number` is not set here: its default must be false for
        // XlsCellText to give the text.
        cell = XlsCell();
        cell.text = text;
    }

    void Number(uint32_t row, uint32_t column, double value)
    {
        XlsCell& cell = sheet_->cells[{row, column}];
        cell = XlsCell();
        cell.number = true;
        cell.value = value;
    }

    const Globals& g_;
    XlsSheet* sheet_;
    bool pending_ = false;
    uint32_t pendingRow_ = 0, pendingColumn_ = 0;
};

}  // namespace

XlsStatus ReadXlsBytes(const std::vector<uint8_t>& bytes, XlsSheet* sheet)
{
    // The sheet is emptied first and again when the worksheet fails halfway, so every status but
    // kXlsOk leaves no cells, neither of this file nor of one read before.
    sheet->cells.clear();
    std::vector<uint8_t> stream;
    XlsStatus status = Compound(bytes).Workbook(&stream);
    if (status != kXlsOk) return status;
    Records records(stream);
    Globals globals;
    status = ReadGlobals(records, &globals);
    if (status != kXlsOk) return status;
    // ReadGlobals returns kXlsOk only with a worksheet found, so the offset is not negative here
    // and the cast keeps its value.
    if (static_cast<uint64_t>(globals.firstSheet) >= stream.size()) return kXlsDamaged;
    records.Seek(static_cast<size_t>(globals.firstSheet));
    status = SheetReader(globals, sheet).Read(records);
    if (status != kXlsOk) sheet->cells.clear();
    return status;
}

XlsStatus ReadXlsFile(const char* path, XlsSheet* sheet)
{
    sheet->cells.clear();
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return kXlsCannotOpen;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // fread returns 0 both at the end of the file and on an error. This must be asked before
    // fclose, and it keeps a half-read file from being taken for a damaged workbook.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return kXlsCannotOpen;
    return ReadXlsBytes(bytes, sheet);
}

// The phrases are predicates without a subject. The last return serves a value that is none of the
// listed ones.
const char* XlsStatusText(XlsStatus status)
{
    switch (status) {
    case kXlsOk:
        return "read";
    case kXlsCannotOpen:
        return "cannot be opened";
    case kXlsNotCompound:
        return "is no Excel 97-2003 workbook";
    case kXlsDamaged:
        return "is damaged";
    case kXlsNoWorkbook:
        return "holds no workbook";
    case kXlsNotBiff8:
        return "is a workbook of an Excel older than 97";
    case kXlsNoSheet:
        return "holds no worksheet";
    }
    return "cannot be read";
}

std::string XlsNumberText(double value, char decimalChar)
{
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 gives "0.3".
    // Numbers from 1e15 up come out with an exponent, as "1e+15".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.') c = decimalChar;
    return text;
}

std::string XlsCellText(const XlsCell& cell, char decimalChar)
{
    return cell.number ? XlsNumberText(cell.value, decimalChar) : cell.text;
}

// Gives the column counted from 0, in either letter case, or -1 for null, empty text, any other
// character, more than two letters or a column past the 256th.
int32_t XlsColumnIndex(const char* letters)
{
    if (!letters || !*letters) return -1;
    int32_t column = 0;
    int length = 0;
    for (const char* p = letters; *p; ++p, ++length) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (c < 'A' || c > 'Z' || length >= 2) return -1;
        // The letters are digits from 1 to 26: "AB" is 1 * 26 + 2 = 28, so index 27. "IV" is 9 *
        // 26 + 22 = 256, the last one allowed, and "IW" is refused.
        column = column * 26 + (c - 'A' + 1);
    }
    return column <= 256 ? column - 1 : -1;
}

std::vector<std::string> XlsReadColumn(const XlsSheet& sheet, int32_t column, int32_t firstRow,
                                       int32_t lastRow, char decimalChar)
{
    std::vector<std::string> texts;
    if (column < 0 || firstRow < 1 || lastRow < firstRow) return texts;
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it) {
        // Cells count their rows from 0, the caller from 1.
        uint32_t row = it->first.first + 1;
        if (it->first.second != static_cast<uint32_t>(column)) continue;
        if (row < static_cast<uint32_t>(firstRow) || row > static_cast<uint32_t>(lastRow)) continue;
        std::string text = XlsCellText(it->second, decimalChar);
        // An empty cell adds nothing by itself, so the list ends at the last row with text and may
        // be shorter than the range asked for.
        if (text.empty()) continue;
        // Fills the rows passed over with empty texts, so that index i is always row firstRow + i.
        // With firstRow 3 and texts in rows 3 and 6, the size goes from 0 to 1, then to 3, and row
        // 6 lands at index 3. The cells must come in rising row order, or this would cut off texts
        // already placed.
        texts.resize(row - firstRow);
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace velkmso
