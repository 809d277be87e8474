// DXF groups (dxfgroups.h).
#include "libs/dwg/dxfgroups.h"
#include "libs/dwg/codepage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dwg::detail {

namespace {

// The 18 visible characters, CR, LF and 1A are the 21 bytes that the two recognisers compare. The
// literal's own closing 0 is the 22nd, so the writer can put all 22 straight from this array.
const char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and a 0 byte: 22 in all

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t'; }

double ParseReal(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsSpace(uint8_t(s[i]))) i++;
    if (i < s.size() && s[i] == '+') i++;
    double v = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec != std::errc()) {
        // Some writers put a comma or nothing at all; the number then reads as 0.
        return 0;
    }
    // from_chars also accepts "inf" and "nan"; they become 0, so callers get a finite number.
    return std::isfinite(v) ? v : 0;
}

// Takes digits up to the first other character, so "12.7" gives 12 without the fallback below. The
// fallback runs when no digits start the text or the number exceeds 64 bits.
int64_t ParseInt(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsSpace(uint8_t(s[i]))) i++;
    if (i < s.size() && s[i] == '+') i++;
    int64_t v = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec != std::errc()) {
        // An integer written as a real ("1.0") still reads.
        double d = ParseReal(s);
        // Converting a double outside the range of int64_t is undefined, so the bounds lie just
        // inside 2^63, about 9.22e18. Twenty nines fail as an integer, read as about 1e20 and end
        // as 0.
        return d > -9.2e18 && d < 9.2e18 ? int64_t(d) : 0;
    }
    return v;
}

// Returns 0 to 15, or -1 for a character that is no hex digit; callers test for the negative value
// before shifting it in.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// The tests run upwards and the first match wins, so each bound relies on the lower ones having
// returned: 105 must be tested before the range up to 109. In binary data the type also fixes how
// many bytes a value takes, so a changed range shifts every group read after it. Reader and writer
// share this table and must agree.
GroupType TypeOfCode(int c)
{
    if (c < 0) return GroupType::Int32;
    if (c <= 9) return GroupType::Text;
    if (c <= 59) return GroupType::Real;
    if (c <= 79) return GroupType::Int16;
    if (c <= 89) return GroupType::Int16;
    if (c <= 99) return GroupType::Int32;
    if (c <= 104) return GroupType::Text;
    if (c == 105) return GroupType::Handle;
    if (c <= 109) return GroupType::Text;
    if (c <= 149) return GroupType::Real;
    if (c <= 159) return GroupType::Real;
    if (c <= 169) return GroupType::Int64;
    if (c <= 179) return GroupType::Int16;
    if (c <= 209) return GroupType::Real;
    if (c <= 239) return GroupType::Real;
    if (c <= 269) return GroupType::Text;
    if (c <= 279) return GroupType::Int16;
    if (c <= 289) return GroupType::Int8;
    if (c <= 299) return GroupType::Bool;
    if (c <= 309) return GroupType::Text;
    if (c <= 319) return GroupType::Binary;
    if (c <= 369) return GroupType::Handle;
    if (c <= 389) return GroupType::Int16;
    if (c <= 399) return GroupType::Handle;
    if (c <= 409) return GroupType::Int16;
    if (c <= 419) return GroupType::Text;
    if (c <= 429) return GroupType::Int32;
    if (c <= 439) return GroupType::Text;
    if (c <= 449) return GroupType::Int32;
    if (c <= 459) return GroupType::Int32;
    if (c <= 469) return GroupType::Real;
    if (c <= 479) return GroupType::Text;
    if (c <= 481) return GroupType::Handle;
    if (c == 999) return GroupType::Text;
    if (c >= 1000 && c <= 1009) return c == 1004 ? GroupType::Binary : GroupType::Text;
    if (c >= 1010 && c <= 1059) return GroupType::Real;
    if (c >= 1060 && c <= 1070) return GroupType::Int16;
    if (c == 1071) return GroupType::Int32;
    return GroupType::Text;
}

