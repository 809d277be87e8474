// The DWG 2007 container (dwg2007.h). Every size, count and address read from the file is
// checked against the bytes there are before it is used. Every coded block is checked against
// its parity: a few wrong bytes are mended, a block with more makes its page damaged; then the
// maps are checked against their CRCs and the data pages against their CRCs and checksums.
#include "libs/dwg/dwg2007.h"

#include <algorithm>
#include <cstring>

namespace dwg::detail {

namespace {

constexpr size_t kHeaderAt = 0x80;
constexpr size_t kPagesAt = 0x480;              // the first page follows the coded file header
constexpr size_t kHeaderData = 3 * 239;         // the file header's three blocks, parity left off
constexpr size_t kHeaderFields = 0x110;         // 34 values of 64 bits
constexpr size_t kMaxSystem = size_t(8) << 20;  // decompressed bytes of a page or section map
constexpr size_t kMaxPage = size_t(1) << 20;    // decompressed bytes of a data page
constexpr size_t kMaxSection = size_t(48) << 20;

uint64_t Get64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

// Calls `f` with the bytes in the order the check values take them.
template <class F> void InCheckOrder(const uint8_t* p, size_t n, F f)
{
    static const uint8_t kWord[8] = {6, 7, 4, 5, 2, 3, 0, 1};
    size_t i = 0;
    for (; n - i >= 8; i += 8)
        for (uint8_t k : kWord) f(p[i + k]);
    if (n - i >= 4) {
        for (uint8_t k : {2, 3, 0, 1}) f(p[i + k]);
        i += 4;
    }
    for (; i < n; i++) f(p[i]);
}

uint32_t NextRandom(uint32_t v) { return v * 0x343FDu + 0x269EC3u; }

// The order in which a literal run of 1 to 31 bytes is laid down: the run is kept in units of
// one, four and eight bytes whose order is reversed. order[n][i] is the run's byte for output i.
struct LiteralOrder {
    uint8_t order[32][32];
    LiteralOrder()
    {
        for (int n = 1; n < 32; n++) Fill(n);
    }
    void Fill(int n)
    {
        uint8_t* o = order[n];
        int k = 0;
        auto one = [&](int i) { o[k++] = uint8_t(i); };
        auto run = [&](int from, int count) {
            for (int i = 0; i < count; i++) one(from + i);
        };
        // Eight-byte units from `top` down to `bottom`.
        auto eights = [&](int bottom, int top) {
            for (int at = top - 8; at >= bottom; at -= 8) run(at, 8);
        };
        if (n < 16) {
            // Single bytes at the top (one or two), then a unit of four, then eights; runs of
            // 2, 3, 6, 7 (and those plus eight) keep their first byte for last.
            int r = n % 8, low = r % 4;
            int head = low == 0 ? 0 : low == 3 ? 2 : 1, tail = low >= 2 ? 1 : 0;
            for (int i = 0; i < head; i++) one(n - 1 - i);
            if (r & 4) run(tail + (n / 8) * 8, 4);
            eights(tail, tail + (n / 8) * 8);
            if (tail) one(0);
        } else if (n == 17 || n == 25) {
            int base = n - 17;
            run(base + 9, 8);
            one(base + 8);
            eights(0, base + 8);
        } else if (n == 18) {
            one(17);
            eights(1, 17);
            one(0);
        } else if (n == 26 || n == 27) {
            for (int i = 25; i < n; i++) one(n + 24 - i);
            run(17, 8);
            one(16);
            eights(0, 16);
        } else if (n == 31) {
            one(30);
            run(26, 4);
            eights(2, 26);
            one(1);
            one(0);
        } else {
            // 16, 19-24, 28-30: the top bytes one by one, a unit of four, then eights.
            int whole = n / 8 * 8;
            for (int i = 0; i < n % 4; i++) one(n - 1 - i);
            if (n & 4) run(whole, 4);
            eights(0, whole);
        }
    }
};

const LiteralOrder& Orders()
{
    static const LiteralOrder orders;
    return orders;
}

class Unpacker {
public:
    Unpacker(const uint8_t* s, size_t n, size_t limit, Vec<uint8_t>& out)
        : s_(s), n_(n), limit_(limit), out_(out)
    {
    }
    void Run()
    {
        size_t length = 0;
        uint8_t op = Byte();
        if ((op & 0xF0) == 0x20) {
            Byte();
            Byte();
            length = Byte() & 7;
        }
        while (pos_ < n_) {
            if (length == 0) length = LiteralLength(op);
            Literals(length);
            if (pos_ >= n_) break;
            op = Byte();
            size_t offset = Match(op, length);
            for (;;) {
                Copy(length, offset);
                length = op & 7;
                if (length != 0 || pos_ >= n_) break;
                op = Byte();
                if (op >> 4 == 0) break;
                if (op >> 4 == 0x0F) op &= 0x0F;
                offset = Match(op, length);
            }
        }
    }

private:
    uint8_t Byte()
    {
        if (pos_ >= n_) Fail(kDamaged, "DWG: a compressed page ends early");
        return s_[pos_++];
    }
    size_t LiteralLength(uint8_t op)
    {
        size_t length = size_t(op) + 8;
        if (length == 0x17) {
            size_t more = Byte();
            length += more;
            if (more == 0xFF) {
                do {
                    more = Byte();
                    more |= size_t(Byte()) << 8;
                    length += more;
                    if (length > limit_)
                        Fail(kDamaged, "DWG: a literal run is longer than its page");
                } while (more == 0xFFFF);
            }
        }
        return length;
    }
    // A match's offset and length; `op` is left as the last byte of the code, whose low bits
    // count the literals that follow.
    size_t Match(uint8_t& op, size_t& length)
    {
        size_t offset;
        switch (op >> 4) {
        case 0:
            length = size_t(op & 0x0F) + 0x13;
            offset = Byte();
            op = Byte();
            length += (op >> 3) & 0x10;
            offset += (size_t(op & 0x78) << 5) + 1;
            break;
        case 1:
            length = size_t(op & 0x0F) + 3;
            offset = Byte();
            op = Byte();
            offset += (size_t(op & 0xF8) << 5) + 1;
            break;
        case 2:
            offset = Byte();
            offset |= size_t(Byte()) << 8;
            length = op & 7;
            if ((op & 8) == 0) {
                op = Byte();
                length += op & 0xF8;
            } else {
                offset++;
                length += size_t(Byte()) << 3;
                op = Byte();
                length += (size_t(op & 0xF8) << 8) + 0x100;
            }
            break;
        default:
            length = op >> 4;
            offset = op & 0x0F;
            op = Byte();
            offset += (size_t(op & 0xF8) << 1) + 1;
            break;
        }
        return offset;
    }
    void Literals(size_t count)
    {
        if (count > n_ - pos_) Fail(kDamaged, "DWG: a literal run runs past its page");
        if (count > limit_ - out_.size())
            Fail(kDamaged, "DWG: a compressed page gives more than its size");
        const uint8_t* s = s_ + pos_;
        pos_ += count;
        const LiteralOrder& orders = Orders();
        // Whole units of 32 bytes: their four eights reversed.
        for (; count >= 32; count -= 32, s += 32)
            for (int unit = 3; unit >= 0; unit--)
                out_.insert(out_.end(), s + unit * 8, s + unit * 8 + 8);
        for (size_t i = 0; i < count; i++) out_.push_back(s[orders.order[count][i]]);
    }
    void Copy(size_t count, size_t distance)
    {
        if (distance > out_.size()) Fail(kDamaged, "DWG: a match reaches before the page");
        if (count > limit_ - out_.size())
            Fail(kDamaged, "DWG: a compressed page gives more than its size");
        size_t from = out_.size() - distance;
        for (size_t i = 0; i < count; i++) out_.push_back(out_[from + i]);
    }

