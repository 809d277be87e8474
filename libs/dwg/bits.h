// The bit streams of DWG files (R13 to 2000): values packed bit by bit, each type with its short
// forms (BS, BL, BD, DD ...), the modular numbers of the object map and object sizes (MC, MS),
// handles, and the 16-bit CRC of the sections. A read past the end throws Failure (kDamaged):
// every count taken from a file is checked against the bits left before it is used.
#pragma once

#include "libs/dwg/codec.h"

#include <cstdint>
#include <cstring>

namespace dwg::detail {

// The CRC of the file's sections and objects (the reflected 0xA001 polynomial).
uint16_t Crc16(const uint8_t* data, size_t length, uint16_t seed);

struct HandleRef {
    uint8_t code = 0;  // 2 soft owner, 3 hard owner, 4 soft pointer, 5 hard pointer, 6-C offsets
    Handle value = 0;
};

class BitReader {
public:
    BitReader(const uint8_t* data, size_t bytes) : data_(data), bits_(uint64_t(bytes) * 8) { }
    BitReader(const uint8_t* data, size_t bytes, uint64_t startBit, uint64_t endBit)
        : data_(data), bits_(std::min(endBit, uint64_t(bytes) * 8)), pos_(startBit)
    {
    }

    uint64_t Position() const { return pos_; }
    void Seek(uint64_t bit) { pos_ = bit; }
    uint64_t Left() const { return pos_ < bits_ ? bits_ - pos_ : 0; }
    void Need(uint64_t bits) const
    {
        if (bits > Left()) Fail(kDamaged, "A value runs past the end of its data");
    }
    void Limit(uint64_t endBit) { bits_ = std::min(bits_, endBit); }

    uint32_t B()
    {
        Need(1);
        uint32_t b = (data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1;
        pos_++;
        return b;
    }
    uint32_t BB() { return (B() << 1) | B(); }
    uint32_t Bits(int n)
    {
        Need(uint64_t(n));
        uint32_t v = 0;
        for (int i = 0; i < n; i++) v = (v << 1) | B();
        return v;
    }
    uint8_t RC()
    {
        Need(8);
        size_t byte = size_t(pos_ >> 3);
        int shift = int(pos_ & 7);
        uint8_t v = shift == 0 ? data_[byte]
                               : uint8_t((data_[byte] << shift) | (data_[byte + 1] >> (8 - shift)));
        pos_ += 8;
        return v;
    }
    int16_t RS()
    {
        uint8_t lo = RC(), hi = RC();
        return int16_t(uint16_t(lo | (hi << 8)));
    }
    int32_t RL()
    {
        uint32_t lo = uint16_t(RS()), hi = uint16_t(RS());
        return int32_t(lo | (hi << 16));
    }
    double RD()
    {
        uint8_t b[8];
        for (uint8_t& x : b) x = RC();
        double d;
        memcpy(&d, b, 8);
        return d;
    }
    int16_t BS();
    int32_t BL();
    double BD();
    double DD(double fallback);
    Vec2 RD2() { return {RD(), RD()}; }
    Vec3 BD3() { return {BD(), BD(), BD()}; }
    Vec2 BD2() { return {BD(), BD()}; }
    // Thickness and extrusion: from 2000 on a set bit stands for the usual value.
    double BT(bool r2000) { return r2000 && B() ? 0.0 : BD(); }
    Vec3 BE(bool r2000) { return r2000 && B() ? Vec3 {0, 0, 1} : BD3(); }
    HandleRef H();
    // A handle reference made absolute against the object's own handle.
    Handle HAbs(Handle own);
    // A text of BS length and RC bytes; 2007 keeps texts in a stream of their own (Strings)
    // as BS length and UTF-16 units, and TV reads them there as UTF-8.
    Str TV();
    void Strings(BitReader* strings) { strings_ = strings; }
    int16_t CMC() { return BS(); }
    // Modular numbers, on whole bytes.
    int64_t MC();
    uint64_t UMC();
    int32_t MS();

private:
    Str TU();

    const uint8_t* data_;
    uint64_t bits_;
    uint64_t pos_ = 0;
    BitReader* strings_ = nullptr;
};

// The text stream of 2007 data that runs from `start` to bit `end`: its last bit says whether
// there are texts, the 16 (or 32) bits before give their size. `strings` is set to them;
// returns where the rest of the data ends. A size that does not fit is kDamaged.
uint64_t SplitStrings(const uint8_t* data, size_t bytes, uint64_t start, uint64_t end,
                      BitReader& strings);
// A character appended as UTF-8.
void AppendUtf8(uint32_t c, Str& out);

class BitWriter {
public:
    explicit BitWriter(Vec<uint8_t>& out) : out_(out) { }
    uint64_t Position() const { return pos_; }

