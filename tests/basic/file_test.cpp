// Files and folders: path forms, the open's mode and share grammar, folders, listings, copies,
// temporary names and the removal of stale temporary files.
#include <sys/utime.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/folder.h"
#include "kernel/basic/file.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// Exercises the path, file, folder, listing, copy and temporary-name functions against real files
// and checks three things: the returned value, the bytes left on disk and the reports captured by
// the fixture. Path() places names under the fixture's folder, and Modify() turns a buffer result
// into a string. Reports gather within a test, so the order of checks matters: a "nothing
// reported" check has to precede the input that reports, or Reports() is cleared first. The last
// two tests share gAsked and gAgree through the callback Agree() and put the question and the
// consent back when they end.
class FileTest : public FilesTest {
protected:
    // A slash inside the name stays as written, so Path("x/y/z") passes mixed separators to the
    // function under test.
    std::string Path(const std::string& name) const { return (dir() / name).string(); }
    // The current drive is read at run time, because paths without a drive are expected on
    // whichever drive the tests run from.
    static std::string Drive() { return std::string(1, static_cast<char>(ZrCurrentDrive())); }
};

// The result is copied into a string before the local buffer goes out of scope, so callers can
// compare it freely.
std::string Modify(const char* path, const char* letters)
{
    char out[kPathBufSize];
    return ModifyFileName(out, path, letters);
}

TEST_F(FileTest, MakeAbsolutePathForms)
{
    // A drive alone gains its root separator, runs of either slash become one backslash, and a
    // path without a drive is expected straight under the root of the current one. The two leading
    // backslashes of a share are the exception and must survive the collapsing.
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"C:", "C:\\"},
        {"C:/x//y", "C:\\x\\y"},
        {"a//b\\\\c", Drive() + ":\\a\\b\\c"},
        {"\\a", Drive() + ":\\a"},
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"", Drive() + ":\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeAbsolutePath(c.in), c.out) << c.in;
}

TEST_F(FileTest, OverlongInputThatCollapsesToAFullBufferIsKeptWhole)
{
    // Separators run together before the length counts: 259 characters after collapsing fit.
    const std::string fits = "C:\\" + std::string(255, 'y') + "\\";
    // The text is 3 + 255 + 1 = 259 characters, which with the closing null fills 260 bytes
    // exactly. The 40 extra slashes make the raw input 299 long, yet they merge with the last
    // backslash.
    EXPECT_EQ(MakeAbsolutePath((fits + std::string(40, '/')).c_str()), fits);
    EXPECT_EQ(MakeAbsolutePath(("C:" + std::string(300, '/') + "x").c_str()), std::string("C:\\x"));
    // Both fitting inputs come before the overflowing one, since its report would make this check
    // fail.
    EXPECT_FALSE(Reported("buffer overwrite"));
    // One character more is cut.
    EXPECT_EQ(std::string(MakeAbsolutePath((fits + "//z").c_str())), fits);
    // In the last input the backslash and the two slashes merge into one, so the z is character
    // 260 and the one that is dropped.
    EXPECT_TRUE(Reported("buffer overwrite, size 260"));
}

TEST_F(FileTest, OverlongPathIsCutAndReported)
{
    std::string longPath = "C:\\" + std::string(300, 'x');
    std::string result = MakeAbsolutePath(longPath.c_str());
    // Of the 303 characters 259 remain, leaving the last byte of the buffer for the null.
    EXPECT_EQ(result.size(), 259u);
    EXPECT_TRUE(Reported("buffer overwrite, size 260"));
    char out[kPathBufSize];
    std::string variable = "$ZR_HOME\\" + std::string(390, 'y');
    // Expansion obeys the same limit: the 390 letters alone exceed the buffer, whatever the
    // variable expands to.
    EXPECT_EQ(strlen(ExpandPathVars(out, variable.c_str())), 259u);
}

