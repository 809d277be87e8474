// The exchange model's colour: a DWG colour as the drawing states it (index, true colour, by
// layer, by block, foreground, none), its rgb word for drawing, its record form and its stored
// form. Index colours follow the AutoCAD Color Index palette.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "libs/velkdwg/records.h"

// The colour of an exchange record: kind, red, green, blue, padding, index.
using RecordColor = velkdwg::Color;

class CColor {
public:
    enum Kind : int32_t {
        NONE = 0,
        INDEX = 1,
        RGB = 2,
        LAYER = 3,
        BLOCK = 4,
        FG = 5
    };

    CColor() : kind(INDEX) { SetIndex(7); }
    CColor(int32_t kind, rgb word, int32_t index);
    static CColor Rgb(int red, int green, int blue);
    explicit CColor(rgb word);
    static CColor Index(int32_t index) { return CColor(INDEX, 0, index); }

    int32_t GetKind() const { return kind; }
    int32_t GetIndex() const { return int32_t(uint16_t(value[0] | value[1] << 8)); }
    int GetRed() const { return value[0]; }
    int GetGreen() const { return value[1]; }
    int GetBlue() const { return value[2]; }
    rgb GetRgb() const;
    // An RGB colour carries its nearest index too: files older than 2004 keep only that.
    RecordColor ToRecordColor() const;
    static CColor FromRecord(const RecordColor& c);
    void Load();
    void Save() const;
    void Dump(struct TagWriter* w) const;
    bool operator==(const CColor& o) const;

private:
    void SetIndex(int32_t index);

    int32_t kind;
    uint8_t value[4] = {0, 0, 0, 0};
};

// The palette entry of index 1..255 as red, green, blue; (0, 0, 0) outside.
void AciPalette(int32_t index, uint8_t* red, uint8_t* green, uint8_t* blue);
// The index 1..255 whose palette entry lies nearest the colour (the first of equals).
int32_t NearestAciIndex(uint8_t red, uint8_t green, uint8_t blue);
