// The one reader of the .db text format (see dbtext.h).
#include "kernel/dbms/dbtext.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/scan.h"

// Turns the text of a .db file into calls on a sink as it goes, without holding the file in
// memory. ReadDbText runs a DbTextReader, whose top loop picks a package line, a command, a
// translation form or a table by the byte it meets. A table is read in the fixed order name,
// schema, size, tuples, because the schema decides how the values are parsed. Reports are counted
// and reading goes on where it can; stop_ makes the nested methods return up to the top loop. The
// scrambling key lives in the scanner, outside the reader, so both ways out of ReadDbText switch
// it off.
int32_t DbTypeCode(const char* typeWord)
{
    // The order must match DbAttrType, because the code is the index plus one: MONEY at index 4
    // gives 5. The comparison is case-sensitive, and 0 stays free to mean that a word has no code.
    static const char* const kWords[] = {"STR", "INT", "FLOAT", "BOOL", "MONEY"};
    for (int32_t i = 0; i < 5; i++)
        if (std::strcmp(typeWord, kWords[i]) == 0) return i + 1;
    return 0;
}

namespace {

// Expects a byte as a value from 0 to 255. The same 0xA0 passed as a signed char would arrive as
// -96 and not count as a blank.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }

// One reader serves one file: stop_ and faults_ are not reset between runs. It owns neither the
// file nor the sink, so both must outlive it.
class DbTextReader {
public:
    DbTextReader(FILE* file, DbTextSink* sink) : file_(file), sink_(sink)
    {
        struct _stat64 info;
        // If the length cannot be had, fileBytes_ keeps its initial kDbSizeMax and the check in
        // ReadSize rests on that limit alone.
        if (_fstat64(_fileno(file), &info) == 0 && info.st_size >= 0)
            fileBytes_ = static_cast<int64_t>(info.st_size);
    }

    void Run()
    {
        while (!stop_) {
            int c = Get();
            if (c == kScanEof) break;
            if (IsBlank(c)) continue;
            if (c == '#') {
                SkipTo(file_, '\n');
            } else if (c == '/') {
                char name[kDbWordMax + 1];
                // A name that cannot be read becomes the empty string and the sink is still
                // called, so that the tables behind it are not put under the package before.
                if (!ReadIdent(file_, name, sizeof name)) {
                    Expected("identifier");
                    name[0] = '\0';
                }
                sink_->Package(name);
            } else if (c == '@') {
                ReadCommand();
            } else if (c == '(') {
                int next = Get();
                // Two parentheses side by side open a table, as in "((TABLE". After a single one
                // the next byte goes back, since it may already be the first letter of the form's
                // word.
                if (next == '(') {
                    ReadTable();
                } else {
                    Unget(next);
                    ReadForm();
                }
            } else {
                Scrambled(c);
            }
        }
        // Once the scrambled section has begun, the key stays on for the tables after it too, so
        // it is switched off here and not at the end of a table.
        ClearScanKey();
    }

    int32_t Faults() const { return faults_; }

private:
    // Every report of the reader is counted, also one at a site the user silenced, so that a
    // caller can tell a whole file from one read in part.
    void Fault(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // Counted before reporting, because the report may leave by an exception and not come back
        // here.
        ++faults_;
        va_list args;
        va_start(args, format);
        std::string message = ZrVFormat(format, args);
        va_end(args);
        ZrDoErrorUnlessIgnored(message.c_str(), "ERROR", ScanFileName(), ScanLine());
    }

    // Bytes, counting lines.
    int Get()
    {
        int c = ScanGetc(file_);
        if (c == '\n') ScanNewLine();
        return c;
    }
    void Unget(int c) { ScanUngetc(c, file_); }
    int SkipBlanks()
    {
        int c;
        do c = Get();
        while (c != kScanEof && IsBlank(c));
        return c;
    }

    // The text goes through "%s" so that a percent sign in it is not read as a format.
    void Report(const char* text) { Fault("%s", text); }
    void Expected(const char* what) { Fault("%s %s", what, "expected"); }
    // Callers return right after this, and stop_ makes the methods above them give up as well, so
    // a file that ends inside several open forms is not reported again for each of them.
    void EndOfFile()
    {
        Report("unexpected end of file");
        stop_ = true;
    }