TEST_F(FileTest, ModifierLetters)
{
    // Letters apply from left to right, each to the result of the one before. With "tr" the tail
    // b.res is taken first and then loses its extension, giving b; with "hr" the head C:\a has no
    // extension left to remove.
    EXPECT_EQ(Modify("C:\\a\\b.res", "hr"), "C:\\a");
    EXPECT_EQ(Modify("C:\\a\\b.res", "tr"), "b");
    EXPECT_EQ(Modify("C:\\a\\b.res", "e"), ".res");
    EXPECT_EQ(Modify("C:\\a\\b", "e"), "");
    // The dot belongs to a folder name, so it starts no extension.
    EXPECT_EQ(Modify("C:\\a.d\\b", "r"), "C:\\a.d\\b");
    EXPECT_EQ(Modify("C:\\a\\b\\", "h"), "C:\\a");
    EXPECT_EQ(Modify("C:\\", "h"), "");
    EXPECT_EQ(Modify("C:\\a\\b", "d"), "C:\\");
    EXPECT_EQ(Modify("\\\\srv\\share\\x", "d"), "\\\\srv\\");
    // This call edits the text in place, hence a writable array and not a literal. Without a
    // separator there is no head to cut to, and the text stays.
    char bare[] = "plain";
    EXPECT_STREQ(ApplyPathModifier(bare, 'h'), "plain");
    // None of the results so far, empty ones included, counts as an error; the two calls below do
    // report.
    EXPECT_TRUE(Reports().empty());

    EXPECT_EQ(Modify("C:\\a\\", "t"), "");
    EXPECT_TRUE(Reported("ERROR: empty tail"));
    // An unknown letter leaves the path unchanged besides being reported.
    EXPECT_EQ(Modify("C:\\a\\b", "x"), "C:\\a\\b");
    EXPECT_TRUE(Reported("should be logically impossible"));
}

TEST_F(FileTest, Tails)
{
    // A name that consists of the tail alone does not count as having it; something must stand in
    // front.
    EXPECT_EQ(HasTail(".res", ".res"), 0);
    EXPECT_EQ(HasTail("a.res", ".res"), 1);
    EXPECT_EQ(HasTail("a.RES", ".res"), 0);
    // The third argument makes the comparison ignore case; without it a.RES does not match .res.
    EXPECT_EQ(HasTailEx("a.RES", ".res", 1), 1);
    char out[kPathBufSize];
    EXPECT_STREQ(EnsureTail(out, "C:\\a", "\\"), "C:\\a\\");
    // A tail already present is not added twice, so the call can be repeated on its own result.
    EXPECT_STREQ(EnsureTail(out, "C:\\a\\", "\\"), "C:\\a\\");
    EXPECT_STREQ(RemoveTail(out, "x.zr", ".zr"), "x");
    EXPECT_STREQ(RemoveTail(out, "x.zr", ".db"), "x.zr");
}

TEST_F(FileTest, PathVariablesAndBasePrefix)
{
    char out[kPathBufSize];
    std::string home = (dir() / "home").string();
    EXPECT_EQ(std::string(ExpandPathVars(out, "$ZR_HOME/res/draw/a b.bmp")),
              home + "/res/draw/a b.bmp");
    // An unknown variable stays in the text, dollar sign included, rather than becoming empty and
    // turning the rest into a rooted path.
    EXPECT_STREQ(ExpandPathVars(out, "$ZR_NOSUCH_VAR/x"), "$ZR_NOSUCH_VAR/x");
    // A dollar sign with no variable name after it is ordinary text.
    EXPECT_STREQ(ExpandPathVars(out, "cost$.txt$"), "cost$.txt$");
    // The tilde becomes the test's own folder. The separator right after it comes out as a forward
    // slash, while the later backslash is kept.
    EXPECT_EQ(std::string(ExpandPathVars(out, "~\\zrdat\\x")), dirText() + "/zrdat\\x");
    // The documents folder of the user: Wine always has one.
    std::string personal = ExpandPathVars(out, "$ZR_SF_PERSONAL");
    EXPECT_FALSE(personal.empty());
    // A leading dollar sign would mean that the variable had not been expanded.
    EXPECT_NE(personal[0], '$');
    EXPECT_EQ(IsSpecialFolderVar("ZR_SF_USERDESKTOP"), 2);
    // Folder variable names are compared with their case.
    EXPECT_EQ(IsSpecialFolderVar("zr_sf_personal"), 0);
    // A variable in a file name reaches the file.
    WriteBytes(dir() / "home" / "v.txt", "value");
    FILE* file = FOpen("$ZR_HOME/v.txt", "r", "rw");
    ASSERT_NE(file, nullptr);
    FClose(file);
}