    const uint8_t* s_;
    size_t n_, pos_ = 0, limit_;
    Vec<uint8_t>& out_;
};

// GF(256): the blocks with 16 parity bytes (file header, maps) use the field polynomial
// x^8 + x^6 + x^5 + x^3 + 1, the data pages' blocks with 4 x^8 + x^4 + x^3 + x^2 + 1. A block
// b[0..254] is the polynomial sum b[i] x^i and has the roots a^1 .. a^parity.
struct Field {
    uint8_t exp[512];
    uint8_t log[256];
    explicit Field(unsigned poly)
    {
        unsigned x = 1;
        for (int i = 0; i < 255; i++) {
            exp[i] = uint8_t(x);
            log[x] = uint8_t(i);
            x <<= 1;
            if (x & 0x100) x ^= poly;
        }
        for (int i = 255; i < 512; i++) exp[i] = exp[i - 255];
        log[0] = 0;
    }
    uint8_t Mul(uint8_t a, uint8_t b) const { return a && b ? exp[log[a] + log[b]] : 0; }
    uint8_t Div(uint8_t a, uint8_t b) const { return a ? exp[log[a] + 255 - log[b]] : 0; }
    uint8_t Pow(int e) const { return exp[((e % 255) + 255) % 255]; }
};

const Field& Gf(int parity)
{
    static const Field system(0x169), data(0x11D);
    return parity == 16 ? system : data;
}

// The generator read from the top: the block backwards is a code with the roots a^-1 ..
// a^-parity, whose data come first, as a shift register computes it.
struct Generator {
    uint8_t g[17];
    explicit Generator(int parity)
    {
        const Field& f = Gf(parity);
        std::memset(g, 0, sizeof g);
        g[0] = 1;
        for (int j = 1; j <= parity; j++) {
            uint8_t root = f.Pow(-j);
            for (int k = j; k > 0; k--) g[k] = uint8_t(g[k] ^ f.Mul(g[k - 1], root));
        }
    }
};

struct Page {
    int64_t id;
    uint64_t at, size;
    bool operator<(const Page& o) const { return id < o.id; }
};

class Reader {
public:
    Reader(const uint8_t* p, size_t n, Container2004& out)
        : p_(p), n_(n), out_(out), budget_(uint64_t(n) * 64 + 0x100000)
    {
    }

