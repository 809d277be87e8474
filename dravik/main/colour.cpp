// The firm's finishes and their stored form.
#include "dravik/main/colour.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/dbms/tabledb.h"

// Builds, copies, frees and stores finish colours. A colour made here holds one part, either
// standard or second, and the readers look at standard first. Both constructors take over the part
// they are given, and DravikDeleteColor frees it with the colour. The four property functions at
// the end connect this to drawings, with a single 0 byte standing for no colour, so saving and
// loading must agree byte for byte.
ZR_SOURCE_NAME("dravik/main/colour");

namespace {

constexpr int kMissingFinishIndex = 30;

DravikColor* NewColor(DravikColorPart* standard, DravikColorPart* second)
{
    return new DravikColor {standard, second};
}

void DeletePart(DravikColorPart* part)
{
    if (!part) return;
    // The name was made with new[] in DravikNewColorPart, so a part's name must not point at text
    // owned elsewhere.
    delete[] part->name;
    delete part;
}

void SavePart(int kind, const DravikColorPart* part)
{
    // Writes kind, the three bits 24 to 26, red, green, blue and name, in the order
    // BinLoadCustomColor reads them. For 0x02FFA982 the colour bytes are 02, 82, A9 and FF; bits
    // above 26 are not stored.
    BinPutByte(static_cast<uint8_t>(kind));
    BinPutByte(static_cast<uint8_t>((part->color >> 24) & 7u));
    BinPutByte(static_cast<uint8_t>(part->color & 0xffu));
    BinPutByte(static_cast<uint8_t>((part->color >> 8) & 0xffu));
    BinPutByte(static_cast<uint8_t>((part->color >> 16) & 0xffu));
    BinPutStr(part->name ? part->name : "");
}

}  // namespace

DravikColorPart* DravikNewColorPart(rgb color, const char* name)
{
    // The part gets its own copy of the text with its end mark, and a null name becomes an empty
    // one, so name is not null in a part made here.
    const char* text = name ? name : "";
    size_t length = std::strlen(text);
    auto* part = new DravikColorPart {color, new char[length + 1]};
    std::memcpy(part->name, text, length + 1);
    return part;
}

DravikColor* DravikNewStdColor(const char* finish)
{
    return DravikNewColorStd(DravikNewColorPart(DravikGetStdColorRgb(finish), finish));
}

DravikColor* DravikNewColorStd(DravikColorPart* part)
{
    // On null nothing is made and the caller gets null; otherwise the part now belongs to the
    // colour and must not be deleted separately.
    if (!part) {
        ZR_ERROR("ERROR", "DravikColor: no color to constructor\n");
        return nullptr;
    }
    return NewColor(part, nullptr);
}

DravikColor* DravikNewColorSecond(DravikColorPart* part)
{
    if (!part) {
        ZR_ERROR("ERROR", "DravikColor: no color to constructor\n");
        return nullptr;
    }
    return NewColor(nullptr, part);
}

DravikColor* DravikCopyColor(const DravikColor* color)
{
    if (!color) {
        ZR_ERROR("ERROR", "DravikCopyColor failed, no color\n");
        return nullptr;
    }
    // The copy has its own part and name, so either colour can be deleted without touching the
    // other. A colour with no part gives null.
    if (color->standard)
        return NewColor(DravikNewColorPart(color->standard->color, color->standard->name), nullptr);
    if (color->second)
        return NewColor(nullptr, DravikNewColorPart(color->second->color, color->second->name));
    return nullptr;
}

void DravikDeleteColor(DravikColor** color)
{
    if (!color || !*color) return;
    DeletePart((*color)->standard);
    DeletePart((*color)->second);
    delete *color;
    *color = nullptr;
}

rgb DravikGetColorRgb(const DravikColor* color)
{
    if (color && color->standard) return color->standard->color;
    if (color && color->second) return color->second->color;
    return GetIndexColor(kMissingFinishIndex);
}

const char* DravikGetColorName(const DravikColor* color)
{
    // The pointer belongs to the colour and ends with it.
    if (color && color->standard) return color->standard->name;
    if (color && color->second) return color->second->name;
    return nullptr;
}

