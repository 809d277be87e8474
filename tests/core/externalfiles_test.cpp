// External files: owners per path, what an archive may hold, the archive block's layout, and
// unpacking that writes only plain file names into the chosen folder.
#include "kernel/core/externalfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kernel/basic/file.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/notice.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// A picture object: its owner is any address; it uses image files.
class TestPicture : public CSnapperExternalFile {
public:
    // The base class gets path and owner; registering is a separate step, done by Picture or by
    // the test itself.
    TestPicture(const std::string& path, void* owner)
        : CSnapperExternalFile(path.c_str(), owner) { }
    // The copy has the same path but the owner given; it is allocated with new and not registered
    // here.
    CExternalFile* CloneExternalFile(void* owner) override
    {
        return new TestPicture(static_cast<const char*>(path), owner);
    }
    // Keeps the path as it was at the time of the call, so a test can see that a mapped path was
    // the one applied.
    void ApplyExternalFile() override { applied = static_cast<const char*>(path); }
    void EditExternalFile() override { }
    // The kinds that ListArchivableFiles goes by: passwords.txt is registered in one test but is
    // not listed, because .txt is not among them.
    const char* GetExternalFileKinds() const override { return ".bmp;.JPG;.png"; }
    std::string applied;
};

// A picture that changes hands: its key follows its owner.
class MovablePicture : public TestPicture {
public:
    using TestPicture::TestPicture;
    // Leaves the registry alone, so an object registered before the move stays there under its
    // former key.
    void MoveTo(void* owner) { owner_ = owner; }
};

// Four bytes, highest first: 0x11223344 gives 11 22 33 44. Going through uint32_t keeps the shifts
// well defined for negative values such as the -5 of the damaged tables.
std::string Word(int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}

// The inverse of Word. Each byte becomes a uint8_t first, since a signed char from 0x80 up would
// spread its sign over the higher bytes. The string must hold at least four bytes from at on.
int32_t WordAt(const std::string& bytes, size_t at)
{
    return static_cast<int32_t>(uint32_t(uint8_t(bytes[at])) << 24 |
                                uint32_t(uint8_t(bytes[at + 1])) << 16 |
                                uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]));
}

// A stored file of the block: the path as a CStr value, then the embedded file.
std::string StoredFile(const std::string& path, const std::string& bytes)
{
    // The zero byte is a string of length 1, because appending the literal "\0" would add nothing.
    // A record takes 11 bytes plus path and content: for "C:\pics\ok.png" with "good" that is 11 +
    // 14 + 4 = 29.
    return Word(1) + "\x03" + path + std::string(1, '\0') + "\x05" + Word(int32_t(bytes.size())) +
           bytes;
}

