// Preview sections of drawing files. The readers serve the file-open dialog, which reads every
// file the user passes over: each offset, length and count is checked against the file before
// it is used, and a read stops at the end of the file, so a damaged file shows no preview
// rather than stopping the dialog.
#include "kernel/core/previewFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/core/previewFile");

namespace {

constexpr int kHeaderWords = 32;
constexpr int32_t kHeaderBytes = kHeaderWords * 4;
constexpr int32_t kLineMarker = 32;
constexpr int32_t kPairMarker = 8;
// The smallest entry: a one-character key as a string value (tag, character, terminator).
constexpr long kMinEntryBytes = 3;

PreviewImageConverterFn gConvert = nullptr;

// The main package adds its entries; without one nothing is added.
void FillFromMainPkg(PreviewDataSeq* list)
{
    const char* pkg = GetMainPkgName();
    if (pkg && *pkg) FillPkgPreview(pkg, list);
}

enum class Kind {
    kNone,
    kText,
    kNumber,
    kLine,
    kPair
};

Kind KindOf(int32_t code)
{
    switch (code) {
    case 1:
    case 9:
    case 10:
    case 14:
        return Kind::kText;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 12:
        return Kind::kNumber;
    case 11:
    case 13:
        return Kind::kLine;
    case 15:
        return Kind::kPair;
    default:
        return Kind::kNone;
    }
}

void Append(PreviewDataSeq* list, int32_t code, void* value)
{
    char key[10];
    mSafeSPrintf(key, "%d", code);
    AppendStrPSeq(list, key, value);
}

void FreeValue(int32_t code, void* value)
{
    switch (KindOf(code)) {
    case Kind::kText:
        free(value);
        break;
    case Kind::kLine:
        if (auto* line = static_cast<PreviewLine*>(value)) {
            for (char* text : line->text) free(text);
            delete line;
        }
        break;
    case Kind::kPair:
        if (auto* pair = static_cast<PreviewTextPair*>(value)) {
            for (char* text : pair->text) free(text);
            delete pair;
        }
        break;
    default:
        break;
    }
}

long BytesLeft()
{
    long length = BinFileLength();
    long at = BinTell();
    return length < 0 || at < 0 || at > length ? 0 : length - at;
}

// A string value, or null when the next value is none (nothing is taken then).
char* GetText()
{
    int size = 64;
    char* buffer = new char[size];
    char* text = BinGetStr(&buffer, &size) ? CopyStr(buffer) : nullptr;
    delete[] buffer;
    return text;
}

// The 32 header words of a plain or compressed drawing file, with the stream open on it.
class DrawingHeader {
public:
    explicit DrawingHeader(const char* path) : mode_(GetBinFileMode())
    {
        SetBinFileMode(1);
        if (!path || !BinOpen(path, "rb")) return;
        open_ = true;
        length_ = BinFileLength();
        if (length_ < kHeaderBytes) return;
        for (int32_t& word : words_) word = BinGetInt();
        const int32_t v = words_[0];
        const bool plainMagic =
            words_[5] == int32_t(0xABCD1236) && words_[6] == int32_t(0xABDC1326);
        const bool packedMagic =
            words_[5] == int32_t(0xABCD6321) && words_[6] == int32_t(0xABDC6231);
        drawing_ = (v >= 102 && v < 223) || (v >= 223 && (plainMagic || packedMagic));
    }
    ~DrawingHeader() { Close(); }
    DrawingHeader(const DrawingHeader&) = delete;
    DrawingHeader& operator=(const DrawingHeader&) = delete;