// Looks at the first bytes and changes nothing. The binary mark is compared without its closing 0,
// though 22 bytes must be there, as in the constructor of DxfGroupReader.
bool LooksLikeDxf(const uint8_t* b, size_t n)
{
    if (n >= 22 && memcmp(b, kBinarySentinel, 21) == 0) return true;
    // An ASCII DXF starts with group 0 (or a comment, 999) after optional blanks.
    size_t i = 0;
    // A UTF-8 byte order mark is stepped over before the blanks; the reader's constructor does the
    // same.
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) i = 3;
    while (i < n && (IsSpace(b[i]) || b[i] == '\r' || b[i] == '\n')) i++;
    // The 0 must be followed by a line end, so a text starting with "01" does not pass as group 0.
    if (i + 1 < n && b[i] == '0' && (b[i + 1] == '\r' || b[i + 1] == '\n')) return true;
    return i + 3 < n && memcmp(b + i, "999", 3) == 0;
}

// Keeps the pointer without copying. The bytes must outlive the reader and the views that Text()
// hands out, since these point into them.
DxfGroupReader::DxfGroupReader(const uint8_t* bytes, size_t length) : p_(bytes), n_(length)
{
    if (n_ >= 22 && memcmp(p_, kBinarySentinel, 21) == 0) {
        binary_ = true;
        pos_ = 22;
        // "0 SECTION": two code bytes 0 0 from R13 on, one before.
        shortCodes_ = !(pos_ + 1 < n_ && p_[pos_] == 0 && p_[pos_ + 1] == 0);
    } else if (n_ >= 3 && p_[0] == 0xEF && p_[1] == 0xBB && p_[2] == 0xBF) {
        pos_ = 3;
    }
}

// Returns the next line without its LF and one CR before it, and moves past both: "ab\r\n" gives
// "ab". A last line without LF runs to the end of the data and leaves pos_ at n_.
std::string_view DxfGroupReader::Line()
{
    size_t start = pos_;
    const void* nl = memchr(p_ + pos_, '\n', n_ - pos_);
    size_t end = nl ? size_t(static_cast<const uint8_t*>(nl) - p_) : n_;
    pos_ = nl ? end + 1 : n_;
    size_t e = end;
    if (e > start && p_[e - 1] == '\r') e--;
    return std::string_view(reinterpret_cast<const char*>(p_ + start), e - start);
}

// Takes two lines for a group, the code and the value. Comment groups are read whole and dropped,
// so callers do not see code 999.
bool DxfGroupReader::ReadAscii()
{
    for (;;) {
        if (pos_ >= n_) return false;
        std::string_view codeLine = Line();
        size_t i = 0;
        while (i < codeLine.size() && IsSpace(uint8_t(codeLine[i]))) i++;
        size_t j = codeLine.size();
        while (j > i && IsSpace(uint8_t(codeLine[j - 1]))) j--;
        // A blank last line after the final group is the end of the data, not a group with an
        // unreadable code.
        if (i == j && pos_ >= n_) return false;
        int code = 0;
        auto r = std::from_chars(codeLine.data() + i, codeLine.data() + j, code);
        // The number must fill the whole trimmed line: "10" passes, "10x" fails. Once codes and
        // values are out of step nothing later can be relied on, so this fails instead of skipping
        // a line.
        if (r.ec != std::errc() || r.ptr != codeLine.data() + j)
            Fail(kDamaged, "DXF: a group code is no number (at byte %u)", unsigned(pos_));
        if (pos_ >= n_) Fail(kDamaged, "DXF: the last group has no value");
        std::string_view value = Line();
        if (code == 999) continue;  // comments
        g_.code = code;
        g_.text = value;
        g_.binary = nullptr;
        // Sets just the member that fits the type. The others keep what an earlier group left
        // there, so a caller must look at the code before using Real() or Int().
        switch (TypeOfCode(code)) {
        case GroupType::Real:
            g_.real = ParseReal(value);
            break;
        case GroupType::Int8:
        case GroupType::Int16:
        case GroupType::Int32:
        case GroupType::Int64:
        case GroupType::Bool:
            g_.integer = ParseInt(value);
            break;
        default:
            break;
        }
        return true;
    }
}

