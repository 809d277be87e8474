// The ACad3 model section and one ACad3Data value as the writer of each older file version laid
// them out, for the unit and mutation tests of their reader.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/surface/surface.h"
#include "std/common/acad/model.h"

namespace acad_oldform {

// A section as the writer of a file version laid it out, with one record of each kind: keys
// 1 drawing, 2 text style, 3 dimension style, 4 line type, 5 layer, 6 alias, 7 block.
// The writer numbers handles 1, 2, ... as it first writes them: so do these sections, so that
// the newest one is what the writer writes of the model it holds.
inline std::map<int32_t, int32_t> gKeyOrder;
inline void Key(int32_t id)
{
    BinPutInt(0);
    if (id != 0 && !gKeyOrder.count(id)) {
        const int32_t next = static_cast<int32_t>(gKeyOrder.size()) + 1;
        gKeyOrder[id] = next;
    }
    BinPutInt(id ? gKeyOrder[id] : 0);
}
inline void P3(double x, double y, double z)
{
    BinPutReal(x);
    BinPutReal(y);
    BinPutReal(z);
}
inline void Header(int32_t kind, int32_t layer)
{
    BinPutInt(kind);
    Key(0);
    Key(layer);
    Key(4);
    Key(0);
    BinPutReal(0);   // thickness
    BinPutInt(256);  // by layer
    P3(0, 0, 1);     // extrusion
    BinPutReal(1);
    BinPutByte(2);
    BinPutInt(0);
    BinPutInt(-1);
    Key(0);
    Key(0);
}
inline void WriteSectionAs(int32_t v)
{
    BinPutBool(1);
    // The scratch handle: the model's newest, which after a read is the last record defined (the
    // block).
    Key(7);
    if (v > 421) BinSaveSurfaceTable(nullptr);
    BinPutInt(1);
    if (v > 426) BinPutStr("6f1c2b0e-1d2a-4c3b-9a8e-0123456789ab");
    Key(1);
    if (v > 420) Key(1);
    if (v > 412) {
        BinPutInt(1);
        Key(1);
        Key(0);
        BinPutStr("txt");
        BinPutByte(0);
        BinPutShort(0);
        BinPutByte(0);
        BinPutByte(0);
        BinPutStr("Notes");
        BinPutStr("");
        for (int i = 0; i < 4; i++) BinPutReal(i);
        Key(2);
        Key(0);
        BinPutInt(0);
    }
    if (v > 414) {
        BinPutInt(1);
        Key(0);
        BinPutShort(0);
        BinPutByte(0);
        BinPutByte(0);
        BinPutStr("Plan");
        for (const char* c = "sbbddSdshhhdsssddddddbSdbdbbdbdbbbddddbbbbsbsbssbbbbsbbsbssshss"; *c;
             c++) {
            switch (*c) {
            case 'b':
                BinPutByte(1);
                break;
            case 's':
                BinPutShort(2);
                break;
            case 'd':
                BinPutReal(2.5);
                break;
            case 'S':
                BinPutStr("mm");
                break;
            default:
                Key(0);
                break;
            }
        }
        Key(3);
        Key(0);
        Key(0);
        BinPutInt(0);
    }
    BinPutInt(1);  // line types
    Key(1);
    Key(0);
    BinPutByte(0);
    BinPutInt(0);
    BinPutStr("Dashed");
    BinPutStr("- - -");
    BinPutByte(0);
    BinPutByte(0);
    BinPutInt(2);
    BinPutReal(10);
    Key(4);
    Key(0);
    BinPutStr("");
    BinPutInt(0);
    Key(0);
    BinPutInt(2);
    for (double length : {6.0, -4.0}) {
        BinPutReal(length);
        BinPutInt(0);
        for (int i = 0; i < 4; i++) BinPutReal(0);
        Key(0);
        BinPutInt(0);
        BinPutInt(0);
    }
    BinPutInt(1);  // layers
    Key(0);
    BinPutInt(0);
    BinPutInt(3);
    BinPutByte(0);
    BinPutStr("A-WALL");
    Key(4);
    Key(5);
    Key(0);
    BinPutInt(0);
    Key(0);
    BinPutInt(0);
    BinPutInt(0);
    Key(0);
    for (int on : {1, 0, 0, 0}) BinPutBool(on);
    Key(1);
    if (v > 413) {
        BinPutInt(2);
        BinPutReal(0.1);
        BinPutReal(2.6);
    }
    if (v > 414) {
        BinPutInt(1);
        Key(6);
        Key(5);
        BinPutInt(kACad3LayerItem);
    }
    BinPutInt(1);  // blocks
    BinPutInt(0);
    Key(0);
    Key(0);
    BinPutByte(0);
    BinPutStr("DOOR");
    BinPutByte(0);
    BinPutByte(0);
    Key(7);
    BinPutByte(0);
    BinPutByte(0);
    Key(0);
    BinPutStr("");
    BinPutInt(0);
    P3(0, 0, 0);
    Key(1);
    BinPutInt(1);  // the block's entities: a line on the layer, or on its alias
    Header(kACad3Line, v > 414 ? 6 : 5);
    P3(0, 0, 0);
    P3(900, 0, 0);
    // Drawing details.
    BinPutReal(0.1);
    BinPutReal(0.01);
    BinPutReal(50);
    for (char c : std::string(kACad3ViewportLayout)) {
        switch (c) {
        case 'b':
            BinPutByte(0);
            break;
        case 'i':
            BinPutInt(0);
            break;
        case 'd':
            BinPutReal(0);
            break;
        case '2':
            BinPutReal(0), BinPutReal(0);
            break;
        case '3':
            P3(0, 0, 0);
            break;
        case 'S':
            BinPutStr("");
            break;
        default:
            Key(0);
            break;
        }
    }
    BinPutByte(1);
    BinPutStr("C:\\plans\\flat.dxf");
    Key(0);
    BinPutInt(-7);
    BinPutBool(1);
    BinPutBool(1);
    BinPutBool(1);
    if (v > 410) BinPutBool(0);
    if (v > 411) {
        BinPutBool(1);
        BinPutReal(0.01);
    }
    if (v > 418) BinPutBool(1);
    if (v > 420) BinPutReal(2);
}
inline void WriteValueAs(int32_t v)
{
    BinPutBool(1);
    BinPutBool(1);
    BinPutInt(4);
    Header(kACad3Insert, 5);
    P3(100, 200, 0);
    for (double d : {1.0, 1.0, 1.0, 0.0, 0.0, 0.0}) BinPutReal(d);
    BinPutInt(1);
    BinPutInt(1);
    Key(7);
    BinPutInt(0);  // no attributes
    Header(kACad3Text, 5);
    P3(5, 5, 0);
    for (double d : {250.0, 0.0, 1.0, 0.0}) BinPutReal(d);
    BinPutByte(0);
    BinPutByte(0);
    BinPutByte(0);
    BinPutReal(0);
    BinPutReal(0);
    if (v > 412) Key(2);
    BinPutStr("Wohnen");
    // A hatch: its boundary (a bulged polyline and an edge path of an arc and a spline) only
    // from 416 on; a pattern line of two dashes and a seed in every version.
    Header(kACad3Hatch, 5);
    P3(0, 0, 7);
    BinPutStr("ANSI31");
    for (int32_t i : {0, 0, 0, 1, 1}) BinPutInt(i);  // fill, associative, 0, style, type
    BinPutReal(0.5);
    BinPutReal(2);
    BinPutInt(0);
    BinPutInt(0);
    BinPutReal(3);
    BinPutInt(0);
    if (v >= 416) {
        BinPutInt(2);
        BinPutInt(2 | 1);
        BinPutShort(1);
        BinPutShort(1);
        BinPutInt(3);
        for (double d : {0.0, 0.0, 0.5, 10.0, 0.0, 0.0, 10.0, 10.0, 0.0}) BinPutReal(d);
        BinPutInt(0);
        BinPutInt(1);
        BinPutInt(2);
        BinPutShort(2);
        for (double d : {5.0, 5.0, 2.0, 0.0, 3.0}) BinPutReal(d);
        BinPutShort(1);
        BinPutShort(4);
        BinPutInt(3);
        BinPutShort(0);
        BinPutShort(0);
        BinPutInt(2);
        BinPutReal(0);
        BinPutReal(1);
        BinPutInt(2);
        for (double d : {1.0, 2.0, 3.0, 4.0}) BinPutReal(d);
        BinPutInt(0);
    }
    BinPutInt(1);
    for (double d : {0.785, 0.0, 0.0, -2.2, 2.2}) BinPutReal(d);
    BinPutInt(2);
    BinPutInt(2);
    BinPutReal(3);
    BinPutReal(-1.5);
    BinPutInt(1);
    BinPutReal(4);
    BinPutReal(4);
    // A leader of three vertices.
    Header(kACad3Leader, 5);
    for (int i = 0; i < 4; i++) BinPutByte(i == 0 ? 1 : 0);
    BinPutShort(0);
    BinPutShort(3);
    BinPutReal(2.5);
    BinPutReal(10);
    P3(0, 0, 1);
    P3(1, 0, 0);
    P3(0, 0, 0);
    Key(0);
    Key(0);
    BinPutInt(3);
    P3(0, -70, 0);
    P3(3, -67, 0);
    P3(6, -67, 0);
    Key(1);
}

// The section (none up to 403) and the value of version v into a new file, then the word `end`.
inline bool WriteOldForm(const char* path, int32_t v, int32_t end)
{
    gKeyOrder.clear();
    if (!BinOpen(path, "wb")) return false;
    if (v > 403) WriteSectionAs(v);
    WriteValueAs(v);
    BinPutInt(end);
    return BinClose() == 0;
}

}  // namespace acad_oldform