    void Close()
    {
        if (open_) BinClose();
        open_ = false;
        SetBinFileMode(mode_);
    }
    bool IsDrawing() const { return drawing_; }
    int32_t Version() const { return words_[0]; }
    // Moves to the section whose offset is in the word: false when it is absent or lies
    // outside the file.
    bool SeekSection(int word)
    {
        int32_t offset = words_[word];
        if (!drawing_ || offset < kHeaderBytes || offset >= length_) return false;
        BinSeekRead(offset);
        return true;
    }
    int32_t Word(int word) const { return words_[word]; }

private:
    int mode_;
    bool open_ = false;
    bool drawing_ = false;
    long length_ = 0;
    int32_t words_[kHeaderWords] = {};
};

int32_t MakeSectionFromFile(const char* pkg, void* root, bool picture, int32_t mode)
{
    if (!pkg || !*pkg) return 0;
    char temp[260];
    if (!ZrMakeTempFile(temp)) return 0;
    intptr_t made = picture ? MakePreviewPicture(mode, pkg, temp, root)
                            : MakePkgPreviewFile(pkg, kSlotWritePreviewData, temp, root);
    int32_t offset = 0;
    if (made) {
        offset = static_cast<int32_t>(BinTell());
        WriteFileBytes(temp);
    }
    RemoveFile(temp);
    return offset;
}

}  // namespace

void SetPreviewImageConverter(PreviewImageConverterFn convert) { gConvert = convert; }

// ---- Lists ----

PreviewDataSeq* NewPreviewDataSeq() { return NewStrPSeq(8); }

