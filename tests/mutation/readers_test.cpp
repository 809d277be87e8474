// The mutation test of every file reader: resource texts and their compiled copies, table
// databases (plain and scrambled text, both of their readers, and the compiled copies),
// config.dat, pref.dat, binary streams in both modes, character streams, BMP files and graphs,
// each over damaged copies of the shipped files and of test files made here (see runner.h).
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/spoolview.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/droptarget.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/cstream.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/file.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timefmt.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/compressor.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/save.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/level/level.h"
#include "kernel/core/previewFile.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/custcol.h"
#include "kernel/core/ui/roomsetup.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/compiled.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/ui/dbedit/adminpass.h"
#include "kernel/ui/popup/editres/newlanguage.h"
#include "libs/pdflib/pdfparts.h"
#include "std/common/print/listprint.h"
#include "std/draw/init.h"
#include "tests/core/graph/every_kind.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"
#include "tests/mutation/runner.h"
#include "tests/support/app_paths.h"
#include "tests/sysdep/widget/dropdata.h"

namespace mutation {

namespace {

// ---- Using what a reader built, so that a wrong cell or length shows as a fault ----

// Keeps the reads of the touch functions from being optimised away.
volatile size_t gTouched = 0;

// strlen runs to the terminator, so a pointer that does not lead to a proper text faults here,
// close to the reader that made it. Null counts as length 0, which lets callers pass a cell or a
// looked-up value without a test of their own.
size_t TouchText(const char* text) { return text ? std::strlen(text) : 0; }

// Reads through the pointer cells of a parsed database. The column loop stops at the shorter of
// the tuple's values and the table's schema, so a row with too many or too few cells is still
// walked without running past either list.
void TouchDbms(const DBMSDatabase* db)
{
    size_t sum = 0;
    for (const DBMSTable* table : db->tables)
        for (const DBMSTuple* tuple : table->tuples)
            for (size_t i = 0; i < tuple->values.size() && i < table->schema.size(); ++i) {
                // The type name in the schema decides what the cell is. STR and TABLE cells are
                // followed as text, FLOAT and MONEY cells as a pointer to a double. INT and BOOL
                // match neither branch and are not followed, as the number in them is no address.
                const char* type = table->schema[i]->type;
                intptr_t cell = tuple->values[i];
                if (!std::strcmp(type, "STR") || !std::strcmp(type, "TABLE"))
                    sum += TouchText(reinterpret_cast<const char*>(cell));
                else if ((!std::strcmp(type, "FLOAT") || !std::strcmp(type, "MONEY")) && cell)
                    sum += static_cast<size_t>(*reinterpret_cast<const double*>(cell) != 0);
            }
    // The sum goes into the volatile at the end; without this store the compiler could drop the
    // strlen calls and the reads through the double pointers, and a wrong pointer would go
    // unnoticed.
    gTouched = sum;
}

// Walks the tables that LoadDataBase returned and consumes them: each table is freed as soon as it
// has been read, and the hash itself at the end. A caller must not touch the pointer afterwards.
void TouchDbTables(StrHash* tables)
{
    size_t sum = 0;
    // mask is the index of the last bucket, not the number of buckets, hence the <=. With a mask
    // of 7 the loop visits buckets 0 to 7. The tuple and column loops below follow the same rule.
    for (int b = 0; b <= tables->mask; ++b)
        for (auto* t = static_cast<StrHashEntry*>(tables->buckets[b]); t; t = t->next) {
            auto* table = reinterpret_cast<DbTable*>(t->value);
            // The number of cells a tuple of this table holds, and so the bound for the column
            // positions below. It is worked out once per table, before its tuples are walked.
            int32_t cells = CountDbTupleCells(table);
            for (int tb = 0; tb <= table->tuples->mask; ++tb)
                for (auto* e = static_cast<StrHashEntry*>(table->tuples->buckets[tb]); e;
                     e = e->next) {
                    auto* tuple = reinterpret_cast<DbTuple*>(e->value);
                    for (int cb = 0; cb <= table->columns->mask; ++cb)
                        for (auto* c = static_cast<StrHashEntry*>(table->columns->buckets[cb]); c;
                             c = c->next) {
                            // A column's hash value is its position in the tuple's cell array, so
                            // with 5 cells the valid positions are 0 to 4. The message names the
                            // column, which tells which table description came back wrong.
                            EXPECT_TRUE(c->value >= 0 && c->value < cells)
                                << "column " << c->key << " at " << c->value << " of " << cells;
                            // EXPECT_TRUE reports but does not stop the function, so the bad
                            // position has to be skipped here; otherwise the next line would read
                            // outside the tuple's cells.
                            if (c->value < 0 || c->value >= cells) continue;
                            intptr_t cell = tuple->cells[c->value];
                            // The key is asked for first, so that a column without a recorded type
                            // gets 0 instead of whatever a lookup of an absent key gives.
                            intptr_t type = IsStrHashKey(table->types, c->key)
                                                ? GetStrHash(table->types, c->key)
                                                : 0;
                            if (type == DB_STR)
                                sum += TouchText(reinterpret_cast<const char*>(cell));
                            else if ((type == DB_FLOAT || type == DB_MONEY) && cell)
                                sum += static_cast<size_t>(*reinterpret_cast<const double*>(cell) !=
                                                           0);
                        }
                }
            // The table can go at this point because its tuples have been read. The hash entry t
            // is not part of it and stays until DeleteStrHash, so the loop can still step to
            // t->next.
            FreeDbTable(table);
        }
    DeleteStrHash(tables);
    gTouched = sum;
}

// ---- Test files made here ----

// A binary stream of every kind of value, written the way the readers below read it back.
void WriteStreamScript(const std::filesystem::path& path, const std::filesystem::path& embedded,
                       bool streamMode)
{
    // The mode is a global setting that writer and reader have to agree on, so it is set before
    // the file is opened and put back to 1 after it is closed. The other readers in these tests
    // work in mode 1.
    SetBinFileMode(streamMode);
    ASSERT_TRUE(BinOpen(path.string().c_str(), "wb"));
    // From here on the order of the calls is the file format. ReadStreamScript takes the values
    // back one by one in the same order, so a value added, moved or removed here needs the same
    // change there.
    BinPutInt(0x12345678);
    BinPutShort(-2);
    BinPutByte(7);
    // The bool has no read call of its own in ReadStreamScript: the second of its two BinGetByte
    // calls takes it.
    BinPutBool(1);
    BinPutReal(3.25);
    BinPutFloat(1.5f);
    BinPutStr("Gable 35");
    // The empty text in the middle gives the sequence reader an entry of length zero between
    // entries of other lengths, so lengths and contents cannot be mixed up unnoticed.
    strseq* texts = NewStrSeq(4);
    for (const char* text : {"a", "bc", "", "shelf"}) AppendStrSeq(texts, text);
    BinPutStrSeq(texts);
    DeleteStrSeq(texts);
    fseq* numbers = NewFSeq(3);
    for (double d : {1.0, -2.5, 1e10}) AppendFSeq(numbers, d);
    BinPutFSeq(numbers);
    DeleteSeq(numbers);
    BinPutPoint(PointValue {1, 2});
    BinPutFloatPoint(PointValue {3, 4});
    BinPutRect(RectValue {5, 6, 7, 8});
    // 300 letters are far more than the 16-byte buffer that ReadStreamScript offers for this text,
    // so the intact file already exercises the bound of BinGetStrInto.
    BinPutStr(std::string(300, 'x').c_str());
    if (streamMode) BinPutFile(CStr(embedded.string().c_str()));
    // A plain int closes the stream in both modes. Wherever a copy is cut, part of this value is
    // gone, so even a cut right behind the last text or the embedded file leaves the reader short
    // of data.
    BinPutInt(-1);
    BinClose();
    SetBinFileMode(1);
}

// Reads the values that WriteStreamScript put down and tells whether the file was good: it opened,
// the checked reads succeeded and the error count stayed at zero. A value that merely changed,
// such as another number in the double, is no failure.
bool ReadStreamScript(const std::string& path, const std::string& embeddedCopy, bool streamMode)
{
    SetBinFileMode(streamMode);
    // The count runs on across files, so it is set to zero before the open. Otherwise errors of an
    // earlier damaged copy would fail this one at the end.
    ResetBinErrorCount();
    if (!BinOpen(path.c_str(), "rb")) {
        SetBinFileMode(1);
        return false;
    }
    bool ok = BinPeekInt() == BinGetInt();
    BinGetShort();
    // The call stands before "&& ok" here and in the lines like it. Written the other way round, a
    // failed check would skip the read, and the values after it would be taken from the wrong
    // place in the stream.
    ok = BinGetByte() >= 0 && ok;
    ok = BinGetByte() >= 0 && ok;
    BinGetReal();
    BinGetFloat();
    // The buffer starts too small on purpose: "Gable 35" needs 9 bytes with its terminator.
    // BinGetStr gets the addresses of both the pointer and the size, so it can put a larger buffer
    // in their place; the delete[] below frees whichever one text points to by then.
    int size = 4;
    char* text = new char[size];
    ok = BinGetStr(&text, &size) && ok;
    strseq* texts = BinGetStrSeq();
    // A sequence is walked from first to last, both included, so an empty one, whose last lies
    // before first, gives no turn.
    for (int i = texts->first; i <= texts->last; ++i) gTouched = TouchText(texts->cells[i]);
    DeleteStrSeq(texts);
    fseq* numbers = BinGetFSeq();
    DeleteSeq(numbers);
    BinGetPoint();
    BinGetFloatPoint();
    BinGetRect();
    char fixed[16];
    ok = BinGetStrInto(fixed, sizeof fixed) && ok;
    // The text has to end within the buffer: at most 15 letters and the terminator. A reader that
    // filled the 16 bytes without ending the text would give a longer length here or fault in
    // strlen.
    ok = std::strlen(fixed) < sizeof fixed && ok;
    if (streamMode) ok = BinGetFile(CStr(embeddedCopy.c_str())) && ok;
    BinGetInt();
    delete[] text;
    // The error count is taken before the close and covers the reads whose results are not looked
    // at, such as the short, the reals, the points and the rectangle.
    ok = ok && BinErrorCount() == 0;
    BinClose();
    SetBinFileMode(1);
    return ok;
}

// Reads a whole character stream token by token, as the layout interpreter does.
void ReadTokens(CharStream* s)
{
    // The words are read into a fixed buffer whose size goes with each call. Texts from damaged
    // files can be much longer than 63 letters, so this also tests that the stream functions keep
    // to the size they are given.
    char word[64];
    int guard = 0;
    // The loop ends at the end of the stream and also at a zero byte, since both fail c > 0. What
    // follows a zero byte in a damaged file is therefore not tokenised.
    for (int c = StreamGetc(s); c > 0; c = StreamGetc(s)) {
        // Each turn should use up at least one character. After about 4.2 million turns the test
        // takes it that a read function keeps pushing back what it was given, and fails instead of
        // hanging.
        ASSERT_LT(++guard, 1 << 22) << "the stream does not advance";
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
            // The first letter is pushed back because StreamReadIdent reads the identifier from
            // its beginning. The string and word calls below take that character as an argument
            // instead, so nothing is pushed back for them.
            StreamUngetc(c, s);
            StreamReadIdent(s, word, sizeof word);
        } else if (c == '"') {
            // The text comes back as an array that belongs to the caller. Its content is not
            // needed, so it is freed at once.
            delete[] StreamReadString(s, c);
        } else if (c >= '0' && c <= '9' && s->type == kStreamString) {
            // Numbers are read as such from string streams alone. In a file stream a digit fails
            // this condition, falls through to the last branch and is read as a word starting with
            // that digit.
            StreamUngetc(c, s);
            StreamReadInt(s);
        } else if (c > ' ' && c < 127) {
            StreamReadWord(s, word, sizeof word, c);
        }
    }
}

// A small BMP file: bit count 1, 4, 8, 24 or 32, bottom-up or top-down, with a grey colour table.
std::string MakeBmp(int bits, int width, int height, bool topDown)
{
    // Pictures of up to 8 bits have one table entry per possible pixel value: 2, 16 or 256. With
    // 24 and 32 bits there is no table and the pixels start right behind the headers.
    int colors = bits <= 8 ? 1 << bits : 0;
    // Rows of a BMP are padded to whole groups of 32 bits. 13 pixels at 1 bit take (13 + 31) / 32
    // = 1 group, 4 bytes; 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 groups, 16 bytes
    // for 15 bytes of colour.
    int row = ((bits * width + 31) / 32) * 4;
    int image = row * height;
    // The 14-byte file header, the 40-byte info header and 4 bytes per table entry come before the
    // pixels. At 1 bit that is 54 + 8 = 62, at 24 bits 54.
    int offset = 14 + 40 + colors * 4;
    std::string b;
    // Appends a number with its lowest byte first, as BMP files store it, whatever the byte order
    // of the machine. The first call, 0x4D42 in 2 bytes, gives 0x42 and 0x4D, the letters "BM".
    auto put = [&b](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(0x4D42, 2);
    put(offset + image, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(width, 4);
    // A negative height marks a picture whose first stored row is the top one. The cast turns it
    // into the unsigned bit pattern that put expects: a height of 6 becomes 0xFFFFFFFA.
    put(topDown ? static_cast<uint32_t>(-height) : height, 4);
    put(1, 2);
    put(bits, 2);
    put(0, 4);
    put(image, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int i = 0; i < colors; ++i) {
        // Spreads the greys evenly from 0 to 255. With 16 colours entry 1 is 255 / 15 = 17 and
        // entry 15 is 255; with 2 colours the table is plain black and white. The division by
        // colors - 1 is reached for 2 or more colours, as the loop does not run without a table.
        uint8_t grey = static_cast<uint8_t>(i * 255 / (colors - 1));
        put(grey | grey << 8 | grey << 16, 4);
    }
    // A fixed pattern (11, 48, 85 and so on) fills the pixels and the padding of the rows alike,
    // so the seeds have the same bytes in every run and a failing copy can be made again.
    for (int i = 0; i < image; ++i) b += static_cast<char>((i * 37 + 11) & 0xFF);
    return b;
}

// Every node of a graph as the drawing code uses it: bounds over all of it, and a save of
// it to a file beside the copy, which reads every point, element and text.
void TouchGraph(const Graph* graph, const std::string& savePath)
{
    RectValue bounds = GetGraphBounds(graph);
    // The comparison is true unless x is not a number, which a damaged file may well produce, and
    // neither outcome is a failure. It makes use of the result, so that the bounds really are
    // worked out.
    gTouched = static_cast<size_t>(bounds.x == bounds.x);
    ASSERT_TRUE(BinOpen(savePath.c_str(), "wb"));
    BinSaveGraph(graph, kGraphSaveVersion);
    EXPECT_EQ(BinClose(), 0);
}

// Whether a graph file is open for reading; a report that unwinds leaves it open.
bool gGraphFileOpen = false;

// Reads a graph file as a drawing is read: the file opened as the current binary stream and
// its graph record read at the current version.
bool ReadGraphFile(const std::string& path, const std::string& savePath)
{
    // Reading and saving share the one current binary stream, which sets the order here: the graph
    // is loaded, the input closed, and after that TouchGraph may open the file it saves to.
    SetBinFileMode(1);
    if (!BinOpen(path.c_str(), "rb")) return false;
    // Raised after the open and lowered before the close. If BinLoadGraph is left by a report in
    // between, the flag stays up and the reset of the Graphs test closes the stream before the
    // next case opens its own.
    gGraphFileOpen = true;
    Graph* graph = BinLoadGraph(kGraphSaveVersion);
    // The error is picked up before BinClose and before the save in TouchGraph, both of which work
    // on the same stream functions. It is not cleared here; the reset does that with
    // ClearBinError.
    bool failed = BinLastError() != nullptr;
    EXPECT_EQ(graph == nullptr, failed) << "a graph exactly when no error was signalled, here "
                                        << (failed ? BinLastError() : "none");
    gGraphFileOpen = false;
    BinClose();
    if (!graph) return false;
    TouchGraph(graph, savePath);
    DeleteGraph(graph);
    return !failed;
}

// Counterpart of ReadGraphFile: same mode, same record version. Both sides take kGraphSaveVersion,
// so the seeds follow when that version moves on.
void WriteGraphFile(const std::filesystem::path& path, const Graph* graph)
{
    std::filesystem::create_directories(path.parent_path());
    SetBinFileMode(1);
    ASSERT_TRUE(BinOpen(path.string().c_str(), "wb"));
    BinSaveGraph(graph, kGraphSaveVersion);
    ASSERT_EQ(BinClose(), 0);
}

// The graph builders are given the address of this id, so it has to outlive the graphs made with
// it. The Graphs test names it through Enum before it builds the first node.
gid gGraphSeedId;

// Reads a curve as a property value is read: the file is the current binary stream; a curve
// read whole is measured and saved again beside the copy.
bool ReadCurveFile(const std::string& path, const std::string& savePath)
{
    // Follows the same steps as ReadGraphFile and uses the same open flag, so the reset of the
    // Curves test can close the file after a report.
    SetBinFileMode(1);
    if (!BinOpen(path.c_str(), "rb")) return false;
    gGraphFileOpen = true;
    Curve* curve = BinLoadCurve();
    bool failed = BinLastError() != nullptr;
    EXPECT_EQ(curve == nullptr, failed) << "a curve exactly when no error was signalled";
    gGraphFileOpen = false;
    BinClose();
    if (!curve) return false;
    // The length and the inside test go over the curve's points. As with the graph bounds, a
    // length that is not a number makes the comparison false, which is no failure; the aim is to
    // have the points read.
    gTouched = static_cast<size_t>(GetCurveLength(curve) == GetCurveLength(curve)) +
               static_cast<size_t>(IsPointInsideCurve(curve, PointValue {0, 0}));
    // This function returns a value, and the ASSERT macros need a function that returns nothing,
    // so the failures are reported with EXPECT and the function goes on to free the curve.
    EXPECT_TRUE(BinOpen(savePath.c_str(), "wb"));
    BinSaveCurve(curve);
    EXPECT_EQ(BinClose(), 0);
    DeleteCurve(curve);
    return true;
}

}  // namespace

TEST_F(Readers, ResourceText)
{
    ReaderSpec spec {"res text", ResSeeds(), CaseFile("x.res")};
    spec.cases = 150;  // a dozen file operations per case
    spec.read = [](const std::string& path) {
        // With compiling switched on, a load also writes the compiled copy of the text, so a case
        // runs through the parser and the writer of the copy. The switch is global and goes back
        // to 0 right after the load.
        SetResCompile(1);
        int32_t ok = LoadResFileInLanguage(path.c_str(), "english");
        SetResCompile(0);
        return ok != 0;
    };
    // The copy's name is made of the text's name and the language: x.res read in "english" gives
    // xenglish.rso beside it. The reset removes it with the loaded tables, so a case never meets
    // the copy of the damaged text before it.
    const std::string copy = CaseFile("xenglish.rso").string();
    spec.reset = [copy] {
        FreeRsTables();
        RemoveFile(copy.c_str());
    };
    Run(spec);
}

// The translation database reads resource files raw and then expands every text of them.
TEST_F(Readers, ResourceTranslationDatabase)
{
    ReaderSpec spec {"res database", ResSeeds(), CaseFile("x.res")};
    spec.cases = 150;
    spec.read = [](const std::string& path) {
        // The pointer frees the database through FreeResDb also when a report leaves the function
        // early, which damaged files make likely.
        std::unique_ptr<ResDb, void (*)(ResDb*)> db(NewResDb(), &FreeResDb);
        int32_t ok = LoadResFileIntoDb(db.get(), path.c_str(), path.c_str(), 0);
        InitResDb(db.get());
        // The faults are looked at after InitResDb, so that both the raw read and the later
        // expansion of the texts can have added to them. A file that loaded but left a fault
        // counts as refused.
        return ok != 0 && db->readFaults.empty();
    };
    Run(spec);
}

// The resource editor's import: a file parsed, compared with the standard package's texts and
// merged into them; a file that did not read cleanly is refused.
TEST_F(Readers, ResourceImport)
{
    std::vector<std::filesystem::path> seeds = ResSeeds();
    seeds.push_back(kTestData / "ui/popup/editres/data/translator-zr.res");
    ReaderSpec spec {"res import", seeds, CaseFile("x.res")};
    spec.cases = 150;
    const std::string current = (kShippedHome / "std/res/common/zr.res").string();
    spec.read = [current](const std::string& path) {
        // The current texts are loaded afresh for every case, because ImportResDiffs merges the
        // imported file into them. With a shared database the changes of one damaged file would
        // become the base of comparison for the next.
        std::unique_ptr<ResDb, void (*)(ResDb*)> main(NewResDb(), &FreeResDb);
        LoadResFileIntoDb(main.get(), current.c_str(), current.c_str(), 0);
        InitResDb(main.get());
        std::unique_ptr<ResDb, void (*)(ResDb*)> imported(
            NewResDbForDiff(main.get(), path.c_str(), current.c_str(), 1), &FreeResDb);
        // The file is turned away before ImportResDiffs, so nothing of a file with read faults, or
        // of one that could not be compared, reaches the main database.
        if (!imported->readFaults.empty() || !imported->diffsComputed) return false;
        ImportResDiffs(imported.get(), main.get(), current.c_str());
        return true;
    };
    Run(spec);
}

// A language's inheritance file, read for a language made below it.
TEST_F(Readers, InheritanceFiles)
{
    // The damaged copy stands in the test's home as the file of a language called "mutant". The
    // read function ignores the path it gets, since the functions under test find the file by the
    // language's name.
    const std::filesystem::path languages = dir() / "home" / "zrdat" / "language";
    ReaderSpec spec {"inheritance", Seeds(kShippedHome / "zrdat/language", "inheritlang.res"),
                     languages / "mutant" / "inheritlang.res"};
    spec.cases = 100;
    spec.read = [](const std::string&) {
        strseq* words = NewStrSeq(4);
        ReadInheritLang("mutant", words);
        const int read = CountSeq(words);
        DeleteStrSeq(words);
        // Two things must hold: the child's inheritance file could be written, and the mutant's
        // own file gave at least one word. Without the second, an empty list read from a broken
        // file would pass as a success.
        return WriteLanguageInheritance("child", "mutant") != 0 && read > 0;
    };
    spec.reset = [languages] {
        // The overload with an error code does not throw, so cases that failed before the child's
        // folder was made need no special treatment.
        std::error_code ignored;
        std::filesystem::remove_all(languages / "child", ignored);
    };
    Run(spec);
}

TEST_F(Readers, ResourceCopy)
{
    std::vector<std::filesystem::path> copies;
    int n = 0;
    for (const auto& res : ResSeeds()) {
        // Each shipped text is copied into the seeds folder first, because its compiled copy is
        // written beside it. The running number keeps files of the same name from different
        // folders apart.
        std::filesystem::path text = SeedFolder() / ("r" + std::to_string(n++) + ".res");
        std::filesystem::create_directories(SeedFolder());
        std::filesystem::copy_file(res, text);
        SetResCompile(1);
        ASSERT_TRUE(LoadResFileInLanguage(text.string().c_str(), "english"));
        SetResCompile(0);
        char rso[kPathBufSize];
        // The path is built with the same language the text was loaded in, as the language is part
        // of the copy's name. The check below makes sure that the load really wrote the file that
        // is about to become a seed.
        copies.emplace_back(MakeRsoPath(rso, text.string().c_str(), "english"));
        ASSERT_TRUE(std::filesystem::exists(copies.back()));
    }
    // The tables filled while the copies were compiled are dropped, so the cases start with
    // nothing loaded.
    FreeRsTables();
    ReaderSpec spec {"res copy", copies, CaseFile("x.rso")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        // Both conditions are needed: the reader's own answer and the count of stream errors. A
        // copy that ended early may have filled some tables before the stream ran out.
        return ReadResCopy(path.c_str()) != 0 && BinErrorCount() == 0;
    };
    spec.reset = [] { FreeRsTables(); };
    Run(spec);
}

TEST_F(Readers, LanguageSettings)
{
    // One row per kind of settings file, so the five readers go through the same steps. The sort
    // reader has no cache key; a small lambda without captures gives it the same signature as the
    // others.
    struct Settings {
        const char* file;
        int32_t (*load)(const char* path, const char* cacheKey);
        void (*free)();
    };
    // Each case reads afresh: the cache of the kind is freed after it.
    const Settings kinds[] = {{"decimal.res", LoadDecimalSettingsAs, FreeDecimalCache},
                              {"money.res", LoadMoneySettingsAs, FreeMoneyCache},
                              {"sort.res",
                               [](const char* path, const char*) { return LoadSortSettings(path); },
                               FreeSortCache},
                              {"time.res", LoadTimeSettingsAs, FreeTimeCache},
                              {"metrics.res", LoadMetricsSettingsAs, FreeMetricsCache}};
    for (const Settings& kind : kinds) {
        ReaderSpec spec {std::string("language ") + kind.file,
                         Seeds(kShippedHome / "zrdat/language", kind.file), CaseFile(kind.file)};
        spec.cases = 100;
        // The pointer is copied out of the row, so the read function carries it by value and does
        // not hold a reference to the loop variable.
        auto load = kind.load;
        // Every case loads under the one key "mutation", which works because the reset frees that
        // kind's cache. If it did not, a later case could be answered with the settings of an
        // earlier one.
        spec.read = [load](const std::string& path) { return load(path.c_str(), "mutation") == 1; };
        spec.reset = kind.free;
        Run(spec);
    }
}

TEST_F(Readers, DatabaseText)
{
    // DbSeeds delivers the shipped files as they are, a copy of each written again with the Crypt
    // attribute, and the file with translations. Damage therefore hits both the plain and the
    // scrambled form of the text.
    ReaderSpec spec {"db text", DbSeeds(), CaseFile("x.db")};
    spec.read = [](const std::string& path) {
        DBMSDatabase* db = DBMSOpenDb(path.c_str());
        if (!db) return false;
        TouchDbms(db);
        DBMSDeleteDb(db);
        return true;
    };
    Run(spec);
}

TEST_F(Readers, DatabaseTables)
{
    ReaderSpec spec {"db tables", DbSeeds(), CaseFile("x.db")};
    spec.cases = 150;  // each case also writes and reads the compiled copy
    spec.read = [](const std::string& path) {
        // Opening the text fills the table store and writes the compiled copy, x.dbo beside x.db.
        // LoadDataBase then reads that copy, so one damaged text passes through the text reader,
        // the writer and the reader of the copy.
        OpenDataBase(path.c_str());
        // What the reader took in, as its compiled copy gives it back.
        if (StrHash* tables = LoadDataBase(path.c_str())) TouchDbTables(tables);
        // The result is true whether or not tables came back, so this test makes no statement
        // about which files are refused. What it checks lies in TouchDbTables: column positions
        // within the tuple and cells that can be read.
        return true;
    };
    const std::string copy = CaseFile("x.dbo").string();
    spec.reset = [copy] {
        // The open databases, their bindings and the compiled copy go together. A copy left on
        // disk would stand beside the next case's text under the very same name.
        FreeAllDbs();
        FreeDbBinding();
        RemoveFile(copy.c_str());
    };
    Run(spec);
}

TEST_F(Readers, DatabaseCopy)
{
    std::vector<std::filesystem::path> copies;
    int n = 0;
    for (const auto& seed : DbSeeds()) {
        std::filesystem::path text = SeedFolder() / ("c" + std::to_string(n++) + ".db");
        std::filesystem::copy_file(seed, text);
        // The call is made for its side effect, the compiled copy on disk. The existence check
        // below catches a seed that was opened but not compiled.
        OpenDataBase(text.string().c_str());
        char compiled[260];
        copies.emplace_back(CompiledDbPath(compiled, text.string().c_str()));
        ASSERT_TRUE(std::filesystem::exists(copies.back())) << copies.back();
    }
    // The databases opened to make the seeds are released first, so a case cannot be answered from
    // memory instead of from its damaged file.
    FreeAllDbs();
    FreeDbBinding();
    ReaderSpec spec {"db copy", copies, CaseFile("x.dbo")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        // LoadDataBase is given the path of the text and finds the compiled copy itself, so the
        // last letter is taken off: x.dbo becomes x.db. No such text has to exist for that.
        StrHash* tables = LoadDataBase(path.substr(0, path.size() - 1).c_str());
        if (!tables) return false;
        TouchDbTables(tables);
        return true;
    };
    Run(spec);
}

TEST_F(Readers, Config)
{
    ReaderSpec spec {"config", {kShippedHome / "zrdat/config.dat"}, CaseFile("config.dat")};
    // ReadConfigAt takes the path, so unlike the preferences the damaged copy need not stand at a
    // fixed place. The reset drops what was read, or entries of one case would still be there in
    // the next.
    spec.read = [](const std::string& path) { return ReadConfigAt(path.c_str()) != 0; };
    spec.reset = [] { FreeConfig(); };
    Run(spec);
}

TEST_F(Readers, Preferences)
{
    const std::filesystem::path user = GetUserDataDir();
    std::filesystem::create_directories(user);
    // The values are picked for the writing of the file: backslashes, a whole number, a fraction
    // that binary stores exactly, both kinds of line break inside one text, and an empty text.
    PutPrefSTR("ZR", "curpath", "C:\\plans");
    PutPrefINT("StdCommon", "AutoSave", 5);
    PutPrefREAL("ZR", "Scale", 0.125);
    PutPrefSTR("DravikMain", "Lines", "a\nb\r\nc");
    PutPrefSTR("ZR", "Empty", "");
    ASSERT_EQ(SavePrefs(), 0);
    // The values set above are still in memory after the save. They are dropped so that what the
    // cases see comes from the file.
    FreePrefs();
    std::filesystem::path saved = SeedFolder() / "pref.dat";
    std::filesystem::create_directories(SeedFolder());
    // The saved file is moved out of harm's way by a copy, because its own path in the user folder
    // is where the damaged copies are put and it would be overwritten by the first of them.
    std::filesystem::copy_file(user / "pref.dat", saved);
    std::filesystem::path standard = SeedFolder() / "standard.dat";
    // A second file written by hand. The literals are split after \x01 because a hexadecimal
    // escape takes in all the hex digits that follow: "\x01" with a 1 directly behind it would be
    // read as one character.
    WriteFileBytes(standard, std::string("Standard\x01Grid\x01"
                                         "1\x01\r\r\n ZR\x01UserLevel\x01"
                                         "22\x01\r\r\n"));

    ReaderSpec spec {"pref", {saved, standard}, user / "pref.dat"};
    spec.read = [](const std::string&) {
        // LoadPrefs gets no path; it reads pref.dat in the user's folder, which is why the damaged
        // copy is placed exactly there.
        int ok = LoadPrefs(1);
        // After a failed load the value may be absent. TouchText accepts null, so the lookup is
        // made in either case, and a text that came back is read to its end.
        gTouched = TouchText(GetPrefSTR("ZR", "curpath"));
        return ok == 1;
    };
    spec.reset = [] { FreePrefs(); };
    Run(spec);
}

TEST_F(Readers, BinaryStreams)
{
    std::filesystem::path embedded = SeedFolder() / "embedded.txt";
    WriteFileBytes(embedded, "an embedded file\n");
    // The same script is written and read once per mode, with a seed of its own each time. The
    // embedded file belongs to the stream mode alone, so the two files differ in more than their
    // encoding.
    for (bool streamMode : {true, false}) {
        std::filesystem::path seed = SeedFolder() / (streamMode ? "stream.bin" : "descriptor.bin");
        WriteStreamScript(seed, embedded, streamMode);
        ReaderSpec spec {
            streamMode ? "binary stream" : "binary descriptor", {seed}, CaseFile("x.bin")};
        spec.text = false;
        spec.truncationFails = true;
        const std::string target = (dir() / "embedded-copy.txt").string();
        spec.read = [streamMode, target](const std::string& path) {
            return ReadStreamScript(path, target, streamMode);
        };
        Run(spec);
    }
}

TEST_F(Readers, CharacterStreams)
{
    std::vector<std::filesystem::path> seeds = ResSeeds();
    seeds.push_back(kShippedHome / "zrdat/config.dat");
    ReaderSpec spec {"character stream", seeds, CaseFile("x.txt")};
    spec.read = [](const std::string& path) {
        FILE* file = FOpenStd(path.c_str(), "rb");
        if (!file) return false;
        SetStreamName(path.c_str());
        // The streams belong to their reader, here this driver: freed also when a report unwinds.
        std::unique_ptr<CharStream, void (*)(CharStream*)> s(NewFileStream(file), DeleteStream);
        // The file is also read whole into memory, so the same bytes can be run through a string
        // stream. It is rewound before that read and once more before the file stream's turn,
        // because both use the same FILE position.
        std::fseek(file, 0, SEEK_END);
        long size = std::ftell(file);
        // ftell gives -1 on failure, which is treated as an empty file. The resize below cuts the
        // text to what fread really delivered, so no filler zeros are taken for content.
        std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        std::fseek(file, 0, SEEK_SET);
        if (!text.empty()) text.resize(std::fread(text.data(), 1, text.size(), file));
        std::fseek(file, 0, SEEK_SET);
        ReadTokens(s.get());
        // The string stream is given a C string, so it ends at the first zero byte of the damaged
        // file. The text must stay alive while the stream is in use; t is declared after it and is
        // therefore destroyed first.
        std::unique_ptr<CharStream, void (*)(CharStream*)> t(NewStringStream(text.c_str()),
                                                             DeleteStream);
        gTouched = TouchText(StreamText(t.get()));
        ReadTokens(t.get());
        return true;
    };
    Run(spec);
}

TEST_F(Readers, Bitmaps)
{
    std::vector<std::filesystem::path> seeds = Seeds(kTestData / "sysdep/draw/data", ".bmp");
    struct Made {
        int bits, width, height;
        bool topDown;
    };
    // One picture per bit count, with widths that make the row padding matter: 13 pixels at 1 bit,
    // 7 at 4 bits, 9 at 8 bits and 5 at 24 bits do not fill their last 4 bytes. The 32-bit rows
    // need none. Both row orders occur.
    for (const Made& m : {Made {1, 13, 5, false}, Made {4, 7, 6, true}, Made {8, 9, 4, false},
                          Made {24, 5, 3, true}, Made {32, 4, 4, false}}) {
        std::filesystem::path seed = SeedFolder() / ("made" + std::to_string(m.bits) + ".bmp");
        WriteFileBytes(seed, MakeBmp(m.bits, m.width, m.height, m.topDown));
        seeds.push_back(seed);
    }
    ReaderSpec spec {"bmp", seeds, CaseFile("x.bmp")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        RectValue rect {};
        int bits = 0;
        // The header reader runs on the file by itself first, and its answer is not judged.
        // Damaged headers thus reach it even when the full load below refuses the file.
        ZrReadBMPInfo(path.c_str(), &rect, &bits);
        DibHandle dib = ZrLoadDIB(path.c_str());
        if (!dib) return false;
        ZrGetDIBInfo(dib, &rect, &bits);
        // A picture that was accepted is also turned into a window system bitmap, which depends on
        // its size, table and pixel data fitting together. A null result is allowed.
        if (HBITMAP bitmap = ZrDIBToBitmap(dib, nullptr, 0)) DeleteObject(bitmap);
        ZrFreeDIB(dib);
        return true;
    };
    Run(spec);
}

// The PDF writer's readers of pictures and fonts, over bytes held in memory as the writer reads
// them.
TEST_F(Readers, PdfWriterPictures)
{
    std::vector<std::filesystem::path> seeds = Seeds(kTestData / "sysdep/draw/data", ".bmp");
    std::filesystem::create_directories(SeedFolder());
    seeds.push_back(SeedFolder() / "made24.bmp");
    WriteFileBytes(seeds.back(), MakeBmp(24, 5, 3, true));
    // JPEG (baseline, progressive, grey, Adobe CMYK) and TIFF (both byte orders, PackBits)
    // pictures that ImageMagick wrote.
    for (const char* kind : {".jpg", ".tif"})
        for (const auto& picture : Seeds(kTestData / "libs/pdflib/data", kind))
            seeds.push_back(picture);
    ReaderSpec spec {"pdf pictures", seeds, CaseFile("x.pic")};
    spec.text = false;
    spec.read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        pdfw::ImageData image;
        std::string why;
        bool any = pdfw::ReadBmp(bytes, &image, &why);
        // The three readers are tried on the same bytes, whatever kind of picture they hold. The
        // call stands to the left of "|| any", so it is made even when an earlier reader has
        // already accepted the file.
        any = pdfw::ReadJpeg(bytes, &image, &why) || any;
        return pdfw::ReadTiff(bytes, &image, &why) || any;
    };
    Run(spec);
}

// A JPEG goes into the PDF byte for byte: a cut one must never be taken.
TEST_F(Readers, PdfWriterJpegs)
{
    ReaderSpec spec {"pdf jpegs", Seeds(kTestData / "libs/pdflib/data", ".jpg"), CaseFile("x.jpg")};
    spec.text = false;
    // This is why JPEG files have a test of their own beside the one above, which leaves the flag
    // alone: here a cut copy that is accepted counts as a failure.
    spec.truncationFails = true;
    spec.cases = 200;
    spec.read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        pdfw::ImageData image;
        std::string why;
        return pdfw::ReadJpeg(bytes, &image, &why);
    };
    Run(spec);
}

