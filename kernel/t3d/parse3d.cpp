/*
 * Turns the parenthesised text of a Viz3I model into entities hung under the current root block.
 * Parse3D loads the file and passes its bytes to Parse3DText, which makes sure there is a root
 * block and runs a Reader over the text. The Reader moves one position forward through the bytes:
 * ReadInto takes the opening parenthesis, keyword and name, a reader per kind takes the body, and
 * CloseEntity takes the closing parenthesis. Nested blocks wait on an explicit stack until their
 * closing parenthesis. Errors are reported against the scanner's file name and line, and reading
 * goes on where it can.
 */
#include "kernel/t3d/parse3d.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/scan.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/viz3i.h"

ZR_SOURCE_NAME("kernel/t3d/parse3d");

namespace {

// Peek gives bytes as 0 to 255, so -1 cannot be mistaken for a character.
constexpr int kEnd = -1;
constexpr size_t kKeywordMax = 199;
// The scanner's longest string.
constexpr size_t kNameMax = 1023;

const char* const kEndOfFile = "unexpected end of file";

// Owned holds an entity until release() hands it to the block it is appended to, so one that is
// never appended is freed.
struct EntityDeleter {
    void operator()(Viz3IEntity* e) const { FreeViz3IEntity(e); }
};
using Owned = std::unique_ptr<Viz3IEntity, EntityDeleter>;

struct StrSeqDeleter {
    void operator()(strseq* s) const { DeleteStrSeq(s); }
};

struct FileCloser {
    void operator()(FILE* f) const { FClose(f); }
};

// Blanks between tokens include the no-break space 0xA0 but not vertical tab or form feed;
// IsSpace, used before keywords and integers, has it the other way round.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0; }

// White space as the keyword and number reads of the C library see it.
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The position in the message is the scanner's, which is why this reader calls ScanNewLine for the
// line feeds it counts.
void Report(const char* message)
{
    ZrDoErrorUnlessIgnored(message, "ERROR", ScanFileName(), ScanLine());
}

void ReportExpected(const char* token)
{
    ZrDoErrorUnlessIgnored(CStrFormat("%s %s", token, "expected"), "ERROR", ScanFileName(),
                           ScanLine());
}

// The whole file in memory, read by position; a byte 0xFF reads as the end.
class Reader {
public:
    // Keeps pointers into the text without copying it, so the string must outlive the reader.
    // Either name sequence may be null, and then those names are not gathered.
    Reader(const std::string& text, double scale, strseq* blockNames, strseq* meshNames)
        : p_(reinterpret_cast<const unsigned char*>(text.data())),
          end_(p_ + text.size()),
          scale_(scale),
          blockNames_(blockNames),
          meshNames_(meshNames)
    {
    }

    void ReadInto(Viz3IEntity* root);

private:
    // Tests the end before it reads, so it may be called at any position. The bytes are unsigned,
    // which keeps characters from 0x80 up from turning negative.
    int Peek() const { return p_ == end_ || *p_ == 0xFF ? kEnd : *p_; }
    size_t Left() const { return static_cast<size_t>(end_ - p_); }

    // Line feeds skipped here count for the messages.
    void SkipBlanks()
    {
        for (int c; (c = Peek()) != kEnd && IsBlank(c); ++p_)
            if (c == '\n') ScanNewLine();
    }
    // The next character must be c; another one is taken all the same.
    void Expect(int c, const char* token)
    {
        // Taking a wrong character keeps the reading moving past bad input; at the end nothing is
        // taken and p_ stays at end_.
        const int got = Peek();
        if (got == kEnd) {
            Report(kEndOfFile);
            return;
        }
        ++p_;
        if (got != c) ReportExpected(token);
    }
    void CloseEntity()
    {
        SkipBlanks();
        Expect(')', "')'");
        // Skipping the blanks after the parenthesis too leaves Peek on the next '(' or ')', which
        // is what the loops of ReadInto and ReadHeader test.
        SkipBlanks();
    }

    bool ReadInt(int32_t* out);
    int32_t ReadNumber();
    // A stored number in units: divided by 100000, then times the scale.
    float Value(double scale) { return static_cast<float>(ReadNumber() / 100000.0 * scale); }
    void ReadTriple(float* out, double scale);
    void ReadPoint(float* out) { ReadTriple(out, scale_); }
    void ReadNormal(float* out)
    {
        // Read with factor 1, since a direction must not take the drawing's scale, then brought to
        // unit length.
        ReadTriple(out, 1.0);
        NormalizeVec3f(out);
    }
    bool ReadKeyword(std::string* keyword);
    std::string ReadName();
    int ReadEscape();
    void SkipToEntityEnd(int depth);