void AddPreviewInt(PreviewDataSeq* list, int32_t code, int32_t value)
{
    if (list) Append(list, code, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void AddPreviewText(PreviewDataSeq* list, int32_t code, const char* text)
{
    if (list) Append(list, code, CopyStr(text ? text : ""));
}

void AddPreviewLine(PreviewDataSeq* list, const char* text1, const char* text2, int32_t flag3,
                    int32_t flag4, int32_t flag7)
{
    if (!list) return;
    auto* line = new PreviewLine {{CopyStr(""), CopyStr(text1), CopyStr(text2)},
                                  {flag3, flag4, 0, 0, flag7}};
    Append(list, kPreviewLineCode, line);
}

void AddPreviewItem(PreviewDataSeq* list, const char* text0, const char* text1, const char* text2,
                    int32_t flag3, int32_t flag4, int32_t flag5, int32_t flag6, int32_t flag7)
{
    if (!list) return;
    auto* line = new PreviewLine {{CopyStr(text0), CopyStr(text1), CopyStr(text2)},
                                  {flag3, flag4, flag5, flag6, flag7}};
    Append(list, kPreviewItemCode, line);
}

const char* GetPreviewLineText(const PreviewLine* line, int index)
{
    if (!line || index < 0 || index > 2 || !line->text[index]) return "";
    return line->text[index];
}

int32_t GetPreviewLineFlag(const PreviewLine* line, int index)
{
    if (index < 3 || index > 7) return 0;
    if (!line) return index == 7 ? 1 : 0;
    return line->flag[index - 3];
}

int32_t PreviewEntryCode(const char* key)
{
    if (!key) return 0;
    char* end = nullptr;
    long code = strtol(key, &end, 10);
    return end != key && *end == 0 && code > 0 && code < 100 ? static_cast<int32_t>(code) : 0;
}

void DeletePreviewDataSeq(PreviewDataSeq* list)
{
    if (!list) return;
    for (int i = list->first; i <= list->last; ++i) {
        StrPair* pair = GetStrPSeq(list, i);
        int32_t code = PreviewEntryCode(pair->key);
        if (KindOf(code) == Kind::kNone) {
            if (IsDeveloper())
                ZR_ERROR("ERROR", "DeletePreviewDataSeq: Unsupported data type (%s)", pair->key);
            continue;
        }
        FreeValue(code, pair->value);
    }
    DeleteStrPSeq(list);
}

// ---- Sections ----

int SavePreviewDataSeq(const PreviewDataSeq* list)
{
    BinPutInt(list ? CountSeq(list) : 0);
    if (!list) return 0;
    int ok = 1;
    for (int i = list->first; i <= list->last; ++i) {
        const StrPair* pair = GetStrPSeq(list, i);
        int32_t code = PreviewEntryCode(pair->key);
        Kind kind = KindOf(code);
        if (kind == Kind::kNone) {
            ok = 0;
            if (IsDeveloper())
                ZR_ERROR("ERROR", "SavePreviewDataSeq: Unsupported data type (%s)", pair->key);
            BinPutStr("0");
            continue;
        }
        BinPutStr(pair->key);
        switch (kind) {
        case Kind::kText:
            BinPutStr(static_cast<const char*>(pair->value));
            break;
        case Kind::kNumber:
            BinPutInt(static_cast<int32_t>(reinterpret_cast<intptr_t>(pair->value)));
            break;
        case Kind::kLine: {
            const auto* line = static_cast<const PreviewLine*>(pair->value);
            BinPutInt(line ? kLineMarker : 0);
            if (!line) break;
            for (const char* text : line->text) BinPutStr(text);
            for (int32_t flag : line->flag) BinPutBool(flag);
            break;
        }
        case Kind::kPair: {
            const auto* texts = static_cast<const PreviewTextPair*>(pair->value);
            BinPutInt(texts ? kPairMarker : 0);
            if (!texts) break;
            for (const char* text : texts->text) BinPutStr(text);
            break;
        }
        case Kind::kNone:
            break;
        }
    }
    return ok;
}

int LoadPreviewDataSeq(PreviewDataSeq* list)
{
    if (!list) return 0;
    int32_t count = BinGetInt();
    if (count <= 0 || count > BytesLeft() / kMinEntryBytes) return 0;
    int ok = 1;
    for (int32_t i = 0; i < count; ++i) {
        char* key = GetText();
        if (!key) return 0;  // no key where one must be: the rest cannot be told apart
        int32_t code = PreviewEntryCode(key);
        void* value = nullptr;
        bool damaged = false;
        switch (KindOf(code)) {
        case Kind::kText:
            value = GetText();
            if (!value) value = CopyStr("");
            break;
        case Kind::kNumber:
            value = reinterpret_cast<void*>(static_cast<intptr_t>(BinGetInt()));
            break;
        case Kind::kLine: {
            int32_t marker = BinGetInt();
            if (marker == 0) break;
            if (marker != kLineMarker) {
                damaged = true;
                break;
            }
            auto* line = new PreviewLine {};
            for (char*& text : line->text) text = GetText();
            for (int32_t& flag : line->flag) {
                int byte = BinGetByte();
                damaged = damaged || byte < 0;
                flag = byte > 0 ? 1 : 0;
            }
            value = line;
            break;
        }
        case Kind::kPair: {
            int32_t marker = BinGetInt();
            if (marker == 0) break;
            if (marker != kPairMarker) {
                damaged = true;
                break;
            }
            auto* pair = new PreviewTextPair {};
            for (char*& text : pair->text) text = GetText();
            value = pair;
            break;
        }
        case Kind::kNone:
            ok = 0;
            if (IsDeveloper())
                ZR_ERROR("ERROR", "LoadPreviewDataSeq: Unsupported data type (%s)", key);
            break;
        }
        if (damaged || BinEof()) {
            FreeValue(code, value);
            free(key);
            return 0;
        }
        AppendStrPSeq(list, key, value);
        free(key);
    }
    return ok;
}

void WriteFileBytes(const char* path)
{
    std::vector<char> bytes;
    if (FILE* file = path ? FOpenStd(path, "rb") : nullptr) {
        char chunk[65536];
        size_t got;
        while ((got = fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < INT32_MAX - got)
            bytes.insert(bytes.end(), chunk, chunk + got);
        FClose(file);
    }
    // The length written is the number of bytes that follow, also when the file changed
    // meanwhile.
    BinPutInt(static_cast<int32_t>(bytes.size()));
    for (char c : bytes) BinPutByte(static_cast<uint8_t>(c));
}

int ReadFileBytes(const char* outputPath)
{
    FILE* out = outputPath ? FOpenStd(outputPath, "wb") : nullptr;
    if (!out) return 0;
    int32_t length = BinGetInt();
    bool ok = !BinEof() && length >= 0 && length <= BytesLeft();
    for (int32_t i = 0; ok && i < length; ++i) {
        int c = BinGetByte();
        ok = c >= 0 && putc(c, out) != EOF;
    }
    if (FClose(out) != 0) ok = false;
    if (!ok) RemoveFile(outputPath);
    return ok ? 1 : 0;
}

// ---- Writer hooks ----

int32_t WriteDrawingPreviewImage() { return WriteGroupPreviewImage(nullptr); }

int32_t WriteGroupPreviewImage(void* root)
{
    return MakeSectionFromFile(GetMainPkgName(), root, false, 0);
}

int32_t WriteDrawingPreviewPicture(int32_t mode) { return WriteGroupPreviewPicture(mode, nullptr); }

int32_t WriteGroupPreviewPicture(int32_t mode, void* root)
{
    return MakeSectionFromFile(GetMainPkgName(), root, true, mode);
}

int32_t MakePreviewPicture(int32_t mode, const char* pkg, const char* path, void* root)
{
    if (!pkg || !*pkg) return 0;
    if (mode == 0) return MakePkgPreviewFile(pkg, kSlotPreviewPicture, path, root) ? 1 : 0;
    char temp[260];
    if (!ZrMakeTempFile(temp)) return 0;
    int32_t made = 0;
    if (MakePkgPreviewFile(pkg, kSlotPreviewPicture, temp, root) && mode == 1 && gConvert)
        made = gConvert(temp, path, "lidrvjpg") ? 1 : 0;
    RemoveFile(temp);
    return made;
}

int32_t WritePreviewData()
{
    PreviewDataSeq* list = NewPreviewDataSeq();
    FillFromMainPkg(list);
    int32_t offset = 0;
    if (CountSeq(list) > 0) {
        offset = static_cast<int32_t>(BinTell());
        SavePreviewDataSeq(list);
    }
    DeletePreviewDataSeq(list);
    return offset;
}

// ---- Readers ----

int ExtractPreviewImage(const char* drawingPath, const char* outputPath)
{
    DrawingHeader header(drawingPath);
    if (!header.IsDrawing() || header.Version() <= 310 || !header.SeekSection(9)) return 0;
    return ReadFileBytes(outputPath);
}

int ExtractPreviewPicture(const char* drawingPath, const char* outputPath)
{
    DrawingHeader header(drawingPath);
    if (!header.IsDrawing() || header.Version() < 429 || !header.SeekSection(12)) return 0;
    char folder[260];
    mSafeStrCpy(folder, ExpandFullPath(GetUserDataDir()));
    MakeDirs(folder);
    char temp[260];
    mSafeSPrintf(temp, "%s\\preview.tmp", folder);
    int copied = ReadFileBytes(temp);
    bool jpeg = header.Word(13) != 0;
    header.Close();
    int done = 0;
    if (copied) {
        if (jpeg)
            done = gConvert && gConvert(temp, outputPath, "lidrvbmp") ? 1 : 0;
        else
            done = CopyFile(temp, outputPath) ? 1 : 0;
    }
    RemoveFile(temp);
    return done;
}

int LoadDrawingPreviewData(const char* drawingPath, PreviewDataSeq* list)
{
    DrawingHeader header(drawingPath);
    if (!header.IsDrawing() || !list) return 0;
    int read = 0;
    if (header.Version() > 454 && header.SeekSection(14)) read = LoadPreviewDataSeq(list);
    int32_t version = header.Version();
    header.Close();
    AddPreviewInt(list, kPreviewVersion, version);
    AddPreviewText(list, kPreviewPath, drawingPath);
    FillFromMainPkg(list);
    return read;
}