    void Run()
    {
        if (n_ < kPagesAt) Fail(kDamaged, "DWG: the file is cut before its first page");
        uint64_t f[34];
        FileHeader(f);
        // The header gives the file's size: a shorter file lost its end.
        if (f[1] > n_) Fail(kDamaged, "DWG: the file is cut short");
        // The page map: pairs of size and number, the pages lying one after the other.
        if (f[7] > n_) Fail(kDamaged, "DWG: the page map lies outside the file");
        Vec<uint8_t> map;
        SystemPage(kPagesAt + f[7], f[10], f[11], f[3], f[2], f[16], map);
        if (map.size() % 16) Fail(kDamaged, "DWG: the page map is damaged");
        uint64_t at = kPagesAt;
        for (size_t i = 0; i < map.size(); i += 16) {
            int64_t size = int64_t(Get64(&map[i])), id = int64_t(Get64(&map[i + 8]));
            if (size <= 0 || uint64_t(size) > n_ - std::min<uint64_t>(at, n_))
                Fail(kDamaged, "DWG: a page of the page map lies outside the file");
            if (id > 0) pages_.push_back({id, at, uint64_t(size)});
            at += uint64_t(size);
        }
        std::sort(pages_.begin(), pages_.end());
        const Page& sm = Find(int64_t(f[24]));
        Vec<uint8_t> sections;
        SystemPage(sm.at, f[22], f[25], f[27], f[26], f[21], sections);
        if (sm.size < Coded(f[22], f[27], 239)) Fail(kDamaged, "DWG: the section map is cut");
        Sections(sections);
    }

private:
    void FileHeader(uint64_t* f)
    {
        uint8_t data[kHeaderData];
        for (size_t block = 0; block < 3; block++) {
            uint8_t coded[255];
            for (size_t i = 0; i < 255; i++) coded[i] = p_[kHeaderAt + i * 3 + block];
            Mend(coded, 16, "DWG: the file header is damaged beyond repair");
            std::memcpy(data + block * 239, coded, 239);
        }
        int32_t length =
            int32_t(uint32_t(data[24] | data[25] << 8 | data[26] << 16 | uint32_t(data[27]) << 24));
        Vec<uint8_t> fields;
        if (length < 0) {
            if (length < -int32_t(kHeaderData - 32) || size_t(-int64_t(length)) < kHeaderFields)
                Fail(kDamaged, "DWG: the file header is damaged");
            fields.assign(data + 32, data + 32 + kHeaderFields);
        } else {
            if (size_t(length) > kHeaderData - 32)
                Fail(kDamaged, "DWG: the file header is damaged");
            Decompress2007(data + 32, size_t(length), kHeaderFields, fields);
            if (fields.size() != kHeaderFields) Fail(kDamaged, "DWG: the file header is damaged");
        }
        for (int i = 0; i < 34; i++) f[i] = Get64(&fields[size_t(i) * 8]);
        if (f[33] != 0 && HeaderCrc2007(fields.data()) != f[33])
            Fail(kDamaged, "DWG: the file header's check value is wrong");
    }

    // Bytes of `length` data spread, `repeat` times, over blocks of `data` bytes and their
    // parity: the size the blocks take.
    static uint64_t Coded(uint64_t length, uint64_t repeat, uint64_t data)
    {
        return (((length + 7) & ~uint64_t(7)) * repeat + data - 1) / data * 255;
    }

    // The blocks at `at` interleaved: byte i of block b at b + i * blocks.
    // Each block is checked against its parity and mended where it can be.
    void Deinterleave(uint64_t at, uint64_t blocks, size_t data, size_t length, Vec<uint8_t>& out)
    {
        out.resize(length);
        uint8_t coded[255];
        for (uint64_t b = 0; b * data < length; b++) {
            for (size_t i = 0; i < 255; i++) coded[i] = p_[at + b + i * blocks];
            Mend(coded, int(255 - data), "DWG: a coded page is damaged beyond repair");
            size_t from = size_t(b) * data;
            std::memcpy(out.data() + from, coded, std::min(data, length - from));
        }
    }

    void Mend(uint8_t* block, int parity, const char* damaged)
    {
        int mended = RsCorrect(block, parity);
        if (mended < 0) Fail(kDamaged, "%s", damaged);
        out_.mended += mended;
    }