rgb DravikGetStdColorRgb(const char* finish)
{
    // A null, empty or unknown finish gets the replacement index colour, not an error.
    const char* pkg =
        finish && *finish ? FindTuplePkg("DravikMain", "DravikStdColorLookup", finish) : nullptr;
    if (!pkg) return GetIndexColor(kMissingFinishIndex);
    return MakeRgb(GetTupleINT(pkg, "DravikStdColorLookup", finish, "red"),
                   GetTupleINT(pkg, "DravikStdColorLookup", finish, "green"),
                   GetTupleINT(pkg, "DravikStdColorLookup", finish, "blue"));
}

rgb DravikLightBlueRgb() { return MakeRgb(130, 169, 255); }
rgb DravikLightGreenRgb() { return MakeRgb(130, 220, 169); }

int32_t BinSaveCustomColor(const DravikColor* color)
{
    // Null writes nothing and answers 0; a colour with no part is reported and also writes
    // nothing, but answers 1.
    if (!color) return 0;
    if (!color->standard && !color->second) {
        ZR_ERROR("ERROR", "BinSaveCustomColor: empty DRAVIKCOLOR prop\n");
        return 1;
    }
    if (color->standard) SavePart(1, color->standard);
    if (color->second) SavePart(2, color->second);
    return 1;
}

DravikColor* BinLoadCustomColor()
{
    int kind = BinGetByte();
    if (kind == 0) return nullptr;
    if (kind != 1 && kind != 2) {
        IOSignalException("bad DravikColor part kind", kZrSourceName, __LINE__);
        return nullptr;
    }
    auto colorKind = static_cast<uint32_t>(BinGetByte() & 7);
    auto red = static_cast<uint32_t>(BinGetByte() & 0xff);
    auto green = static_cast<uint32_t>(BinGetByte() & 0xff);
    auto blue = static_cast<uint32_t>(BinGetByte() & 0xff);
    char name[kDravikColorNameSize];
    // A failed read leaves before any part is allocated, so there is nothing to free.
    if (!BinGetStrInto(name, sizeof name)) return nullptr;
    if (BinLastError()) return nullptr;
    DravikColorPart* part =
        DravikNewColorPart((colorKind << 24) | red | (green << 8) | (blue << 16), name);
    return kind == 1 ? DravikNewColorStd(part) : DravikNewColorSecond(part);
}

void DravikColorPropSave(PropertyHolder*, intptr_t value)
{
    // Every value takes at least a byte: a property saved as nothing shifts all that follows.
    auto* color = reinterpret_cast<const DravikColor*>(value);
    if (!color || (!color->standard && !color->second)) {
        // Called only for its error report; it writes nothing for an empty colour, so the 0 byte
        // below is all that is stored.
        if (color) BinSaveCustomColor(color);
        BinPutByte(0);
        return;
    }
    BinSaveCustomColor(color);
}

void DravikColorPropFree(PropertyHolder*, intptr_t value)
{
    // Only this local pointer is cleared, not the property's value.
    auto* color = reinterpret_cast<DravikColor*>(value);
    DravikDeleteColor(&color);
}

void DravikColorPropLoad(PropertyHolder*, intptr_t* cell)
{
    *cell = reinterpret_cast<intptr_t>(BinLoadCustomColor());
}

void DravikColorPropCopy(PropertyHolder*, intptr_t* cell)
{
    // On entry the cell holds the source's pointer. Without the copy two holders would share one
    // colour and both would delete it.
    auto* color = reinterpret_cast<const DravikColor*>(*cell);
    *cell = reinterpret_cast<intptr_t>(color ? DravikCopyColor(color) : nullptr);
}

void DravikRegisterColorProp(EnumSym symbol)
{
    PutPropSaveMethod(symbol, &DravikColorPropSave);
    PutPropFreeMethod(symbol, &DravikColorPropFree);
    PutPropLoadMethod(symbol, &DravikColorPropLoad);
    PutPropCopyMethod(symbol, &DravikColorPropCopy);
}
