// DXF groups, ASCII and binary: a group code and its value, typed by the code's range. The
// reader gives one group at a time (and one back); the writer puts them out in either form.
#pragma once

#include "libs/dwg/codec.h"

#include <string_view>

namespace dwg::detail {

enum class GroupType : uint8_t {
    Text,
    Real,
    Int8,
    Int16,
    Int32,
    Int64,
    Bool,
    Binary,
    Handle
};
GroupType TypeOfCode(int code);

struct Group {
    int code = 0;
    std::string_view text;  // texts, handles and (ASCII) binary chunks as hex
    double real = 0;
    int64_t integer = 0;
    Vec<uint8_t>* binary = nullptr;  // binary chunks of a binary file
};

class DxfGroupReader {
public:
    DxfGroupReader(const uint8_t* bytes, size_t length);
    bool Binary() const { return binary_; }
    // The next group; false at the end of the data or at "0 EOF".
    bool Next();
    // Gives the group just read back: the next Next() delivers it again.
    void Back() { back_ = true; }
    const Group& Current() const { return g_; }
    int Code() const { return g_.code; }
    std::string_view Text() const { return g_.text; }
    double Real() const { return g_.real; }
    int64_t Int() const { return g_.integer; }
    Handle HexHandle() const;
    // The bytes of a binary chunk (hex in ASCII files), appended.
    void AppendBinary(Vec<uint8_t>& out) const;
    bool Is(int code, const char* text) const;
    size_t Offset() const { return pos_; }
    bool SawEof() const { return sawEof_; }

private:
    bool ReadAscii();
    bool ReadBinary();
    std::string_view Line();

    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    bool binary_ = false;
    bool shortCodes_ = false;  // binary DXF before R13: one-byte codes
    bool back_ = false;
    bool ended_ = false;
    bool sawEof_ = false;
    Group g_;
    Vec<uint8_t> chunk_;
};

class DxfGroupWriter {
public:
    // `sentinel`: the binary file's first bytes are written (by the writer of the file's start).
    DxfGroupWriter(Vec<uint8_t>& out, bool binary, bool r12, int precision, int32_t fromCodePage,
                   int32_t toCodePage, bool sentinel = true);
    void Text(int code, const char* text, size_t length);
    void Text(int code, const Str& text) { Text(code, text.data(), text.size()); }
    void Text(int code, const char* text);
    void Real(int code, double v);
    void Int(int code, int64_t v);
    void Point(int code, Vec3 p);
    void Point2(int code, Vec2 p);
    void Hex(int code, Handle h);
    void Bytes(int code, const uint8_t* data, size_t length);
    void Angle(int code, double radians);

private:
    void Code(int code);
    void Put(const char* s, size_t n) { out_.insert(out_.end(), s, s + n); }

    Vec<uint8_t>& out_;
    bool binary_, r12_;
    int precision_;
    int32_t from_, to_;
    Str scratch_;
};

}  // namespace dwg::detail