// Metafiles played into a PDF page: the frame a damaged file claims never makes a runaway
// picture.
TEST_F(Readers, MetaFilesIntoPdf)
{
    std::filesystem::create_directories(SeedFolder());
    std::vector<std::filesystem::path> seeds {SeedFolder() / "made.emf"};
    {
        HDC screen = GetDC(nullptr);
        // The frame is given in hundredths of a millimetre, the unit of CreateEnhMetaFile, so this
        // is a picture of 15 by 8 mm.
        RECT frame = {0, 0, 1500, 800};
        HDC dc = CreateEnhMetaFileA(screen, seeds[0].string().c_str(), &frame, "made\0\0");
        ReleaseDC(nullptr, screen);
        ASSERT_NE(dc, nullptr);
        HBRUSH brush = CreateSolidBrush(RGB(200, 30, 30));
        SelectObject(dc, brush);
        Rectangle(dc, 5, 5, 60, 30);
        Ellipse(dc, 10, 10, 40, 28);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 50, 25);
        TextOutA(dc, 3, 3, "Dravik", 6);
        // Closing ends the recording, and deleting the handle leaves the file on disk for use as a
        // seed. The brush is deleted after that, since a GDI object must not be deleted while it
        // is selected into a device context.
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        DeleteObject(brush);
    }
    ReaderSpec spec {"metafile into pdf", seeds, CaseFile("x.emf")};
    spec.text = false;
    spec.cases = 120;
    spec.read = [](const std::string& path) {
        // Opened as templates open them.
        HENHMETAFILE metafile = static_cast<HENHMETAFILE>(PssGdiOpenMetaFile(path.c_str()));
        if (!metafile) return false;
        // The page is 595 by 842 points, an A4 sheet, and it has no margins. The size is set
        // before the document is opened, in the same way for each case.
        ZrPdfSetRealPageSize(595, 842);
        ZrPdfSetPageWidth(595);
        ZrPdfSetPageHeight(842);
        ZrPdfSetPageMargins(0, 0);
        int played = 0;
        if (ZrPdfOpen(nullptr, 0) && ZrPdfBeginPage()) {
            played = PdfPlayMetaFile(metafile, 10, 10, 1);
            ZrPdfEndPage();
        }
        // The document is closed whether or not the page could be begun and the picture played, so
        // the next case can open a new one. When a report leaves the function before this point,
        // the reset's ZrPdfAbort takes over.
        ZrPdfClose();
        DeleteEnhMetaFile(metafile);
        return played != 0;
    };
    spec.reset = [] { ZrPdfAbort(); };
    Run(spec);
}

