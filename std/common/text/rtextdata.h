// The content of a label (RText): its lines of plain text in one font, height and colour, and the
// binary form kept in drawings (the colour from file version 481 on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/colour.h"

struct PropertyHolder;

struct RTextData {
    FontWord font;
    std::vector<std::string> lines;
    // Metres.
    double height;
    rgb colour;
};

// The first file version whose labels carry their colour.
constexpr int32_t kRTextColourVersion = 481;

RTextData* NewRTextData(const std::vector<std::string>* lines, double height, int32_t face,
                        int32_t bold, int32_t italic, rgb colour);
RTextData* CopyRTextData(const RTextData* data);
void FreeRTextData(RTextData** data);

// The property methods of StdCommon:property(RotatedText).
void CopyRTextDataProp(PropertyHolder* holder, intptr_t* cell);
void FreeRTextDataProp(PropertyHolder* holder, intptr_t value);
void BinSaveRTextData(PropertyHolder* holder, const RTextData* data);
// 1 and the record, or 0 with the stream's error signalled and *data none.
int32_t BinLoadRTextData(PropertyHolder* holder, RTextData** data);
void RegisterRTextDataMethods();
