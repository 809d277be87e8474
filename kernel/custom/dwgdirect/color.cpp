// The exchange model's colour (see color.h).
#include "kernel/custom/dwgdirect/color.h"

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/dump.h"

namespace {

// Converts between colour indices 1..255 and red, green and blue, and keeps a colour as a kind
// plus up to three bytes. AciPalette takes an index from two small tables or computes it in Wheel,
// and NearestAciIndex searches that palette for the way back. CColor uses the same bytes for
// either an RGB value or a 16-bit index, so its kind must be checked before they are read. Kinds
// other than RGB and INDEX carry no value.
struct Triple {
    uint8_t r, g, b;
};

// Position equals index. Entry 0 only keeps the others in place, as AciPalette starts reading at
// 1.
constexpr Triple kFirst[10] = {{0, 0, 0},       {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                               {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {0, 0, 0},
                               {132, 130, 132}, {198, 195, 198}};
constexpr Triple kGreys[6] = {{49, 48, 49},    {90, 89, 90},    {132, 134, 132},
                              {173, 174, 173}, {214, 214, 214}, {255, 255, 255}};

// The hue wheel of indices 10..249, as the 16-bit colour of the display it was made for.
Triple Wheel(int32_t i)
{
    static const double kValue[10] = {255, 255, 204, 204, 153, 153, 127.5, 127.5, 76.5, 76.5};
    const int32_t row = i % 10;
    const double v = kValue[row];
    // Odd rows are the paler partner of the row before: the lowest component is half the value
    // instead of 0.
    const double m = row % 2 ? v / 2 : 0;
    const int32_t step = (i - 10) / 10;  // 15 degrees each, four per sector
    const int32_t sector = step / 4;
    const double f = (step % 4) / 4.0;
    // Within a sector one component climbs from m to v or falls from v to m. For i = 31: v = 255,
    // m = 127.5, step = 2, f = 0.5, so rise = 191.25, and the result after rounding is 255, 190,
    // 123.
    const double rise = m + (v - m) * f, fall = v - (v - m) * f;
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = v, g = rise, b = m;
        break;
    case 1:
        r = fall, g = v, b = m;
        break;
    case 2:
        r = m, g = v, b = rise;
        break;
    case 3:
        r = m, g = fall, b = v;
        break;
    case 4:
        r = rise, g = m, b = v;
        break;
    default:
        r = v, g = m, b = fall;
        break;
    }
    auto five = [](double c) {
        int x = int(c) >> 3;
        // The top bits are repeated in the low ones so that the range stays full: 31 gives 248 + 7
        // = 255, and 0 stays 0.
        return uint8_t(x * 8 + x / 4);
    };
    auto six = [](double c) {
        int x = int(c) >> 2;
        return uint8_t(x * 4 + x / 16);
    };
    return {five(r), six(g), five(b)};
}

}  // namespace

void AciPalette(int32_t index, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    // Index 0 and anything outside 1..255 come out black.
    Triple t {0, 0, 0};
    if (index >= 1 && index <= 9)
        t = kFirst[index];
    else if (index >= 10 && index <= 249)
        t = Wheel(index);
    else if (index >= 250 && index <= 255)
        t = kGreys[index - 250];
    *red = t.r, *green = t.g, *blue = t.b;
}

int32_t NearestAciIndex(uint8_t red, uint8_t green, uint8_t blue)
{
    int32_t best = 1, bestDistance = -1;
    for (int32_t i = 1; i <= 255; i++) {
        uint8_t r, g, b;
        AciPalette(i, &r, &g, &b);
        const int32_t dr = r - red, dg = g - green, db = b - blue;
        const int32_t d = dr * dr + dg * dg + db * db;
        // Strictly less, so the lowest index wins a tie: pure red matches both 1 and 10 exactly
        // and gives 1.
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

CColor::CColor(int32_t k, rgb word, int32_t index)
{
    switch (k) {
    case NONE:
    case LAYER:
    case BLOCK:
    case FG:
        kind = k;
        break;
    case INDEX:
        kind = INDEX;
        SetIndex(index);
        break;
    case RGB:
        kind = RGB;
        value[0] = uint8_t(GetRgbRed(word));
        value[1] = uint8_t(GetRgbGreen(word));
        value[2] = uint8_t(GetRgbBlue(word));
        break;
    default:
        kind = INDEX;
        // An unknown kind, for instance from a record, becomes index 7, so this constructor leaves
        // only known kinds.
        SetIndex(7);
        break;
    }
}

CColor CColor::Rgb(int red, int green, int blue)
{
    return CColor(RGB, MakeRgb(red, green, blue) & 0xFFFFFF, 0);
}

CColor::CColor(rgb word) : CColor(RGB, word, 0) { }

void CColor::SetIndex(int32_t index)
{
    // Low byte first: 300 is kept as 44 and 1.
    value[0] = uint8_t(index & 0xFF);
    value[1] = uint8_t((index >> 8) & 0xFF);
}

rgb CColor::GetRgb() const
{
    if (kind == RGB) return MakeRgb(value[0], value[1], value[2]);
    const int32_t index = GetIndex();
    if (kind == INDEX && index >= 1 && index <= 255) {
        uint8_t r, g, b;
        AciPalette(index, &r, &g, &b);
        return MakeRgb(r, g, b);
    }
    // Kinds without a value, and indices outside 1..255, get this fixed colour; the layer's or
    // block's own colour is not looked up here.
    return GetIndexColor(1);
}

RecordColor CColor::ToRecordColor() const
{
    RecordColor c {};
    c.kind = kind;
    if (kind == INDEX) c.index = int16_t(GetIndex());
    if (kind == RGB) {
        c.red = value[0], c.green = value[1], c.blue = value[2];
        // An RGB colour also carries its closest index. FromRecord ignores that index for this
        // kind, so the exact colour survives the round trip.
        c.index = int16_t(NearestAciIndex(value[0], value[1], value[2]));
    }
    return c;
}

CColor CColor::FromRecord(const RecordColor& c)
{
    return CColor(c.kind, MakeRgb(c.red, c.green, c.blue) & 0xFFFFFF, uint16_t(c.index));
}

// Mirrors Save: a short that is read past, the kind, then three bytes for RGB, a short for INDEX
// and nothing for the others.
void CColor::Load()
{
    BinGetShort();
    kind = BinGetByte();
    if (kind == RGB) {
        value[0] = uint8_t(BinGetByte());
        value[1] = uint8_t(BinGetByte());
        value[2] = uint8_t(BinGetByte());
    } else if (kind == INDEX) {
        SetIndex(uint16_t(BinGetShort()));
    }
}

void CColor::Save() const
{
    BinPutShort(8);
    BinPutByte(uint8_t(kind));
    if (kind == RGB) {
        BinPutByte(value[0]);
        BinPutByte(value[1]);
        BinPutByte(value[2]);
    } else if (kind == INDEX) {
        BinPutShort(int16_t(GetIndex()));
    }
}

bool CColor::operator==(const CColor& o) const
{
    if (kind != o.kind) return false;
    if (kind == RGB)
        return value[0] == o.value[0] && value[1] == o.value[1] && value[2] == o.value[2];
    if (kind == INDEX) return GetIndex() == o.GetIndex();
    // Kinds without a value are equal by kind alone, whatever their bytes hold.
    return true;
}

void CColor::Dump(TagWriter* w) const
{
    // The names must stand in the order of the kind numbers, which index this table; a number
    // outside 0..5 prints as NONE.
    static const char* const kNames[] = {"NONE", "INDEX", "RGB", "LAYER", "BLOCK", "FG"};
    char attribute[64] = "";
    if (kind == RGB)
        snprintf(attribute, sizeof attribute, " rgb=\"%d, %d, %d\"", value[0], value[1], value[2]);
    if (kind == INDEX) snprintf(attribute, sizeof attribute, " index=\"%d\"", GetIndex());
    TagIndent(w);
    TagPrintf(w, "<CColor type=\"%s\"%s />\n", kind >= 0 && kind <= 5 ? kNames[kind] : "NONE",
              attribute);
}