// Runs the registry with scripted answers to its questions, a load state the test can switch, and
// pictures that the fixture owns.
class ExternalFilesTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        SetBinFileMode(1);
        saved_ = GetNoticeFunctions();
        // A copy with one function replaced, so the other notices go on working as before.
        NoticeFunctions notices = saved_;
        notices.caption = &Ask;
        SetNoticeFunctions(notices);
        // The answers and questions are static and would otherwise carry over into the next test.
        Answers().clear();
        Asked().clear();
        loading = 0;
        // The first two hooks say whether a drawing is being read and from which file; the last,
        // null here, is the window refresh that one test sets.
        SetExternalFilesHooks({&IsLoading, &LoadFile, nullptr, nullptr});
    }
    void TearDown() override
    {
        // Objects leave the registry when they are destroyed, so they go before the registry is
        // freed.
        objects_.clear();
        FreeExternalFileRegistry();
        SetExternalFilesHooks({});
        SetNoticeFunctions(saved_);
        FilesTest::TearDown();
    }

    // Answers for the coming questions, first one first. It is static because Ask is a plain
    // function and has no fixture to look into.
    static std::vector<std::string>& Answers()
    {
        static std::vector<std::string> answers;
        return answers;
    }
    static std::vector<std::string>& Asked()
    {
        static std::vector<std::string> asked;
        return asked;
    }
    // Notes the question and gives the next scripted answer, or "Yes" once the script is used up,
    // so a test without a script agrees to everything.
    static const char* Ask(const char*, const char*, const char* text, int32_t, int32_t,
                           const char*, const char*, const char*)
    {
        Asked().push_back(text);
        // Static, so that the pointer returned stays good after the call; the next question
        // overwrites it.
        static std::string answer;
        answer = Answers().empty() ? "Yes" : Answers().front();
        if (!Answers().empty()) Answers().erase(Answers().begin());
        return answer.c_str();
    }
    // Read by the two hooks below at each call, so a test switches loading on and off by
    // assignment.
    static inline int32_t loading = 0;
    static inline std::string loadFile;
    static int32_t IsLoading() { return loading; }
    static const char* LoadFile() { return loadFile.c_str(); }

    // Writes a real file and returns its path in the absolute form in which the tests look up
    // entries.
    std::string Make(const std::string& relative, const std::string& bytes)
    {
        WriteBytes(dir() / relative, bytes);
        return MakeAbsolutePath((dir() / relative).string().c_str());
    }
    // The fixture keeps the object; the pointer stays good when the vector grows, since the vector
    // holds unique_ptrs. Each live picture needs its own owner index from 0 to 7, as a second
    // object with the same owner has the same key and is refused.
    TestPicture* Picture(const std::string& path, int owner)
    {
        objects_.push_back(std::make_unique<TestPicture>(path, &owners_[owner]));
        EXPECT_EQ(RegisterExternalFile(objects_.back().get()), 1);
        return objects_.back().get();
    }
    std::string SaveBlock(const std::string& name, int* stored)
    {
        std::string path = (dir() / name).string();
        EXPECT_EQ(BinOpen(path.c_str(), "wb"), 1);
        BinPutInt(0x11223344);  // the block sits after other data
        *stored = SaveExternalFiles();
        EXPECT_EQ(BinClose(), 0);
        return path;
    }
    // Reads past the leading integer first, so that loading begins where SaveBlock began the
    // block.
    int LoadBlock(const std::string& path, const std::string& folder, int* replaceAll = nullptr)
    {
        EXPECT_EQ(BinOpen(path.c_str(), "rb"), 1);
        BinGetInt();
        int n = LoadExternalFiles(folder.c_str(), replaceAll);
        BinClose();
        return n;
    }

    std::vector<std::unique_ptr<TestPicture>> objects_;
    // Just the addresses matter, as distinct owners; the bytes are not read.
    char owners_[8] = {};
    NoticeFunctions saved_ {};
};

TEST_F(ExternalFilesTest, PlainArchiveFileNames)
{
    // Device names are refused in either case, with an extension, and with a dot or space behind
    // them. They must match the whole name before the dot: "Com1.png" is refused, while
    // "com10.png" and "console.bmp" pass.
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"kitchen.jpg", true}, {"a b (2).png", true}, {".hidden", true},    {"x..y", true},
        {"", false},           {".", false},          {"..", false},        {"a/b", false},
        {"a\\b", false},       {"C:evil.bmp", false}, {"nul", false},       {"NUL.txt", false},
        {"con", false},        {"Com1.png", false},   {"lpt9", false},      {"aux.", false},
        {"prn ", false},       {"conout$", false},    {"com10.png", true},  {"console.bmp", true},
        {"a?.png", false},     {"tab\there", false},  {"trailing.", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainArchiveFileName(c.name), c.plain) << c.name;
    // The longest name allowed is 255 characters.
    EXPECT_TRUE(IsPlainArchiveFileName(std::string(255, 'n').c_str()));
    EXPECT_FALSE(IsPlainArchiveFileName(std::string(256, 'n').c_str()));
}