    Viz3IEntity* ReadHeader(const std::string& name);
    Viz3IEntity* ReadDisk(const std::string& name);
    Viz3IEntity* ReadSphere(const std::string& name);
    Viz3IEntity* ReadSqrMesh(const std::string& name);
    Viz3IEntity* ReadMesh(const std::string& name);
    Viz3IEntity* ReadBody(const std::string& keyword, const std::string& name);

    const unsigned char* p_;
    const unsigned char* end_;
    double scale_;
    strseq* blockNames_;
    strseq* meshNames_;
};

// A decimal integer after white space; false (nothing taken but the white space) when there is
// none. Values beyond 32 bits are held at the limit.
bool Reader::ReadInt(int32_t* out)
{
    while (Peek() != kEnd && IsSpace(Peek())) ++p_;
    const unsigned char* start = p_;
    bool negative = false;
    // A sign counts only with a digit behind it. For "-x" the position goes back to the '-', so
    // the caller's next read sees it again.
    if (Peek() == '-' || Peek() == '+') {
        negative = Peek() == '-';
        ++p_;
    }
    if (!IsDigit(Peek())) {
        p_ = start;
        return false;
    }
    int64_t value = 0;
    // Digits past the limit are still taken but no longer added, so the 64-bit value cannot
    // overflow. For "99999999999" the value stops at 9999999999 after ten digits, the eleventh is
    // passed over, and the result is held at 2147483647.
    for (; IsDigit(Peek()); ++p_)
        if (value <= 2147483648LL) value = value * 10 + (*p_ - '0');
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    if (value < -2147483648LL) value = -2147483648LL;
    *out = static_cast<int32_t>(value);
    return true;
}

// A number that fails to read is 0.
int32_t Reader::ReadNumber()
{
    // On failure the offending character stays unread, so a later Expect meets it.
    int32_t value = 0;
    if (!ReadInt(&value)) Report("ParseVal: int value expected\n");
    return value;
}

// Reads "(a b c)" into out[0] to out[2]. With scale 2, "(100000 0 -50000)" gives 2, 0 and -1.
void Reader::ReadTriple(float* out, double scale)
{
    SkipBlanks();
    Expect('(', "'('");
    for (int i = 0; i < 3; ++i) out[i] = Value(scale);
    SkipBlanks();
    Expect(')', "')'");
}

// A keyword runs up to the next white space, so a quote or parenthesis directly behind it becomes
// part of it. At the end of the text the keyword is empty and the result is still true. A keyword
// that is too long has been passed over when false is returned, and the string is left empty.
bool Reader::ReadKeyword(std::string* keyword)
{
    keyword->clear();
    while (Peek() != kEnd && IsSpace(Peek())) ++p_;
    const unsigned char* start = p_;
    while (Peek() != kEnd && !IsSpace(Peek())) ++p_;
    if (static_cast<size_t>(p_ - start) > kKeywordMax) return false;
    keyword->assign(reinterpret_cast<const char*>(start), static_cast<size_t>(p_ - start));
    return true;
}

// The escape after a backslash, as the scanner reads it: \b \n \r \t, up to three octal digits,
// any other character for itself. kEnd at the end of the text.
int Reader::ReadEscape()
{
    if (Peek() == kEnd) return kEnd;
    const int c = *p_++;
    if (c == '\n') ScanNewLine();
    switch (c) {
    case 'b':
        return 8;
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        break;
    }
    if (!IsDigit(c)) return c;
    // For "\101" the value goes 1, 8, 65, the letter A. Three digits can reach 511, so the result
    // is cut to a byte.
    int value = c - '0';
    for (int i = 1; i < 3; ++i) {
        const int d = Peek();
        if (d == kEnd) return kEnd;
        // Fewer than three octal digits are reported, but the value so far is used and the
        // character that stopped the number stays unread: "\7x" gives 7, then x.
        if (!IsDigit(d) || d > '7') {
            Report("bad octal format (\\xxx where x in [0..7])");
            return value & 0xFF;
        }
        ++p_;
        value = value * 8 + (d - '0');
    }
    return value & 0xFF;
}

// The name between double quotes. A missing opening quote is reported and the name is read all
// the same up to the next double quote.
std::string Reader::ReadName()
{
    std::string name;
    SkipBlanks();
    if (Peek() == kEnd) {
        Report(kEndOfFile);
        return name;
    }
    if (*p_++ != '"') ReportExpected("char");
    for (;;) {
        if (name.size() == kNameMax) {
            Report("string too long");
            break;
        }
        // Tests the true end, not Peek, so that a byte 0xFF inside a name is reported and kept
        // while the name goes on to its closing quote.
        if (p_ == end_) {
            Report(kEndOfFile);
            break;
        }
        int c = *p_++;
        if (c == '"') break;
        if (c == '\n') ScanNewLine();
        if (c == 0xFF) Report(kEndOfFile);
        if (c == '\\') {
            c = ReadEscape();
            if (c == kEnd) {
                Report(kEndOfFile);
                break;
            }
        }
        // A zero byte, written raw or as an escape, is left out because the names are passed on as
        // C strings and would be cut there.
        if (c == 0) {
            Report("zero byte in string");
            continue;
        }
        name += static_cast<char>(c);
    }
    return name;
}

// Skips the rest of an entity up to its closing parenthesis, which stays for the caller; depth
// is the number of parentheses of the entity's body open where the reading stands.
void Reader::SkipToEntityEnd(int depth)
{
    for (int c; (c = Peek()) != kEnd; ++p_) {
        if (c == '\n') ScanNewLine();
        // Quoted text is passed over as a whole, so parentheses inside a name do not change the
        // depth. A backslash takes the next character with it, which keeps an escaped quote from
        // ending the string. The outer loop's step then passes the closing quote.
        if (c == '"') {
            for (++p_; p_ != end_ && *p_ != '"'; ++p_) {
                if (*p_ == '\n') ScanNewLine();
                if (*p_ == '\\' && p_ + 1 != end_) ++p_;
            }
            if (p_ == end_) return;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // At depth 0 this parenthesis belongs to the entity itself. Starting from 0, "(1 2) )"
            // goes to 1, back to 0, and stops on the last one, ready for CloseEntity.
            if (depth == 0) return;
            --depth;
        }
    }
}

// The body is a run of ("first" "second") pairs. Both sequences grow together, so equal positions
// belong to the same pair, even when a name was malformed and came back empty or shortened.
Viz3IEntity* Reader::ReadHeader(const std::string& name)
{
    std::unique_ptr<strseq, StrSeqDeleter> first(NewStrSeq(4)), second(NewStrSeq(4));
    SkipBlanks();
    while (Peek() == '(') {
        ++p_;
        AppendStrSeq(first.get(), ReadName().c_str());
        AppendStrSeq(second.get(), ReadName().c_str());
        CloseEntity();
    }
    return NewViz3IHeader(name.c_str(), first.get(), second.get());
}

Viz3IEntity* Reader::ReadDisk(const std::string& name)
{
    float centre[3];
    ReadPoint(centre);
    // The number is divided by 100000 but does not take scale_, unlike the radius in ReadSphere.
    const double radius = ReadNumber() / 100000.0;
    return NewViz3IDisk(name.c_str(), centre, radius);
}

Viz3IEntity* Reader::ReadSphere(const std::string& name)
{
    float centre[3];
    ReadPoint(centre);
    const double radius = ReadNumber() / 100000.0 * scale_;
    return NewViz3ISphere(name.c_str(), centre[0], centre[1], centre[2], radius);
}

Viz3IEntity* Reader::ReadSqrMesh(const std::string& name)
{
    int32_t v[4] = {0, 0, 0, 0};  // mCount, mClosed, nCount, nClosed
    bool read = true;
    // ReadInt stands before && so that all four numbers are tried even after one has failed; a
    // failed one stays 0.
    for (int32_t& value : v) read = ReadInt(&value) && read;
    if (!read) Report("ParseSqrMesh: mCount and nCount expected");
    const int32_t mCount = v[0], nCount = v[2];
    // Multiplied in 64 bits: 100000 x 100000 would overflow 32 bits before the test against the
    // file size could refuse it.
    const int64_t room = static_cast<int64_t>(mCount) * nCount;
    // Every point stored needs at least a byte of the file.
    if (mCount < 0 || nCount < 0 || room > static_cast<int64_t>(Left())) {
        Report(CStrFormat("ParseSqrMesh: %d x %d points do not fit the file", mCount, nCount));
        SkipToEntityEnd(0);
        return nullptr;
    }
    // Filled with zeros, so a file with fewer points than mCount x nCount leaves the rest at the
    // origin.
    std::vector<float> points(static_cast<size_t>(room) * 3, 0.0f);
    size_t next = 0;
    for (;;) {
        SkipBlanks();
        const int c = Peek();
        if (c == kEnd) {
            Report(kEndOfFile);
            break;
        }
        if (c == ')') break;
        float point[3];
        ReadPoint(point);
        // Points beyond mCount x nCount are read and left out.
        if (next < points.size()) {
            points[next] = point[0], points[next + 1] = point[1], points[next + 2] = point[2];
            next += 3;
        }
    }
    return NewViz3ISqrMesh(name.c_str(), mCount, nCount, v[1], v[3], points.data(), nullptr);
}

// Reads np and nv, then parenthesised lists: np corner counts, the vertex indices of all polygons
// in a row, nv vertices and, if present, nv normals. Sizes are held against the bytes left before
// memory is taken for them. A null result means the mesh was skipped, with the position at the
// entity's closing parenthesis if the text is well formed.
Viz3IEntity* Reader::ReadMesh(const std::string& name)
{
    int32_t np = 0, nv = 0;
    const bool readNp = ReadInt(&np);
    const bool readNv = ReadInt(&nv);
    if (!readNp || !readNv) Report("ParseMesh: np and nv expected");
    // Counts and indices each take at least a digit and a blank of the file, points at least
    // "(0 0 0)".
    if (np < 0 || nv < 0 || static_cast<uint64_t>(np) * 2 > Left() ||
        static_cast<uint64_t>(nv) * 7 > Left()) {
        Report(CStrFormat("ParseMesh: mesh %s skipped: counts %d and %d do not fit the file",
                          name.c_str(), np, nv));
        SkipToEntityEnd(0);
        return nullptr;
    }
    std::vector<int32_t> counts(static_cast<size_t>(np));
    SkipBlanks();
    Expect('(', "'('");
    int64_t corners = 0;
    for (int32_t& count : counts) {
        if (!ReadInt(&count)) Report("ParseMesh: nvert entry expected\n");
        // The sum is tested after every count, so it never runs far past the file and the index
        // array below stays within half the bytes left. Counts 3 and 4 make 7 corners, which need
        // at least 14 bytes.
        corners += count < 0 ? 0 : count;
        if (count < 0 || corners * 2 > static_cast<int64_t>(Left())) {
            Report(CStrFormat("ParseMesh: mesh %s skipped: corner count %d", name.c_str(), count));
            // Depth 1, because the list of counts is still open and its parenthesis must not be
            // taken for the end of the mesh.
            SkipToEntityEnd(1);
            return nullptr;
        }
    }
    SkipBlanks();
    Expect(')', "')'");
    SkipBlanks();
    Expect('(', "'('");
    // Starts as zeros, so an index that cannot be read is reported and stays 0.
    std::vector<int32_t> indices(static_cast<size_t>(corners));
    for (int32_t& index : indices)
        if (!ReadInt(&index)) Report("ParseMesh: 4 group of indices expected\n");
    SkipBlanks();
    Expect(')', "')'");
    SkipBlanks();
    Expect('(', "'('");
    std::vector<float> vertices(static_cast<size_t>(nv) * 3);
    for (size_t i = 0; i < vertices.size(); i += 3) {
        ReadPoint(&vertices[i]);
        // The model is mirrored in z while the order of the corners is kept, which turns the
        // geometric normal of a polygon around. The sign changes of the normals below match this,
        // so the two must be changed together.
        vertices[i + 2] = -vertices[i + 2];
    }
    SkipBlanks();
    Expect(')', "')'");
    SkipBlanks();
    std::vector<float> normals;
    // The normals are optional: a '(' here opens their list, while the mesh's own ')' means there
    // are none and null is passed on.
    if (Peek() == '(') {
        ++p_;
        normals.resize(vertices.size());
        for (size_t i = 0; i < normals.size(); i += 3) {
            ReadNormal(&normals[i]);
            // A mirrored and then reversed normal: (x, y, z) becomes (x, y, -z) by the mirror in z
            // and (-x, -y, z) by the reversal.
            normals[i] = -normals[i];
            normals[i + 1] = -normals[i + 1];
        }
        SkipBlanks();
        Expect(')', "')'");
    }
    // Tested after the whole body has been read, so a skipped mesh needs no SkipToEntityEnd and
    // the caller can close the entity as usual.
    for (int32_t index : indices)
        if (index < 0 || index >= nv) {
            Report(CStrFormat("ParseMesh: mesh %s skipped: index %d not below nv %d", name.c_str(),
                              index, nv));
            return nullptr;
        }
    Viz3IEntity* mesh = NewViz3IMesh(name.c_str(), np, counts.data(), indices.data(), nv,
                                     vertices.data(), normals.empty() ? nullptr : normals.data());
    if (mesh && meshNames_) AppendStrSeq(meshNames_, name.c_str());
    return mesh;
}

// Handles the kinds without children. Block is missing here because ReadInto must keep it open
// while its children are read.
Viz3IEntity* Reader::ReadBody(const std::string& keyword, const std::string& name)
{
    if (keyword == "Header") return ReadHeader(name);
    if (keyword == "Disk") return ReadDisk(name);
    if (keyword == "Mesh") return ReadMesh(name);
    if (keyword == "SqrMesh") return ReadSqrMesh(name);
    if (keyword == "Sphere") return ReadSphere(name);
    Report("Entity expected");
    return nullptr;
}

// The entities of the file, appended to the root block. Blocks are read with a stack of the
// blocks open, so that no nesting depth exhausts the program's stack.
void Reader::ReadInto(Viz3IEntity* root)
{
    std::vector<Owned> open;
    // The block that receives the next finished entity: the innermost open one, or the root, which
    // this reader does not own.
    auto container = [&]() { return open.empty() ? root : open.back().get(); };
    SkipBlanks();
    if (Peek() == kEnd) Report(kEndOfFile);
    std::string keyword;
    for (;;) {
        if (Peek() == '(') {
            ++p_;
            if (!ReadKeyword(&keyword)) {
                Report(CStrFormat("Parse3D: keyword longer than %d characters",
                                  static_cast<int>(kKeywordMax)));
                SkipToEntityEnd(0);
                CloseEntity();
                continue;
            }
            const std::string name = ReadName();
            if (keyword == "Block") {
                float position[3];
                ReadPoint(position);
                SkipBlanks();
                // The block joins its parent only when it closes. Its closing parenthesis comes
                // after the children, so there is no CloseEntity here.
                open.emplace_back(NewViz3IBlock(name.c_str(), position));
                continue;
            }
            Owned entity(ReadBody(keyword, name));
            if (entity) AppendViz3IBlock(container(), entity.release());
            CloseEntity();
            continue;
        }
        // The end of a block's list of children, or of the file's entities.
        if (open.empty()) break;
        // Popped before the append, so that container() names the parent and not the block itself.
        // Names are recorded as blocks close, inner before outer: b inside a gives b, a. If the
        // text ends early, the blocks still open come through here one after another, and each is
        // reported and kept.
        Owned block = std::move(open.back());
        open.pop_back();
        if (blockNames_) AppendStrSeq(blockNames_, block->name.c_str());
        AppendViz3IBlock(container(), block.release());
        CloseEntity();
    }
}

// The file's bytes as the text-mode read gives them.
bool ReadWholeFile(FILE* file, std::string* text)
{
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text->append(buffer, n);
    return !std::ferror(file);
}

}  // namespace