    // A map of `comp` bytes stored, `size` decompressed, with their CRCs (zero: not given).
    void SystemPage(uint64_t at, uint64_t comp, uint64_t size, uint64_t repeat, uint64_t crcStored,
                    uint64_t crcPlain, Vec<uint8_t>& out)
    {
        if (comp == 0 || comp > kMaxSystem || size > kMaxSystem || repeat == 0 || repeat > 64)
            Fail(kDamaged, "DWG: a map's sizes are damaged");
        uint64_t coded = Coded(comp, repeat, 239);
        if (at > n_ || coded > n_ - at) Fail(kDamaged, "DWG: a map runs past the end of the file");
        Vec<uint8_t> raw;
        Deinterleave(at, coded / 255, 239, size_t(comp), raw);
        if (crcStored != 0 && Crc2007(raw.data(), raw.size()) != crcStored)
            Fail(kDamaged, "DWG: a map's check value is wrong");
        if (comp < size)
            Decompress2007(raw.data(), raw.size(), size_t(size), out);
        else
            out.assign(raw.begin(), raw.begin() + ptrdiff_t(size));
        if (out.size() != size) Fail(kDamaged, "DWG: a map is shorter than its size");
        if (crcPlain != 0 && Crc2007(out.data(), out.size()) != crcPlain)
            Fail(kDamaged, "DWG: a map's check value is wrong");
    }

    const Page& Find(int64_t id)
    {
        Page key {id, 0, 0};
        auto it = std::lower_bound(pages_.begin(), pages_.end(), key);
        if (it == pages_.end() || it->id != id)
            Fail(kDamaged, "DWG: a page is missing from the page map");
        return *it;
    }

    void Sections(const Vec<uint8_t>& m)
    {
        size_t at = 0;
        while (m.size() - at >= 64) {
            uint64_t v[8];
            for (int i = 0; i < 8; i++) v[i] = Get64(&m[at + size_t(i) * 8]);
            at += 64;
            uint64_t size = v[0], nameBytes = v[4], coding = v[6], count = v[7];
            if (size > kMaxSection || nameBytes > 512 || nameBytes % 2 || nameBytes > m.size() - at)
                Fail(kDamaged, "DWG: the section map is damaged");
            // All sections together unpack to no more than a bounded multiple of the file.
            if (size > budget_)
                Fail(kDamaged, "DWG: the sections are larger than the file can hold");
            budget_ -= size;
            Section2004 s;
            for (size_t i = 0; i + 1 < nameBytes; i += 2) {
                unsigned c = m[at + i] | m[at + i + 1] << 8;
                if (c == 0) break;
                s.name.push_back(c < 0x80 ? char(c) : '?');
            }
            at += size_t(nameBytes);
            if (count > (m.size() - at) / 56) Fail(kDamaged, "DWG: the section map is damaged");
            s.data.assign(size_t(size), 0);
            for (uint64_t k = 0; k < count; k++, at += 56) {
                uint64_t offset = Get64(&m[at]), id = Get64(&m[at + 16]);
                uint64_t length = Get64(&m[at + 24]), comp = Get64(&m[at + 32]);
                uint64_t checksum = Get64(&m[at + 40]), crc = Get64(&m[at + 48]);
                if (offset > size || length > kMaxPage || comp > kMaxPage || comp == 0)
                    Fail(kDamaged, "DWG: a page of the section map is damaged");
                // A CAD program's large plain preview page was seen with a CRC taken before
                // a byte of it was set; its checksum holds, so that page is judged by that.
                if (coding != 4 && s.name == "AcDb:Preview") crc = 0;
                try {
                    DataPage(Find(int64_t(id)), coding, comp, length, offset, checksum, crc,
                             s.data);
                } catch (const Failure& f) {
                    if (f.code != kDamaged) throw;
                    out_.recovered = true;
                }
            }
            if (!s.name.empty()) out_.sections.push_back(std::move(s));
        }
    }

    // The page's CRC (zero: not given) is checked on the bytes it stores, its checksum (the
    // same) on what they decompress to.
    void DataPage(const Page& page, uint64_t coding, uint64_t comp, uint64_t length,
                  uint64_t offset, uint64_t checksum, uint64_t crc, Vec<uint8_t>& into)
    {
        Vec<uint8_t> raw, data;
        if (coding == 4) {
            uint64_t coded = Coded(comp, 1, 251);
            if (coded > page.size) Fail(kDamaged, "DWG: a data page is cut");
            Deinterleave(page.at, coded / 255, 251, size_t(comp), raw);
        } else {
            if (comp > page.size) Fail(kDamaged, "DWG: a data page is cut");
            raw.assign(p_ + page.at, p_ + page.at + comp);
        }
        if (crc != 0 && Crc2007(raw.data(), raw.size()) != crc)
            Fail(kDamaged, "DWG: a data page's CRC is wrong");
        if (comp < length)
            Decompress2007(raw.data(), raw.size(), size_t(length), data);
        else
            data.assign(raw.begin(), raw.begin() + ptrdiff_t(length));
        if (data.size() != length) Fail(kDamaged, "DWG: a data page is shorter than its size");
        if (checksum != 0 && Checksum2007(data.data(), data.size()) != checksum)
            Fail(kDamaged, "DWG: a data page's checksum is wrong");
        size_t fit = std::min<size_t>(data.size(), into.size() - size_t(offset));
        std::memcpy(into.data() + offset, data.data(), fit);
    }