TEST_F(Readers, PdfWriterTrueType)
{
    char windows[MAX_PATH];
    // The font comes from the Windows folder rather than from the test data, so its presence is
    // checked before it is used as a seed.
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    std::vector<std::filesystem::path> seeds {std::filesystem::path(windows) / "Fonts" /
                                              "marlett.ttf"};
    ASSERT_TRUE(std::filesystem::exists(seeds[0]));
    ReaderSpec spec {"pdf truetype", seeds, CaseFile("x.ttf")};
    spec.text = false;
    spec.read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        pdfw::TrueTypeFont font;
        std::string why;
        if (!pdfw::ReadTrueType(bytes, &font, &why)) return false;
        std::set<uint16_t> glyphs;
        // Looks up the characters 32 to 127 in the font's own character table. The set keeps each
        // glyph once, so characters that share one, for example those the font lacks, do not
        // repeat it.
        for (uint16_t c = 32; c < 128; ++c) glyphs.insert(font.Glyph(c));
        // Reading a font and cutting it down are tested together: a damaged table can pass the
        // reader and show up when the glyph data are collected.
        return !pdfw::SubsetTrueType(font, glyphs).empty();
    };
    Run(spec);
}

// A metafile recorded through a pixel window: stretched, blended and colour-keyed pictures, a
// clip region and a polygon, beside the one a plain GDI program wrote.
void RecordPictureMetafile(const std::filesystem::path& path)
{
    // A device context in memory serves as the reference device, so the recording does not need a
    // window.
    HDC reference = CreateCompatibleDC(nullptr);
    PixWindowRec* refPx = NewPixWindow(nullptr, nullptr, reference, nullptr, 0);
    RectValue frame = MakeRect(0, 0, 64, 48);
    PixWindowRec* px =
        NewEnhMetaFilePixWindow(refPx, path.string().c_str(), "mutation seed", &frame);
    // Room for 4 by 4 pixels of 4 bytes. At 24 bits a row takes 12 bytes, so the picture uses the
    // first 48 of the 64 bytes and the rest of the block goes unread.
    uint8_t bits[4 * 4 * 4];
    for (int i = 0; i < 64; ++i) bits[i] = uint8_t(i * 4);
    for (int depth : {24, 32}) {
        HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + sizeof bits);
        // A DIB in one memory block: the header and, directly behind it at h + 1, the pixels.
        // There is no colour table at these depths. The block then goes by as a DibHandle and is
        // released with ZrFreeDIB.
        auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
        *h = BITMAPINFOHEADER {sizeof *h, 4, 4, 1, WORD(depth), BI_RGB, 0, 0, 0, 0, 0};
        std::memcpy(h + 1, bits, sizeof bits);
        GlobalUnlock(block);
        DibHandle dib = reinterpret_cast<DibHandle>(block);
        ZrDrawDIB(px, MakeRect(0, 0, 4, 4), MakeRect(2, 2, 16, 16), dib, depth == 24);
        ZrDrawDIBTransparent(px, MakeRect(0, 0, 4, 4), MakeRect(20, 2, 8, 8), dib);
        ZrFreeDIB(dib);
    }
    ScrnSetClip(px, 0, 0, 40, 40);
    ScrnResetPolygon();
    // The points zigzag between x = 30 and x = 40 while y goes 10, 16, 22, 28, 34. They stay
    // within the 40 by 40 clip area set above.
    for (int i = 0; i < 5; ++i) ScrnAddPolygonXY(30 + 10 * (i % 2), 10 + 6 * i);
    ScrnClosePolygon();
    ScrnPolygon(px);
    // The recording is closed first, which completes the file, and the handle it returns is
    // released. The windows follow, and the reference device they were made from goes last.
    ZrDeleteEnhMetaFile(ZrCloseEnhMetaFile(px));
    ZrClearPixWindow(px);
    ZrClearPixWindow(refPx);
    DeleteDC(reference);
}