// Reads a code of one, two or three bytes, then a value whose length follows from TypeOfCode.
// There are no separators to find the way back by, so a value that is cut short ends in Fail.
bool DxfGroupReader::ReadBinary()
{
    // Compares with the bytes left instead of adding to pos_; pos_ stays at or below n_, so the
    // subtraction cannot wrap.
    auto need = [&](size_t k) {
        if (n_ - pos_ < k) Fail(kDamaged, "DXF: the binary file ends inside a group");
    };
    if (pos_ >= n_) return false;
    int code;
    if (shortCodes_) {
        need(1);
        code = p_[pos_++];
        // In the one-byte form 255 announces a two-byte code, low byte first: FF E9 03 is 0x03E9,
        // which is 1001.
        if (code == 255) {
            need(2);
            code = int16_t(p_[pos_] | (p_[pos_ + 1] << 8));
            pos_ += 2;
        }
    } else {
        need(2);
        code = int16_t(p_[pos_] | (p_[pos_ + 1] << 8));
        pos_ += 2;
    }
    g_.code = code;
    g_.binary = nullptr;
    switch (TypeOfCode(code)) {
    case GroupType::Text:
    case GroupType::Handle: {
        // Texts and handles end in a 0 byte. The view leaves that byte out and pos_ steps over it.
        const void* z = memchr(p_ + pos_, 0, n_ - pos_);
        if (!z) Fail(kDamaged, "DXF: a text of the binary file does not end");
        size_t end = size_t(static_cast<const uint8_t*>(z) - p_);
        g_.text = std::string_view(reinterpret_cast<const char*>(p_ + pos_), end - pos_);
        pos_ = end + 1;
        break;
    }
    case GroupType::Real: {
        need(8);
        double v;
        // Copied with memcpy because the value can start at any byte position, where reading
        // through a double pointer would not be allowed.
        memcpy(&v, p_ + pos_, 8);
        pos_ += 8;
        g_.real = std::isfinite(v) ? v : 0;
        break;
    }
    case GroupType::Bool:
        need(1);
        g_.integer = p_[pos_++];
        break;
    case GroupType::Int8:  // written in two bytes like the 16-bit groups
    case GroupType::Int16: {
        need(2);
        int16_t v;
        memcpy(&v, p_ + pos_, 2);
        pos_ += 2;
        g_.integer = v;
        break;
    }
    case GroupType::Int32: {
        need(4);
        int32_t v;
        memcpy(&v, p_ + pos_, 4);
        pos_ += 4;
        g_.integer = v;
        break;
    }
    case GroupType::Int64: {
        need(8);
        int64_t v;
        memcpy(&v, p_ + pos_, 8);
        pos_ += 8;
        g_.integer = v;
        break;
    }
    case GroupType::Binary: {
        need(1);
        // One length byte, so a chunk has at most 255 bytes. chunk_ is reused, so the pointer in
        // g_ shows these bytes only until the next chunk is read.
        size_t len = p_[pos_++];
        need(len);
        chunk_.assign(p_ + pos_, p_ + pos_ + len);
        pos_ += len;
        g_.binary = &chunk_;
        g_.text = std::string_view();
        break;
    }
    }
    return true;
}

// The single way forward. The end is remembered in ended_, so further calls keep returning false
// and read nothing more.
bool DxfGroupReader::Next()
{
    if (back_) {
        back_ = false;
        // Callers also use Back() after a Next() that failed. Returning !ended_ keeps the answer
        // false then, instead of delivering an old group as new.
        return !ended_;
    }
    if (ended_) return false;
    bool ok = binary_ ? ReadBinary() : ReadAscii();
    if (!ok || (g_.code == 0 && g_.text == "EOF")) {
        // True when "0 EOF" was met, false when the bytes simply ran out. DxfReader::Read tells a
        // cut binary file by this.
        sawEof_ = ok;
        ended_ = true;
        return false;
    }
    return true;
}