    const uint8_t* p_;
    size_t n_;
    Container2004& out_;
    Vec<Page> pages_;
    uint64_t budget_;
};

}  // namespace

void RsEncode(uint8_t* block, int parity)
{
    static const Generator g16(16), g4(4);
    const uint8_t* g = (parity == 16 ? g16 : g4).g;
    const Field& f = Gf(parity);
    int data = 255 - parity;
    uint8_t r[16] = {};
    for (int i = 0; i < data; i++) {
        uint8_t fb = uint8_t(block[i] ^ r[0]);
        for (int j = 0; j + 1 < parity; j++) r[j] = uint8_t(r[j + 1] ^ f.Mul(fb, g[j + 1]));
        r[parity - 1] = f.Mul(fb, g[parity]);
    }
    std::memcpy(block + data, r, size_t(parity));
}

int RsCorrect(uint8_t* block, int parity)
{
    const Field& f = Gf(parity);
    uint8_t s[16];
    bool clean = true;
    for (int j = 0; j < parity; j++) {
        uint8_t x = f.Pow(j + 1), v = 0;
        for (int i = 254; i >= 0; i--) v = uint8_t(f.Mul(v, x) ^ block[i]);
        s[j] = v;
        clean = clean && v == 0;
    }
    if (clean) return 0;
    // Berlekamp-Massey: the error locator L(x) = prod (1 - X_k x).
    uint8_t L[17] = {1}, B[17] = {1}, T[17];
    int l = 0, m = 1;
    uint8_t b = 1;
    for (int n = 0; n < parity; n++) {
        uint8_t d = s[n];
        for (int i = 1; i <= l; i++) d ^= f.Mul(L[i], s[n - i]);
        if (d == 0) {
            m++;
            continue;
        }
        std::memcpy(T, L, sizeof T);
        uint8_t c = f.Div(d, b);
        for (int i = 0; i + m <= parity; i++) L[i + m] ^= f.Mul(c, B[i]);
        if (2 * l <= n) {
            l = n + 1 - l;
            std::memcpy(B, T, sizeof B);
            b = d;
            m = 1;
        } else {
            m++;
        }
    }
    if (l == 0 || 2 * l > parity) return -1;
    // The evaluator O(x) = S(x) L(x) mod x^parity.
    uint8_t O[16] = {};
    for (int i = 0; i < parity; i++)
        for (int k = 0; k <= i && k <= l; k++) O[i] ^= f.Mul(L[k], s[i - k]);
    int found = 0;
    int where[8];
    uint8_t value[8];
    for (int i = 0; i < 255; i++) {
        // A root of L at X^-1 = a^-i: position i is wrong.
        uint8_t xi = f.Pow(-i), v = 0, xp = 1;
        for (int k = 0; k <= l; k++) {
            v ^= f.Mul(L[k], xp);
            xp = f.Mul(xp, xi);
        }
        if (v) continue;
        if (found == l) return -1;
        uint8_t o = 0, dl = 0;
        xp = 1;
        for (int k = 0; k < parity; k++) {
            o ^= f.Mul(O[k], xp);
            xp = f.Mul(xp, xi);
        }
        // The formal derivative keeps the odd terms.
        xp = 1;
        for (int k = 1; k <= l; k += 2) {
            dl ^= f.Mul(L[k], xp);
            xp = f.Mul(xp, f.Mul(xi, xi));
        }
        if (dl == 0) return -1;
        where[found] = i;
        value[found] = f.Div(o, dl);
        found++;
    }
    if (found != l) return -1;
    for (int k = 0; k < found; k++) block[where[k]] ^= value[k];
    return found;
}

namespace {

// `n` bytes in the order a literal run lays them down.
void AppendLaidDown(const uint8_t* src, size_t n, Vec<uint8_t>& out)
{
    size_t at = out.size();
    out.resize(at + n);
    uint8_t* d = out.data() + at;
    size_t k = 0;
    for (; n - k >= 32; k += 32)
        for (int unit = 0; unit < 4; unit++)
            std::memcpy(d + k + size_t(3 - unit) * 8, src + k + size_t(unit) * 8, 8);
    const LiteralOrder& orders = Orders();
    size_t tail = n - k;
    for (size_t i = 0; i < tail; i++) d[k + orders.order[tail][i]] = src[k + i];
}

// A literal run of 8 or more bytes: its length code, then the bytes.
void AppendLiteralRun(const uint8_t* src, size_t n, Vec<uint8_t>& out)
{
    if (n < 0x17) {
        out.push_back(uint8_t(n - 8));
    } else {
        out.push_back(0x0F);
        size_t rest = n - 0x17;
        if (rest < 0xFF) {
            out.push_back(uint8_t(rest));
        } else {
            out.push_back(0xFF);
            rest -= 0xFF;
            for (;;) {
                size_t part = std::min<size_t>(rest, 0xFFFF);
                out.push_back(uint8_t(part & 0xFF));
                out.push_back(uint8_t(part >> 8));
                rest -= part;
                if (part != 0xFFFF) break;
            }
        }
    }
    AppendLaidDown(src, n, out);
}

}  // namespace

void PackLiterals2007(const uint8_t* src, size_t n, Vec<uint8_t>& out)
{
    out.clear();
    AppendLiteralRun(src, n, out);
}

void Compress2007(const uint8_t* src, size_t n, Vec<uint8_t>& out)
{
    out.clear();
    if (n == 0) return;
    // Matches of 3 to 18 bytes up to 8192 back (code 0x10 | length - 3, the distance's low byte,
    // its high bits with the count of up to 7 literals after); the last place of each 3-byte
    // sequence found by a hash.
    constexpr size_t kBits = 14;
    Vec<int32_t> last(size_t(1) << kBits, -1);
    auto hash = [&](size_t i) {
        uint32_t v = uint32_t(src[i]) | uint32_t(src[i + 1]) << 8 | uint32_t(src[i + 2]) << 16;
        return size_t((v * 2654435761u) >> (32 - kBits));
    };
    size_t i = 0, from = 0, countAt = 0;
    bool first = true;
    auto literals = [&](size_t end) {
        size_t count = end - from;
        if (first) {
            // The opening run: up to 7 after the code 0x20 and two bytes passed over.
            if (count < 8) {
                out.insert(out.end(), {0x20, 0, 0, uint8_t(count)});
                AppendLaidDown(src + from, count, out);
            } else {
                AppendLiteralRun(src + from, count, out);
            }
            first = false;
        } else if (count > 0 && count < 8) {
            out[countAt] = uint8_t(out[countAt] | count);
            AppendLaidDown(src + from, count, out);
        } else if (count >= 8) {
            AppendLiteralRun(src + from, count, out);
        }
    };
    while (i + 3 <= n) {
        size_t h = hash(i);
        int32_t c = last[h];
        last[h] = int32_t(i);
        size_t length = 0;
        if (c >= 0 && i - size_t(c) <= 8192 && i > 0) {
            size_t max = std::min<size_t>(18, n - i);
            while (length < max && src[size_t(c) + length] == src[i + length]) length++;
        }
        if (length < 3) {
            i++;
            continue;
        }
        literals(i);
        size_t back = i - size_t(c) - 1;
        out.push_back(uint8_t(0x10 | (length - 3)));
        out.push_back(uint8_t(back & 0xFF));
        countAt = out.size();
        out.push_back(uint8_t((back >> 8) << 3));
        for (size_t k = i + 1; k < i + length && k + 3 <= n; k++) last[hash(k)] = int32_t(k);
        i += length;
        from = i;
    }
    literals(n);
}

uint64_t Crc2007(const uint8_t* data, size_t length)
{
    static const struct Table {
        uint64_t t[256];
        Table()
        {
            for (uint64_t i = 0; i < 256; i++) {
                uint64_t c = i;
                for (int k = 0; k < 8; k++) c = c & 1 ? (c >> 1) ^ 0x95AC9329AC4BC9B5ull : c >> 1;
                t[i] = c;
            }
        }
    } table;
    const uint32_t low = NextRandom(uint32_t(length)), high = NextRandom(low);
    uint64_t c = ~(uint64_t(high) << 32 | low);
    InCheckOrder(data, length, [&](uint8_t b) { c = table.t[(c ^ b) & 0xFF] ^ (c >> 8); });
    return c;
}

uint64_t HeaderCrc2007(const uint8_t* fields)
{
    static const struct Table {
        uint64_t t[256];
        Table()
        {
            for (uint64_t i = 0; i < 256; i++) {
                uint64_t c = i << 56;
                for (int k = 0; k < 8; k++) c = c >> 63 ? (c << 1) ^ 0x42F0E1EBA9EA3693ull : c << 1;
                t[i] = c;
            }
        }
    } table;
    uint8_t bytes[kHeaderFields];
    std::memcpy(bytes, fields, kHeaderFields);
    std::memset(bytes + kHeaderFields - 8, 0, 8);
    uint64_t c = 0x686A5C74BB328BE4ull;
    InCheckOrder(bytes, kHeaderFields,
                 [&](uint8_t b) { c = table.t[((c >> 56) ^ b) & 0xFF] ^ (c << 8); });
    return c;
}

uint32_t Checksum2007(const uint8_t* data, size_t length)
{
    const uint32_t seed = NextRandom(uint32_t(length));
    uint32_t a = seed & 0xFFFF, b = seed >> 16, run = 0;
    InCheckOrder(data, length, [&](uint8_t v) {
        a += v;
        b += a;
        // Reduced as often as the 2004 sum is, so that neither overflows.
        if (++run == 0x15B0) {
            a %= 0xFFF1;
            b %= 0xFFF1;
            run = 0;
        }
    });
    a %= 0xFFF1;
    b %= 0xFFF1;
    return b << 16 | a;
}

void Decompress2007(const uint8_t* src, size_t length, size_t limit, Vec<uint8_t>& out)
{
    out.clear();
    if (length == 0) return;
    out.reserve(limit);
    Unpacker u(src, length, limit, out);
    u.Run();
}

void ReadContainer2007(const uint8_t* p, size_t n, Container2004& out)
{
    out = Container2004();
    Reader r(p, n, out);
    r.Run();
}

namespace {

void Put64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; i++) p[i] = uint8_t(v >> (8 * i));
}
void Add64(Vec<uint8_t>& out, uint64_t v)
{
    uint8_t b[8];
    Put64(b, v);
    out.insert(out.end(), b, b + 8);
}