    // A word of at most kDbWordMax characters; a longer one is cut with a report. False without
    // any word character, and at the end of the file, which is reported: a word the end of the
    // file cuts off is never taken for a whole one.
    bool Word(char* out)
    {
        // The buffer is larger than a word may be, so that an overlong token is taken in whole:
        // one of 250 characters is cut to 199 below, instead of leaving 51 to be read as the next
        // word.
        char buffer[kDbTextMax + 2];
        int32_t status = ReadToken(file_, buffer, sizeof buffer);
        if (status < 0 || std::feof(file_)) {
            out[0] = '\0';
            EndOfFile();
            return false;
        }
        if (std::strlen(buffer) > static_cast<size_t>(kDbWordMax)) {
            buffer[kDbWordMax] = '\0';
            Fault("token too long, cut to '%s'", buffer);
        }
        std::strcpy(out, buffer);
        return out[0] != '\0';
    }

    // Blanks, then the character wanted; false (with the report) when another one stands there.
    bool Expect(int wanted, const char* noun)
    {
        int c = SkipBlanks();
        if (c == wanted) return true;
        if (c == kScanEof) {
            EndOfFile();
            return false;
        }
        Expected(noun);
        // The wrong character goes back, so the caller can carry on as if the wanted one had been
        // there: a missing ')' in front of a '(' costs one report, not the form that follows.
        Unget(c);
        return false;
    }

    void ReadCommand()
    {
        char name[kDbWordMax + 1];
        if (!ReadIdent(file_, name, sizeof name)) Report("COMMAND id expected");
        int c = SkipBlanks();
        if (c == kScanEof) {
            Report("unexpected end of file");
            return;
        }
        Unget(c);
        char value[kScanUntilSize];
        // The value is read up to the line end and not as a word, so it may contain blanks.
        int32_t status = ReadUntil(file_, "\r\n", value, kDbWordMax + 2);
        if (status < 0) {
            EndOfFile();
            return;
        }
        if (status == 0) {
            Report("COMMAND attribute expected");
            return;
        }
        sink_->Command(name, value);
    }