TEST_F(ExternalFilesTest, OneEntryPerPathWithItsOwners)
{
    std::string file = Make("pics/wood.bmp", std::string(3000, 'w'));
    TestPicture* first = Picture(file, 0);
    Picture(file, 1);
    ExternalFileEntry* entry = FindExternalFileEntry(file.c_str());
    ASSERT_NE(entry, nullptr);
    // Both pictures use the same path, so they share one entry and differ in their owners.
    EXPECT_EQ(entry->owners.size(), 2u);
    EXPECT_EQ(entry->size, 3000);
    EXPECT_EQ(entry->exists, 1);
    // 3000 / 1024 is about 2.93, which gives 3.
    EXPECT_EQ(first->GetFileSize(), 3);  // KB, rounded up
    CStr name;
    first->GetName(name);
    EXPECT_STREQ(name, "wood.bmp");
    // The same owner again is refused: one object per key.
    TestPicture again(file, &owners_[0]);
    EXPECT_EQ(RegisterExternalFile(&again), 0);
    EXPECT_EQ(entry->owners.size(), 2u);

    objects_.erase(objects_.begin());
    // Looked up afresh, because an entry goes away with its last owner and an older pointer to it
    // would then dangle.
    ASSERT_NE(FindExternalFileEntry(file.c_str()), nullptr);
    EXPECT_EQ(FindExternalFileEntry(file.c_str())->owners.size(), 1u);
    objects_.clear();
    EXPECT_EQ(FindExternalFileEntry(file.c_str()), nullptr);
    EXPECT_EQ(HasExternalFiles(), 0);

    // A missing file: an entry of size -1 that answers 0 KB.
    TestPicture* missing = Picture((dir() / "gone.png").string(), 2);
    EXPECT_EQ(FindExternalFileEntry(missing->path)->size, -1);
    EXPECT_EQ(missing->GetFileSize(), 0);
}

// The window is refreshed at each registration, except while a drawing is read: then once, after
// the load, however many objects it registered.
TEST_F(ExternalFilesTest, TheWindowIsRefreshedOnceAfterALoad)
{
    // Static so that the lambda below can count without a capture, which it needs to convert to a
    // function pointer; hence the explicit reset.
    static int refreshes;
    refreshes = 0;
    SetExternalFilesHooks({&IsLoading, &LoadFile, nullptr, [] { refreshes++; }});
    const std::string file = Make("pics/oak.bmp", "oak");
    Picture(file, 0);
    EXPECT_EQ(refreshes, 1);
    RefreshExternalFilesAfterLoad();
    EXPECT_EQ(refreshes, 1);  // nothing was held back

    loading = 1;
    // Five registrations while loading leave the count at 1 and merely note that a refresh is due.
    for (int owner = 1; owner < 6; owner++) Picture(file, owner);
    EXPECT_EQ(refreshes, 1);
    loading = 0;
    RefreshExternalFilesAfterLoad();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(FindExternalFileEntry(file.c_str())->owners.size(), 6u);
    // The first call used up the pending refresh, so a second one does nothing.
    RefreshExternalFilesAfterLoad();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ExternalFilesTest, AnObjectUnderTwoKeysLeavesWithBoth)
{
    const std::string a = Make("pics/a.png", "a"), b = Make("pics/b.png", "b");
    // Taken out by either key, the object leaves with all its registrations; it may come back.
    for (int by : {0, 1}) {
        auto picture = std::make_unique<MovablePicture>(a, &owners_[0]);
        ASSERT_EQ(RegisterExternalFile(picture.get()), 1);
        // The object is now registered under its first owner with path a; owner and path both
        // change before it is registered again.
        picture->MoveTo(&owners_[1]);
        picture->path = b.c_str();
        ASSERT_EQ(RegisterExternalFile(picture.get()), 1);
        std::vector<CExternalFile*> listed;
        EXPECT_EQ(ListExternalFilesInUse(listed), 1);
        // Listed once for each registration, so the same object appears twice.
        EXPECT_EQ(listed, (std::vector<CExternalFile*> {picture.get(), picture.get()}));
        for (const std::string& path : {a, b}) {
            ASSERT_NE(FindExternalFileEntry(path.c_str()), nullptr) << path;
            EXPECT_EQ(FindExternalFileEntry(path.c_str())->owners,
                      std::set<CExternalFile*> {picture.get()});
        }
        CStr key;
        // The path is b by now, yet the key built with the first owner still finds the
        // registration made under a: the key follows the owner and not the path.
        picture->MoveTo(&owners_[by]);
        picture->GetExternalFileKey(key);
        // One key takes out both registrations, so no entry is left pointing at an object that
        // believes itself out.
        EXPECT_EQ(UnregisterExternalFileByKey(key), picture.get()) << by;
        listed.clear();
        EXPECT_EQ(ListExternalFilesInUse(listed), 0) << by;
        EXPECT_EQ(HasExternalFiles(), 0) << by;
        EXPECT_EQ(UnregisterExternalFileByKey(key), nullptr);

        // Comes back once, under its present path b, and leaves again when it is destroyed.
        ASSERT_EQ(RegisterExternalFile(picture.get()), 1);
        EXPECT_EQ(FindExternalFileEntry(b.c_str())->owners.size(), 1u);
        picture.reset();
        EXPECT_EQ(HasExternalFiles(), 0) << by;
    }
}

