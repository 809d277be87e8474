// The mutation test of the text readers: the rich text of Text objects and the content of labels
// (in the forms of file versions 480, without the colour, and 481), written by their writers and
// read back damaged.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "std/common/text/richtext.h"
#include "std/common/text/rtextdata.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

constexpr int32_t kEnd = 0x7E3710C;

RichText* SampleText()
{
    RichText* text = NewRichText();
    const char* chars = "Gr\xfc\xdf"
                        "e\x01"
                        "A\n\x02"
                        "z";
    for (int i = 0; chars[i]; i++)
        text->chars.push_back(NewRichChar(static_cast<unsigned char>(chars[i]), 1 + i % 4, i % 2,
                                          i % 3 == 0, 0.2117 * (1 + i)));
    return text;
}

bool ReadTexts(const std::string& path, int32_t version)
{
    SetBinLoadVersion(version);
    ResetBinErrorCount();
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
    return BinLoadRichText(nullptr, &held.text) && BinLoadRTextData(nullptr, &held.data) &&
           BinGetInt() == kEnd && BinErrorCount() == 0;
}

}  // namespace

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
    ASSERT_TRUE(ReadTexts(seed.string(), 481));

    // The older form: the same without the four colour bytes before the end word.
    std::ifstream in(seed, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::filesystem::path old = SeedFolder() / "texts480.bin";
    WriteFileBytes(old, bytes.substr(0, bytes.size() - 8) + bytes.substr(bytes.size() - 4));
    ASSERT_TRUE(ReadTexts(old.string(), 480));

    for (int32_t version : {481, 480}) {
        ReaderSpec spec {"texts " + std::to_string(version),
                         {version == 481 ? seed : old},
                         CaseFile("texts.bin")};
        spec.text = false;
        spec.truncationFails = true;
        spec.read = [version](const std::string& path) { return ReadTexts(path, version); };
        spec.reset = [] { ResetBinErrorCount(); };
        Run(spec);
    }
    SetBinFileMode(savedMode);
    SetBinLoadVersion(savedVersion);
}

}  // namespace mutation