    // After a single '(': STRING-TRANSLATIONS, or anything else left to the top level.
    void ReadForm()
    {
        int c = SkipBlanks();
        if (c == kScanEof) {
            EndOfFile();
            return;
        }
        // The first parenthesis is dropped and this one goes back, so that Run looks at it afresh
        // as the possible start of a form.
        if (c == '(') {
            Unget(c);
            return;
        }
        Unget(c);
        char word[kDbWordMax + 1];
        if (!Word(word)) {
            if (!stop_) EndOfFile();
            return;
        }
        if (std::strcmp(word, "STRING-TRANSLATIONS") != 0) {
            // Any other form starts nothing at the top level.
            Fault("db unexpected character '%c' (ascii %d)", word[0], word[0]);
            stop_ = true;
            return;
        }
        for (;;) {
            c = SkipBlanks();
            if (c == ')') return;
            if (c == kScanEof) return EndOfFile();
            if (c != '(') {
                Expected("')'");
                continue;
            }
            char a = Literal();
            char b = Literal();
            // At the end of the file Literal answers 0, so the check must come before the pair is
            // recorded, or a cut-off form would add a translation to or from 0.
            if (stop_) return;
            // The reader hands the pair to the scanner itself, which is why a sink may ignore
            // Translation, as BindingSink does.
            PutTranslation(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
            sink_->Translation(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
            Expect(')', "')'");
            if (stop_) return;
        }
    }

    char Literal()
    {
        int c = SkipBlanks();
        if (c == kScanEof) {
            EndOfFile();
            return 0;
        }
        if (c != '\'') Expected("string");
        return ScanCharLit(file_, '\'');
    }

    // After "((": the whole table form.
    void ReadTable()
    {
        char word[kDbWordMax + 1];
        if (!Word(word) || std::strcmp(word, "TABLE") != 0) {
            if (!stop_) Report("TABLE expected");
            return;
        }
        char name[kDbWordMax + 1];
        if (!Word(name)) {
            if (stop_) return;
            Expected("identifier");
        }
        // The pattern "Expect fails and stop_ is set" recurs in this class: a missing parenthesis
        // has been reported and is tolerated, and only the end of the file gives the form up.
        if (!Expect(')', "')'") && stop_) return;
        std::vector<DbSchemaEntry> schema;
        if (!ReadSchema(schema)) {
            stop_ = true;  // without a schema nothing of the table can be read
            return;
        }
        int32_t size = ReadSize();
        if (stop_) return;
        // The sink must know the table before the first tuple arrives. The schema is a local of
        // this method, so references to its entries are good until ReadTuples returns and no
        // longer.
        sink_->Table(name, size, schema);
        ReadTuples(name, size, schema);
        if (stop_) return;
        Expect(')', "')'");
    }

    // Fills schema in file order, which is also the order in which ReadTuples expects the values.
    // Type words are not checked here; an unknown one is reported by ReadValue when a tuple needs
    // it.
    bool ReadSchema(std::vector<DbSchemaEntry>& schema)
    {
        if (!Expect('(', "'('")) return false;
        char word[kDbWordMax + 1];
        if (!Word(word) || std::strcmp(word, "SCHEMA") != 0) {
            if (!stop_) Report("SCHEMA expected");
            return false;
        }
        if (!Expect('(', "'('")) return false;
        for (;;) {
            int c = SkipBlanks();
            if (c == ')') break;
            if (c == kScanEof) {
                EndOfFile();
                return false;
            }
            if (c != '(') {
                Expected("')'");
                continue;
            }
            DbSchemaEntry entry;
            char type[kDbWordMax + 1], name[kDbWordMax + 1];
            // Once stop_ is set the second word is not read, and the return below comes before
            // either buffer is copied. A word that is merely empty is reported and kept as an
            // empty string.
            if (!Word(type) && !stop_) Expected("identifier");
            if (!stop_ && !Word(name) && !stop_) Expected("identifier");
            if (stop_) return false;
            entry.type = type;
            entry.name = name;
            for (;;) {
                c = SkipBlanks();
                if (c == ')') break;
                if (c == kScanEof) {
                    EndOfFile();
                    return false;
                }
                if (c != '(') {
                    Expected("')'");
                    continue;
                }
                char key[kDbWordMax + 1], value[kDbWordMax + 1];
                if (!Word(key) && !stop_) Expected("identifier");
                if (!stop_ && !Word(value) && !stop_) Expected("identifier");
                if (stop_) return false;
                entry.props.emplace_back(key, value);
                if (!Expect(')', "')'") && stop_) return false;
            }
            schema.push_back(std::move(entry));
        }
        if (!Expect(')', "')'") && stop_) return false;
        return true;
    }

    // The size hint sizes the table before its tuples are read: a damaged digit must not make
    // the reader set aside room for billions of them. A table cannot hold more tuples than its
    // file has bytes.
    int32_t ReadSize()
    {
        if (!Expect('(', "'('")) return 0;
        char word[kDbWordMax + 1];
        int32_t size = 0;
        if (!Word(word) || std::strcmp(word, "SIZE") != 0) {
            if (!stop_) Report("SIZE expected");
        } else {
            char number[kDbWordMax + 1];
            int32_t status = ReadToken(file_, number, sizeof number);
            if (status < 0 || std::feof(file_)) {
                EndOfFile();
                return 0;
            }
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE
            // would otherwise refuse a good number.
            errno = 0;
            long long value = std::strtoll(number, &end, 10);
            // The smaller of 1048576 and the file's length: in a file of 500 bytes a size of 600
            // is reported. The hint then stays 0 and the table is still read, since the size is no
            // more than a hint.
            int64_t limit = std::min<int64_t>(kDbSizeMax, std::max<int64_t>(fileBytes_, 0));
            if (number[0] == '\0' || end == nullptr || *end != '\0') {
                Expected("int");
            } else if (errno == ERANGE || value < 0 || value > limit) {
                Fault("table size %s out of range (0 to %d)", number, static_cast<int32_t>(limit));
            } else {
                size = static_cast<int32_t>(value);
            }
        }
        if (stop_) return 0;
        Expect(')', "')'");
        return size;
    }

    void ReadTuples(const char* table, int32_t size, const std::vector<DbSchemaEntry>& schema)
    {
        if (!Expect('(', "'('")) return;
        char word[kDbWordMax + 1];
        if (!Word(word) || std::strcmp(word, "TUPLES") != 0) {
            if (!stop_) Report("TUPLES expected");
            return;
        }
        for (;;) {
            int c = SkipBlanks();
            if (c == '#') {
                SkipTo(file_, '\n');
                continue;
            }
            if (c == ')') return;
            if (c == kScanEof) return EndOfFile();
            if (c != '(') {
                Fault("unexpected character '%c' (ascii %d)", c, c);
                continue;
            }
            // Announced before the values, so that the sink can tell the first value of a tuple
            // from the later ones.
            sink_->TupleBegin();
            for (const DbSchemaEntry& entry : schema) {
                // The schema drives the loop, not the text: after a value that was reported and
                // left out, the next entry is still tried.
                ReadValue(table, size, entry, static_cast<int32_t>(schema.size()));
                if (stop_) return;
            }
            Expect(')', "')'");
            if (stop_) return;
        }
    }

    void ReadValue(const char* table, int32_t size, const DbSchemaEntry& entry, int32_t entries)
    {
        const std::string& type = entry.type;
        DbValue value {nullptr, 0.0, 0};
        if (type == "STR") {
            int c = SkipBlanks();
            if (c == kScanEof) return EndOfFile();
            if (c != '"') {
                Expected("string");
                // Put back so that the next entry or the closing parenthesis can still find it.
                // The branch for numbers does not do this and drops the character it refuses.
                Unget(c);
                return;
            }
            char* text = ScanStringTr(file_, '"');
            // The text is deleted right after the sink returns, and the word of a BOOL or TABLE
            // value below is a local buffer, so a sink must copy what it wants to keep.
            value.text = text ? text : "";
            sink_->Value(table, size, entry, value, entries);
            delete[] text;
        } else if (type == "FLOAT" || type == "MONEY" || type == "INT") {
            bool isInt = type == "INT";
            int c = SkipBlanks();
            if (c == kScanEof) return EndOfFile();
            // A float may begin with a point, as in ".5"; an integer may not. A lone '-' passes
            // here and is caught by the result of ScanValue.
            bool starts = std::isdigit(c) || c == '-' || (!isInt && c == '.');
            if (!starts) {
                Expected(isInt ? "int" : "float");
                return;
            }
            Unget(c);
            int32_t got = isInt ? ScanValue(file_, "%d", &value.integer)
                                : ScanValue(file_, "%lg", &value.number);
            if (got != 1) {
                Expected(isInt ? "int" : "float");
                return;
            }
            sink_->Value(table, size, entry, value, entries);
        } else if (type == "BOOL" || type == "TABLE") {
            char word[kDbWordMax + 1];
            if (!Word(word)) {
                if (!stop_) Expected("identifier");
                return;
            }
            value.text = word;
            sink_->Value(table, size, entry, value, entries);
        } else {
            // Nothing is consumed for an unknown type, so its text still stands there when the
            // next entry or the tuple's ')' is read.
            Fault("invalid db type %s", type.c_str());
        }
    }

    // A byte that starts nothing plain: the scrambled section, or the end of the reading.
    void Scrambled(int c)
    {
        // The section is recognised by its first byte, read while the key is still off: '(' (0x28)
        // appears as 0x8D and a newline (0x0A) as 0xAF.
        int plain = (c ^ kDbCryptKey) & 0xFF;
        if (plain == '(' || plain == '\n') {
            SetScanKey(kDbCryptKey);
            sink_->ScrambledSection();
            // The byte was read raw, so Get did not count this line. The Get after it consumes the
            // table's first '('; in the other case that parenthesis was the byte already in hand,
            // and both cases go on with the second one.
            if (plain == '\n') {
                ScanNewLine();
                Get();
            }
            int next = Get();
            if (next == '(') {
                ReadTable();
                return;
            }
            c = next;
        }
        if (c == kScanEof) return;
        Fault("db unexpected character '%c' (ascii %d)", c, c);
        stop_ = true;
    }

    FILE* file_;
    DbTextSink* sink_;
    // Set at the end of the file or where going on makes no sense. A method that calls another
    // must test it before it reads further.
    bool stop_ = false;
    int32_t faults_ = 0;
    int64_t fileBytes_ = kDbSizeMax;  // when the file cannot tell its length
};

}  // namespace

int32_t ReadDbText(FILE* file, DbTextSink* sink)
{
    DbTextReader reader(file, sink);
    // A report or the sink may throw. The key is scanner state that outlives the reader, so it is
    // cleared before the exception goes on; otherwise the next file scanned could be read with it.
    try {
        reader.Run();
    } catch (...) {
        ClearScanKey();
        throw;
    }
    return reader.Faults();
}
