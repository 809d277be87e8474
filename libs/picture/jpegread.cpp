// The JPEG reader: baseline, extended (8-bit) and progressive Huffman-coded frames of one to four
// components at any whole sampling ratio, with restart markers. Grey stays grey; YCbCr, RGB and
// CMYK (Adobe's inverted too) become RGB. Chroma sampled at half width (and height) is smoothed
// back with the triangle filter that common decoders use, other ratios are repeated.
//
// A damaged file is refused: a scan whose coded data does not reach a following marker, a code
// not in its table, coefficients past the block, coded data that runs out before its blocks do.
#include <algorithm>
#include <cstring>
#include <memory>

#include "libs/picture/bytes.h"
#include "libs/picture/jpeg.h"

namespace picture {

namespace {

using jpeg::kZigzag;

// A canonical code: the codes of one length are consecutive numbers and the symbols are listed in
// code order. Short codes are found by one lookup on the next nine bits, longer ones by comparing
// against the largest code of each length.
struct Huffman {
    bool defined = false;
    uint8_t fastLength[512];  // codes of up to 9 bits: length (0: longer) and symbol
    uint8_t fastSymbol[512];
    // These three are indexed by code length; entry 0 is unused. A maxCode of -1 marks a length
    // without codes, and no code read from the data can be that small.
    int32_t maxCode[17];
    int32_t valuePtr[17];
    int32_t minCode[17];
    uint8_t symbols[256];
    int count = 0;

    // counts[i] is the number of codes of length i + 1, and values holds the n symbols in code
    // order. The caller makes sure that n is the sum of the counts and at most 256. With one code
    // of length 2 and two of length 3, the codes come out as 00, 010 and 011.
    bool Build(const uint8_t counts[16], const uint8_t* values, int n)
    {
        memset(fastLength, 0, sizeof fastLength);
        memcpy(symbols, values, size_t(n));
        count = n;
        int32_t code = 0, k = 0;
        for (int len = 1; len <= 16; ++len) {
            valuePtr[len] = k;
            minCode[len] = code;
            // More codes than the length has room for: no prefix code.
            if (code + counts[len - 1] > (1 << len)) return false;
            for (int i = 0; i < counts[len - 1]; ++i, ++code, ++k) {
                if (len <= 9) {
                    // A short code owns every nine-bit index that begins with it. Code 010 has
                    // shift 6 and fills the 64 entries from 128 to 191, so the bits after the code
                    // do not matter to the lookup.
                    int shift = 9 - len;
                    for (int fill = 0; fill < (1 << shift); ++fill) {
                        fastLength[(code << shift) | fill] = uint8_t(len);
                        fastSymbol[(code << shift) | fill] = values[k];
                    }
                }
            }
            maxCode[len] = counts[len - 1] ? code - 1 : -1;
            // The first code of the next length is the number after the last one used, with a zero
            // bit appended. That keeps shorter codes from being the start of longer ones.
            code <<= 1;
        }
        defined = true;
        return true;
    }
};

// Coded data between two markers: stuffed zeros taken out, fill bytes skipped; a marker inside
// (a restart) stops the bits, after which zeros come (counted, so running out is noticed).
struct Bits {
    const uint8_t* d = nullptr;
    size_t pos = 0, end = 0;
    // The next unread bit is the top one. Below the n valid bits all are zero, which is what lets
    // Fill add new bytes with a plain OR.
    uint64_t acc = 0;
    int n = 0;
    bool marker = false;
    // Zero bytes supplied after the real data ended. They sit below the real bits, so none has
    // been used as long as n is at least 8 * padBytes. With 3 real bits and 7 such bytes n is 59;
    // taking 4 bits leaves 55, less than 56, and Overrun reports it.
    int padBytes = 0;

