// Block compressor. The encoder is greedy with one step of lazy matching, single hash candidates
// and a backward extension of matches into the gathered literals; its choices decide the stored
// bytes, so every step follows the stream format exactly. The decoder needs no history ring of
// its own: the output buffer is the history, and places before its start read as the zeros of a
// fresh ring.
#include "kernel/core/compressor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

ZR_SOURCE_NAME("kernel/custom/exchange/compressor");

namespace {

constexpr int kLzMin = 4;
constexpr int kMaxMatchOver = 517;
constexpr int kMaxMatch = kLzMin + kMaxMatchOver;
constexpr int kMaxRaw = 64;
constexpr uint32_t kRingSize = 65536;
constexpr uint32_t kRingMask = kRingSize - 1;
constexpr int kSymbols = 274;
constexpr int kSymUpdate = 272;
constexpr int kSymEnd = 273;
constexpr int kHashSize = 32768;
constexpr uint16_t kEmpty = 0xFFFF;
constexpr int kUpdateInterval = 4096;
constexpr int kGroups = 16;
constexpr int kMaxGroupBits = 8;
constexpr int kMaxPlaces = 528;

// First m of each length class with extra bits (symbols 264 to 271 carry 1 to 8 extra bits).
constexpr int kLengthBase[9] = {8, 10, 14, 22, 38, 70, 134, 262, 518};
// Per length symbol (256 to 271): its first m and the extra bits after it.
constexpr int16_t kMatchBase[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 14, 22, 38, 70, 134, 262};
constexpr uint8_t kMatchExtraBits[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
// Per distance class: its first distance and the low bits after it.
constexpr uint32_t kDistanceBase[8] = {0, 512, 1024, 2048, 4096, 8192, 16384, 32768};
constexpr uint8_t kDistanceBits[8] = {9, 9, 10, 11, 12, 13, 14, 15};

constexpr int kInitialBits[kGroups] = {2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5};

// The failed checks of the coders go to the assertion report with the check's text.
#define COMPRESSOR_CHECK(cond)                        \
    do {                                              \
        if (!(cond)) ZR_ERROR("ASSERT", "%s", #cond); \
    } while (0)

struct InitialOrder {
    int16_t order[kSymbols];
    InitialOrder()
    {
        int n = 0;
        for (int s = 256; s < 272; ++s) order[n++] = static_cast<int16_t>(s);
        for (int s : {0, 32, 48, 255}) order[n++] = static_cast<int16_t>(s);
        for (int s = 1; s < 255; ++s)
            if (s != 32 && s != 48) order[n++] = static_cast<int16_t>(s);
        order[n++] = kSymUpdate;
        order[n++] = kSymEnd;
    }
};

const InitialOrder& Initial()
{
    static const InitialOrder initial;
    return initial;
}

// Symbols by count, larger first, ties by the larger symbol: a radix sort over the count's two
// bytes, low byte first, starting from the symbols in falling order (each pass keeps ties in
// their order). A comparison sort stumbles over its own branches here, once per update.
void SortSymbols(const int16_t* counts, int16_t* order)
{
    int16_t falling[kSymbols];
    for (int s = 0; s < kSymbols; ++s) falling[s] = static_cast<int16_t>(kSymbols - 1 - s);
    const int16_t* from = falling;
    int16_t between[kSymbols];
    for (int shift = 0; shift < 16; shift += 8) {
        int16_t* to = shift == 0 ? between : order;
        // Digits inverted, so that larger counts come first; the sign bit flipped, so that a
        // count a damaged stream drove below 0 comes last.
        auto digit = [&](int16_t s) {
            return 255 - (((static_cast<uint16_t>(counts[s]) ^ 0x8000u) >> shift) & 255);
        };
        int start[257] = {};
        for (int i = 0; i < kSymbols; ++i) ++start[digit(from[i]) + 1];
        for (int d = 0; d < 256; ++d) start[d + 1] += start[d];
        for (int i = 0; i < kSymbols; ++i) to[start[digit(from[i])]++] = from[i];
        from = to;
    }
}

void HalveCounts(int16_t* counts)
{
    for (int s = 0; s < kSymbols; ++s) counts[s] = static_cast<int16_t>(counts[s] >> 1);
}

int DistanceClass(uint32_t d)
{
    uint32_t q = d >> 9;
    int c = 0;
    while (q) {
        ++c;
        q >>= 1;
    }
    return c;
}

inline uint32_t Rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

uint32_t Hash5(const uint8_t* p)
{
    uint32_t h = 0;
    for (int i = 0; i < 5; ++i) h = Rotl(h ^ p[i], 5);
    return h;
}

// The hash of the window one byte on: p points at the window's first byte.
inline uint32_t MoveOn(uint32_t h, const uint8_t* p) { return Rotl(h ^ Rotl(p[0], 25) ^ p[5], 5); }

inline uint32_t Slot(uint32_t h) { return (h * 214013u + 2531011u) >> 17; }

// ---- Encoder ----

struct CodeEntry {
    int16_t length;
    uint16_t code;
};

class Encoder {
public:
    Encoder(const uint8_t* in, int32_t n) : in_(in), n_(n)
    {
        std::fill(std::begin(hash_), std::end(hash_), kEmpty);
        int bits[kGroups];
        std::copy(std::begin(kInitialBits), std::end(kInitialBits), bits);
        BuildTable(Initial().order, bits);
    }
    ~Encoder() { free(out_); }

    // The compressed bytes, handed over; null when memory ran out.
    uint8_t* Run(int32_t* size);

private:
    void Enter(uint8_t b) { ring_[bufPos_++ & kRingMask] = b; }
    void PutBits(uint32_t value, int n);
    void Flush();
    void CodeSymbol(int symbol);
    void WriteUpdate();
    void CalcHuffmanStat(int* bits, int16_t* order);
    void BuildTable(const int16_t* order, const int* bits);
    void WriteMatch(int q, int nRaw, int r, int len, uint32_t distance, int from);

    const uint8_t* in_;
    int32_t n_;
    uint8_t ring_[kRingSize] = {};
    uint32_t bufPos_ = 0;
    uint16_t hash_[kHashSize];
    uint32_t h_ = 0;
    int16_t counts_[kSymbols] = {};
    int32_t countdown_ = kUpdateInterval;
    CodeEntry table_[kSymbols];
    uint8_t* out_ = nullptr;
    size_t capacity_ = 0;
    size_t size_ = 0;
    bool failed_ = false;
    uint64_t acc_ = 0;
    int accBits_ = 0;
};

void Encoder::PutBits(uint32_t value, int n)
{
    COMPRESSOR_CHECK(n <= 32);
    acc_ = (acc_ << n) | (value & ((uint64_t(1) << n) - 1));
    accBits_ += n;
    while (accBits_ >= 8) {
        accBits_ -= 8;
        if (size_ == capacity_) {
            // Only unusual statistics outgrow the planned capacity; the buffer then grows.
            size_t larger = capacity_ + capacity_ / 2 + 64;
            auto* grown = static_cast<uint8_t*>(realloc(out_, larger));
            if (!grown) {
                failed_ = true;
                size_ = 0;
                continue;
            }
            out_ = grown;
            capacity_ = larger;
        }
        out_[size_++] = static_cast<uint8_t>(acc_ >> accBits_);
    }
}

void Encoder::Flush()
{
    if (accBits_ > 0) PutBits(0, 8 - accBits_);
}

void Encoder::BuildTable(const int16_t* order, const int* bits)
{
    for (CodeEntry& e : table_) e = CodeEntry {-1, 0};
    int pos = 0;
    for (int g = 0; g < kGroups; ++g) {
        int places = 1 << bits[g];
        for (int i = 0; i < places && pos + i < kSymbols; ++i)
            table_[order[pos + i]] = CodeEntry {static_cast<int16_t>(bits[g] + 4),
                                                static_cast<uint16_t>((g << bits[g]) | i)};
        pos += places;
    }
}

void Encoder::CodeSymbol(int symbol)
{
    COMPRESSOR_CHECK(symbol < kSymbols);
    if (--countdown_ <= 0) WriteUpdate();
    counts_[symbol] = static_cast<int16_t>(counts_[symbol] + 1);
    const CodeEntry& e = table_[symbol];
    COMPRESSOR_CHECK(e.length >= 0);
    PutBits(e.code, e.length);
}

void Encoder::WriteUpdate()
{
    countdown_ = 2;
    CodeSymbol(kSymUpdate);
    int bits[kGroups];
    int16_t order[kSymbols];
    CalcHuffmanStat(bits, order);
    BuildTable(order, bits);
    countdown_ = kUpdateInterval;
    int last = 0;
    for (int g = 0; g < kGroups; ++g) {
        COMPRESSOR_CHECK(bits[g] >= last && bits[g] <= 8);
        PutBits(0, bits[g] - last);
        PutBits(1, 1);
        last = bits[g];
    }
}

// Bit counts for the 16 groups from the symbol counts: 14 groups chosen one by one to hold
// about an even share of what is left, then the best pair for the rest.
void Encoder::CalcHuffmanStat(int* bits, int16_t* order)
{
    SortSymbols(counts_, order);
    int s[kSymbols];
    int total = 0;
    for (int i = 0; i < kSymbols; ++i) total += s[i] = counts_[order[i]];
    HalveCounts(counts_);

    int chosen = 0;
    auto insert = [&](int nBits) {
        int at = chosen;
        while (at > 0 && bits[at - 1] > nBits) {
            bits[at] = bits[at - 1];
            --at;
        }
        bits[at] = nBits;
        ++chosen;
    };

    int pos = 0;
    int done = 0;
    for (int i = 0; i < 14; ++i) {
        int avg = (total - done) / (16 - i);
        int nBits = 0, j = 0, cnt = 0, last = 0;
        for (;;) {
            int size = 1 << nBits;
            bool lastPass = false;
            if (pos + j + size > kSymbols) {
                size = kSymbols - pos;
                lastPass = true;
            }
            for (; j < size; ++j) cnt += s[pos + j];
            if (lastPass || nBits >= kMaxGroupBits || cnt > avg) break;
            last = cnt;
            ++nBits;
        }
        if (nBits > 0 && std::abs(last - avg) <= std::abs(cnt - avg))
            --nBits;
        else
            last = cnt;
        COMPRESSOR_CHECK(nBits <= 8);
        insert(nBits);
        done += last;
        pos += 1 << nBits;
    }

    int left = 0;
    for (int i = pos; i < kSymbols; ++i) left += s[i];
    int nn = 0, j = 0, bestK = 0, bestM = 0;
    int64_t bestCost = INT32_MAX;
    for (int k = 0;; ++k) {
        int size = 1 << k;
        if (pos + j + size > kSymbols) break;
        for (; j < size; ++j) nn += s[pos + j];
        int rest = kSymbols - pos - j;
        int m = 0;
        while ((1 << m) < rest) ++m;
        if (k <= 8 && m <= 8) {
            COMPRESSOR_CHECK(left >= nn);
            int64_t cost = int64_t(nn) * k + int64_t(left - nn) * m;
            if (cost >= bestCost) break;
            bestCost = cost;
            bestK = k;
            bestM = m;
        }
    }
    insert(bestK);
    insert(bestM);
}

void Encoder::WriteMatch(int q, int nRaw, int r, int len, uint32_t distance, int from)
{
    COMPRESSOR_CHECK(nRaw <= kMaxRaw);
    int m = len - kLzMin;
    COMPRESSOR_CHECK(m <= kMaxMatchOver);
    COMPRESSOR_CHECK(distance > 0 && distance < kRingSize);
    for (int i = 0; i < nRaw; ++i) CodeSymbol(in_[q + i]);
    if (m < 8) {
        CodeSymbol(256 + m);
    } else {
        int k = 0;
        while (m >= kLengthBase[k + 1]) ++k;
        CodeSymbol(264 + k);
        PutBits(static_cast<uint32_t>(m - kLengthBase[k]), k + 1);
    }
    int c = DistanceClass(distance);
    int extra = c < 2 ? 0 : c - 1;
    uint32_t base = c == 0 ? 0 : 512u << (c - 1);
    PutBits(static_cast<uint32_t>(c), 3);
    PutBits(distance - base, extra + 9);

    // The places inside the match enter the hash table; windows reaching past the end of the
    // input could never be looked up and are left out.
    int k = std::min(len - (from - r), n_ - from);
    for (int p = from; p < from + k && p + 5 <= n_; ++p) {
        h_ = MoveOn(h_, in_ + p - 1);
        hash_[Slot(h_)] = static_cast<uint16_t>((bufPos_ + (p - r)) & kRingMask);
    }
    if (r + len + 5 <= n_) h_ = MoveOn(h_, in_ + r + len - 1);
    for (int i = 0; i < len; ++i) Enter(in_[r + i]);
}

uint8_t* Encoder::Run(int32_t* size)
{
    capacity_ = static_cast<size_t>(n_) + static_cast<size_t>(n_ / 2) + 32;
    out_ = static_cast<uint8_t*>(malloc(capacity_));
    if (!out_) return nullptr;

    const uint8_t* in = in_;
    const int n = n_;
    h_ = n >= 5 ? Hash5(in) : 0;
    int q = 0;
    for (;;) {
        int left = n - q;
        if (left < 5) {
            for (int i = q; i < n; ++i) {
                Enter(in[i]);
                CodeSymbol(in[i]);
            }
            break;
        }
        int nRaw = 0;
        int rawLimit = std::min(left - 5, kMaxRaw);
        bool held = false;
        bool backward = false;
        int heldLen = 0, heldNRaw = 0;
        uint32_t heldCand = 0, heldBufPos = 0, heldHash = 0;
        for (;;) {
            int r = q + nRaw;
            uint32_t w = bufPos_ & kRingMask;
            uint32_t slot = Slot(h_);
            uint32_t cand = hash_[slot];
            hash_[slot] = static_cast<uint16_t>(w);
            int len = 0;
            if (cand != kEmpty && cand != w) {
                int d = static_cast<int>((w - cand) & kRingMask);
                int limit = std::min({d, left - nRaw, kMaxMatch});
                while (len < limit && ring_[(cand + len) & kRingMask] == in[r + len]) ++len;
                if (((cand + len) & kRingMask) == w) {
                    // The match ran into the current place: it repeats itself.
                    COMPRESSOR_CHECK(len != 0);
                    int more = std::min(kMaxMatch - len, left - nRaw - len);
                    int i = 0;
                    while (i < more && in[r + i] == in[r + i + len]) ++i;
                    len += i;
                }
                if (len >= 3) {
                    int most =
                        std::min({kMaxMatch - len, nRaw, d - len, static_cast<int>(kRingSize) - d});
                    int x = 0;
                    while (x < most && ring_[(cand - 1 - x) & kRingMask] == in[r - 1 - x]) ++x;
                    if (x > 0) {
                        nRaw -= x;
                        bufPos_ -= x;
                        cand = (cand - x) & kRingMask;
                        len += x;
                        w = bufPos_ & kRingMask;
                        r = q + nRaw;
                        h_ = Hash5(in + r);
                        backward = true;
                        COMPRESSOR_CHECK(len >= kLzMin);
                        COMPRESSOR_CHECK(len <= d);
                    }
                }
            }
            if (held) {
                if (len > heldLen) {
                    WriteMatch(q, nRaw, r, len, (w - cand) & kRingMask, r + 1);
                    q = r + len;
                } else {
                    nRaw = heldNRaw;
                    bufPos_ = heldBufPos;
                    r = q + nRaw;
                    h_ = MoveOn(heldHash, in + r);
                    WriteMatch(q, nRaw, r, heldLen, (bufPos_ - heldCand) & kRingMask, r + 2);
                    q = r + heldLen;
                }
                break;
            }
            if (len >= kLzMin) {
                if (backward) {
                    WriteMatch(q, nRaw, r, len, (w - cand) & kRingMask, r + 1);
                    q = r + len;
                    break;
                }
                held = true;
                heldLen = len;
                heldCand = cand;
                heldNRaw = nRaw;
                heldBufPos = bufPos_;
                heldHash = h_;
            }
            if (nRaw + 1 > rawLimit) {
                if (held) {
                    WriteMatch(q, nRaw, r, heldLen, (w - heldCand) & kRingMask, r + 1);
                    q = r + heldLen;
                } else {
                    if (nRaw + 5 >= left && left <= 64) {
                        for (int i = nRaw; i < left; ++i) Enter(in[q + i]);
                        nRaw = left;
                    }
                    for (int i = 0; i < nRaw; ++i) CodeSymbol(in[q + i]);
                    q += nRaw;
                }
                break;
            }
            h_ = MoveOn(h_, in + r);
            Enter(in[r]);
            ++nRaw;
        }
    }
    CodeSymbol(kSymEnd);
    Flush();
    if (failed_) return nullptr;
    *size = static_cast<int32_t>(size_);
    uint8_t* result = out_;
    out_ = nullptr;
    return result;
}

// ---- Decoder ----

struct LookupEntry {
    int16_t symbol;  // -1: a place beyond the symbols
    uint8_t length;  // bits of the whole code
};

class Decoder {
public:
    Decoder(const uint8_t* in, int32_t count) : in_(in), count_(count)
    {
        std::copy(std::begin(kInitialBits), std::end(kInitialBits), bits_);
        std::copy(std::begin(Initial().order), std::end(Initial().order), order_);
        BuildLookup();
    }

    // 1 when the stream ended with the end symbol; *written is the number of bytes produced.
    bool Run(uint8_t* out, int32_t outCount, int32_t* written);

private:
    void Refill()
    {
        while (avail_ <= 56 && pos_ < count_) {
            acc_ |= uint64_t(in_[pos_++]) << (56 - avail_);
            avail_ += 8;
        }
    }
    bool GetBits(int n, uint32_t* value)
    {
        if (avail_ < n) Refill();
        if (avail_ < n) return false;
        *value = n == 0 ? 0 : static_cast<uint32_t>(acc_ >> (64 - n));
        acc_ <<= n;
        avail_ -= n;
        return true;
    }
    void BuildLookup();
    bool ReadUpdate();

    const uint8_t* in_;
    int32_t count_;
    int32_t pos_ = 0;
    uint64_t acc_ = 0;  // unread bits at the top
    int avail_ = 0;
    int bits_[kGroups];
    int16_t order_[kSymbols];
    int16_t counts_[kSymbols] = {};
    LookupEntry lookup_[1 << 12];  // by the next 12 bits: group number and up to 8 index bits
};

void Decoder::BuildLookup()
{
    int place = 0;
    for (int g = 0; g < kGroups; ++g) {
        int b = bits_[g];
        int span = 1 << (8 - b);
        for (int i = 0; i < (1 << b); ++i, ++place) {
            LookupEntry e {static_cast<int16_t>(place < kSymbols ? order_[place] : -1),
                           static_cast<uint8_t>(4 + b)};
            LookupEntry* at = lookup_ + ((g << 8) | (i << (8 - b)));
            std::fill(at, at + span, e);
        }
    }
}

bool Decoder::ReadUpdate()
{
    SortSymbols(counts_, order_);
    HalveCounts(counts_);
    int b = 0, places = 0;
    for (int g = 0; g < kGroups; ++g) {
        for (;;) {
            uint32_t bit;
            if (!GetBits(1, &bit)) return false;
            if (bit) break;
            if (++b > kMaxGroupBits) return false;
        }
        bits_[g] = b;
        places += 1 << b;
        if (places > kMaxPlaces) return false;
    }
    BuildLookup();
    return true;
}

bool Decoder::Run(uint8_t* out, int32_t outCount, int32_t* written)
{
    // The bit reader lives in locals here: the byte stores into the output may alias anything,
    // and members would be reloaded after each of them.
    const uint8_t* const in = in_;
    const int32_t count = count_;
    int32_t pos = pos_;
    uint64_t acc = acc_;
    int avail = avail_;
    int32_t at = 0;
    // At least 56 bits while eight bytes are left: a longest symbol with its length and
    // distance takes 39, so one top-up per symbol is enough. Bits of the next byte that came
    // along sit where the next top-up puts that byte again. Past the end the reader holds
    // zeros: a symbol that used them leaves avail below 0, and the stream is damaged.
    auto refill = [&] {
        if (count - pos >= 8) {
            uint64_t next;
            memcpy(&next, in + pos, 8);
            acc |= __builtin_bswap64(next) >> avail;
            pos += (63 - avail) >> 3;
            avail |= 56;
        } else {
            while (avail <= 56 && pos < count) {
                acc |= uint64_t(in[pos++]) << (56 - avail);
                avail += 8;
            }
        }
    };
    // The next n bits (0 to 16) as a number.
    auto take = [&](int n) {
        uint32_t value = static_cast<uint32_t>((acc >> 1) >> (63 - n));
        acc <<= n;
        avail -= n;
        return value;
    };
    bool ok = false;
    for (;;) {
        refill();
        const LookupEntry e = lookup_[acc >> 52];
        if (e.symbol < 0) break;
        acc <<= e.length;
        avail -= e.length;
        if (avail < 0) break;
        const int symbol = e.symbol;
        counts_[symbol] = static_cast<int16_t>(counts_[symbol] + 1);
        if (symbol < 256) {
            if (at >= outCount) break;
            out[at++] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == kSymEnd) {
            ok = true;
            break;
        }
        if (symbol == kSymUpdate) {
            pos_ = pos;
            acc_ = acc;
            avail_ = avail;
            bool read = ReadUpdate();
            pos = pos_;
            acc = acc_;
            avail = avail_;
            if (!read) break;
            continue;
        }
        const int32_t len = kMatchBase[symbol - 256] + take(kMatchExtraBits[symbol - 256]) + kLzMin;
        const uint32_t c = take(3);
        const int32_t distance = static_cast<int32_t>(kDistanceBase[c] + take(kDistanceBits[c]));
        // The coder never writes a distance of 0: such a stream is damaged.
        if (avail < 0 || distance == 0 || len > outCount - at) break;
        const int32_t from = at - distance;
        uint8_t* to = out + at;
        if (from >= 0 && distance >= 8 && outCount - at >= len + 16) {
            // Eight bytes at a time, forward: each word read is already final when the
            // distance is at least eight. Most matches are short: the first two words go
            // without a loop. A library call would cost more.
            const uint8_t* source = out + from;
            uint64_t word;
            memcpy(&word, source, 8);
            memcpy(to, &word, 8);
            memcpy(&word, source + 8, 8);
            memcpy(to + 8, &word, 8);
            for (int32_t i = 16; i < len; i += 8) {
                memcpy(&word, source + i, 8);
                memcpy(to + i, &word, 8);
            }
        } else if (from >= 0) {
            for (int32_t i = 0; i < len; ++i) to[i] = out[from + i];
        } else {
            // Places before the start are the zeros of a fresh ring.
            for (int32_t i = 0; i < len; ++i) to[i] = from + i >= 0 ? out[from + i] : 0;
        }
        at += len;
    }
    *written = at;
    return ok;
}

void* gCurrentAcadModel = nullptr;

// The plain bytes' buffer last handed out, and the one kept for the next decompression: at
// least kKeepAtLeast and at most kKeepAtMost bytes. Only buffers of known size are kept.
constexpr int64_t kKeepAtLeast = 256 << 10;
constexpr int64_t kKeepAtMost = 64 << 20;
uint8_t* gIssued = nullptr;
int64_t gIssuedSize = 0;
uint8_t* gSpare = nullptr;
int64_t gSpareSize = 0;

// A buffer of at least `size` bytes: the kept one when it is large enough.
uint8_t* TakeBuffer(int64_t size)
{
    if (gSpare && gSpareSize >= size) {
        uint8_t* buffer = gSpare;
        gSpare = nullptr;
        gSpareSize = 0;
        return buffer;
    }
    return static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
}

CompressedBlock* NewBlock(int32_t count, int32_t uncompressedCount, uint8_t* data)
{
    auto* block = static_cast<CompressedBlock*>(malloc(sizeof(CompressedBlock)));
    if (!block) {
        free(data);
        return nullptr;
    }
    *block = CompressedBlock {count, uncompressedCount, data};
    return block;
}

int32_t ReadBigEndian(const uint8_t* p)
{
    return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) |
                                (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}

}  // namespace

int64_t MaxUncompressedSize(int64_t count)
{
    if (count <= 0) return 0;
    return (count * 8 / 24 + 1) * kMaxMatch;
}

CompressedBlock* CompressBlock(const void* bytes, int32_t length)
{
    if (length <= 0 || !bytes) return nullptr;
    auto encoder = std::unique_ptr<Encoder>(
        new (std::nothrow) Encoder(static_cast<const uint8_t*>(bytes), length));
    if (!encoder) return nullptr;
    int32_t size = 0;
    uint8_t* data = encoder->Run(&size);
    if (!data) return nullptr;
    return NewBlock(size, length, data);
}

int DecodeBlockInto(const uint8_t* data, int32_t count, uint8_t* out, int32_t outCount)
{
    if (!data || count <= 0 || !out || outCount <= 0 || outCount > MaxUncompressedSize(count))
        return 0;
    auto decoder = std::unique_ptr<Decoder>(new (std::nothrow) Decoder(data, count));
    int32_t written = 0;
    return decoder && decoder->Run(out, outCount, &written) && written == outCount ? 1 : 0;
}

int DecompressBlock(CompressedBlock* block)
{
    if (!block || block->count <= 0 || block->uncompressedCount <= 0 || !block->data) return 0;
    bool ok = false;
    uint8_t* out = nullptr;
    // A size the stream cannot reach fails before anything is allocated.
    if (block->uncompressedCount <= MaxUncompressedSize(block->count)) {
        out = TakeBuffer(block->uncompressedCount);
        ok = out && DecodeBlockInto(block->data, block->count, out, block->uncompressedCount);
    }
    if (!ok) {
        free(out);
        zprintf("  Couldn't decompress %p\n", static_cast<void*>(block));
        return 0;
    }
    ReleaseBlockData(block->data);
    block->data = out;
    block->count = 0;
    gIssued = out;
    gIssuedSize = block->uncompressedCount;
    return 1;
}

CompressedBlock* DecompressFile(const char* path)
{
    FILE* file = path ? FOpenStd(path, "rb") : nullptr;
    long length = -1;
    if (file && fseek(file, 0, SEEK_END) == 0) {
        length = ftell(file);
        fseek(file, 0, SEEK_SET);
    }
    if (!file || length <= 0) {
        if (file) FClose(file);
        zprintf("  Decompress file: Couldnt open %s\n", path ? path : "");
        return NewBlock(0, 0, nullptr);
    }
    uint8_t head[8];
    int32_t count = 0, uncompressed = 0;
    if (fread(head, 1, 8, file) == 8) {
        count = ReadBigEndian(head);
        uncompressed = ReadBigEndian(head + 4);
    }
    // Both sizes must fit the file: the compressed bytes what is left of it, the plain bytes
    // what those can produce.
    if (count <= 0 || count > length - 8 || uncompressed <= 0 ||
        uncompressed > MaxUncompressedSize(count)) {
        FClose(file);
        zprintf("  Decompress file: bad sizes in %s\n", path);
        return NewBlock(0, 0, nullptr);
    }
    auto* data = static_cast<uint8_t*>(malloc(static_cast<size_t>(count)));
    if (!data || fread(data, 1, static_cast<size_t>(count), file) != static_cast<size_t>(count)) {
        free(data);
        FClose(file);
        zprintf("  Decompress file: Couldnt read %s\n", path);
        return NewBlock(0, 0, nullptr);
    }
    FClose(file);
    CompressedBlock* block = NewBlock(count, uncompressed, data);
    if (block) DecompressBlock(block);
    return block;
}

void FreeCompressedBlock(CompressedBlock* block)
{
    if (!block) return;
    ReleaseBlockData(block->data);
    free(block);
}

void ReleaseBlockData(uint8_t* data)
{
    if (!data) return;
    if (data != gIssued || gIssuedSize < kKeepAtLeast || gIssuedSize > kKeepAtMost) {
        free(data);
        return;
    }
    free(gSpare);
    gSpare = data;
    gSpareSize = gIssuedSize;
    gIssued = nullptr;
    gIssuedSize = 0;
}

void ReleaseCompressorMemory()
{
    free(gSpare);
    gSpare = nullptr;
    gSpareSize = 0;
}

void DumpCompressedBlock(const CompressedBlock* block)
{
    if (!block) return;
    zprintf("---- Compress ----\n");
    zprintf("----   count = %d\n", block->count);
    zprintf("----   uncompressedCount = %d\n", block->uncompressedCount);
    zprintf("-------------------------\n");
}

void* GetCurrentAcadModel() { return gCurrentAcadModel; }

void PutCurrentAcadModel(void* model) { gCurrentAcadModel = model; }