TEST_F(FileTest, ModeGrammar)
{
    // A mode is one to three characters: one of a, r, w, then optionally b, t or +, and a third
    // that can only be +. So rb+ passes, while r+b fails on its third character.
    struct Case {
        const char* mode;
        const char* message;  // null: a valid mode
    } cases[] = {
        {"r", nullptr},
        {"rb", nullptr},
        {"rt", nullptr},
        {"r+", nullptr},
        {"rb+", nullptr},
        {"a+", nullptr},
        {"", "FOpen: invalid mode string length! (0)"},
        {"rb+x", "FOpen: invalid mode string length! (4)"},
        {"r+b", "FOpen: invalid mode string! (r+b) Char 3 may only be '+'"},
        {"rx", "FOpen: invalid mode string! (rx) Second char must be one of [bt+]"},
        {"x", "FOpen: invalid mode string! (x) First char must be one of [arw]"},
        {"wx", "Second char must be one of [bt+]"},
        {"wb-", "Char 3 may only be '+'"},
    };
    std::string path = Path("mode.txt");
    for (const Case& c : cases) {
        // Each case starts with the same content and no reports, so one case cannot hide or cause
        // the failure of the next.
        WriteBytes(path, "keep me");
        Reports().clear();
        FILE* file = FOpen(path.c_str(), c.mode, "rw");
        if (c.message == nullptr) {
            EXPECT_NE(file, nullptr) << c.mode;
            EXPECT_TRUE(Reports().empty()) << c.mode;
        } else {
            EXPECT_EQ(file, nullptr) << c.mode;
            EXPECT_TRUE(Reported(c.message)) << c.mode;
            // Refused before the file was touched: nothing truncated.
            EXPECT_EQ(ReadBytes(path), "keep me") << c.mode;
        }
        // Valid modes leave the file open, and it has to be closed before the next case writes it
        // again.
        if (file) FClose(file);
    }
    Reports().clear();
    EXPECT_EQ(FOpen(path.c_str(), nullptr, "rw"), nullptr);
    EXPECT_TRUE(Reported("FOpen: mode string nil!"));
}

TEST_F(FileTest, BadShareModeNeverTruncates)
{
    std::string path = Path("share.txt");
    WriteBytes(path, "keep me");
    // Mode w empties a file as it opens it, so the share text has to be checked first. The content
    // read at the end shows that neither refusal reached the open.
    EXPECT_EQ(FOpen(path.c_str(), "w", "rx"), nullptr);
    EXPECT_TRUE(Reported("FOpen: invalid shareMode string! (rx)"));
    EXPECT_EQ(FOpen(path.c_str(), "w", nullptr), nullptr);
    EXPECT_TRUE(Reported("FOpen: shareMode string nil!"));
    EXPECT_EQ(ReadBytes(path), "keep me");
}

TEST_F(FileTest, ReadWriteBinaryAndExclusiveShare)
{
    std::string path = Path("rw.bin");
    // The newline shows whether the bytes pass untranslated: text mode on Windows would write it
    // as two bytes and change the lengths below.
    WriteBytes(path, std::string("a\nb", 3));
    FILE* file = FOpen(path.c_str(), "rb+", "rw-");
    ASSERT_NE(file, nullptr);
    // Nobody else gets in while it is held exclusively.
    EXPECT_EQ(FOpen(path.c_str(), "r", "w-"), nullptr);
    EXPECT_EQ(CanWriteFile(path.c_str(), 0), 0);
    char bytes[3];
    ASSERT_EQ(fread(bytes, 1, 3, file), 3u);
    EXPECT_EQ(std::string(bytes, 3), std::string("a\nb", 3));
    // The C library requires a positioning call between reading and writing on one stream. Moving
    // by zero meets that rule and keeps the position at 3.
    fseek(file, 0, SEEK_CUR);
    fputs("\nc", file);
    // Closing flushes the two new bytes and ends the exclusive hold, so both the content check and
    // the next write test depend on it.
    FClose(file);
    EXPECT_EQ(ReadBytes(path), std::string("a\nb\nc", 5));
    EXPECT_EQ(CanWriteFile(path.c_str(), 0), 1);
    // A file that does not exist counts as writable.
    EXPECT_EQ(CanWriteFile(Path("none").c_str(), 0), 1);
}

