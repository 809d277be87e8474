// The label's content record and its binary form.
#include "std/common/text/rtextdata.h"

#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "std/common/binstr.h"
#include "std/common/stdsyms.h"

// Creates, copies, frees, saves and loads the content record of a label. RegisterRTextDataMethods
// ties these functions to the property that holds the record's address, so that each holder gets
// and frees its own copy. Saving and loading must handle the same fields in the same order.
ZR_SOURCE_NAME("std/common/text/rtextdata");

namespace {

// A height beyond this (10 km) is no label's: the file is damaged.
constexpr double kMaxHeight = 10000;

void SaveMethod(PropertyHolder* holder, intptr_t value)
{
    BinSaveRTextData(holder, reinterpret_cast<const RTextData*>(value));
}

void LoadMethod(PropertyHolder* holder, intptr_t* cell)
{
    // Stays null when loading fails, so the cell then holds no record.
    RTextData* data = nullptr;
    BinLoadRTextData(holder, &data);
    *cell = reinterpret_cast<intptr_t>(data);
}

}  // namespace

RTextData* NewRTextData(const std::vector<std::string>* lines, double height, int32_t face,
                        int32_t bold, int32_t italic, rgb colour)
{
    auto* data = new RTextData {MakeFont(face, bold, italic), {}, height, colour};
    if (lines) data->lines = *lines;
    return data;
}

RTextData* CopyRTextData(const RTextData* data) { return data ? new RTextData(*data) : nullptr; }

void FreeRTextData(RTextData** data)
{
    if (!data) return;
    // Deleting null does nothing, and clearing the caller's pointer makes a second call harmless.
    delete *data;
    *data = nullptr;
}

void CopyRTextDataProp(PropertyHolder*, intptr_t* cell)
{
    // The cell arrives with the source's address and leaves with that of a copy; sharing it would
    // free the record twice.
    if (*cell)
        *cell = reinterpret_cast<intptr_t>(CopyRTextData(reinterpret_cast<RTextData*>(*cell)));
}

void FreeRTextDataProp(PropertyHolder*, intptr_t value)
{
    auto* data = reinterpret_cast<RTextData*>(value);
    FreeRTextData(&data);
}

void BinSaveRTextData(PropertyHolder*, const RTextData* data)
{
    // A null record is written as an empty one, which keeps the stream's layout.
    const RTextData none {MakeFont(0, 0, 0), {}, 0, MakeRgb(0, 0, 0)};
    if (!data) data = &none;
    StdPutStrList(data->lines);
    BinPutInt(static_cast<int16_t>(data->font & 0xFFFF));
    // A style of 1 goes out as -1; the loader keeps only the lowest bit, which is 1 for both.
    BinPutBool(-static_cast<int>((data->font >> 16) & 0xFF));
    BinPutBool(-static_cast<int>((data->font >> 24) & 0xFF));
    BinPutReal(data->height);
    BinPutByte(static_cast<uint8_t>(GetRgbKind(data->colour)));
    BinPutByte(static_cast<uint8_t>(GetRgbRed(data->colour)));
    BinPutByte(static_cast<uint8_t>(GetRgbGreen(data->colour)));
    BinPutByte(static_cast<uint8_t>(GetRgbBlue(data->colour)));
}

int32_t BinLoadRTextData(PropertyHolder*, RTextData** result)
{
    *result = nullptr;
    // Only errors added after this point count against this record.
    const int errors = BinErrorCount();
    auto* data = new RTextData {MakeFont(0, 0, 0), {}, 0, MakeRgb(0, 0, 0)};
    bool ok = StdGetStrList(&data->lines) != 0;
    if (ok) {
        const int32_t face = BinGetInt() & 0xFFFF;
        const int bold = BinGetByte() & 1;
        const int italic = BinGetByte() & 1;
        data->font = MakeFont(face, bold, italic);
        data->height = BinGetReal();
        // Labels from older files keep the black set above.
        if (BinLoadVersion() >= kRTextColourVersion) {
            const int kind = BinGetByte() & 7;
            const int red = BinGetByte() & 0xFF;
            const int green = BinGetByte() & 0xFF;
            const int blue = BinGetByte() & 0xFF;
            data->colour = static_cast<rgb>(red | green << 8 | blue << 16 | kind << 24);
        }
        // Written as a negated range so that a NaN height is refused too.
        if (BinErrorCount() == errors && !(data->height >= 0 && data->height <= kMaxHeight))
            IOSignalException("RTextHeightOutOfRange", kZrSourceName, __LINE__);
    }
    // The partly read record is freed here, so a failure leaves the caller nothing to release.
    if (!ok || BinErrorCount() != errors) {
        FreeRTextData(&data);
        return 0;
    }
    *result = data;
    return 1;
}

void RegisterRTextDataMethods()
{
    EnumSym symbol = &StdCommonProp::RotatedText;
    PutPropSaveMethod(symbol, &SaveMethod);
    PutPropFreeMethod(symbol, &FreeRTextDataProp);
    PutPropLoadMethod(symbol, &LoadMethod);
    PutPropCopyMethod(symbol, &CopyRTextDataProp);
}