    // Bits go into the last byte while it has room; a new byte starts zero, so that only the
    // set bits are or'ed in.
    void B(uint32_t b)
    {
        const unsigned used = unsigned(pos_ & 7);
        if (used == 0)
            out_.push_back(b ? 0x80 : 0);
        else if (b)
            out_.back() = uint8_t(out_.back() | (0x80 >> used));
        pos_++;
    }
    void BB(uint32_t v) { Put(v & 3, 2); }
    // The low n bits of v (n up to 32), the highest first.
    void Bits(uint32_t v, int n)
    {
        if (n > 0) Put(v & (0xFFFFFFFFu >> (32 - n)), n);
    }
    void RC(uint8_t v) { Put(v, 8); }
    void RS(int16_t v) { Put(Le16(uint16_t(v)), 16); }
    void RL(int32_t v) { Put(Le32(uint32_t(v)), 32); }
    void RD(double d)
    {
        uint64_t u;
        memcpy(&u, &d, 8);
        Put(Le32(uint32_t(u)), 32);
        Put(Le32(uint32_t(u >> 32)), 32);
    }
    void BS(int16_t v);
    void BL(int32_t v);
    void BD(double v);
    void DD(double v, double fallback);
    void RD2(Vec2 p)
    {
        RD(p.x);
        RD(p.y);
    }
    void BD2(Vec2 p)
    {
        BD(p.x);
        BD(p.y);
    }
    void BD3(Vec3 p)
    {
        BD(p.x);
        BD(p.y);
        BD(p.z);
    }
    void BT(double t, bool r2000)
    {
        if (r2000) {
            B(t == 0.0);
            if (t == 0.0) return;
        }
        BD(t);
    }
    void BE(Vec3 e, bool r2000)
    {
        if (r2000) {
            bool usual = e.x == 0 && e.y == 0 && e.z == 1;
            B(usual);
            if (usual) return;
        }
        BD3(e);
    }
    void H(uint8_t code, Handle value);
    // Writes a 32-bit value over the 32 bits at a position written before (a size known only
    // at the end).
    void PatchRL(uint64_t at, int32_t v);
    // A text as BS length and RC bytes; with a stream of texts (2007) it goes there as BS
    // length and the UTF-16 units of the UTF-8 text, its terminator counted.
    void TV(const Str& text);
    void TV(const char* text, size_t length);
    void Strings(BitWriter* strings) { strings_ = strings; }
    void TU(const char* text, size_t length);
    // The first `bits` bits of another writer's bytes.
    void Append(const Vec<uint8_t>& bytes, uint64_t bits);
    void CMC(int16_t colour) { BS(colour); }
    // Modular numbers, on whole bytes.
    void MC(int64_t v);
    void UMC(uint64_t v);
    void MS(int32_t v);

private:
    // The low n bits of v (nothing above them), n from 1 to 56, the highest first: the last
    // byte's free bits and the new bytes in one step rather than a byte or a bit at a time.
    void Put(uint64_t v, int n)
    {
        const unsigned used = unsigned(pos_ & 7);
        int left = int(used) + n;
        uint64_t acc = v << (64 - left);
        if (used) {
            out_.back() = uint8_t(out_.back() | (acc >> 56));
            acc <<= 8;
            left -= 8;
        }
        for (; left > 0; left -= 8, acc <<= 8) out_.push_back(uint8_t(acc >> 56));
        pos_ += uint64_t(n);
    }
    // A value's bytes low first as the stream's bits, the first byte highest.
    static uint32_t Le16(uint16_t v) { return uint32_t(v >> 8 | (v & 0xFF) << 8); }
    static uint32_t Le32(uint32_t v)
    {
        return v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24;
    }
    // Four bytes as the stream's 32 bits, the first highest.
    static uint32_t Be32(const uint8_t* b)
    {
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }
    // Whole bytes, as RC one after the other would write them.
    void PutBytes(const uint8_t* bytes, size_t n);

    Vec<uint8_t>& out_;
    uint64_t pos_ = 0;
    BitWriter* strings_ = nullptr;
};

// The UTF-16 units of a UTF-8 text; a byte that begins no character is taken as Latin-1.
void Utf16Units(const char* text, size_t length, Vec<uint16_t>& units);

// Modular numbers into a plain byte vector (object map, object sizes).
void PutMC(Vec<uint8_t>& out, int64_t v);
void PutUMC(Vec<uint8_t>& out, uint64_t v);
void PutMS(Vec<uint8_t>& out, int32_t v);

}  // namespace dwg::detail