TEST_F(Readers, EnhancedMetafiles)
{
    std::vector<std::filesystem::path> seeds = Seeds(kTestData / "sysdep/draw/data", ".emf");
    std::filesystem::create_directories(SeedFolder());
    seeds.push_back(SeedFolder() / "recorded.emf");
    RecordPictureMetafile(seeds.back());
    // The recording function reports nothing, so its result is judged by the file: an empty or
    // nearly empty metafile would make a useless seed.
    ASSERT_GT(std::filesystem::file_size(seeds.back()), 200u);
    ReaderSpec spec {"emf", seeds, CaseFile("x.emf")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        HENHMETAFILE__* metafile = ZrReadEnhMetaFile(path.c_str());
        if (!metafile) return false;
        // What was taken as good is played, as the preview and the picture export would.
        HDC dc = CreateCompatibleDC(nullptr);
        PixWindowRec* px = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
        RectValue frame;
        ZrGetEnhMetaFileFrame(metafile, &frame);
        // The picture is played into an image of 48 by 32 pixels whatever frame the file claims,
        // so a damaged size does not decide how much memory the target takes.
        ZrFreeDIB(ZrPlayEnhMetaFileToDIB(px, metafile, 0, 0, 48, 32));
        ZrClearPixWindow(px);
        DeleteDC(dc);
        ZrDeleteEnhMetaFile(metafile);
        return true;
    };
    Run(spec);
}