// `length` bytes as interleaved coded blocks of `data` bytes each, appended to `out`; the
// blocks hold the bytes rounded up to a multiple of eight.
void AppendCoded(const uint8_t* src, size_t length, int parity, Vec<uint8_t>& out)
{
    size_t data = size_t(255 - parity), blocks = (((length + 7) & ~size_t(7)) + data - 1) / data;
    if (blocks == 0) blocks = 1;
    size_t at = out.size();
    out.resize(at + blocks * 255, 0);
    uint8_t block[255];
    for (size_t b = 0; b < blocks; b++) {
        std::memset(block, 0, sizeof block);
        size_t from = b * data, take = from < length ? std::min(data, length - from) : 0;
        if (take) std::memcpy(block, src + from, take);
        RsEncode(block, parity);
        for (size_t i = 0; i < 255; i++) out[at + b + i * blocks] = block[i];
    }
}

// The name under which the section map files each section.
uint64_t SectionHash(const char* name)
{
    static const struct {
        const char* name;
        uint32_t hash;
    } kHashes[] = {
        {"AcDb:Header", 0x32B803D9},       {"AcDb:AuxHeader", 0x54F0050A},
        {"AcDb:Classes", 0x3F54045F},      {"AcDb:Handles", 0x3F6E0450},
        {"AcDb:Template", 0x4A1404CE},     {"AcDb:AcDbObjects", 0x674C05A9},
        {"AcDb:ObjFreeSpace", 0x77E2061F}, {"AcDb:Preview", 0x40AA0473},
        {"AcDb:SummaryInfo", 0x717A060F},  {"AcDb:AppInfo", 0x3FA0043E},
        {"AcDb:RevHistory", 0x60A205B3},   {"AcDb:FileDepList", 0x6C4205CA},
    };
    for (const auto& h : kHashes)
        if (std::strcmp(h.name, name) == 0) return h.hash;
    return 0;
}

}  // namespace