void Parse3D(const char* fileName, double scale, strseq* blockNames, strseq* meshNames)
{
    if (!fileName) return;
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, fileName);
    std::unique_ptr<FILE, FileCloser> file(FOpenStd(expanded, "r"));
    // The current tree has not been touched yet, so a file that cannot be opened leaves it as it
    // was.
    if (!file) {
        ZR_ERROR("ERROR", "Parse3D: can't open %s", expanded);
        return;
    }
    std::string text;
    ReadWholeFile(file.get(), &text);
    // The text is in memory by now, so the file is not held open during the parse. Messages get
    // the name as it was passed in, not the expanded path.
    file.reset();
    Parse3DText(text, fileName, scale, blockNames, meshNames);
}

void Parse3DText(const std::string& text, const char* name, double scale, strseq* blockNames,
                 strseq* meshNames)
{
    // Declared before the keeper and therefore destroyed after it, so the name given to ScanBegin
    // stays valid until the keeper is gone.
    const std::string scanName = name ? name : "";
    ScanStateKeeper keeper;
    ScanBegin(scanName.c_str());

    Viz3IEntity* root = GetViz3IRoot();
    // New entities need a root block to hang under. A current tree of another kind is not dropped
    // but becomes a child of the fresh root; an existing root block is reused, so reading several
    // files gathers them in one tree.
    if (!IsViz3IRootBlock(root)) {
        const float origin[3] = {0, 0, 0};
        Viz3IEntity* fresh = NewViz3IRootBlock("root", origin);
        if (root) AppendViz3IBlock(fresh, root);
        SetViz3IRoot(fresh);
        root = fresh;
    }
    Reader(text, scale, blockNames, meshNames).ReadInto(root);
}