// A spool file of three pages recorded through a pixel window: the images are found again by
// their own lengths, each page read back is checked before the window system gets it, and what
// was taken as good is played.
static void WriteSpoolSeed(const std::filesystem::path& seed)
{
    std::filesystem::create_directories(seed.parent_path());
    // A file left under this name is removed first, so that the spool file is created new and its
    // pages count from 0.
    std::filesystem::remove(seed);
    EmfSpoolFile* spool = NewSpoolFile();
    ASSERT_EQ(SpoolFileCreate(spool, seed.string().c_str()), 1);
    for (int page = 0; page < 3; ++page) {
        std::filesystem::path one = seed.parent_path() / "page.emf";
        RecordPictureMetafile(one);
        HENHMETAFILE__* metafile = ZrReadEnhMetaFile(one.string().c_str());
        ASSERT_NE(metafile, nullptr);
        // The append returns the number of the page it stored, so the check pins both the success
        // and the order: 0, 1, 2.
        ASSERT_EQ(SpoolFileAppend(nullptr, spool, metafile), page);
        ZrDeleteEnhMetaFile(metafile);
        std::filesystem::remove(one);
    }
    DeleteSpoolFile(spool);
}

TEST_F(Readers, SpoolFiles)
{
    std::filesystem::path seed = SeedFolder() / "pages.spl";
    WriteSpoolSeed(seed);
    ReaderSpec spec {"spool", {seed}, CaseFile("x.spl")};
    spec.text = false;
    spec.read = [](const std::string& path) {
        EmfSpoolFile* s = NewSpoolFile();
        // The page index is built again from the file's contents after the open, which is where
        // damaged lengths are met. If either step fails, the page loop below is not entered but
        // the cleanup still runs.
        bool good = SpoolFileOpen(s, path.c_str(), "rb") && SpoolFileReindex(s);
        HDC dc = CreateCompatibleDC(nullptr);
        PixWindowRec* px = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
        // The loop stops at the first page that cannot be read back, and the file then counts as
        // refused even if earlier pages were played.
        for (int i = 0; good && i < SpoolFileCount(s); ++i) {
            EmfSpoolPage* page = SpoolFileGet(nullptr, s, i);
            good = page != nullptr;
            if (page) ZrFreeDIB(ZrPlayEnhMetaFileToDIB(px, page->metafile, 0, 0, 48, 32));
            DeleteSpoolPage(page);
        }
        ZrClearPixWindow(px);
        DeleteDC(dc);
        DeleteSpoolFile(s);
        return good;
    };
    Run(spec);
}

// The metafile previewer's view of a spool file: its pages counted, each page's size read and
// the page played as the previewer would.
TEST_F(Readers, SpoolViews)
{
    std::filesystem::path seed = SeedFolder() / "viewed.spl";
    WriteSpoolSeed(seed);
    ReaderSpec spec {"spool view", {seed}, CaseFile("x.spl")};
    spec.text = false;
    spec.read = [](const std::string& path) {
        ZrSpoolView* view = ZrOpenSpoolView(path.c_str());
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 48, 32);
        // A new memory context holds a bitmap of one pixel, so one of 48 by 32 is selected for the
        // pages to be drawn on. The old one is selected back below, because a bitmap still in use
        // cannot be deleted.
        HGDIOBJ old = SelectObject(dc, bitmap);
        PixWindowRec* px = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
        // The pages are gone through whatever state the view is in; a page is played if its size
        // could be read.
        for (int i = 0; i < ZrSpoolViewPageCount(view); ++i) {
            double w = 0, h = 0;
            if (ZrSpoolViewPageSize(view, i, &w, &h))
                ZrPlaySpoolViewPage(view, i, px, MakeRect(0, 0, 48, 32));
        }
        // The state is asked after the pages were used, so trouble that the view noticed while
        // reading or playing a page counts as well as a failed open.
        bool good = ZrGetSpoolViewState(view) == kSpoolViewOpen;
        ZrClearPixWindow(px);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ZrCloseSpoolView(view);
        return good;
    };
    Run(spec);
}

TEST_F(Readers, Graphs)
{
    Enum(&gGraphSeedId, "ZR:gid(graphMutation)");
    // Every stored kind; collections nested three deep with long point lists and texts longer
    // than the reader's first text buffer; a lone node that is not a collection.
    std::vector<std::filesystem::path> seeds;
    Graph* every = NewEveryKindGraph(&gGraphSeedId);
    seeds.push_back(SeedFolder() / "every-kind.gph");
    WriteGraphFile(seeds.back(), every);
    DeleteGraph(every);

    Graph* nested = NewGraph();
    Graph* level = nested;
    const std::string longText(100, 'w');
    // Each turn puts a polygon, a pixel line and a text into the current level, then opens a
    // scaled subgraph and goes on inside it. The third turn's subgraph gets nothing more, so the
    // file also holds an empty collection at the deepest place.
    for (int depth = 0; depth < 3; ++depth) {
        Graph* polygon = NewGPolygonN(24, &gGraphSeedId);
        for (int i = 0; i < 20; ++i) AddGPolygonPoint(polygon, PointValue {i * 0.5, (i % 3) - 1.0});
        AppendGraph(level, polygon);
        Graph* px = NewGPxline(8, nullptr);
        for (int i = 0; i < 6; ++i)
            AddGPxlinePoint(px, PointValue {double(i), double(depth)}, i % 2);
        AppendGraph(level, px);
        AddGText(level, 0.5, longText.c_str(), depth, 0, 1, 0, 1, nullptr);
        level = AddSubGraphScaled(level, 1, 2, 0.5, 1.5, nullptr);
    }
    seeds.push_back(SeedFolder() / "nested.gph");
    WriteGraphFile(seeds.back(), nested);
    DeleteGraph(nested);

    Graph* lone =
        NewGFText(0.2, 5, RectValue {0, 0, 4, 2}, longText.c_str(), 1, 1, 3, 1, 0, &gGraphSeedId);
    seeds.push_back(SeedFolder() / "lone.gph");
    WriteGraphFile(seeds.back(), lone);
    DeleteGraph(lone);

    ReaderSpec spec {"graph", seeds, CaseFile("x.gph")};
    spec.text = false;
    spec.truncationFails = true;  // the graph ends with its closing tag
    const std::string savePath = CaseFile("resaved.gph").string();
    spec.read = [savePath](const std::string& path) { return ReadGraphFile(path, savePath); };
    // The order matters: an input left open by a report is closed before the next case opens the
    // stream, and the signalled error is cleared, because ReadGraphFile takes a pending error for
    // a failure of its own graph.
    spec.reset = [savePath] {
        if (gGraphFileOpen) BinClose();
        gGraphFileOpen = false;
        ClearBinError();
        RemoveFile(savePath.c_str());
    };
    Run(spec);
}

// A framed compressed block: sizes, then the stream.
std::string FramedBlock(const std::string& plain)
{
    // Both counts are written with the highest byte first, the packed size before the unpacked
    // one. A packed size of 300 gives the bytes 0, 0, 1, 44. The packed data follow with nothing
    // in between.
    CompressedBlock* block = CompressBlock(plain.data(), static_cast<int32_t>(plain.size()));
    std::string out;
    for (int32_t v : {block->count, block->uncompressedCount})
        for (int s = 24; s >= 0; s -= 8) out += static_cast<char>(static_cast<uint32_t>(v) >> s);
    out.append(reinterpret_cast<const char*>(block->data), static_cast<size_t>(block->count));
    FreeCompressedBlock(block);
    return out;
}

TEST_F(Readers, CompressedBlocks)
{
    std::string text;
    for (int i = 0; i < 400; ++i) text += "wall " + std::to_string(i % 37) + " shelf\n";
    std::string skewed;
    // A fixed start value and unsigned arithmetic, which wraps by definition, give the same bytes
    // in every run. About 15 of 16 bytes are 0, 1 or 2 and the rest spread over the full range, so
    // the frequencies of the values are very uneven.
    uint32_t x = 7;
    for (int i = 0; i < 12000; ++i) {
        x = x * 1103515245u + 12345u;
        skewed += static_cast<char>((x >> 16) % 16 ? (x >> 20) % 3 : (x >> 8) & 0xFF);
    }
    std::vector<std::filesystem::path> seeds;
    int n = 0;
    // Four kinds of content: repeating text, uneven random bytes, a long run of a single value,
    // and a block so short that there is hardly anything to pack.
    for (const std::string& plain : {text, skewed, std::string(5000, '\0'), std::string("abc")}) {
        seeds.push_back(SeedFolder() / ("block" + std::to_string(n++) + ".3dc"));
        WriteFileBytes(seeds.back(), FramedBlock(plain));
    }
    ReaderSpec spec {"compressed block", seeds, CaseFile("x.3dc")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        CompressedBlock* block = DecompressFile(path.c_str());
        // A good result has data and a count of 0, meaning that no packed bytes are left over. The
        // last unpacked byte is then read, so a buffer shorter than its stated size can show.
        bool good = block && block->count == 0 && block->data;
        if (good) gTouched = block->data[block->uncompressedCount - 1];
        FreeCompressedBlock(block);
        return good;
    };
    Run(spec);
}