TEST_F(ExternalFilesTest, OnlyOwnKindsOutsideTheResourcesAreListed)
{
    std::string outside = Make("pics/a.png", "png");
    std::string upper = Make("pics/B.JPG", "jpg");
    std::string resource = Make("home/res/c.bmp", "bmp");
    std::string homeOther = Make("home/plans/d.bmp", "bmp");
    std::string foreign = Make("secret/passwords.txt", "secret");
    // The number of objects so far serves as owner index, which gives each picture a new one.
    for (const std::string& p : {outside, upper, resource, homeOther, foreign})
        Picture(p, int(objects_.size()));
    Picture((dir() / "pics/missing.png").string(), 7);
    // home/res is the resource folder and is left out of archives; other folders under home are
    // not.
    EXPECT_EQ(FindExternalFileEntry(resource.c_str())->archivable, 0);
    EXPECT_EQ(FindExternalFileEntry(homeOther.c_str())->archivable, 1);
    std::vector<std::string> expected {outside, upper, homeOther};
    // The list comes back in path order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListArchivableFiles(), expected);
    // Six pictures are registered and the resource drops out. The .txt and the absent file are
    // still gathered, though neither is in the list of paths.
    std::set<CExternalFile*> gathered;
    EXPECT_EQ(GatherArchivableFiles(gathered), 1);
    EXPECT_EQ(gathered.size(), 5u);  // all but the resource: archivable whatever their kind
}

TEST_F(ExternalFilesTest, ArchiveBlockLayoutAndUnpacking)
{
    std::string a = Make("pics/a.png", "first picture");
    std::string b = Make("pics/b.bmp", std::string(5000, 'b'));
    Picture(a, 0);
    Picture(b, 1);
    Picture((dir() / "pics/missing.png").string(), 2);
    int stored = 0;
    std::string path = SaveBlock("archive.bin", &stored);
    // The absent picture is passed over, so two of the three are stored.
    EXPECT_EQ(stored, 2);
    std::string bytes = ReadBytes(path);
    // After the 4 bytes before it: t = 5, k = 2, offsets o1, o2, 0, then the two files.
    EXPECT_EQ(WordAt(bytes, 4), 5);
    EXPECT_EQ(WordAt(bytes, 8), 2);
    int32_t o1 = WordAt(bytes, 12), o2 = WordAt(bytes, 16);
    EXPECT_EQ(WordAt(bytes, 20), 0);
    EXPECT_EQ(o1, 24);
    EXPECT_EQ(bytes.substr(o1, o2 - o1), StoredFile(a, "first picture"));
    EXPECT_EQ(bytes.substr(o2), StoredFile(b, std::string(5000, 'b')));

    // Unpacked elsewhere; the old paths map to the copies while the next drawing loads.
    std::string folder = (dir() / "unpacked").string();
    std::filesystem::create_directories(folder);
    EXPECT_EQ(LoadBlock(path, folder), 2);
    EXPECT_EQ(ReadBytes(dir() / "unpacked/a.png"), "first picture");
    EXPECT_EQ(ReadBytes(dir() / "unpacked/b.bmp"), std::string(5000, 'b'));
    // Paths are mapped during a load, so the switch must be on before the picture is registered.
    loading = 1;
    TestPicture* read = Picture(a, 5);
    EXPECT_STREQ(read->path, MakeAbsolutePath((folder + "\\a.png").c_str()));
    // Without a mapping, an extracted drawing's pictures are taken from its own folder.
    ClearResPathMapping();
    EnableResPathMapping();
    loadFile = (dir() / "unpacked" / "plan.zr").string();
    // No c.png is ever written in this test: the path is moved to the drawing's folder by its
    // name, whether or not the file is there.
    TestPicture* moved = Picture((dir() / "elsewhere/c.png").string(), 6);
    EXPECT_STREQ(moved->path, MakeAbsolutePath((folder + "\\c.png").c_str()));
    loading = 0;
    ApplyAllExternalFiles();
    EXPECT_EQ(read->applied, static_cast<const char*>(read->path));

    // No entries: nothing at all is written.
    objects_.clear();
    std::string empty = SaveBlock("empty.bin", &stored);
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(ReadBytes(empty), Word(0x11223344));
}