TEST_F(FileTest, FileTestsAndRename)
{
    std::string a = Path("a.txt"), b = Path("b.txt");
    WriteBytes(a, "12345");
    WriteBytes(b, "old");
    EXPECT_EQ(FileExists(a.c_str()), 1);
    EXPECT_EQ(GetFileSize(a.c_str()), 5);
    // A missing file gives -1, which keeps it apart from an empty one of size 0.
    EXPECT_EQ(GetFileSize(Path("none").c_str()), -1);
    EXPECT_EQ(GetFileMTime(Path("none").c_str()), 0);
    EXPECT_EQ(IsRegularFile(a.c_str()), 1);
    EXPECT_EQ(IsRegularFile(dirText().c_str()), 0);
    EXPECT_EQ(IsDirectory(dirText().c_str()), 1);
    EXPECT_EQ(IsDirectory(a.c_str()), 0);
    // The answer has three values: 1 for a folder, 0 for something else and -1 for nothing there.
    // Testing it as a plain truth value would take a missing path for a folder.
    EXPECT_EQ(IsDirectory(Path("none").c_str()), -1);
    // The target exists already and is replaced by the rename.
    EXPECT_EQ(RenameFile(a.c_str(), b.c_str()), 1);
    EXPECT_EQ(FileExists(a.c_str()), 0);
    EXPECT_EQ(ReadBytes(b), "12345");
}

TEST_F(FileTest, MakeDirsAndParents)
{
    std::string deep = Path("x/y/z");
    EXPECT_EQ(MakeDirs(deep.c_str()), 1);
    EXPECT_EQ(IsDirectory(deep.c_str()), 1);
    // Folders that already exist count as success, so callers need not test first.
    EXPECT_EQ(MakeDirs(deep.c_str()), 1);
    std::string file = Path("p/q/data.txt");
    EXPECT_EQ(MakeParentDirs(file.c_str()), 1);
    EXPECT_EQ(IsDirectory(Path("p/q").c_str()), 1);
    // Only the folders above the last name are made; the file itself is left to the caller.
    EXPECT_EQ(IsDirectory(file.c_str()), -1);
    WriteBytes(dir() / "plain", "x");
    // A plain file in the middle of the path cannot hold a folder, so the call fails.
    EXPECT_EQ(MakeDirs(Path("plain/sub").c_str()), 0);
    // With nothing to create, as for an empty path or a bare drive, the call succeeds.
    EXPECT_EQ(MakeDirs(""), 1);
    EXPECT_EQ(MakeDirs("C:"), 1);
}

TEST_F(FileTest, ListingFiltersSortsAndLowers)
{
    std::filesystem::create_directories(dir() / "list" / "sub.res");
    for (const char* name : {"b.res", "A.res", "C.RES", "notes.txt", ".hidden.res"})
        WriteBytes(dir() / "list" / name, "x");
    auto compare = [](const char* a, const char* b) { return strcmp(a, b); };
    // The filter minds case, so C.RES is left out, and .hidden.res is left out although its tail
    // matches. A folder with a matching name is listed like a file.
    strseq* names = ListDir(Path("list").c_str(), ".res", compare, 0);
    ASSERT_NE(names, nullptr);
    std::vector<std::string> got;
    // The sequence runs from first to last inclusive. Its strings are copied out because the
    // sequence is deleted by the caller right after.
    for (int i = names->first; i <= names->last; i++) got.push_back(GetStrSeq(names, i));
    DeleteStrSeq(names);
    EXPECT_EQ(got, (std::vector<std::string> {"A.res", "b.res", "sub.res"}));

    names = ListDirLower(Path("list").c_str(), "", compare);
    ASSERT_NE(names, nullptr);
    got.clear();
    for (int i = names->first; i <= names->last; i++) got.push_back(GetStrSeq(names, i));
    DeleteStrSeq(names);
    // The comparison sees the lowered names. Sorted by their original spelling, C.RES would come
    // before b.res, because capitals precede small letters in strcmp.
    EXPECT_EQ(got, (std::vector<std::string> {"a.res", "b.res", "c.res", "notes.txt", "sub.res"}));

    // A missing folder gives null, not an empty sequence, so the result has to be tested before it
    // is walked.
    EXPECT_EQ(ListDir(Path("missing").c_str(), "", nullptr, 0), nullptr);
}