// Compares the code first, then the text without outer blanks; upper and lower case differ.
bool DxfGroupReader::Is(int code, const char* text) const
{
    if (g_.code != code) return false;
    std::string_view t = g_.text;
    while (!t.empty() && IsSpace(uint8_t(t.back()))) t.remove_suffix(1);
    while (!t.empty() && IsSpace(uint8_t(t.front()))) t.remove_prefix(1);
    return t == text;
}

// Skips blanks and stops at the first other character that is no hex digit: "1F" gives 31. Text
// without digits gives 0, and so does one with more than 16 digits, which would not fit in 64
// bits.
Handle DxfGroupReader::HexHandle() const
{
    Handle h = 0;
    int digits = 0;
    for (char c : g_.text) {
        int v = HexValue(c);
        if (v < 0) {
            if (c == ' ') continue;
            break;
        }
        if (++digits > 16) return 0;
        h = (h << 4) | Handle(v);
    }
    return h;
}

// Takes the raw chunk of a binary file, or pairs of hex digits of an ASCII one: "0AFF" adds 0A and
// FF. An odd last digit is dropped, and the first pair that is not hex ends the chunk.
void DxfGroupReader::AppendBinary(Vec<uint8_t>& out) const
{
    if (g_.binary) {
        out.insert(out.end(), g_.binary->begin(), g_.binary->end());
        return;
    }
    std::string_view t = g_.text;
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        int hi = HexValue(t[i]), lo = HexValue(t[i + 1]);
        if (hi < 0 || lo < 0) break;
        out.push_back(uint8_t(hi << 4 | lo));
    }
}

// ---- writing ----

DxfGroupWriter::DxfGroupWriter(Vec<uint8_t>& out, bool binary, bool r12, int precision,
                               int32_t fromCodePage, int32_t toCodePage, bool sentinel)
    : out_(out),
      binary_(binary),
      r12_(r12),
      precision_(precision),
      from_(fromCodePage),
      to_(toCodePage)
{
    if (binary_ && sentinel) Put(kBinarySentinel, 22);
}

// With r12_ set, a binary code from 0 to 254 takes one byte; others get 255 and then two bytes,
// the form ReadBinary undoes. In ASCII the code is right-aligned to three places, so 0 becomes two
// blanks and a 0.
void DxfGroupWriter::Code(int code)
{
    if (binary_) {
        if (r12_) {
            if (code >= 0 && code < 255) {
                out_.push_back(uint8_t(code));
                return;
            }
            out_.push_back(255);
        }
        int16_t c = int16_t(code);
        Put(reinterpret_cast<const char*>(&c), 2);
        return;
    }
    char buf[16];
    int n = snprintf(buf, sizeof buf, "%3d\r\n", code);
    Put(buf, size_t(n));
}

// Converts to the target code page first and escapes afterwards, so the escapes are made on the
// bytes that are really written.
void DxfGroupWriter::Text(int code, const char* text, size_t length)
{
    scratch_.clear();
    ConvertText(text, length, from_, to_, &scratch_);
    // A value is one line: control characters (line breaks among them) are written as a caret
    // and a letter, the caret itself as a caret and a blank.
    bool plain = true;
    for (char c : scratch_)
        if (c == '^' || uint8_t(c) < 32) plain = false;
    if (!plain) {
        Str escaped;
        for (char c : scratch_) {
            if (c == '^') {
                escaped.append("^ ");
            } else if (uint8_t(c) < 32) {
                escaped.push_back('^');
                // Adding 64 turns a control character into its letter: a line feed, 10, becomes
                // 74, so "^J" is written. DxfReader::Txt undoes this.
                escaped.push_back(char(c + '@'));
            } else {
                escaped.push_back(c);
            }
        }
        scratch_.swap(escaped);
    }
    Code(code);
    Put(scratch_.data(), scratch_.size());
    if (binary_)
        out_.push_back(0);
    else
        Put("\r\n", 2);
}

