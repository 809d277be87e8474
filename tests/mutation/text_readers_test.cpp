// The mutation test of the text readers: the rich text of Text objects and the content of labels
// (in the forms of file versions 480, without the colour, and 481), written by their writers and
// read back damaged; a drawing of labels and texts, one label tied to another's centre, read back
// by the program's reader and saved again byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/text/richtext.h"
#include "std/common/text/rtextdata.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

// Writes text content with the program's writers and reads it back, both as bare records and
// inside a whole drawing. TextsAndLabels puts a rich text, a label's data and this end word in one
// file, and ReadTexts must take them in that same order. The drawing test works on the shared
// Plan(): NewText fills it, a save writes it out, and a load fills it again after it has been
// cleared. The file mode, load version and error count are global to the binary buffer, so they
// are set before reading, and the mode and version are put back afterwards.
constexpr int32_t kEnd = 0x7E3710C;

// The caller frees the result with FreeRichText. The attributes run in cycles of different
// lengths, so neighbouring characters differ: the sixth (i = 5) gets 2, 1, false and 0.2117 * 6 =
// 1.2702.
RichText* SampleText()
{
    RichText* text = NewRichText();
    // The literal is split because a hex escape swallows every hex digit after it: \x01 joined to
    // the A would become the single character \x1A. No character may be zero, as the loop below
    // stops at the first one.
    const char* chars = "Gr\xfc\xdf"
                        "e\x01"
                        "A\n\x02"
                        "z";
    // The cast to unsigned char passes \xfc on as 252, where a signed char would give -4.
    for (int i = 0; chars[i]; i++)
        text->chars.push_back(NewRichChar(static_cast<unsigned char>(chars[i]), 1 + i % 4, i % 2,
                                          i % 3 == 0, 0.2117 * (1 + i)));
    return text;
}

// The bytes do not tell their version, so the caller must name the form the file was written in. A
// wrong one shifts everything after the label's colour by four bytes, and the end word no longer
// matches.
bool ReadTexts(const std::string& path, int32_t version)
{
    SetBinLoadVersion(version);
    ResetBinErrorCount();
    // A failed open returns before held exists, so BinClose runs only for a file that was opened.
    if (!BinOpen(path.c_str(), "rb")) return false;
    // Closed also when a report unwinds out of the reader.
    struct Closer {
        RichText* text = nullptr;
        RTextData* data = nullptr;
        ~Closer()
        {
            FreeRichText(&text);
            FreeRTextData(&data);
            BinClose();
        }
    } held;
    // The whole expression is worked out before held is destroyed, so the error count is taken
    // while the file is still open. The first failure skips the reads after it.
    return BinLoadRichText(nullptr, &held.text) && BinLoadRTextData(nullptr, &held.data) &&
           BinGetInt() == kEnd && BinErrorCount() == 0;
}

// Gives an empty string when the file cannot be opened.
std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Snapper* NewText(const char* name, double x, double y)
{
    Snapper* o = NewSnapper(static_cast<SnapperClass*>(GetClass("StdCommon", name)), 7);
    SetObjPos(o, x, y);
    ReshapeObj(o);
    Plan().push_back(o);
    return o;
}

// The label's centre attach as drawings hold it: unnamed, in the Draw centre group.
bool HasUnnamedCentre(Snapper* label)
{
    Attach* centre = FindAttach(label, &zn::none);
    return centre && GetAttachZGroup(centre) == &zg::DrawCenter &&
           !FindAttach(label, &zn::DrawCenter);
}

}  // namespace