// Group data from the clipboard: the frame around a drawing file's bytes, read from the block as
// the paste reads it (the block's size is the file's), written into a new file.
TEST_F(Readers, ClipboardGroupFrames)
{
    std::vector<std::filesystem::path> seeds;
    int n = 0;
    std::string drawing;
    // The first and last letter of each piece run through the byte values, zero included. The
    // frame must therefore go by its stored length and cannot treat the payload as text.
    for (int i = 0; i < 300; ++i) drawing += char(i * 7) + std::string("shelf ") + char(i);
    for (const std::string& bytes : {drawing, std::string(2000, '\0'), std::string("x")}) {
        std::string block(kGroupFrameHeader + bytes.size(), '\0');
        ZrFrameGroupData(bytes.data(), bytes.size(), &block[0]);
        seeds.push_back(SeedFolder() / ("group" + std::to_string(n++) + ".clip"));
        WriteFileBytes(seeds.back(), block);
    }
    static std::filesystem::path pasted;
    // The variable is static so that the lambdas can use it without capturing it, and assigned in
    // a statement of its own, so a repeated run of the test in the same process gets the new case
    // folder and not the first one.
    pasted = CaseFile("pasted.zr");
    ReaderSpec spec {"clipboard group frame", seeds, CaseFile("x.clip")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t length = 0;
        const uint8_t* payload = ZrGroupFramePayload(block.data(), block.size(), &length);
        int written = ZrWriteGroupFrame(block.data(), block.size(), pasted.string().c_str());
        // The file holds exactly the bytes the frame counts, or there is none.
        bool whole = written && std::filesystem::file_size(pasted) == length;
        // The reader that works in memory and the one that writes the file must judge a frame
        // alike: a payload is found exactly when a file is written.
        EXPECT_EQ(payload != nullptr, written == 1);
        EXPECT_EQ(written == 1, whole);
        return written == 1;
    };
    spec.reset = [] {
        std::error_code ec;
        std::filesystem::remove(pasted, ec);
    };
    Run(spec);
}

// A drawing file of the newest version holding only preview sections, written by their writers.
void WritePreviewDrawing(const std::filesystem::path& path, const std::filesystem::path& picture)
{
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(path.string().c_str(), "wb"), 1);
    // The header of the file, prepared in memory with the entries not listed set to zero. Entries
    // 9, 12 and 14 are filled in below, once the places of the sections are known.
    int32_t words[32] = {560, 0, 0, 0, 0, int32_t(0xABCD1236), int32_t(0xABDC1326)};
    // Reserves the room of the header with zeros. The number has to match the words written at the
    // end; a longer header would overwrite the start of the first section.
    for (int i = 0; i < 32; ++i) BinPutInt(0);
    // The position is taken just before a section is written, so the header points at its first
    // byte. The writer called next is the program's global function; the :: is needed because this
    // namespace has one of the same name.
    words[9] = static_cast<int32_t>(BinTell());
    ::WriteFileBytes(picture.string().c_str());
    words[12] = static_cast<int32_t>(BinTell());
    ::WriteFileBytes(picture.string().c_str());
    // The preview data come last in the file, holding one entry of each of the four kinds: text,
    // number, line and item.
    words[14] = static_cast<int32_t>(BinTell());
    PreviewDataSeq* list = NewPreviewDataSeq();
    AddPreviewText(list, 1, "Dravik Design");
    AddPreviewInt(list, 2, 4711);
    AddPreviewLine(list, "Width", "1.20 m", 1, 0, 1);
    AddPreviewItem(list, "KeyDepth", "0.60 m", "StdCommon", 0, 1, 0, 1, 0);
    SavePreviewDataSeq(list);
    DeletePreviewDataSeq(list);
    // Goes back to the start and puts the finished header over the zeros. It could not be written
    // earlier, as the three positions were not known.
    BinSeekWrite(0);
    for (int32_t w : words) BinPutInt(w);
    ASSERT_EQ(BinClose(), 0);
}

TEST_F(Readers, PreviewSections)
{
    std::filesystem::path picture = SeedFolder() / "picture.bmp";
    WriteFileBytes(picture, MakeBmp(8, 9, 4, false));
    std::filesystem::path seed = SeedFolder() / "preview.zr";
    WritePreviewDrawing(seed, picture);
    ReaderSpec spec {"preview sections", {seed}, CaseFile("x.zr")};
    spec.text = false;
    spec.truncationFails = true;  // the data section ends the file
    const std::string out = CaseFile("preview.out").string();
    spec.read = [out](const std::string& path) {
        // The three sections are read independently of one another, so damage in one does not keep
        // the others from being tested. The file counts as good when all three were found.
        int image = ExtractPreviewImage(path.c_str(), out.c_str());
        int picture = ExtractPreviewPicture(path.c_str(), out.c_str());
        PreviewDataSeq* list = NewPreviewDataSeq();
        int data = LoadDrawingPreviewData(path.c_str(), list);
        for (int i = list->first; i <= list->last; ++i)
            gTouched = TouchText(GetStrPSeq(list, i)->key);
        DeletePreviewDataSeq(list);
        return image && picture && data;
    };
    spec.reset = [out] { RemoveFile(out.c_str()); };
    Run(spec);
}

// The least a class needs to stand in the register of external files. The kinds it names cover the
// endings of the two files the test stores; the other functions have nothing to do here.
class MutationPicture : public CSnapperExternalFile {
public:
    using CSnapperExternalFile::CSnapperExternalFile;
    CExternalFile* CloneExternalFile(void*) override { return nullptr; }
    void ApplyExternalFile() override { }
    void EditExternalFile() override { }
    const char* GetExternalFileKinds() const override { return ".bmp;.txt"; }
};

TEST_F(Readers, ExternalFilesBlocks)
{
    std::filesystem::path a = SeedFolder() / "pics" / "a.bmp";
    std::filesystem::path b = SeedFolder() / "pics" / "notes.txt";
    WriteFileBytes(a, MakeBmp(4, 7, 6, true));
    WriteFileBytes(b, "notes for the archive\n");
    // The two elements serve as owners purely by their addresses, which are different from each
    // other. Their contents are not set.
    char owners[2];
    MutationPicture first(a.string().c_str(), &owners[0]);
    MutationPicture second(b.string().c_str(), &owners[1]);
    RegisterExternalFile(&first);
    RegisterExternalFile(&second);
    std::filesystem::path seed = SeedFolder() / "files.blk";
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(seed.string().c_str(), "wb"), 1);
    ASSERT_EQ(SaveExternalFiles(), 2);
    ASSERT_EQ(BinClose(), 0);
    // Both objects live on this function's stack, so they are taken out of the register once the
    // block is written. The cases then read the block without them being registered.
    UnregisterExternalFile(&first);
    UnregisterExternalFile(&second);

    ReaderSpec spec {"external files block", {seed}, CaseFile("x.blk")};
    spec.text = false;
    spec.truncationFails = true;  // the last stored file ends the block
    const std::filesystem::path folder = CaseFile("unpacked");
    spec.read = [folder](const std::string& path) {
        std::filesystem::create_directories(folder);
        SetBinFileMode(1);
        if (!BinOpen(path.c_str(), "rb")) return false;
        // Closed also when a report unwinds.
        struct Closer {
            ~Closer() { BinClose(); }
        } closer;
        int replaceAll = 1;
        // Both stored files must come out again, the same number that the save reported.
        return LoadExternalFiles(folder.string().c_str(), &replaceAll) == 2;
    };
    spec.reset = [folder] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        // Besides the unpacked files, the path mapping is cleared, so that the paths of one case
        // do not carry over to the next, which unpacks into the same folder.
        ClearResPathMapping();
    };
    Run(spec);
    FreeExternalFileRegistry();
}

TEST_F(Readers, Curves)
{
    // An open zigzag and a closed outline with its arc resolution.
    std::vector<std::filesystem::path> seeds;
    // The first shape ends away from its start; the second repeats its first point {0, 0} at the
    // end, which closes it.
    std::vector<std::vector<PointValue>> shapes {
        {{0, 0}, {1.5, 2}, {3, -1}, {4.25, 0.5}},
        {{0, 0}, {2, 0}, {2, 1}, {1, 1.5}, {0, 1}, {0, 0}},
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        // The resolution differs between the two, 0.01 and 0.02, so the seeds hold different
        // values in that place too.
        Curve* c = NewCurve(8, 0.01 * double(i + 1));
        for (PointValue p : shapes[i]) AddCurvePoint(c, p.x, p.y);
        seeds.push_back(SeedFolder() / ("curve" + std::to_string(i) + ".crv"));
        std::filesystem::create_directories(seeds.back().parent_path());
        SetBinFileMode(1);
        ASSERT_TRUE(BinOpen(seeds.back().string().c_str(), "wb"));
        BinSaveCurve(c);
        ASSERT_EQ(BinClose(), 0);
        DeleteCurve(c);
    }
    ReaderSpec spec {"curve", seeds, CaseFile("x.crv")};
    spec.text = false;
    spec.truncationFails = true;  // the count says how many points follow
    const std::string savePath = CaseFile("resaved.crv").string();
    spec.read = [savePath](const std::string& path) { return ReadCurveFile(path, savePath); };
    // The same clean-up as for graphs, since ReadCurveFile shares the open flag and the stream's
    // error state with ReadGraphFile.
    spec.reset = [savePath] {
        if (gGraphFileOpen) BinClose();
        gGraphFileOpen = false;
        ClearBinError();
        RemoveFile(savePath.c_str());
    };
    Run(spec);
}

// PSS templates and data files: a damaged file ends with a located error, never a crash, a hang
// or a runaway allocation.
namespace {
// Set as soon as the interpreter reports something. The message function is a plain function
// pointer and cannot carry state, so the flag lives outside the test.
bool gPssMessage = false;
void NotePssMessage(const char*) { gPssMessage = true; }
}  // namespace

