// The house page StdCommonHouse: the tools that set windows, doors and gates into the walls drawn
// with the superdraw lines and arcs, lay borders along them and dimension the plan. A package of
// its own with no classes: its entries are superdraw classes, so the drawing steps' package test
// holds for what they insert. Made by the superdraw package's creator, right after it.
#pragma once

#include <cstdint>

struct PkgObject;

void InitStdCommonHouse();

// One entry of the page: its caption's key, the superdraw class it inserts, its select class
// (of the superdraw package, or the kernel's "SingleSelectClass") and the layer of its entry.
// The entry's caption and tooltip are the texts "<tool>Label" and "<tool>Info".
struct SpdHouseEntry {
    const char* caption;
    const char* tool;
    const char* selectClass;
    int32_t layer;
};
const SpdHouseEntry* GetSpdHouseEntries(int32_t* count);
// The page's captions in their order; a caption none of whose tools is linked is left out.
const char* const* GetSpdHouseCaptions(int32_t* count);