void DxfGroupWriter::Text(int code, const char* text) { Text(code, text, strlen(text)); }

// A value that is not finite is written as 0, as the reader would take it.
void DxfGroupWriter::Real(int code, double v)
{
    if (!std::isfinite(v)) v = 0;
    Code(code);
    if (binary_) {
        Put(reinterpret_cast<const char*>(&v), 8);
        return;
    }
    char buf[40];
    int n;
    if (precision_ >= 17) {
        // Without a precision to_chars gives the shortest text that reads back as the same double:
        // 0.1 stays "0.1", while 1 comes out as "1" and gets ".0" below.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        n = int(r.ptr - buf);
        // DXF readers want a decimal point in a real.
        bool point = false;
        for (int i = 0; i < n; i++)
            if (buf[i] == '.' || buf[i] == 'e' || buf[i] == 'E') point = true;
        if (!point) {
            buf[n++] = '.';
            buf[n++] = '0';
        }
    } else {
        n = snprintf(buf, sizeof buf, "%.*g", precision_, v);
    }
    Put(buf, size_t(n));
    Put("\r\n", 2);
}

// In binary form the width must be the one ReadBinary expects for this code, so it comes from
// TypeOfCode and not from the size of v; higher bits that do not fit are cut off.
void DxfGroupWriter::Int(int code, int64_t v)
{
    Code(code);
    if (binary_) {
        switch (TypeOfCode(code)) {
        case GroupType::Bool:
            out_.push_back(uint8_t(v));
            return;
        case GroupType::Int8:
        case GroupType::Int16: {
            int16_t x = int16_t(v);
            Put(reinterpret_cast<const char*>(&x), 2);
            return;
        }
        case GroupType::Int64:
            Put(reinterpret_cast<const char*>(&v), 8);
            return;
        default: {
            int32_t x = int32_t(v);
            Put(reinterpret_cast<const char*>(&x), 4);
            return;
        }
        }
    }
    char buf[32];
    int n = snprintf(buf, sizeof buf, "%6lld\r\n", static_cast<long long>(v));
    Put(buf, size_t(n));
}

// The three coordinates use codes ten apart: code 11 writes 11, 21 and 31.
void DxfGroupWriter::Point(int code, Vec3 p)
{
    Real(code, p.x);
    Real(code + 10, p.y);
    Real(code + 20, p.z);
}

void DxfGroupWriter::Point2(int code, Vec2 p)
{
    Real(code, p.x);
    Real(code + 10, p.y);
}

// A handle is text in both forms, upper-case hex without leading zeros, and in binary it ends in a
// 0 byte like other texts.
void DxfGroupWriter::Hex(int code, Handle h)
{
    char buf[24];
    int n = snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
    Code(code);
    Put(buf, size_t(n));
    if (binary_)
        out_.push_back(0);
    else
        Put("\r\n", 2);
}

// Splits the data into groups of at most 127 bytes under the same code: 300 bytes give 127, 127
// and 46. In ASCII that is at most 254 hex digits a line. Empty data writes no group.
void DxfGroupWriter::Bytes(int code, const uint8_t* data, size_t length)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < length; i += 127) {
        size_t k = std::min<size_t>(127, length - i);
        Code(code);
        if (binary_) {
            out_.push_back(uint8_t(k));
            out_.insert(out_.end(), data + i, data + i + k);
            continue;
        }
        for (size_t j = 0; j < k; j++) {
            out_.push_back(uint8_t(kHex[data[i + j] >> 4]));
            out_.push_back(uint8_t(kHex[data[i + j] & 15]));
        }
        Put("\r\n", 2);
    }
}

// Takes radians and writes degrees; DxfReader multiplies by kDeg on the way back.
void DxfGroupWriter::Angle(int code, double radians) { Real(code, radians * 180.0 / kPi); }

}  // namespace dwg::detail