    // Tops the accumulator up to at least 57 bits, enough for any code or value read in one go. It
    // never fails: past the end it supplies zeros, and the caller has to ask Overrun.
    void Fill()
    {
        while (n <= 56) {
            uint32_t byte = 0;
            if (!marker && pos < end) {
                byte = d[pos];
                if (byte == 0xFF) {
                    // This may look at the byte at end itself. Scan puts end on a marker that lies
                    // wholly inside the file, so the byte exists.
                    uint8_t next = d[pos + 1];
                    if (next == 0) {
                        pos += 2;
                    } else if (next == 0xFF) {
                        ++pos;
                        continue;
                    } else {
                        // The position stays on the marker, so that Restart finds it from there
                        // even though Fill reads ahead of the bits in use.
                        marker = true;
                        byte = 0;
                        ++padBytes;
                    }
                } else {
                    ++pos;
                }
            } else {
                ++padBytes;
            }
            acc |= uint64_t(byte) << (56 - n);
            n += 8;
        }
    }
    uint32_t Get(int k)
    {
        // Without this, the shift below would be by 64, which is undefined for a 64-bit value.
        // Categories of zero do ask for no bits.
        if (k == 0) return 0;
        if (n < k) Fill();
        uint32_t v = uint32_t(acc >> (64 - k));
        acc <<= k;
        n -= k;
        return v;
    }
    uint32_t Bit() { return Get(1); }
    // More bits taken than the data held.
    bool Overrun() const { return n < padBytes * 8; }
    // Symbol of the next code, -1 when no code of the table matches.
    int Decode(const Huffman& h)
    {
        // The longest code has 16 bits; near the end of the data the missing ones are zeros from
        // Fill.
        if (n < 16) Fill();
        uint32_t look = uint32_t(acc >> 55);
        if (int len = h.fastLength[look]) {
            acc <<= len;
            n -= len;
            return h.fastSymbol[look];
        }
        // Lengths up to 9 were settled by the lookup. Since codes grow with their length, the
        // first length whose largest code is not below the bits read is the right one.
        for (int len = 10; len <= 16; ++len) {
            int32_t code = int32_t(acc >> (64 - len));
            if (code <= h.maxCode[len]) {
                acc <<= len;
                n -= len;
                // The offset among the codes of this length is added to the index of its first
                // symbol. With minCode 1020 and valuePtr 30, code 1022 gives symbol 32.
                int index = h.valuePtr[len] + code - h.minCode[len];
                return index >= 0 && index < h.count ? h.symbols[index] : -1;
            }
        }
        return -1;
    }
    // Drops the bits left before a restart marker.
    void Reset()
    {
        // The position is left alone; Restart moves it past the marker. Clearing the marker flag
        // is what lets Fill read data again.
        acc = 0;
        n = 0;
        marker = false;
        padBytes = 0;
    }
};

// Turns the s bits of a coded value into a signed number: the upper half of the range stands for
// itself, the lower half for negatives. With s = 3, 5 stays 5, while 2 becomes 2 - 8 + 1 = -5. No
// bits give 0.
inline int Extend(uint32_t v, int s)
{
    return s && v < (1u << (s - 1)) ? int(v) - (1 << s) + 1 : int(v);
}

// Coefficients are kept in 16 bits, and damaged data can scale a value past that. Clamping keeps
// it from wrapping to the other sign.
inline int16_t Saturate(int v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// One colour channel. Frame sets the sizes and buffers, Scan the tables and the scale, and
// DecodeBlock fills either the plane directly or the coefficients that InverseAll later turns into
// the plane.
struct Component {
    int id = 0, h = 1, v = 1, quant = 0;
    int dcTable = 0, acTable = 0;
    uint32_t width = 0, height = 0;           // samples of this component
    uint32_t blocksWide = 0, blocksHigh = 0;  // padded to whole MCUs
    std::vector<int16_t> coefficients;        // progressive: 64 a block, natural order
    std::vector<uint8_t> plane;               // blocksWide * 8 wide
    // The DC value of the previous block, to which the next coded difference is added. It starts
    // from 0 at each scan and after each restart marker.
    int pred = 0;
    float scale[64];  // quantiser x transform scale, natural order
};

// Run walks the markers and hands each segment to its method, which leaves tables, frame or
// samples here for the later ones. Baseline scans write samples at once; progressive scans add to
// stored coefficients, which become samples after the last scan. Output then joins the planes into
// the picture.
class Decoder {
public:
    explicit Decoder(Bytes bytes) : b_(bytes), r_ {bytes, false} { }
    bool Run(Picture& out, std::string* error);

private:
    bool Frame(size_t at, uint32_t length, bool progressive);
    bool Tables(size_t at, uint32_t length);
    bool Quant(size_t at, uint32_t length);
    bool Scan(size_t at, uint32_t length, size_t* next);
    bool DecodeBlock(Component& c, int bx, int by, bool progressive);
    bool Restart();
    void InverseAll();
    bool Output(Picture& out);
    // Returns false so that a caller can leave with the reason in one statement. The text is not
    // copied, so it has to outlive the decoder's run.
    bool Failed(const char* why)
    {
        why_ = why;
        return false;
    }

    Bytes b_;
    Reader r_;
    const char* why_ = "damaged JPEG file";
    // Kept in natural order, not in the zigzag order of the file, so that entries line up with the
    // coefficients.
    uint16_t quant_[4][64] = {};
    bool quantDefined_[4] = {};
    Huffman dc_[4], ac_[4];
    Component comps_[4];
    int count_ = 0;
    bool frame_ = false, progressive_ = false;
    uint32_t width_ = 0, height_ = 0;
    // The largest sampling factors of the frame. An MCU covers 8 * hmax_ by 8 * vmax_ pixels.
    int hmax_ = 1, vmax_ = 1;
    uint32_t mcusWide_ = 0, mcusHigh_ = 0;
    uint32_t restartInterval_ = 0;
    bool adobe_ = false;
    // Read from the Adobe segment; it has a meaning only when adobe_ is set.
    int transform_ = -1;
    int scans_ = 0;
    // The current scan.
    Bits bits_;
    Component* scan_[4] = {};
    int scanCount_ = 0;
    int ss_ = 0, se_ = 63, ah_ = 0, al_ = 0;
    // Blocks still covered by an end-of-band run in a progressive AC scan. It carries over from
    // block to block, so a new scan and a restart must both clear it.
    int eobRun_ = 0;
    int nextRestart_ = 0;
};

// A segment may hold several tables, one after another. A table sent again replaces the old one
// for the scans that follow.
bool Decoder::Quant(size_t at, uint32_t length)
{
    size_t end = at + length;
    while (at < end) {
        uint32_t pq = r_.U8(at) >> 4, tq = r_.U8(at) & 15;
        size_t size = pq ? 128 : 64;
        // Checked before the entries are read: the index must fit quant_, and the whole table must
        // lie inside the segment. Entries take one byte each, or two when pq is 1.
        if (tq > 3 || pq > 1 || at + 1 + size > end)
            return Failed("damaged JPEG quantisation table");
        for (int k = 0; k < 64; ++k)
            quant_[tq][kZigzag[k]] = uint16_t(pq ? r_.U16(at + 1 + 2 * k) : r_.U8(at + 1 + k));
        quantDefined_[tq] = true;
        at += 1 + size;
    }
    return true;
}

bool Decoder::Tables(size_t at, uint32_t length)
{
    size_t end = at + length;
    while (at < end) {
        if (at + 17 > end) return Failed("damaged JPEG Huffman table");
        uint32_t tc = r_.U8(at) >> 4, th = r_.U8(at) & 15;
        uint8_t counts[16];
        int n = 0;
        for (int i = 0; i < 16; ++i) n += counts[i] = uint8_t(r_.U8(at + 1 + i));
        // The counts can add up to far more than 256, so the sum is checked before Build copies
        // that many symbols into its array of 256.
        if (tc > 1 || th > 3 || n > 256 || at + 17 + size_t(n) > end)
            return Failed("damaged JPEG Huffman table");
        Huffman& h = tc ? ac_[th] : dc_[th];
        if (!h.Build(counts, b_.data + at + 17, n)) return Failed("damaged JPEG Huffman table");
        at += 17 + size_t(n);
    }
    return true;
}

// Sets the geometry of the picture and allocates the planes. It takes two passes over the
// components, because their sizes depend on the largest sampling factors of all of them.
bool Decoder::Frame(size_t at, uint32_t length, bool progressive)
{
    if (frame_) return Failed("JPEG with two frames");
    if (length < 6) return Failed("damaged JPEG frame");
    uint32_t precision = r_.U8(at);
    height_ = r_.U16(at + 1);
    width_ = r_.U16(at + 3);
    count_ = int(r_.U8(at + 5));
    if (precision != 8) return Failed("JPEG precision not supported");
    if (height_ == 0) return Failed("JPEG without a height not supported");
    if (count_ != 1 && count_ != 3 && count_ != 4) return Failed("JPEG colours not supported");
    if (length < 6 + 3u * count_) return Failed("damaged JPEG frame");
    for (int i = 0; i < count_; ++i) {
        Component& c = comps_[i];
        c.id = int(r_.U8(at + 6 + 3 * i));
        c.h = int(r_.U8(at + 7 + 3 * i) >> 4);
        c.v = int(r_.U8(at + 7 + 3 * i) & 15);
        c.quant = int(r_.U8(at + 8 + 3 * i));
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quant > 3)
            return Failed("damaged JPEG frame");
        hmax_ = std::max(hmax_, c.h);
        vmax_ = std::max(vmax_, c.v);
    }
    // Whatever the data, every block of the largest component needs at least a bit: a frame
    // larger than the rest of the file can fill is damaged.
    if (const char* why = CheckPictureSize(width_, height_, b_.size - at, 512)) return Failed(why);
    // Rounded up to whole MCUs. A width of 100 with hmax_ 2 gives (100 + 15) / 16 = 7 MCUs, or 112
    // pixels.
    mcusWide_ = (width_ + 8 * hmax_ - 1) / (8 * hmax_);
    mcusHigh_ = (height_ + 8 * vmax_ - 1) / (8 * vmax_);
    for (int i = 0; i < count_; ++i) {
        Component& c = comps_[i];
        // UpsampleRow divides these factors and needs a whole ratio; 3 against 2 would have none.
        if (hmax_ % c.h || vmax_ % c.v) return Failed("JPEG sampling not supported");
        // The samples that carry picture, rounded up: width 101 at half sampling gives 51. The
        // plane is larger, as it also holds the padding that fills the last MCUs.
        c.width = (width_ * c.h + hmax_ - 1) / hmax_;
        c.height = (height_ * c.v + vmax_ - 1) / vmax_;
        c.blocksWide = mcusWide_ * c.h;
        c.blocksHigh = mcusHigh_ * c.v;
        c.plane.assign(size_t(c.blocksWide) * c.blocksHigh * 64, 0);
        if (progressive) c.coefficients.assign(size_t(c.blocksWide) * c.blocksHigh * 64, 0);
    }
    progressive_ = progressive;
    // Set last, so Scan can rely on sizes and buffers being ready once it sees a frame.
    frame_ = true;
    return true;
}

bool Decoder::Restart()
{
    // The bits up to the marker are padding; the marker is the next thing in the data.
    size_t at = bits_.pos;
    // Fill never steps over a marker, so the search can start at its position. Looking one byte
    // ahead is allowed because end lies on a marker inside the file.
    while (at < bits_.end &&
           !(b_.data[at] == 0xFF && b_.data[at + 1] >= 0xD0 && b_.data[at + 1] <= 0xD7))
        ++at;
    if (at >= bits_.end) return Failed("damaged JPEG restart");
    bits_.pos = at + 2;
    bits_.Reset();
    // Coding starts afresh after a restart marker: differences count from 0 again and no
    // end-of-band run reaches across it.
    for (int i = 0; i < scanCount_; ++i) scan_[i]->pred = 0;
    eobRun_ = 0;
    return true;
}

// Decodes one block at block position bx, by of the component. A progressive scan does one of four
// jobs, chosen by ss_ (0 for DC, else AC) and ah_ (0 for the first pass, else one more bit of
// precision).
bool Decoder::DecodeBlock(Component& c, int bx, int by, bool progressive)
{
    Bits& in = bits_;
    if (!progressive) {
        int coefficients[64] = {};
        int t = in.Decode(dc_[c.dcTable]);
        if (t < 0 || t > 15) return Failed("damaged JPEG data");
        int diff = Extend(in.Get(t), t);
        // The clamp keeps a long row of large differences in damaged data from overflowing the
        // sum.
        c.pred = std::max(-65536, std::min(65536, c.pred + diff));
        coefficients[0] = c.pred;
        // Zigzag position of the last AC coefficient coded. If it stays 0 the block is flat and
        // needs no transform.
        int last = 0;
        const Huffman& h = ac_[c.acTable];
        for (int k = 1; k < 64;) {
            int rs = h.count ? in.Decode(h) : -1;
            if (rs < 0) return Failed("damaged JPEG data");
            // The symbol holds a count of zeros to skip and the bit size of the value after them.
            // At k = 1, 0x32 skips three places and reads a 2-bit value for position 4.
            int run = rs >> 4, s = rs & 15;
            if (s == 0) {
                // Size 0 with run 15 means sixteen zeros; any other run ends the block, and the
                // rest stays zero.
                if (run != 15) break;
                k += 16;
                continue;
            }
            k += run;
            // A run can lead past the last position, so this has to come before kZigzag is
            // indexed.
            if (k > 63) return Failed("damaged JPEG data");
            coefficients[kZigzag[k]] = Extend(in.Get(s), s);
            last = k++;
        }
        float block[64];
        // Each block row takes 8 * blocksWide * 8 bytes. With blocksWide 10, the block at bx 2, by
        // 1 starts at (80 + 2) * 8 = 656: eight rows of 80 bytes, then 16.
        uint8_t* out = c.plane.data() + (size_t(by) * 8 * c.blocksWide + size_t(bx)) * 8;
        const size_t stride = size_t(c.blocksWide) * 8;
        if (last == 0) {
            // A flat block: its mean alone.
            float v = coefficients[0] * c.scale[0] + 128.5f;
            // In v, the 128 moves the signed sample into the range of a byte and the half makes
            // the cut to int round.
            uint8_t p = uint8_t(v < 0 ? 0 : v > 255 ? 255 : int(v));
            for (int y = 0; y < 8; ++y) memset(out + y * stride, p, 8);
            return true;
        }
        for (int k = 0; k < 64; ++k) block[k] = coefficients[k] * c.scale[k];
        jpeg::InverseDct(block, out, stride);
        return true;
    }
    // Progressive scans change the coefficients in place; what an earlier scan left here is the
    // starting point for a refinement.
    int16_t* coef = c.coefficients.data() + (size_t(by) * c.blocksWide + size_t(bx)) * 64;
    if (ss_ == 0) {
        // DC: first pass or one more bit.
        if (ah_ == 0) {
            int t = in.Decode(dc_[c.dcTable]);
            if (t < 0 || t > 15) return Failed("damaged JPEG data");
            c.pred = std::max(-65536, std::min(65536, c.pred + Extend(in.Get(t), t)));
            // Multiplied rather than shifted, since the predictor may be negative. The predictor
            // itself stays unscaled for the next difference.
            coef[0] = Saturate(c.pred * (1 << al_));
        } else if (in.Bit()) {
            // The OR is right for negative values too, because the first pass rounded downwards. A
            // DC of -5 was sent as -3 with al_ 1 and stored as -6; the bit 1 now makes it -5.
            coef[0] = int16_t(coef[0] | (1 << al_));
        }
        return true;
    }
    const Huffman& h = ac_[c.acTable];
    if (!h.count) return Failed("damaged JPEG data");
    if (ah_ == 0) {
        // An earlier block's end-of-band run covers this one: it has no coefficients in this band
        // and no bits in the data.
        if (eobRun_ > 0) {
            --eobRun_;
            return true;
        }
        for (int k = ss_; k <= se_;) {
            int rs = in.Decode(h);
            if (rs < 0) return Failed("damaged JPEG data");
            int run = rs >> 4, s = rs & 15;
            if (s == 0) {
                if (run < 15) {
                    // The run counts this block, which is finished here, so one is taken off. With
                    // run 2 and extra bits worth 1 it spans 5 blocks, and 4 are left for later
                    // calls.
                    eobRun_ = (1 << run) - 1 + int(in.Get(run));
                    break;
                }
                k += 16;
                continue;
            }
            k += run;
            if (k > 63) return Failed("damaged JPEG data");
            coef[kZigzag[k]] = Saturate(Extend(in.Get(s), s) * (1 << al_));
            ++k;
        }
        return true;
    }
    // AC refinement: a bit for every coefficient already set, new coefficients of +-1.
    const int p1 = 1 << al_, m1 = -p1;
    // Reads one bit for a coefficient that is already set and, if it is 1, moves the value away
    // from zero by p1. With p1 = 4, 8 becomes 12 and -8 becomes -12. A value that has this bit
    // already is left alone.
    auto refine = [&](int16_t& v) {
        if (in.Bit() && (v & p1) == 0) v = Saturate(v + (v >= 0 ? p1 : m1));
    };
    int k = ss_;
    if (eobRun_ == 0) {
        for (; k <= se_; ++k) {
            int rs = in.Decode(h);
            if (rs < 0) return Failed("damaged JPEG data");
            int run = rs >> 4, s = rs & 15, value = 0;
            if (s) {
                // A coefficient that first appears in a refinement pass has just this one bit, so
                // its size must be 1.
                if (s != 1) return Failed("damaged JPEG data");
                // The sign comes in the data before the refinement bits of the coefficients passed
                // on the way, so it must be read here and kept until its place is found.
                value = in.Bit() ? p1 : m1;
            } else if (run != 15) {
                // Unlike in the first pass, this block stays in the count: the tail below still
                // has to refine the rest of its band, and takes the one off afterwards.
                eobRun_ = (1 << run) + int(in.Get(run));
                break;
            }
            // The run counts zero places only; coefficients already set are refined in passing.
            // For run 15 with size 0 this stops at the sixteenth zero, which the outer loop then
            // steps over.
            for (; k <= se_; ++k) {
                int16_t& v = coef[kZigzag[k]];
                if (v != 0) {
                    refine(v);
                } else {
                    if (run == 0) break;
                    --run;
                }
            }
            // If the band ended before a free place was found, k is past se_ and nothing is
            // written.
            if (value && k <= se_) coef[kZigzag[k]] = int16_t(value);
        }
    }
    // Blocks inside an end-of-band run get no new coefficients, but those they have still take a
    // refinement bit each. Leaving these unread would shift all the data after them.
    if (eobRun_ > 0) {
        for (; k <= se_; ++k) {
            int16_t& v = coef[kZigzag[k]];
            if (v != 0) refine(v);
        }
        --eobRun_;
    }
    return true;
}

// Reads the scan header, finds where the coded data ends, then decodes the blocks. On success next
// is set to the marker after the data, where Run goes on.
bool Decoder::Scan(size_t at, uint32_t length, size_t* next)
{
    if (!frame_) return Failed("JPEG scan before its frame");
    scanCount_ = int(r_.U8(at));
    if (scanCount_ < 1 || scanCount_ > 4 || length != 4 + 2u * scanCount_)
        return Failed("damaged JPEG scan");
    int blocksInMcu = 0;
    for (int i = 0; i < scanCount_; ++i) {
        int id = int(r_.U8(at + 1 + 2 * i)), tables = int(r_.U8(at + 2 + 2 * i));
        Component* c = nullptr;
        for (int k = 0; k < count_; ++k)
            if (comps_[k].id == id) c = &comps_[k];
        // Naming a component twice in one scan is refused like an unknown one.
        for (int k = 0; k < i; ++k)
            if (scan_[k] == c) c = nullptr;
        if (!c) return Failed("damaged JPEG scan");
        c->dcTable = tables >> 4;
        c->acTable = tables & 15;
        if (c->dcTable > 3 || c->acTable > 3) return Failed("damaged JPEG scan");
        scan_[i] = c;
        blocksInMcu += c->h * c->v;
    }
    // The limit of ten blocks holds for interleaved scans; a scan of one component takes its
    // blocks singly, whatever its sampling factors.
    if (scanCount_ > 1 && blocksInMcu > 10) return Failed("damaged JPEG scan");
    size_t p = at + 1 + 2 * size_t(scanCount_);
    ss_ = int(r_.U8(p));
    se_ = int(r_.U8(p + 1));
    ah_ = int(r_.U8(p + 2) >> 4);
    al_ = int(r_.U8(p + 2) & 15);
    if (progressive_) {
        bool dc = ss_ == 0;
        // In progressive files DC and AC travel in separate scans, and an AC scan has a single
        // component. The bounds keep k inside a block and the shifts by al_ small.
        if ((dc && se_ != 0) || (!dc && (se_ < ss_ || se_ > 63 || scanCount_ != 1)) || ah_ > 13 ||
            al_ > 13)
            return Failed("damaged JPEG scan");
    } else {
        // A sequential scan carries whole blocks, so these header fields are not used.
        ss_ = 0, se_ = 63, ah_ = al_ = 0;
    }
    for (int i = 0; i < scanCount_; ++i) {
        Component& c = *scan_[i];
        if (!quantDefined_[c.quant]) return Failed("JPEG quantisation table missing");
        // A table is asked for only where the pass reads codes from it: DC refinement reads bare
        // bits and needs none.
        if ((ss_ == 0 && ah_ == 0 && !dc_[c.dcTable].defined) ||
            (se_ > 0 && !ac_[c.acTable].defined))
            return Failed("JPEG Huffman table missing");
        // Taken at the start of the scan because sequential blocks are transformed as they are
        // decoded. Folding the row and column factors into the quantiser leaves one multiplication
        // for each coefficient.
        for (int k = 0; k < 64; ++k)
            c.scale[k] = float(quant_[c.quant][k]) * jpeg::kAan[k / 8] * jpeg::kAan[k % 8] / 8;
        c.pred = 0;
    }
    // The coded data runs to the next marker that is no restart.
    size_t start = at + length, end = start;
    for (;;) {
        // Both bytes of the closing marker must be in the file. Fill and Restart rely on this when
        // they look one byte ahead.
        if (end + 1 >= b_.size) return Failed("JPEG data cut short");
        if (b_.data[end] != 0xFF) {
            ++end;
            continue;
        }
        uint8_t m = b_.data[end + 1];
        if (m == 0 || (m >= 0xD0 && m <= 0xD7)) {
            end += 2;
        } else if (m == 0xFF) {
            // A fill byte: step by one only, as the next 0xFF may begin the marker.
            ++end;
        } else {
            break;
        }
    }
    bits_ = Bits {};
    bits_.d = b_.data;
    bits_.pos = start;
    bits_.end = end;
    eobRun_ = 0;
    const bool progressive = progressive_;
    uint32_t mcu = 0;
    // Runs between MCUs and not after the last, which no restart marker has to follow. Overrun is
    // asked before Restart, since the reset there clears its counts. With an interval of 4,
    // restarts are expected after MCUs 4, 8 and so on.
    auto afterMcu = [&]() -> bool {
        if (bits_.Overrun()) return Failed("JPEG data cut short");
        ++mcu;
        if (restartInterval_ && mcu % restartInterval_ == 0) return Restart();
        return true;
    };
    // A scan of one component leaves out the blocks that merely pad the MCUs. At width 17 with
    // factors h = 2 and hmax_ = 2, 3 blocks a row are coded although blocksWide is 4.
    if (scanCount_ == 1) {
        Component& c = *scan_[0];
        uint32_t wide = (c.width + 7) / 8, high = (c.height + 7) / 8;
        for (uint32_t by = 0; by < high; ++by)
            for (uint32_t bx = 0; bx < wide; ++bx) {
                if (!DecodeBlock(c, int(bx), int(by), progressive)) return false;
                if ((bx + 1 < wide || by + 1 < high) && !afterMcu()) return false;
            }
    } else {
        for (uint32_t my = 0; my < mcusHigh_; ++my)
            for (uint32_t mx = 0; mx < mcusWide_; ++mx) {
                // An interleaved MCU holds h * v blocks of each component in turn, row by row,
                // padding included.
                for (int i = 0; i < scanCount_; ++i) {
                    Component& c = *scan_[i];
                    for (int v = 0; v < c.v; ++v)
                        for (int h = 0; h < c.h; ++h)
                            if (!DecodeBlock(c, int(mx) * c.h + h, int(my) * c.v + v, progressive))
                                return false;
                }
                if ((mx + 1 < mcusWide_ || my + 1 < mcusHigh_) && !afterMcu()) return false;
            }
    }
    // The last MCU did not go through afterMcu, so its bits are checked here.
    if (bits_.Overrun()) return Failed("JPEG data cut short");
    ++scans_;
    *next = end;
    return true;
}

// Runs once, after the last scan of a progressive file, because any scan may still change the
// coefficients before that.
void Decoder::InverseAll()
{
    for (int i = 0; i < count_; ++i) {
        Component& c = comps_[i];
        // The quantiser of the component's last scan stands for all.
        for (int k = 0; k < 64; ++k)
            c.scale[k] = float(quant_[c.quant][k]) * jpeg::kAan[k / 8] * jpeg::kAan[k % 8] / 8;
        const size_t stride = size_t(c.blocksWide) * 8;
        float block[64];
        for (uint32_t by = 0; by < c.blocksHigh; ++by)
            for (uint32_t bx = 0; bx < c.blocksWide; ++bx) {
                const int16_t* coef = c.coefficients.data() + (size_t(by) * c.blocksWide + bx) * 64;
                for (int k = 0; k < 64; ++k) block[k] = coef[k] * c.scale[k];
                jpeg::InverseDct(block, c.plane.data() + (size_t(by) * 8 * c.blocksWide + bx) * 8,
                                 stride);
            }
        c.coefficients.clear();
        // Clearing alone keeps the memory; this asks for its release before Output allocates the
        // picture.
        c.coefficients.shrink_to_fit();
    }
}

// One row of a component brought to the picture's full width.
void UpsampleRow(const Component& c, int hmax, int vmax, uint32_t y, uint32_t width, uint8_t* out,
                 std::vector<int>& sums)
{
    const size_t stride = size_t(c.blocksWide) * 8;
    const int rx = hmax / c.h, ry = vmax / c.v;
    const uint32_t cw = c.width;
    // Rows outside the component repeat its first or last row. The limit is height, not blocksHigh
    // * 8, so padding rows do not bleed into the picture's edge.
    auto row = [&](int64_t r) {
        if (r < 0) r = 0;
        if (r >= int64_t(c.height)) r = int64_t(c.height) - 1;
        return c.plane.data() + size_t(r) * stride;
    };
    if (rx == 1 && ry == 1) {
        memcpy(out, row(y), width);
        return;
    }
    if (rx == 2 && ry == 1) {
        const uint8_t* s = row(y);
        for (uint32_t i = 0; i < cw; ++i) {
            // Each output sample takes three quarters of the nearer input and one quarter of the
            // next. With here 100 and left 60 the left one is (300 + 60 + 1) >> 2 = 90. At the
            // ends a sample is its own neighbour and comes out unchanged.
            int left = s[i ? i - 1 : 0], here = s[i], right = s[i + 1 < cw ? i + 1 : i];
            // The width tests matter for odd sizes: at width 101 the last of 51 samples has room
            // for one output, not two.
            if (2 * i < width) out[2 * i] = uint8_t((3 * here + left + 1) >> 2);
            if (2 * i + 1 < width) out[2 * i + 1] = uint8_t((3 * here + right + 2) >> 2);
        }
        return;
    }
    if (rx == 2 && ry == 2) {
        int64_t r = y / 2;
        const uint8_t* near = row(r);
        // An even picture row lies in the upper half of its chroma row and leans on the one above,
        // an odd row on the one below: y = 4 uses rows 2 and 1, y = 5 rows 2 and 3.
        const uint8_t* far = row(y % 2 ? r + 1 : r - 1);
        sums.resize(cw);
        // The vertical step keeps its full precision, up to 4 * 255 = 1020; the horizontal step
        // then divides by 16 for both at once. The buffer belongs to the caller and is reused from
        // row to row.
        for (uint32_t i = 0; i < cw; ++i) sums[i] = 3 * near[i] + far[i];
        for (uint32_t i = 0; i < cw; ++i) {
            int left = sums[i ? i - 1 : 0], here = sums[i], right = sums[i + 1 < cw ? i + 1 : i];
            if (2 * i < width) out[2 * i] = uint8_t((3 * here + left + 8) >> 4);
            if (2 * i + 1 < width) out[2 * i + 1] = uint8_t((3 * here + right + 7) >> 4);
        }
        return;
    }
    // Other ratios repeat samples: with rx = 4, outputs 0 to 3 all take s[0].
    const uint8_t* s = row(y / ry);
    for (uint32_t x = 0; x < width; ++x) out[x] = s[x / rx];
}

// The YCbCr to RGB products in fixed point with 16 fraction bits. Red and blue are already rounded
// to whole steps: crR[228] is 140, from 1.402 * 100. The two green parts keep their fraction, so
// that they are added before the one shift; cbG carries the rounding half for both.
struct ColourTables {
    int crR[256], cbB[256], crG[256], cbG[256];
    ColourTables()
    {
        for (int i = 0; i < 256; ++i) {
            int x = i - 128;
            crR[i] = int(1.40200 * 65536 * x + 32768) >> 16;
            cbB[i] = int(1.77200 * 65536 * x + 32768) >> 16;
            crG[i] = -int(0.71414 * 65536 * x);
            cbG[i] = -int(0.34414 * 65536 * x) + 32768;
        }
    }
};

inline uint8_t Clip(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

bool Decoder::Output(Picture& out)
{
    static const ColourTables tables;
    const bool grey = count_ == 1;
    Allocate(out, width_, height_, grey ? 1 : 3);
    // RGB by the Adobe segment's word, else by components named R, G, B; YCbCr otherwise.
    bool rgb =
        count_ == 3 && (adobe_ ? transform_ == 0
                               : comps_[0].id == 'R' && comps_[1].id == 'G' && comps_[2].id == 'B');
    bool ycck = count_ == 4 && adobe_ && transform_ == 2;
    // Holds one full-width row of each component, one after the other.
    std::vector<uint8_t> rows(size_t(width_) * count_);
    std::vector<int> sums;
    for (uint32_t y = 0; y < height_; ++y) {
        for (int i = 0; i < count_; ++i)
            UpsampleRow(comps_[i], hmax_, vmax_, y, width_, rows.data() + size_t(width_) * i, sums);
        uint8_t* px = out.Row(y);
        const uint8_t* c0 = rows.data();
        if (grey) {
            memcpy(px, c0, width_);
            continue;
        }
        const uint8_t* c1 = c0 + width_;
        const uint8_t* c2 = c1 + width_;
        const uint8_t* c3 = count_ == 4 ? c2 + width_ : nullptr;
        for (uint32_t x = 0; x < width_; ++x, px += 3) {
            int a = c0[x], b = c1[x], c = c2[x];
            if (rgb) {
                px[0] = uint8_t(a), px[1] = uint8_t(b), px[2] = uint8_t(c);
                continue;
            }
            if (count_ == 3 || ycck) {
                int r = Clip(a + tables.crR[c]);
                int g = Clip(a + ((tables.cbG[b] + tables.crG[c]) >> 16));
                int bl = Clip(a + tables.cbB[b]);
                if (count_ == 3) {
                    px[0] = uint8_t(r), px[1] = uint8_t(g), px[2] = uint8_t(bl);
                    continue;
                }
                // For four components the converted values are turned over again, which gives the
                // three inks as the file stores them; the black channel needs no conversion.
                a = 255 - r, b = 255 - g, c = 255 - bl;
            }
            int k = c3[x];
            // With an Adobe segment the inks are stored inverted, 255 meaning none, so they
            // multiply directly: 200 and 128 give 200 * 128 / 255 = 100. Without it the inks are
            // plain and are inverted first: 55 and 127 give the same 100.
            if (adobe_) {
                px[0] = uint8_t(a * k / 255), px[1] = uint8_t(b * k / 255),
                px[2] = uint8_t(c * k / 255);
            } else {
                px[0] = uint8_t((255 - a) * (255 - k) / 255);
                px[1] = uint8_t((255 - b) * (255 - k) / 255);
                px[2] = uint8_t((255 - c) * (255 - k) / 255);
            }
        }
    }
    return true;
}

// At the top of each turn, at stands on a marker or a fill byte before one. Tables may come again
// between scans, so segments are handled strictly in file order.
bool Decoder::Run(Picture& out, std::string* error)
{
    auto fail = [&]() { return Fail(error, why_); };
    if (b_.size < 4 || b_.data[0] != 0xFF || b_.data[1] != 0xD8)
        return Fail(error, "not a JPEG file");
    size_t at = 2;
    for (;;) {
        if (at + 1 >= b_.size) return Fail(error, "JPEG data cut short");
        if (b_.data[at] != 0xFF) return Fail(error, "damaged JPEG marker");
        uint8_t marker = b_.data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) break;
        if (marker == 0xD8) return Fail(error, "damaged JPEG marker");
        // These markers stand alone; reading a length after them would take the next marker's
        // bytes for one.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        uint32_t length = r_.U16(at + 2);
        // The length counts its own two bytes, so less than 2 is impossible. After this check the
        // whole segment is known to lie inside the file.
        if (!r_.ok || length < 2 || !r_.Has(at + 2, length))
            return Fail(error, "JPEG data cut short");
        size_t body = at + 4, bodyLength = length - 2;
        // Where the walk goes on by default. A scan replaces it, because its coded data follows
        // the segment and is not part of its length.
        size_t next = at + 2 + length;
        bool ok = true;
        switch (marker) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
            ok = Frame(body, uint32_t(bodyLength), marker == 0xC2);
            break;
        case 0xC4:
            ok = Tables(body, uint32_t(bodyLength));
            break;
        case 0xDB:
            ok = Quant(body, uint32_t(bodyLength));
            break;
        case 0xDD:
            if (bodyLength < 2) return Fail(error, "damaged JPEG restart interval");
            // Applies to the scans that follow; 0 turns restarts off.
            restartInterval_ = r_.U16(body);
            break;
        case 0xDA:
            ok = Scan(body, uint32_t(bodyLength), &next);
            break;
        case 0xEE:
            // The transform is the twelfth byte of the segment, hence the length asked for.
            if (bodyLength >= 12 && memcmp(b_.data + body, "Adobe", 5) == 0) {
                adobe_ = true;
                transform_ = int(r_.U8(body + 11));
            }
            break;
        // Lossless, hierarchical and arithmetic-coded frames.
        case 0xC3:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCD:
        case 0xCE:
        case 0xCF:
            return Fail(error, "JPEG coding not supported");
        // Other segments, such as comments and metadata, are skipped by their length.
        default:
            break;
        }
        if (!ok) return fail();
        at = next;
    }
    if (!frame_) return Fail(error, "no JPEG frame");
    if (!scans_) return Fail(error, "no JPEG scan");
    // Sequential planes are complete by now; progressive ones are still coefficients.
    if (progressive_) InverseAll();
    return Output(out);
}

}  // namespace

