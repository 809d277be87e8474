// Compiled copies of table-database files. The reader takes the whole copy into memory and checks
// every count and length against what is left of it, so a damaged or truncated copy is refused
// (and the text read instead) rather than read past its end.
#include "kernel/dbms/compiled.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"

// Saves parsed database tables in a binary copy beside the text file and loads them back. The copy
// starts with magic, version, the text's time and size, and a table count; the tables follow,
// integers and reals with the high byte first. Nothing in the stream marks its fields, so each
// Compile function and its Load counterpart must agree on order and width, and a layout change
// needs a new kVersion for old copies to be refused. IsCompiledDbStale compares the header with
// the text file, while LoadDataBase checks only magic and version.
ZR_SOURCE_NAME("kernel/dbms/compiled");

namespace {

constexpr int32_t kMagic = 0x08327562;
constexpr int32_t kVersion = 8;
constexpr int32_t kTableMagic = 0x0799B7CD;

// Thrown by the reader on any damage; the literal it points to outlives the throw. It never leaves
// the public functions, which answer stale or null instead.
struct Failure {
    const char* text;
};

class Input {
public:
    explicit Input(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) { }
    // Cannot wrap below zero, because pos_ moves only over bytes that Need has already granted.
    size_t Left() const { return bytes_.size() - pos_; }
    uint8_t Byte()
    {
        Need(1);
        return bytes_[pos_++];
    }
    int32_t Int()
    {
        Need(4);
        uint32_t v = 0;
        // High byte first: the bytes 00 00 01 02 give 258.
        for (int i = 0; i < 4; i++) v = (v << 8) | bytes_[pos_++];
        return static_cast<int32_t>(v);
    }
    double Real()
    {
        Need(8);
        uint64_t v = 0;
        for (int i = 0; i < 8; i++) v = (v << 8) | bytes_[pos_++];
        double d;
        // The bit pattern is copied rather than converted, so a value comes back exactly as
        // written.
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
    std::string Str()
    {
        // The length is masked with the same key as the characters, and a second xor restores it.
        // It is checked before the string is allocated, so a damaged length cannot ask for a huge
        // block.
        int32_t length = Int() ^ kDbCryptKey;
        if (length < 0 || length > kDbTextMax) throw Failure {"bad string length"};
        Need(static_cast<size_t>(length));
        std::string text(length, '\0');
        for (int32_t i = 0; i < length; i++)
            text[i] = static_cast<char>(bytes_[pos_++] ^ kDbCryptKey);
        return text;
    }
    // A count of entries that each take at least minBytes: more than the file can hold is damage.
    int32_t Count(size_t minBytes)
    {
        int32_t count = Int();
        // Dividing what is left avoids an overflow in count * minBytes: with 20 bytes left and 5
        // an entry, 4 passes and 5 is refused.
        if (count < 0 || static_cast<size_t>(count) > Left() / minBytes)
            throw Failure {"bad count"};
        return count;
    }

private:
    void Need(size_t n)
    {
        if (Left() < n) throw Failure {"unexpected end of file"};
    }
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

// Gathers the whole copy in memory, in the byte order Input reads, so the file is opened only once
// everything is ready.
class Output {
public:
    void Byte(uint8_t v) { bytes.push_back(v); }
    void Int(int32_t value)
    {
        auto v = static_cast<uint32_t>(value);
        for (int i = 3; i >= 0; i--) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Real(double d)
    {
        uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        for (int i = 7; i >= 0; i--) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Str(const char* text)
    {
        // Null is written as an empty string and therefore reads back as "", not as null.
        size_t length = text ? std::strlen(text) : 0;
        Int(static_cast<int32_t>(length) ^ kDbCryptKey);
        for (size_t i = 0; i < length; i++)
            bytes.push_back(static_cast<uint8_t>(text[i] ^ kDbCryptKey));
    }
    std::vector<uint8_t> bytes;
};

// False only when the file cannot be opened. An empty file gives no bytes, and the first read from
// Input then fails.
bool ReadWhole(const char* path, std::vector<uint8_t>& bytes)
{
    FILE* file = FOpenStd(path, "rb");
    if (file == nullptr) return false;
    uint8_t chunk[8192];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    FClose(file);
    return true;
}

StrHash* LoadNameMap(Input& in)
{
    // An entry takes at least 5 bytes: 4 for the length of an empty name and 1 for the value.
    int32_t count = in.Count(5);
    StrHash* map = NewHash(count);
    for (int32_t i = 0; i < count; i++) {
        std::string name = in.Str();
        // The byte is read as signed, so 0xFF comes back as -1.
        PutStrHash(map, name.c_str(), static_cast<int8_t>(in.Byte()));
    }
    return map;
}

// Every column lies inside the tuples' cells and belongs to one attribute: a damaged map would
// have cells read and freed outside their block, or one cell freed as two types.
void CheckColumns(const DbTable* table)
{
    int32_t cells = CountDbTupleCells(table);
    std::vector<bool> taken(static_cast<size_t>(cells > 0 ? cells : 0), false);
    const StrHash* columns = table->columns;
    // The mask is the last bucket's index, so the loop includes it.
    for (int b = 0; b <= columns->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(columns->buckets[b]); e; e = e->next) {
            // With 3 cells, the columns 0, 2 and 1 pass; 3 is out of range, and a second 1 is
            // refused because that cell is taken.
            if (e->value < 0 || e->value >= cells || taken[static_cast<size_t>(e->value)])
                throw Failure {"bad column"};
            taken[static_cast<size_t>(e->value)] = true;
        }
}

// Reads one tuple's cells in the column order the table gave once for all its tuples. The stream
// holds no type beside a cell, so each type comes from the table's own map and decides how many
// bytes are read.
DbTuple* LoadTuple(Input& in, const DbTable* table, const std::vector<std::string>& order)
{
    int32_t cells = CountDbTupleCells(table);
    auto* tuple = static_cast<DbTuple*>(std::calloc(1, sizeof(DbTuple)));
    // Zeroed cells let FreeDbTuple run on a half-read tuple, where the cells not reached are still
    // null. At least one cell is allocated, so a table without columns does not ask for zero
    // bytes.
    tuple->cells = static_cast<intptr_t*>(std::calloc(cells > 0 ? cells : 1, sizeof(intptr_t)));
    try {
        for (const std::string& name : order) {
            int32_t type = IsStrHashKey(table->types, name.c_str())
                               ? static_cast<int32_t>(GetStrHash(table->types, name.c_str()))
                               : 0;
            int32_t column = IsStrHashKey(table->columns, name.c_str())
                                 ? static_cast<int32_t>(GetStrHash(table->columns, name.c_str()))
                                 : -1;
            // A name in the order list need not be in the column map; it would otherwise index the
            // cells with -1.
            if (column < 0 || column >= cells) throw Failure {"no such column"};
            switch (type) {
            case DB_STR:
                // String cells own a heap copy, and money and float cells a boxed double; integers
                // and booleans sit in the cell itself.
                tuple->cells[column] = reinterpret_cast<intptr_t>(strdup(in.Str().c_str()));
                break;
            case DB_INT:
                tuple->cells[column] = in.Int();
                break;
            case DB_BOOL:
                tuple->cells[column] = in.Byte();
                break;
            case DB_FLOAT:
            case DB_MONEY: {
                auto* box = static_cast<double*>(std::malloc(sizeof(double)));
                *box = in.Real();
                tuple->cells[column] = reinterpret_cast<intptr_t>(box);
                break;
            }
            default:
                zprintf("        ** illegal attribute type %d for key %s\n", type, name.c_str());
                throw Failure {"no such attribute type"};
            }
        }
    } catch (...) {
        // The tuple is not in any table yet, so it has to be freed here before the failure goes
        // on.
        FreeDbTuple(tuple, table);
        throw;
    }
    return tuple;
}

// Builds the table in the order CompileTable wrote it: magic, package, types, columns, column
// order, tuples. On failure it frees what it has built and passes the failure on.
DbTable* LoadTable(Input& in)
{
    if (in.Int() != kTableMagic) throw Failure {"bad magic (LoadCompiledTable 1)"};
    auto* table = static_cast<DbTable*>(std::calloc(1, sizeof(DbTable)));
    try {
        table->package = strdup(in.Str().c_str());
        table->types = LoadNameMap(in);
        table->columns = LoadNameMap(in);
        // Has to come before the first tuple, as the cells are stored and freed by these column
        // numbers.
        CheckColumns(table);
        int32_t m = in.Int();
        // -1 stands for a table without tuples, and neither order list nor tuple count follows it.
        // That is why Count, which refuses negatives, is not used here.
        if (m == -1) {
            table->tuples = NewHash(4);
            return table;
        }
        // Each name needs at least the 4 bytes of its length.
        if (m < 0 || static_cast<size_t>(m) > in.Left() / 4) throw Failure {"bad count"};
        std::vector<std::string> order;
        for (int32_t i = 0; i < m; i++) order.push_back(in.Str());
        int32_t count = in.Count(4);
        table->tuples = NewHash(count);
        for (int32_t i = 0; i < count; i++) {
            std::string key = in.Str();
            DbTuple* tuple = LoadTuple(in, table, order);
            // A repeated key replaces the earlier tuple, which is freed first because the hash
            // holds only its address.
            if (IsStrHashKey(table->tuples, key.c_str()))
                FreeDbTuple(reinterpret_cast<DbTuple*>(GetStrHash(table->tuples, key.c_str())),
                            table);
            PutStrHash(table->tuples, key.c_str(), reinterpret_cast<intptr_t>(tuple));
        }
    } catch (...) {
        // A failure can come before any of these parts exists, so empty ones are filled in and
        // FreeDbTable always gets a complete table.
        if (!table->types) table->types = NewHash(4);
        if (!table->columns) table->columns = NewHash(4);
        if (!table->tuples) table->tuples = NewHash(4);
        if (!table->package) table->package = strdup("");
        FreeDbTable(table);
        throw;
    }
    return table;
}

void CompileNameMap(Output& out, const StrHash* map)
{
    out.Int(map->count);
    for (int b = 0; b <= map->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(map->buckets[b]); e; e = e->next) {
            out.Str(e->key);
            out.Byte(static_cast<uint8_t>(e->value));
        }
}

void CompileTable(Output& out, const DbTable* table)
{
    out.Int(kTableMagic);
    out.Str(table->package);
    CompileNameMap(out, table->types);
    CompileNameMap(out, table->columns);
    if (table->tuples->count == 0) {
        out.Int(-1);
        return;
    }
    // The hash order is fixed once in this list; its names are written one time, and every tuple
    // then gives its cells in the same order without names.
    std::vector<const StrHashEntry*> order;
    for (int b = 0; b <= table->columns->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(table->columns->buckets[b]); e; e = e->next)
            order.push_back(e);
    out.Int(static_cast<int32_t>(order.size()));
    for (const StrHashEntry* e : order) out.Str(e->key);
    out.Int(table->tuples->count);
    for (int b = 0; b <= table->tuples->mask; b++)
        for (auto* t = static_cast<StrHashEntry*>(table->tuples->buckets[b]); t; t = t->next) {
            out.Str(t->key);
            auto* tuple = reinterpret_cast<const DbTuple*>(t->value);
            for (const StrHashEntry* e : order) {
                int32_t type = static_cast<int32_t>(GetStrHash(table->types, e->key));
                intptr_t cell = tuple->cells[e->value];
                switch (type) {
                case DB_STR:
                    out.Str(reinterpret_cast<const char*>(cell));
                    break;
                case DB_INT:
                    out.Int(static_cast<int32_t>(cell));
                    break;
                case DB_BOOL:
                    out.Byte(static_cast<uint8_t>(cell));
                    break;
                case DB_FLOAT:
                case DB_MONEY:
                    // A float or money cell without a box is written as 0.0 and comes back as a
                    // box holding 0.0.
                    out.Real(cell ? *reinterpret_cast<const double*>(cell) : 0.0);
                    break;
                default:
                    ZR_ERROR("ERROR", "CompileTuple: no such attribute type %d for key %s", type,
                             e->key);
                    break;
                }
            }
        }
}

}  // namespace

char* CompiledDbPath(char* buffer, const char* textPath)
{
    // Appends one letter to the whole name, so parts.txt becomes parts.txto. The buffer must hold
    // 260 bytes.
    mSafeSPrintfN(buffer, 260, "%so", textPath);
    return buffer;
}

// Answers 1 for every doubt: a copy that is absent, unreadable, too short, of another version, or
// made from a text with another time or size.
int32_t IsCompiledDbStale(const char* textPath)
{
    char path[260];
    CompiledDbPath(path, textPath);
    std::vector<uint8_t> bytes;
    if (!CanReadFile(path) || !ReadWhole(path, bytes)) return 1;
    try {
        Input in(std::move(bytes));
        if (in.Int() != kMagic || in.Int() != kVersion) return 1;
        double time = in.Real();
        int32_t size = in.Int();
        if (time != static_cast<double>(GetFileMTime(textPath))) return 1;
        // Both sides are cut to 32 bits in the same way as when the copy was written, so they stay
        // comparable.
        if (size != static_cast<int32_t>(GetFileSize(textPath))) return 1;
    } catch (const Failure&) {
        return 1;
    }
    return 0;
}

StrHash* LoadDataBase(const char* textPath)
{
    char path[260];
    CompiledDbPath(path, textPath);
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, bytes)) return nullptr;
    StrHash* tables = nullptr;
    try {
        Input in(std::move(bytes));
        if (in.Int() != kMagic) throw Failure {"bad magic (LoadCompiledHeader)"};
        if (in.Int() != kVersion) throw Failure {"bad version"};
        // The text's time and size are read only to step over them.
        in.Real();
        in.Int();
        // A table takes at least 8 bytes: 4 for the length of its name and 4 for its magic.
        int32_t count = in.Count(8);
        tables = NewHash(count);
        for (int32_t i = 0; i < count; i++) {
            std::string name = in.Str();
            DbTable* table = LoadTable(in);
            if (IsStrHashKey(tables, name.c_str()))
                FreeDbTable(reinterpret_cast<DbTable*>(GetStrHash(tables, name.c_str())));
            PutStrHash(tables, name.c_str(), reinterpret_cast<intptr_t>(table));
        }
    } catch (const Failure& failure) {
        if (IsDeveloper())
            zprintf("LoadDataBase error: %s\n", failure.text ? failure.text : "null");
        if (tables) {
            // The hash holds bare addresses, so the tables read before the failure are freed one
            // by one and then the hash itself.
            for (int b = 0; b <= tables->mask; b++)
                for (auto* e = static_cast<StrHashEntry*>(tables->buckets[b]); e; e = e->next)
                    FreeDbTable(reinterpret_cast<DbTable*>(e->value));
            DeleteStrHash(tables);
        }
        return nullptr;
    }
    return tables;
}

// Null tables are written with a count of 0, which loads back as an empty hash rather than null.
void CompileDataBase(const char* textPath, const StrHash* tables)
{
    char path[260];
    CompiledDbPath(path, textPath);
    Output out;
    out.Int(kMagic);
    out.Int(kVersion);
    // The text's time and size are stored so that any later change to it makes this copy stale.
    out.Real(static_cast<double>(GetFileMTime(textPath)));
    out.Int(static_cast<int32_t>(GetFileSize(textPath)));
    out.Int(tables ? tables->count : 0);
    if (tables)
        for (int b = 0; b <= tables->mask; b++)
            for (auto* e = static_cast<StrHashEntry*>(tables->buckets[b]); e; e = e->next) {
                out.Str(e->key);
                CompileTable(out, reinterpret_cast<const DbTable*>(e->value));
            }
    if (IsDeveloper()) zprintf("compiling %s ..\n", MakeAbsolutePath(path));
    FILE* file = FOpenStd(path, "wb");
    if (file == nullptr) return;
    bool ok = std::fwrite(out.bytes.data(), 1, out.bytes.size(), file) == out.bytes.size();
    // FClose comes first in the test, so the file is closed even after a short write, and a
    // failure that shows only at closing removes the copy too.
    if (FClose(file) != 0 || !ok) RemoveFile(path);  // a partial copy must not be trusted
}

void RemoveCompiledDb(const char* textPath)
{
    char path[260];
    CompiledDbPath(path, textPath);
    // A copy that was not there is only reported on the console; callers get no result.
    if (!RemoveFile(path)) zprintf("   No %s\n", path);
}