TEST_F(FileTest, CopyAndEmptyFolders)
{
    std::filesystem::create_directories(dir() / "src" / "inner");
    // The length is passed because the data starts with a null. A text-mode copy could stop at
    // 0x1A or alter the line end, so these four bytes need a binary one.
    WriteBytes(dir() / "src" / "one.bin", std::string("\0\x1a\r\n", 4));
    WriteBytes(dir() / "src" / "inner" / "two.txt", "two");
    // The last argument decides about subfolders: with 0 only the files directly in the folder are
    // copied, with 1 inner comes along.
    EXPECT_EQ(CopyDirectory(Path("src").c_str(), Path("flat").c_str(), 0), 1);
    EXPECT_EQ(ReadBytes(dir() / "flat" / "one.bin"), std::string("\0\x1a\r\n", 4));
    EXPECT_EQ(IsDirectory(Path("flat/inner").c_str()), -1);
    EXPECT_EQ(CopyDirectory(Path("src").c_str(), Path("deep").c_str(), 1), 1);
    EXPECT_EQ(ReadBytes(dir() / "deep" / "inner" / "two.txt"), "two");
    EXPECT_EQ(CopyDirectory(Path("missing").c_str(), Path("x").c_str(), 1), 0);

    int status = -1;
    EXPECT_EQ(CopyFileStatus(Path("missing.txt").c_str(), Path("t.txt").c_str(), &status), 0);
    EXPECT_EQ(status, 2);
    // Copied whole across the pieces it is copied in, and an empty file as empty.
    for (size_t size : {size_t {0}, size_t {5}, size_t {256 * 1024}, size_t {600 * 1024 + 123}}) {
        std::string bytes(size, '\0');
        // The first term repeats every 256 bytes; i / 977 shifts the pattern so that blocks
        // differ. Byte 0 is 0, but byte 262144 is 268 & 255 = 12, so a block copied twice or out
        // of place shows up.
        for (size_t i = 0; i < size; i++) bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
        WriteBytes(dir() / "big.bin", bytes);
        EXPECT_EQ(CopyFileStatus(Path("big.bin").c_str(), Path("copy.bin").c_str(), &status), 1);
        EXPECT_EQ(status, 0);
        // Compared inside EXPECT_TRUE so that a failure prints the size and not hundreds of
        // kilobytes.
        EXPECT_TRUE(ReadBytes(dir() / "copy.bin") == bytes) << size;
    }

    // RemoveFilesIn writes to its argument, adding a closing backslash, so it needs a writable
    // buffer with room to spare.
    char folder[kPathBufSize];
    strcpy(folder, Path("flat").c_str());
    EXPECT_EQ(RemoveFilesIn(folder), 1);
    EXPECT_EQ(folder[strlen(folder) - 1], '\\');
    // The folder itself stays; only its contents go.
    EXPECT_TRUE(std::filesystem::is_empty(dir() / "flat"));
    strcpy(folder, Path("deep").c_str());
    EXPECT_EQ(RemoveFilesIn(folder), 0);  // a subfolder cannot be deleted this way
}

TEST_F(FileTest, TempNamesAreFreshAndUnique)
{
    char a[kPathBufSize], b[kPathBufSize];
    ASSERT_NE(MakeTempFileName(a), nullptr);
    ASSERT_NE(MakeTempFileName(b), nullptr);
    // No file is created between the two calls, so the names must differ without the first one
    // existing on disk.
    EXPECT_STRNE(a, b);
    EXPECT_EQ(FileExists(a), 0);
    char tail[kPathBufSize];
    EXPECT_EQ(strncmp(ModifyFileName(tail, a, "t"), "~VL", 3), 0);
}

TEST_F(FileTest, StaleTempFilesGoAfterFortyEightHours)
{
    char name[kPathBufSize];
    ASSERT_NE(MakeTempFileName(name), nullptr);
    char folder[kPathBufSize];
    // The head of a generated name gives the folder that the cleanup looks through.
    std::filesystem::path temp = ModifyFileName(folder, name, "h");
    // The process id keeps test runs that share a temporary folder from touching each other's
    // files.
    std::string tag = std::to_string(GetCurrentProcessId());
    std::filesystem::path fresh = temp / ("~VLzrtest" + tag + "a.tmp");
    std::filesystem::path stale = temp / ("~vlzrtest" + tag + "b.tmp");
    std::filesystem::path other = temp / ("zrtest" + tag + "c.tmp");
    std::filesystem::path staleFolder = temp / ("~VLzrtest" + tag + "d");
    for (const auto& p : {fresh, stale, other}) WriteBytes(p, "x");
    std::filesystem::create_directories(staleFolder);
    int32_t now = GetTime();
    // Sets both the access and the modification time, so the age is the same whichever is read.
    auto age = [](const std::filesystem::path& p, int32_t when) {
        _utimbuf times {when, when};
        _utime(p.string().c_str(), &times);
    };
    // 48 hours are 172800 seconds. The two files lie 2 seconds on either side of that limit, so
    // the cleanup must run within 2 seconds of reading the clock for the fresh one to stay.
    age(fresh, now - 172800 + 2);
    age(stale, now - 172800 - 2);
    // The age alone is not enough: without the prefix a file stays, and so does a folder that has
    // it, though both are six days old. The prefix is matched without regard to case, as the small
    // letters of the stale file show.
    age(other, now - 172800 * 3);
    age(staleFolder, now - 172800 * 3);
    RemoveOldTempFiles();
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(staleFolder));
    // The stale file is absent from this list because the cleanup has removed it.
    for (const auto& p : {fresh, other, staleFolder}) std::filesystem::remove(p);
}