void WriteContainer2007(const uint8_t* plain, const Vec<SectionOut2004>& sections,
                        Vec<uint8_t>& out)
{
    // Coded pages hold up to 0xF800 bytes compressed. Bytes that do not get smaller are stored
    // as they are in pages of one coded block (248 bytes, a multiple of eight): readers take a
    // page no smaller than its size as plain, and not all of them put plain pages of several
    // blocks back in order.
    constexpr size_t kPageData = 0xF800, kPlainData = 248;
    struct Planned {
        size_t from, length;
        Vec<uint8_t> packed;  // empty: stored as it is
    };
    Vec<Vec<Planned>> plan(sections.size());
    size_t pageCount = 2;
    for (size_t s = 0; s < sections.size(); s++) {
        const Vec<uint8_t>& data = *sections[s].data;
        if (!sections[s].compressed) {
            if (!data.empty()) plan[s].push_back({0, data.size(), {}});
        } else {
            for (size_t from = 0; from < data.size(); from += kPageData) {
                size_t length = std::min(kPageData, data.size() - from);
                Planned pp {from, length, {}};
                Compress2007(data.data() + from, length, pp.packed);
                if (pp.packed.size() < length) {
                    plan[s].push_back(std::move(pp));
                    continue;
                }
                for (size_t k = 0; k < length; k += kPlainData)
                    plan[s].push_back({from + k, std::min(kPlainData, length - k), {}});
            }
        }
        pageCount += plan[s].size();
    }
    out.assign(kPagesAt, 0);
    std::memcpy(out.data(), plain, 0x80);
    struct PageEntry {
        uint64_t size;
        int64_t id;
    };
    Vec<PageEntry> pages;
    Vec<uint8_t> sm;
    // The page map comes first: its size follows from the count of pages.
    size_t pmAt = kPagesAt, pmLength = pageCount * 16;
    size_t pmSize = ((pmLength + 238) / 239 * 255 + 0x1F) & ~size_t(0x1F);
    int64_t pmId = 1, next = 2;
    pages.push_back({uint64_t(pmSize), pmId});
    out.resize(pmAt + pmSize, 0);
    // Pages take whole units of 32 bytes.
    auto close = [&](size_t from, int64_t id) {
        size_t size = (out.size() - from + 0x1F) & ~size_t(0x1F);
        out.resize(from + size, 0);
        pages.push_back({uint64_t(size), id});
        return uint64_t(size);
    };
    for (size_t s = 0; s < sections.size(); s++) {
        const SectionOut2004& so = sections[s];
        const Vec<uint8_t>& data = *so.data;
        bool coded = so.compressed;
        size_t pageData = coded ? kPageData : std::max<size_t>(data.size(), 1);
        size_t count = plan[s].size();
        Vec<uint8_t> entries;
        for (const Planned& pp : plan[s]) {
            size_t at = out.size();
            size_t stored = pp.packed.empty() ? pp.length : pp.packed.size();
            if (!coded) {
                out.insert(out.end(), data.begin() + ptrdiff_t(pp.from),
                           data.begin() + ptrdiff_t(pp.from + pp.length));
                // The preview's addresses are those of the file.
                if (std::strcmp(so.name, "AcDb:Preview") == 0 && pp.from == 0) {
                    uint32_t a = uint32_t(at);
                    for (int i = 0; i < 4; i++) out[0x0D + size_t(i)] = uint8_t(a >> (8 * i));
                }
            } else if (pp.packed.empty()) {
                AppendCoded(data.data() + pp.from, pp.length, 4, out);
            } else {
                AppendCoded(pp.packed.data(), pp.packed.size(), 4, out);
            }
            uint64_t size = close(at, next);
            const uint8_t* plainBytes = data.data() + pp.from;
            const uint8_t* storedBytes = pp.packed.empty() ? plainBytes : pp.packed.data();
            Add64(entries, pp.from);
            Add64(entries, size);
            Add64(entries, uint64_t(next));
            Add64(entries, pp.length);
            Add64(entries, stored);
            Add64(entries, Checksum2007(plainBytes, pp.length));
            Add64(entries, Crc2007(storedBytes, stored));
            next++;
        }
        size_t nameLength = std::strlen(so.name);
        Add64(sm, data.size());
        Add64(sm, pageData);
        Add64(sm, 0);
        Add64(sm, SectionHash(so.name));
        Add64(sm, (nameLength + 1) * 2);
        Add64(sm, 0);
        Add64(sm, coded ? 4 : 1);
        Add64(sm, count);
        for (size_t i = 0; i <= nameLength; i++) {
            sm.push_back(i < nameLength ? uint8_t(so.name[i]) : 0);
            sm.push_back(0);
        }
        sm.insert(sm.end(), entries.begin(), entries.end());
    }
    // The map closes with an empty section.
    for (uint64_t v : {uint64_t(0), uint64_t(0xF800), uint64_t(0), uint64_t(0), uint64_t(0),
                       uint64_t(0), uint64_t(4), uint64_t(0)})
        Add64(sm, v);
    size_t smAt = out.size();
    int64_t smId = next++;
    AppendCoded(sm.data(), sm.size(), 16, out);
    close(smAt, smId);
    // The page map lists every page in the order of the file.
    Vec<uint8_t> pm, codedMap;
    for (const PageEntry& pe : pages) {
        Add64(pm, pe.size);
        Add64(pm, uint64_t(pe.id));
    }
    AppendCoded(pm.data(), pm.size(), 16, codedMap);
    std::memcpy(out.data() + pmAt, codedMap.data(), codedMap.size());
    // The file header, coded, at 0x80 and again at the end.
    size_t copyAt = out.size();
    uint64_t f[34] = {};
    f[0] = 0x70;
    f[1] = copyAt + 0x400;
    f[3] = 1;
    f[5] = pmAt - kPagesAt;
    f[6] = uint64_t(pmId);
    f[7] = pmAt - kPagesAt;
    f[8] = uint64_t(pmId);
    // Both maps are stored as they are: one CRC for the stored and the plain bytes.
    f[2] = f[16] = Crc2007(pm.data(), pm.size());
    f[21] = f[26] = Crc2007(sm.data(), sm.size());
    f[9] = copyAt - kPagesAt;
    f[10] = pmLength;
    f[11] = pmLength;
    f[12] = pages.size();
    f[13] = uint64_t(next - 1);
    f[14] = 0x20;
    f[15] = 0x40;
    f[17] = 0xF800;
    f[18] = 4;
    f[19] = 1;
    f[20] = sections.size() + 1;
    f[22] = sm.size();
    f[23] = uint64_t(smId);
    f[24] = uint64_t(smId);
    f[25] = sm.size();
    f[27] = 1;
    f[29] = 0x60100;
    uint8_t data[kHeaderData] = {};
    uint8_t fields[kHeaderFields];
    for (int i = 0; i < 34; i++) Put64(fields + size_t(i) * 8, f[i]);
    Put64(fields + kHeaderFields - 8, HeaderCrc2007(fields));
    Vec<uint8_t> packed;
    PackLiterals2007(fields, sizeof fields, packed);
    uint32_t stored = uint32_t(packed.size());
    for (int i = 0; i < 4; i++) data[24 + i] = uint8_t(stored >> (8 * i));
    std::memcpy(data + 32, packed.data(), packed.size());
    uint8_t coded[0x400] = {};
    for (size_t b = 0; b < 3; b++) {
        uint8_t block[255];
        std::memcpy(block, data + b * 239, 239);
        RsEncode(block, 16);
        for (size_t i = 0; i < 255; i++) coded[i * 3 + b] = block[i];
    }
    std::memcpy(out.data() + kHeaderAt, coded, sizeof coded);
    out.insert(out.end(), coded, coded + sizeof coded);
}

}  // namespace dwg::detail