TEST_F(ExternalFilesTest, UnpackingWritesOnlyPlainNamesIntoTheFolder)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"C:\\pics\\ok.png", "good"},
        {"C:\\pics\\..", "dots"},
        {"..\\..\\up.png", "up"},
        {"C:evil.png", "drive"},
        {"C:\\x\\nul.png", "device"},
        {"C:\\x/sub/../../t.png", "mixed"},
        {"", "no name"},
    };
    std::string body;
    std::vector<int32_t> offsets;
    // The leading word, t and k, and one offset for each file plus a last one: 4 + 8 + 4 * 8 = 44,
    // where the first record begins.
    const int32_t tableSize = 4 + 8 + 4 * int32_t(files.size() + 1);
    for (const auto& [stored, bytes] : files) {
        offsets.push_back(tableSize + int32_t(body.size()));
        body += StoredFile(stored, bytes);
    }
    offsets.push_back(1 << 24);  // an offset beyond the file
    std::string block =
        Word(0x11223344) + Word(int32_t(offsets.size()) + 2) + Word(int32_t(files.size()));
    for (int32_t o : offsets) block += Word(o);
    block += body;
    WriteBytes(dir() / "hostile.bin", block);
    std::filesystem::path folder = dir() / "out" / "inner";
    std::filesystem::create_directories(folder);
    // The name is what follows the last slash or backslash. That gives ok.png, up.png and t.png;
    // "..", "C:evil.png", "nul.png" and the empty name are refused, and the bad last offset does
    // not stop the rest.
    EXPECT_EQ(LoadBlock((dir() / "hostile.bin").string(), folder.string()), 3);
    // Walks the parent of the target folder, so a file that landed beside inner would show up as
    // well.
    std::set<std::string> written;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir() / "out"))
        written.insert(e.path().lexically_relative(dir() / "out").generic_string());
    EXPECT_EQ(written,
              (std::set<std::string> {"inner", "inner/ok.png", "inner/up.png", "inner/t.png"}));
    EXPECT_EQ(ReadBytes(folder / "up.png"), "up");
    // A refused name leaves a line in the log.
    EXPECT_NE(ReadBytes(dir() / "log.cfg").find("not a plain file name"), std::string::npos);
}

TEST_F(ExternalFilesTest, ExistingFilesAreReplacedOnlyWhenTheUserSaysSo)
{
    std::string a = Make("pics/a.png", "new a");
    std::string b = Make("pics/b.png", "new b");
    std::string c = Make("pics/c.png", "new c");
    for (const std::string& p : {a, b, c}) Picture(p, int(objects_.size()));
    int stored = 0;
    std::string path = SaveBlock("archive.bin", &stored);
    ASSERT_EQ(stored, 3);
    std::filesystem::path folder = dir() / "target";
    for (const char* name : {"a.png", "b.png", "c.png"}) WriteBytes(folder / name, "old");

    // The files come up in the order a, b, c: "No" keeps a and does not count as read,
    // "ReplaceAll" replaces b and answers for c as well.
    Answers() = {"No", "ReplaceAll"};
    int replaceAll = 0;
    EXPECT_EQ(LoadBlock(path, folder.string(), &replaceAll), 2);
    // The choice is handed back, so a caller can carry it into a further load.
    EXPECT_EQ(replaceAll, 1);
    EXPECT_EQ(Asked().size(), 2u);  // c is replaced without asking
    EXPECT_EQ(ReadBytes(folder / "a.png"), "old");
    EXPECT_EQ(ReadBytes(folder / "b.png"), "new b");
    EXPECT_EQ(ReadBytes(folder / "c.png"), "new c");
}

TEST_F(ExternalFilesTest, DamagedTablesReadNothing)
{
    // In turn: a table length far beyond the file, a negative length, a file that ends before k,
    // and one that ends before the offsets it announces.
    for (const std::string& table :
         {Word(0x7ffffff0) + Word(1) + Word(24), Word(-5) + Word(0), Word(1), Word(5) + Word(2)}) {
        WriteBytes(dir() / "bad.bin", Word(0) + table);
        EXPECT_EQ(LoadBlock((dir() / "bad.bin").string(), (dir() / "x").string()), 0);
    }
    // A damaged table is given up before the target folder is created.
    EXPECT_FALSE(std::filesystem::exists(dir() / "x"));
}

}  // namespace