TEST_F(Readers, PssTemplates)
{
    std::vector<std::filesystem::path> seeds = Seeds(kShippedHome / "std/res", ".pss");
    seeds.push_back(kTestData / "sysdep/print/data/quotation-en.pss");
    // The material list's data file with hostile names, as the list printout writes it.
    seeds.push_back(kTestData / "std/common/data/list-hostile.pss");
    // An article list's data file as the print code writes it.
    seeds.push_back(SeedFolder() / "list-data.pss");
    {
        // Thirty rows for the articles A-1001 to A-1030, each with an amount of 21.00. The total
        // line below agrees with them: 30 times 21.00 is 630.00.
        std::string rows;
        for (int i = 1; i <= 30; ++i)
            rows += "(" + std::to_string(i) + ") (A-" + std::to_string(1000 + i) +
                    ") (Shelf \\(white\\)) (2) (10.50) (21.00) article-row\n";
        WriteFileBytes(seeds.back(), rows + "(630.00) list-total\n");
    }
    // A small program that touches the language's constructs: definitions, loops, conditions,
    // nested texts with escapes, a path and number formatting. It can be followed by hand: the for
    // loop runs 20 times, so n is 20, and n 7 idiv 3 mod gives 2.
    seeds.push_back(SeedFolder() / "program.pss");
    WriteFileBytes(seeds.back(),
                   "% every kind of token\n/sq { dup mul } def /n 0 def\n"
                   "1 1 20 { /n n 1 add def } for 3 { n sq pop } repeat\n"
                   "(nested (paren) \\101 \\0'x) strlen pop -1.5e-3 .25 add pop\n"
                   "/f { 0.5 { (yes) } { (no) } ifelse } def f f stradd strupr pop\n"
                   "/p { newpath 0 0 moveto 10 0 lineto 10 10 lineto closepath fill } def p\n"
                   "12 (%6.2f) asstr pop n 7 idiv 3 mod round truncate pop clear\n");
    ReaderSpec spec {"pss", seeds, CaseFile("x.pss")};
    // The data files call what the templates define: the intact templates run first.
    const std::string shippedTemplate =
        (kShippedHome / "std/res/common/pss/quotationInfo.pss").string();
    const std::string listTemplate = (kTestData / "sysdep/print/data/articlelist.pss").string();
    const std::string materialList = (kShippedHome / "std/res/common/pss/list.pss").string();
    spec.read = [shippedTemplate, listTemplate, materialList](const std::string& path) {
        SetPssMessageFunction(&NotePssMessage);
        // Damage can turn a loop count into a huge number or remove its end. The step limit makes
        // such a program stop with an error instead of running on.
        PssSetStepLimit(2000000);
        // Cleared before the interpreter starts, so that a message from the case before does not
        // count against this file.
        gPssMessage = false;
        InitPss(nullptr);
        // The templates refer to these names, which the program normally sets before it prints.
        // Without values for them, even an intact template would end in a message.
        ZrPssPutFloat("gLogoScale", 0.3);
        ZrPssPutFloat("gTabLenght", 40);
        ZrPssPutStr("gIncludeLogo", "");
        ZrPssPutStr("gIncludeLogoOstravend", "");
        for (const char* name : {"gOstravendWWW",
                                 "gOfferTitle",
                                 "gDate",
                                 "gQuotationNr",
                                 "gQuotationNrText",
                                 "gQuotationCustomerInfo",
                                 "gQuotationCustomerInfoLabel",
                                 "gListTitle",
                                 "gCustomer",
                                 "gListNr",
                                 "gColPos",
                                 "gColArticle",
                                 "gColText",
                                 "gColQty",
                                 "gColPrice",
                                 "gColAmount",
                                 "gTotalLabel",
                                 "gCarriedLabel",
                                 "gPageLabel",
                                 "gCurrency"})
            ZrPssPutStr(name, "text");
        ZrPssPutFloat("gVelkLogoScale", 0);
        // The material list's and the drawing page's layout values.
        for (int32_t i = 0; GetListConstantName(i); ++i) ZrPssPutFloat(GetListConstantName(i), 10);
        for (const char* name :
             {"cDrwLeftMargin", "cDrwRightMargin", "cDrwUpMargin", "cDrwDownMargin"})
            ZrPssPutFloat(name, 0.003);
        ZrPssPutFloat("gPageCount", 0);
        for (const char* name : {"gPutTogetherByLabel", "gPutTogetherBy", "gDateLabel",
                                 "gScaleLabel", "gScale", "gDrawnByLabel", "gDrawnBy", "gLang"})
            ZrPssPutStr(name, "text");
        PssCompile(materialList.c_str());
        PssCompile(shippedTemplate.c_str());
        PssCompile(listTemplate.c_str());
        // A message from the intact templates ends the case at once, since the damaged file could
        // then not be judged on its own.
        if (gPssMessage) return false;
        PssCompile(path.c_str());
        return !gPssMessage;
    };
    spec.reset = [] { FreePss(); };
    Run(spec);
    // The message function and the step limit are global and outlast FreePss, so both are put back
    // for the tests that follow.
    SetPssMessageFunction(nullptr);
    PssSetStepLimit(kPssDefaultStepLimit);
}

// The administrator password file: a damaged line holds a password that nothing matches.
TEST_F(Readers, AdminPasswordFile)
{
    const std::filesystem::path data = std::filesystem::path(ZR_TEST_DATA) / "ui/dbedit/data";
    ReaderSpec spec {"admin password",
                     {data / "admpass.dat", data / "admpass-old.dat"},
                     CaseFile("admpass.dat")};
    spec.cases = 120;
    spec.read = [](const std::string& path) {
        // The seeds hold one file of each accepted kind. Any other kind that the reader returns
        // counts as a refusal.
        const int32_t kind = ReadAdminPassFile(path.c_str()).kind;
        return kind == kAdminPassHashed || kind == kAdminPassLegacy;
    };
    Run(spec);
}

// A file dragged out of another program: its descriptor block (the count of descriptors and
// the names), damaged, offered in the wide and in the ANSI form with the file's contents. What
// is taken is a file copied under a safe name into the temporary folder.
TEST_F(Readers, DroppedFileDescriptors)
{
    std::filesystem::create_directories(SeedFolder());
    std::vector<std::filesystem::path> seeds;
    // Turns a descriptor block into a seed file. The lambda takes the block over and frees it once
    // the bytes are copied, so callers can pass a newly made block straight in.
    auto seed = [&](const char* name, HGLOBAL block, uint32_t extra) {
        std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
        GlobalUnlock(block);
        GlobalFree(block);
        // Further descriptors after the first, counted in the block.
        if (extra) {
            // The block is a 4-byte count followed by one descriptor, so its size less 4 is the
            // size of a descriptor in either form. With extra = 2, two empty descriptors are added
            // and the count at the front becomes 3.
            bytes += std::string(extra * (bytes.size() - 4), '\0');
            const uint32_t count = 1 + extra;
            std::memcpy(&bytes[0], &count, 4);
        }
        seeds.push_back(SeedFolder() / name);
        WriteFileBytes(seeds.back(), bytes);
    };
    seed("offer.fgdw", drop_test::Descriptor("offer.pdf", true), 0);
    // The name contains a folder part, a letter outside ASCII and a space. The literal is split
    // after \xFC because the c that follows is a hex digit and would be taken into the escape.
    seed("plans.fgdw",
         drop_test::Descriptor("Mail\\K\xFC"
                               "che 2.zr",
                               true),
         2);
    seed("offer.fgda", drop_test::Descriptor("Angebot 7.zr", false), 0);
    seed("plans.fgda", drop_test::Descriptor("..\\plan.zr", false), 1);

    // Copies land in the test's own temporary folder.
    static const std::filesystem::path temp = dir() / "dropped";
    std::filesystem::create_directories(temp);
    // Both variables are saved because Windows looks at TMP first and then at TEMP when asked for
    // the temporary folder. They start as empty texts, which stands for "not set" when they are
    // restored.
    char tmp[MAX_PATH] = "", tempVar[MAX_PATH] = "";
    GetEnvironmentVariableA("TMP", tmp, sizeof tmp);
    GetEnvironmentVariableA("TEMP", tempVar, sizeof tempVar);
    SetEnvironmentVariableA("TMP", temp.string().c_str());
    SetEnvironmentVariableA("TEMP", temp.string().c_str());
    // Drag and drop and its data objects belong to OLE, which has to be started on this thread
    // first. The call is matched by OleUninitialize after the last case.
    OleInitialize(nullptr);
    static HWND owner = nullptr;
    owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);

    ReaderSpec spec {"dropped file descriptors", seeds, CaseFile("x.fgd")};
    spec.text = false;
    spec.cases = 200;
    spec.read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        auto* target = static_cast<IDropTarget*>(
            ZrNewDropTarget(reinterpret_cast<ZrWidget>(owner), [](ZrWidget, const char*) {}));
        // The same bytes are offered under both names. One of the two does not fit the seed's
        // layout, so each case also tests a descriptor read with the wrong width of letters.
        for (const char* format : {"FileGroupDescriptorW", "FileGroupDescriptor"}) {
            // A copy cut to nothing still gets a block of one byte: a movable block of size 0 has
            // no memory to lock, and GlobalLock would return null.
            HGLOBAL block = GlobalAlloc(GHND, bytes.empty() ? 1 : bytes.size());
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
            GlobalUnlock(block);
            drop_test::DataObject data({{RegisterClipboardFormatA(format), block}}, "contents");
            DWORD effect = 0;
            // The drop is delivered by a direct call, without a mouse or a drag loop. The data
            // object lives on the stack and outlasts the call.
            target->Drop(&data, 0, POINTL {5, 5}, &effect);
        }
        target->Release();
        return ZrCountDroppedFiles() > 0;
    };
    spec.reset = [] {
        ZrExitDropTargets();
        for (const auto& entry : std::filesystem::directory_iterator(temp))
            std::filesystem::remove(entry.path());
    };
    Run(spec);
    DestroyWindow(owner);
    OleUninitialize();
    // A null value removes the variable, so one that did not exist before, or was empty, is gone
    // again afterwards instead of pointing at the test's folder.
    SetEnvironmentVariableA("TMP", tmp[0] ? tmp : nullptr);
    SetEnvironmentVariableA("TEMP", tempVar[0] ? tempVar : nullptr);
}

// Drawing files: a drawing of chained and clustered shelves with properties of many types,
// graphs and reference numbers, saved plain, compressed and as a group file, and opened again.
namespace drawing_seed {

// The properties are known by their addresses, both when they are registered and when a value is
// put or read, so they are kept outside the test function.
property pReal, pText, pSeq, pOther, pSet, pGraph;
gid gDrawingSeedId;

}  // namespace drawing_seed