bool ReadJpeg(Bytes bytes, Picture& out, std::string* error)
{
    // The decoder holds eight Huffman tables and more within itself, over ten kilobytes, so it
    // goes on the heap rather than the stack.
    auto decoder = std::make_unique<Decoder>(bytes);
    return decoder->Run(out, error);
}

// Walks the markers as Run does but decodes nothing and allocates no picture. It succeeds only on
// reaching the end marker after a frame and a scan; info may be null and is written only then.
// Each break out of the loop means that the data ended too early.
bool CheckJpeg(Bytes bytes, JpegInfo* info, std::string* error)
{
    Reader r {bytes, false};
    if (r.U16(0) != 0xFFD8) return Fail(error, "not a JPEG file");
    JpegInfo found;
    bool frame = false, scanned = false;
    // Every 8 x 8 block of every component takes at least one bit of coded data (its DC code):
    // a frame larger than its scans could hold would make a reader allocate for a picture the
    // file does not have.
    uint64_t blocks = 0, codedBytes = 0;
    size_t at = 2;
    while (at < bytes.size) {
        if (r.U8(at) != 0xFF) return Fail(error, "damaged JPEG marker");
        uint32_t marker = r.U8(at + 1);
        if (!r.ok) break;
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            if (!frame) return Fail(error, "no JPEG frame");
            if (!scanned) return Fail(error, "no JPEG scan");
            if (codedBytes * 8 < blocks) return Fail(error, "JPEG frame larger than its data");
            if (info) *info = found;
            return true;
        }
        if (marker == 0xD8) return Fail(error, "damaged JPEG marker");
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        uint32_t length = r.U16(at + 2);
        if (!r.ok || length < 2 || !r.Has(at + 2, length)) break;
        if (marker == 0xEE && length >= 12 && memcmp(bytes.data + at + 4, "Adobe", 5) == 0)
            found.adobe = true;
        // Three codes in this range are no frames: 0xC4 brings Huffman tables, 0xC8 is reserved
        // and 0xCC sets up arithmetic coding.
        bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2)
                return Fail(error, "JPEG coding not supported");
            uint32_t bits = r.U8(at + 4);
            found.height = r.U16(at + 5);
            found.width = r.U16(at + 7);
            found.components = r.U8(at + 9);
            found.progressive = marker == 0xC2;
            if (!r.ok || length < 8) break;
            if (bits != 8 || found.width == 0 || found.height == 0 ||
                (found.components != 1 && found.components != 3 && found.components != 4))
                return Fail(error, "JPEG frame not supported");
            if (length < 8 + 3 * found.components) break;
            uint32_t hMax = 1, vMax = 1;
            for (uint32_t c = 0; c < found.components; ++c) {
                // The sampling byte of component c: past the marker, length, precision, sizes and
                // count, then one byte into its group of three.
                const uint32_t hv = r.U8(at + 11 + 3 * c);
                hMax = std::max(hMax, hv >> 4);
                vMax = std::max(vMax, hv & 15);
            }
            blocks = 0;
            for (uint32_t c = 0; c < found.components; ++c) {
                const uint32_t hv = r.U8(at + 11 + 3 * c);
                const uint64_t w =
                    (uint64_t(found.width) * std::max(1u, hv >> 4) + hMax - 1) / hMax;
                const uint64_t h =
                    (uint64_t(found.height) * std::max(1u, hv & 15) + vMax - 1) / vMax;
                // Padding blocks are not counted, so the sum stays a lower bound. At 100 x 100
                // with chroma halved both ways it is 13 * 13 + 2 * 7 * 7 = 267 blocks, for which
                // 34 bytes of coded data are the least accepted.
                blocks += ((w + 7) / 8) * ((h + 7) / 8);
            }
            frame = true;
        }
        at += 2 + length;
        if (marker != 0xDA) continue;
        if (!frame) return Fail(error, "JPEG scan before its frame");
        // Coded data: a 0xFF is followed by a stuffed 0, a restart marker or fill; anything else
        // is the next marker.
        scanned = true;
        const size_t scanStart = at;
        while (at + 1 < bytes.size) {
            if (bytes.data[at] != 0xFF) {
                ++at;
                continue;
            }
            uint8_t next = bytes.data[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else if (next == 0xFF)
                ++at;
            else
                break;
        }
        // Added up over all scans, with stuffed bytes and restart markers included, so the
        // comparison at the end errs towards accepting.
        codedBytes += at - scanStart;
        if (at + 1 >= bytes.size) break;
    }
    return Fail(error, "JPEG data cut short");
}

}  // namespace picture