// The kernel, packages and classes are set up before the first GetClass in NewText, and the plan
// and reference tables before any object is made.
TEST_F(Readers, LabelDrawingsReadBackAndSaveTheSameBytes)
{
    InitKernelSymbols();
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommon();
    RegisterStdCommonClasses();
    UsePlan();
    InitRefTabs();
    Snapper* room = NewText("RText", 1, 2);
    Snapper* note = NewText("RText", 3, 1);
    NewText("Text", 2, 4);
    ASSERT_TRUE(HasUnnamedCentre(room));
    Snap* tie = FindSnap(note, &StdCommonZname::QuenbyTextSnap);
    ASSERT_NE(tie, nullptr);
    ConnectSnap(note, room, tie, &zg::DrawCenter);
    SetStateOfSnapsAt(tie, 5);
    // The tie was made from the note's snap, yet it counts at the room too. That is why the two
    // labels together give 1 + 1 = 2 after a load.
    ASSERT_EQ(CountConnects(room), 1);

    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path first = SeedFolder() / "labels.zr", again = dir() / "again.zr",
                                third = dir() / "third.zr";
    FreeSavedSymbols();
    ASSERT_TRUE(SaveDrawing(first.string().c_str(), 0, 0, 0, 0, nullptr));
    // The saved objects must go before the load, so that the three counted afterwards can only
    // have come from the file.
    ClearPlan();
    FreeRefTabs();

    // Read, the labels keep their centre and their tie; a drawing read back saves what it read.
    auto read = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        // A failed ASSERT leaves only this lambda, not the test, so its own clean-up at the end
        // may be skipped.
        ASSERT_EQ(LoadDrawingFile(from.string().c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        ASSERT_EQ(Plan().size(), 3u);
        int32_t tied = 0, labels = 0;
        for (Snapper* o : Plan()) {
            if (std::string(ObjClass(o)->name) != "RText") continue;
            labels++;
            EXPECT_TRUE(HasUnnamedCentre(o));
            tied += CountConnects(o);
        }
        EXPECT_EQ(labels, 2);
        EXPECT_EQ(tied, 2) << "the tie between the labels was lost";
        FreeSavedSymbols();
        ASSERT_TRUE(SaveDrawing(to.string().c_str(), 0, 0, 0, 0, nullptr));
        ClearPlan();
        FreeRefTabs();
    };
    read(first, again);
    read(again, third);
    // The comparison is between two saves of loaded drawings, not with the first file, which was
    // saved from objects built in memory. Two missing files would compare equal, hence the check
    // for empty first.
    EXPECT_FALSE(Bytes(again).empty());
    EXPECT_TRUE(Bytes(again) == Bytes(third)) << "the drawing read back saves other bytes";
    ClearPlan();
    FreeRefTabs();
    FreeDrawingModules();
}

TEST_F(Readers, TextsAndLabels)
{
    const int savedMode = GetBinFileMode();
    const int32_t savedVersion = BinLoadVersion();
    SetBinFileMode(1);
    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path seed = SeedFolder() / "texts481.bin";
    RichText* text = SampleText();
    const std::vector<std::string> lines = {"Living room", "", "\xc4nderung 3"};
    RTextData* data = NewRTextData(&lines, 0.132, 1, 1, 0, MakeRgb(10, 20, 30));
    ASSERT_TRUE(BinOpen(seed.string().c_str(), "wb"));
    BinSaveRichText(nullptr, text);
    BinSaveRTextData(nullptr, data);
    BinPutInt(kEnd);
    ASSERT_EQ(BinClose(), 0);
    FreeRichText(&text);
    FreeRTextData(&data);
    // An undamaged seed has to read well, or a refused damaged copy would prove nothing.
    ASSERT_TRUE(ReadTexts(seed.string(), 481));

    // The older form: the same without the four colour bytes before the end word.
    std::ifstream in(seed, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::filesystem::path old = SeedFolder() / "texts480.bin";
    // The last eight bytes are the colour and the end word. Of a 200-byte file, bytes 0 to 191 and
    // 196 to 199 are kept, which leaves 196.
    WriteFileBytes(old, bytes.substr(0, bytes.size() - 8) + bytes.substr(bytes.size() - 4));
    ASSERT_TRUE(ReadTexts(old.string(), 480));

    for (int32_t version : {481, 480}) {
        ReaderSpec spec {"texts " + std::to_string(version),
                         {version == 481 ? seed : old},
                         CaseFile("texts.bin")};
        spec.text = false;
        // The end word is the last thing read, so a copy cut short anywhere cannot supply it
        // whole.
        spec.truncationFails = true;
        spec.read = [version](const std::string& path) { return ReadTexts(path, version); };
        spec.reset = [] { ResetBinErrorCount(); };
        Run(spec);
    }
    SetBinFileMode(savedMode);
    SetBinLoadVersion(savedVersion);
}

}  // namespace mutation