TEST_F(FileTest, ByteTextRoundTrip)
{
    const uint8_t bytes[] = {0x00, 'A', ' ', '@', 0xFF, 0x20, 0x21};
    std::unique_ptr<char[]> text(EscapeBytes(bytes, 3));
    // An escaped byte is written as @ followed by the byte plus 0x20: 0x00 becomes "@ " and the
    // space, 0x20, becomes "@@". The A passes unchanged, so the text has no null or bare space of
    // its own to confuse a reader.
    EXPECT_STREQ(text.get(), "@ A@@");
    text.reset(EscapeBytes(bytes, sizeof bytes));
    int count = 0;
    std::unique_ptr<uint8_t[]> back(UnescapeBytes(text.get(), &count));
    ASSERT_EQ(count, static_cast<int>(sizeof bytes));
    EXPECT_EQ(memcmp(back.get(), bytes, sizeof bytes), 0);
    // An @ with nothing after it adds no byte, so only the A is counted.
    back.reset(UnescapeBytes("A@", &count));
    EXPECT_EQ(count, 1);
}

TEST_F(FileTest, DevTraceNeedsModeAndLoginName)
{
    const char* login = GetLoginName();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(IsDevTraceOn(login), 1);
    // The expected value is computed, since the account that runs the tests could have this very
    // name.
    EXPECT_EQ(IsDevTraceOn("PSS"), strcmp(login, "PSS") == 0 ? 1 : 0);
    // Without developer mode even the matching login name is not enough.
    SetDeveloperMode(0, 0);
    EXPECT_EQ(IsDevTraceOn(login), 0);
}

}  // namespace

namespace {

// Paths the question was asked with, in order. Both variables outlive a test, so each test sets
// them before use.
std::vector<std::string> gAsked;
int32_t gAgree = 0;
// Stands in for the user: notes the path and gives the answer chosen in gAgree.
int32_t Agree(const char* path)
{
    gAsked.push_back(path);
    return gAgree;
}

}  // namespace