TEST_F(Readers, DrawingFiles)
{
    using namespace drawing_seed;
    // The symbols come first, since the classes, the snaps and the properties below are named with
    // them. Classes and properties stay in place for the whole test, as the reader needs them to
    // build the objects again.
    InitKernelSymbols();
    static const PropSymbolEntry entries[] = {
        {&pReal, "Real", PROP_REAL},     {&pText, "Text", PROP_STR},
        {&pSeq, "Seq", PROP_SEQ},        {&pOther, "Other", PROP_SNAPPER},
        {&pSet, "Set", PROP_SNAPPERSET}, {&pGraph, "Graph", PROP_GRAPH}};
    RegisterPropSymbols(entries, sizeof entries / sizeof entries[0], "Mutation");
    UsePlan();
    InitRefTabs();
    SnapperClass* shelf = NewSnapperClass("Mutation", "Shelf", nullptr, nullptr, nullptr);
    SnapClass* pattern = NewSnapClass("Mutation", "Snap", nullptr);
    Snap* left =
        NewSnapXY("Mutation", pattern, nullptr, 0, 0, 3.141592653589793, &zt::any, &zn::left);
    NewSnapXY("Mutation", pattern, left, 1, 0, 0, &zt::any, &zn::right);
    Attach* center = AttachPointXY(nullptr, &zn::center, 0.5, 0, &zt::any);
    for (int k = 0; k < 9; ++k) AttachAngleXY(center, 0.5, 0, 0.5 * k, nullptr);
    PutClassSnaps(shelf, left, 0.5, center);
    SetClassSaveGraphs(shelf);
    Enum(&gDrawingSeedId, "ZR:gid(drawingMutation)");
    // Twelve shelves with a number, a text and a sequence each. The rarer values are spread out:
    // shelves 0, 3, 6 and 9 get a graph as a property, shelf 4 a floor level.
    for (int k = 0; k < 12; ++k) {
        Snapper* obj = NewSnapper(shelf, k % 3);
        SetObjPos(obj, k, k % 4);
        PutRealProp(obj, &pReal, k * 0.25);
        PutStrProp(obj, &pText, "Regal");
        seq* numbers = NewSeq(4);
        AppendSeq(numbers, k);
        PutProp(obj, &pSeq, reinterpret_cast<intptr_t>(numbers));
        if (k % 3 == 0)
            PutProp(obj, &pGraph, reinterpret_cast<intptr_t>(NewEveryKindGraph(&gDrawingSeedId)));
        if (k == 4) {
            strseq* notes = NewStrSeq(4);
            AppendStrSeq(notes, "north");
            PutStructProp(
                obj, &zp::FloorLevel,
                reinterpret_cast<intptr_t>(NewLevelRecord("House", 4, 3, 2.7, 2.5, 1, notes)));
            DeleteStrSeq(notes);
        }
        PutObjGraphs(obj, NewEveryKindGraph(&gDrawingSeedId), NewEveryKindGraph(&gDrawingSeedId));
        // From the second shelf on, each is joined to the one before it and refers to the first
        // shelf and its neighbour. Shelf 5, for example, is connected to shelf 4, names shelf 0 as
        // Other and holds shelf 4 in its set.
        if (k) {
            ConnectBoth(obj, Plan()[k - 1], 0, &zg::dflt);
            PutObjProp(obj, &pOther, Plan()[0]);
            HashSet* set = NewHash(4);
            PutHashSet(set, reinterpret_cast<intptr_t>(Plan()[k - 1]));
            PutProp(obj, &pSet, reinterpret_cast<intptr_t>(set));
        }
        // The object joins the plan at the end of its turn, so Plan()[k - 1] above is the shelf
        // before it and not the shelf itself.
        Plan().push_back(obj);
    }
    Snapper* label = NewSnapper(shelf, 0);
    Plan().push_back(label);
    NewRef("Mutation", "Shelves", Plan()[3], label, 16);
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "plain.zr").string();
    const std::string packed = (SeedFolder() / "packed.zr").string();
    const std::string group = (SeedFolder() / "group.zr").string();
    // The three files are saved from the same plan: plain, compressed (the 1 in the third place of
    // the second call) and as a group starting from shelf 5.
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    ASSERT_TRUE(SaveDrawing(packed.c_str(), 0, 1, 0, 0, nullptr));
    ASSERT_TRUE(WriteGroupFile(Plan()[5], group.c_str(), 2, 0));
    // The original objects go before the cases start, so that what the plan holds after a load
    // comes from the file.
    ClearPlan();
    FreeRefTabs();
    auto read = [](const std::string& path) {
        int32_t code = LoadDrawingFile(path.c_str(), 0);
        // A load counts as whole when the code is good, nothing was aborted or found damaged, and
        // as many objects arrived as the file announced. The numbers are compared because a load
        // may end with a good code and yet have skipped objects.
        return code == kLoadOk && !IsLoadAborted() && !HadLoadDamage() &&
               GetLoadedObjCount() >= 0 && GetLoadedObjCount() == GetExpectedObjCount();
    };
    auto reset = [] {
        ClearPlan();
        FreeRefTabs();
    };
    {
        ReaderSpec spec {"drawing plain", {plain, group}, CaseFile("x.zr")};
        spec.text = false;
        spec.truncationFails = true;
        spec.read = read;
        spec.reset = reset;
        Run(spec);
    }
    {
        // The compressed file has a spec of its own because the demand that every cut copy fails
        // is made for the plain and the group file alone.
        ReaderSpec spec {"drawing compressed", {packed}, CaseFile("x.zr")};
        spec.text = false;
        spec.read = read;
        spec.reset = reset;
        Run(spec);
    }
    // The check before an open reads the containers only: a cut plain file never passes it,
    // and a file it refuses never loads whole.
    auto check = [read](const std::string& path) {
        const bool passed = CheckDrawingFile(path.c_str()) == kLoadOk;
        if (!passed) {
            // The full load is tried on refused files to hold the check to its word: if the load
            // takes the file whole, the check turned away a good drawing. The opposite, a file
            // that passes and then fails to load, is allowed.
            EXPECT_FALSE(read(path)) << "refused by the check, loaded whole by the load";
        }
        return passed;
    };
    {
        ReaderSpec spec {"drawing check plain", {plain, group}, CaseFile("x.zr")};
        spec.text = false;
        spec.truncationFails = true;
        spec.read = check;
        spec.reset = reset;
        Run(spec);
    }
    {
        ReaderSpec spec {"drawing check compressed", {packed}, CaseFile("x.zr")};
        spec.text = false;
        spec.read = check;
        spec.reset = reset;
        Run(spec);
    }
    // The modules are released after the last of the four runs, since the runs share the classes,
    // symbols and properties set up at the top.
    FreeDrawingModules();
}

// The drawing package's shipped sample: every 2D shape, measures and a connector between two
// rectangles, read by the drawing reader with the package's classes.
TEST_F(Readers, DrawingPackageSample)
{
    using namespace drawing_seed;
    InitKernelSymbols();
    UsePlan();
    InitRefTabs();
    // The package with its texts, as the program starts it.
    std::filesystem::copy(kShippedHome / "std", dir() / "home/std",
                          std::filesystem::copy_options::recursive);
    // The packages are announced before the classes and the drawing package are started, because
    // their texts are looked up through them in the home folder just copied.
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitClassLayer();
    RegisterCustomSymbols();
    InitStdCommonDraw();
    // Without the package's classes the sample could not be read whole, and the cases would say
    // nothing about damage. The test stops here in that case.
    ASSERT_NE(GetClass("StdCommonDraw", "Connector"), nullptr);
    auto reset = [] {
        ClearPlan();
        FreeRefTabs();
    };
    ReaderSpec spec {
        "drawing package sample", {kShippedHome / "std/samples/drawing.zr"}, CaseFile("x.zr")};
    spec.text = false;
    // The program's drawings end in the creator's version texts, which the reader takes as far
    // as they go; a cut there is no damage it can see.
    spec.read = [](const std::string& path) {
        int32_t code = LoadDrawingFile(path.c_str(), 0);
        return code == kLoadOk && !IsLoadAborted() && !HadLoadDamage() &&
               GetLoadedObjCount() == GetExpectedObjCount();
    };
    spec.reset = reset;
    Run(spec);
    // The package set up more than the drawing test above, so window classes and the tooltip hook
    // are undone here as well; the hook is global and would otherwise stay in place for later
    // tests.
    FreeDrawingModules();
    FreeWindowClasses();
    ZrSetToolTipHook(nullptr);
}

namespace colour_seed {
property pShade, pNote;
}  // namespace colour_seed

// Custom colours as the drawing and the toolbox choices store them: two colours with their own
// properties, one absent colour.
TEST_F(Readers, CustomColours)
{
    using namespace colour_seed;
    InitKernelSymbols();
    static const PropSymbolEntry entries[] = {{&pShade, "Shade", PROP_REAL},
                                              {&pNote, "Note", PROP_STR}};
    RegisterPropSymbols(entries, sizeof entries / sizeof entries[0], "Mutation");
    std::filesystem::create_directories(SeedFolder());
    std::filesystem::path seed = SeedFolder() / "colours.bin";
    SetBinFileMode(1);
    ASSERT_TRUE(BinOpen(seed.string().c_str(), "wb"));
    CustCol* oak = NewCustCol("Oak");
    // Four numbers packed into one value: 4 in the top byte, then 30, 20 and 10 downwards,
    // together 0x041E140A. All four differ, so bytes that were swapped could be told apart.
    oak->color = (4u << 24) | 10 | (20 << 8) | (30 << 16);
    PutRealProp(oak, &pShade, 0.5);
    PutStrProp(oak, &pNote, "oiled");
    SaveCustCol(oak);
    // A null colour is saved as a mark of its own. The read function below takes it as a single
    // byte and expects 0, so this call has to stay between the two real colours.
    SaveCustCol(nullptr);
    // The long name makes the reader handle a text of 300 letters, and this colour has no
    // properties, in contrast to the first one.
    CustCol* plain = NewCustCol(std::string(300, 'w').c_str());
    SaveCustCol(plain);
    ASSERT_EQ(BinClose(), 0);
    FreeCustCol(oak);
    FreeCustCol(plain);
    ReaderSpec spec {"custom colours", {seed}, CaseFile("x.bin")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        ResetBinErrorCount();
        // The stored form depends on the version of the drawing. No drawing header is read here
        // that could set it, so it is set by hand to the current version.
        SetBinLoadVersion(kDrawingFileVersion);
        if (!BinOpen(path.c_str(), "rb")) return false;
        CustCol* first = LoadCustCol();
        int absent = BinGetByte();
        CustCol* last = LoadCustCol();
        // The middle byte is checked as well as the two colours: if the first colour was read too
        // short or too long, the stream is out of step and this byte is unlikely to be 0.
        bool ok = first && absent == 0 && last && BinErrorCount() == 0;
        FreeCustCol(first);
        FreeCustCol(last);
        BinClose();
        return ok;
    };
    Run(spec);
    // The symbols and the colour class are released after the run, because each case needs them to
    // read the colours' properties.
    FreeSavedSymbols();
    FreeCustColClass();
}

}  // namespace mutation