// A file a drawing names on another computer is read only after the user agreed, once per
// drawing: the first such path asks, an answer holds for the drawing, a load holds its question
// until it is done, and a new drawing asks afresh. Other paths never ask.
TEST_F(FileTest, FilesOnOtherComputersAreReadOnlyOnceTheUserAgreed)
{
    SetNamedFileQuestion(&Agree);
    gAsked.clear();
    ResetNamedFileConsent();
    EXPECT_EQ(IsNetworkPath("\\\\host\\share\\logo.bmp"), 1);
    EXPECT_EQ(IsNetworkPath("//host/share/logo.bmp"), 1);
    EXPECT_EQ(IsNetworkPath("C:\\logos\\logo.bmp"), 0);
    EXPECT_EQ(IsNetworkPath("logo.bmp"), 0);
    EXPECT_EQ(MayReadNamedFile("C:\\logos\\logo.bmp"), 1);
    EXPECT_TRUE(gAsked.empty());
    // Refused: asked once, the drawing's other network files stay unread without a question.
    gAgree = 0;
    EXPECT_EQ(MayReadNamedFile("\\\\host\\share\\logo.bmp"), 0);
    // The refusal covers a different host too, because the answer belongs to the drawing and not
    // to a path or a computer.
    EXPECT_EQ(MayReadNamedFile("\\\\other\\share\\wood.jpg"), 0);
    EXPECT_EQ(gAsked, (std::vector<std::string> {"\\\\host\\share\\logo.bmp"}));
    // The question was already put directly, so none is held and the answer is 0.
    EXPECT_EQ(AskHeldNamedFileQuestion(), 0);
    // A load holds the question and asks it once done, naming the first file it met.
    ResetNamedFileConsent();
    gAsked.clear();
    gAgree = 1;
    // While the question is held, a network path is refused for the moment even though the user
    // would agree, and nothing is asked.
    HoldNamedFileQuestion(1);
    EXPECT_EQ(MayReadNamedFile("//host/share/a.bmp"), 0);
    EXPECT_EQ(MayReadNamedFile("//host/share/b.bmp"), 0);
    // Ending the hold does not ask by itself; the separate call below does, and returns the
    // answer.
    HoldNamedFileQuestion(0);
    EXPECT_TRUE(gAsked.empty());
    EXPECT_EQ(AskHeldNamedFileQuestion(), 1);
    EXPECT_EQ(gAsked, (std::vector<std::string> {"//host/share/a.bmp"}));
    EXPECT_EQ(MayReadNamedFile("//host/share/b.bmp"), 1);
    EXPECT_EQ(gAsked.size(), 1u);
    // A load that met none asks nothing.
    ResetNamedFileConsent();
    EXPECT_EQ(AskHeldNamedFileQuestion(), 0);
    EXPECT_EQ(gAsked.size(), 1u);
    // The callback and the consent are global to the process, so both are put back for the tests
    // that follow.
    SetNamedFileQuestion(nullptr);
    ResetNamedFileConsent();
}

// A path taken from a file's content: every form that can reach another computer waits for the
// user's consent (refused here: nothing given back, the question asked with the path), a local
// drive path is taken as it is, and a relative one is joined to the folder of the file that
// names it, not the current folder.
TEST_F(FileTest, APathFromAFilesContentIsResolvedThroughOneGate)
{
    SetNamedFileQuestion(&Agree);
    gAgree = 0;
    struct Case {
        const char* path;
        const char* resolved;  // null: refused
    } cases[] = {
        {"\\\\h\\s\\x.dwg", nullptr},
        {"//h/s/x.dwg", nullptr},
        {"\\??\\UNC\\h\\s\\x.dwg", nullptr},
        {"\\\\?\\UNC\\h\\s\\x.dwg", nullptr},
        {"\\\\.\\pipe\\x", nullptr},
        {"/\\h\\s\\x.dwg", nullptr},
        {"C:\\plans\\x.dwg", "C:\\plans\\x.dwg"},
        {"Z:\\etc\\passwd", "Z:\\etc\\passwd"},
        {"..\\..\\x.dwg", "D:\\work\\house\\..\\..\\x.dwg"},
        {"parts/x.dwg", "D:\\work\\house\\parts/x.dwg"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An answer holds until it is reset; without this only the first network path would ask
        // and the later counts would be 0.
        ResetNamedFileConsent();
        gAsked.clear();
        // Starts with text so that a refusal must visibly empty the buffer, not just leave it
        // alone.
        char out[kPathBufSize] = "unchanged";
        const int32_t may = ResolveNamedFile(c.path, "D:\\work\\house\\plan.dxf", out);
        EXPECT_EQ(may, c.resolved ? 1 : 0);
        EXPECT_STREQ(out, c.resolved ? c.resolved : "");
        // One question is expected only for a refused path that is not empty: //h/s/x.dwg asks
        // once, while the empty path is refused without asking.
        EXPECT_EQ(gAsked.size(), c.resolved || !*c.path ? 0u : 1u);
    }
    // Agreed once, the drawing's network paths are taken; a relative path without the file that
    // names it is not taken from the current folder; a joined path too long is refused.
    ResetNamedFileConsent();
    gAgree = 1;
    char out[kPathBufSize];
    EXPECT_EQ(ResolveNamedFile("\\\\h\\s\\x.dwg", "C:\\a.dxf", out), 1);
    EXPECT_STREQ(out, "\\\\h\\s\\x.dwg");
    EXPECT_EQ(ResolveNamedFile("x.dwg", nullptr, out), 0);
    EXPECT_EQ(ResolveNamedFile(std::string(250, 'x').c_str(), "C:\\folder\\a.dxf", out), 0);
    SetNamedFileQuestion(nullptr);
    ResetNamedFileConsent();
}
