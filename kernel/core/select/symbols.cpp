/*
 * Defines the property symbols of the select entries and hands them to the symbol registry under
 * one package name. A symbol is identified by its address, so the table ties each address to its
 * name and value type. EnsureSelectSymbols can be called repeatedly, since it first looks whether
 * the registration has been done.
 */
#include "kernel/core/select/symbols.h"

#include <iterator>

#include "kernel/common/prop.h"

namespace zsp {
property selectToolboxPkg, selectPkg, selectClassName, selectInfo, selectInfo2, selectLayer,
    selectLabel, selectAntiAlias, selectForceFrame, selectActive, selectSameHeightAs,
    selectSameHeight, selectSameWidthAs, selectSameWidth, selectDefaultLabelRes, sizeSelect,
    selectColor, selectUnwanted;
}  // namespace zsp

namespace {

// A property defined above also needs a row here, or the registration passes it by.
const PropSymbolEntry kSelectProps[] = {
    {&zsp::selectToolboxPkg, "selectToolboxPkg", PROP_STR},
    {&zsp::selectPkg, "selectPkg", PROP_STR},
    {&zsp::selectClassName, "selectClassName", PROP_STR},
    {&zsp::selectInfo, "selectInfo", PROP_STR},
    {&zsp::selectInfo2, "selectInfo2", PROP_STR},
    {&zsp::selectLayer, "selectLayer", PROP_INT},
    {&zsp::selectLabel, "selectLabel", PROP_STR},
    {&zsp::selectAntiAlias, "selectAntiAlias", PROP_BOOL},
    {&zsp::selectForceFrame, "selectForceFrame", PROP_BOOL},
    {&zsp::selectActive, "selectActive", PROP_BOOL},
    {&zsp::selectSameHeightAs, "selectSameHeightAs", PROP_STR},
    {&zsp::selectSameHeight, "selectSameHeight", PROP_REAL},
    {&zsp::selectSameWidthAs, "selectSameWidthAs", PROP_STR},
    {&zsp::selectSameWidth, "selectSameWidth", PROP_REAL},
    {&zsp::selectDefaultLabelRes, "selectDefaultLabelRes", PROP_STR},
    {&zsp::sizeSelect, "sizeSelect", PROP_PTR},
    {&zsp::selectColor, "selectColor", PROP_RGB},
    {&zsp::selectUnwanted, "selectUnwanted", PROP_BOOL},
};

}  // namespace

void EnsureSelectSymbols()
{
    // One symbol stands for the whole table, because the rows are registered together in one call.
    if (FindEnumName(&zsp::selectPkg) && FindPropType(&zsp::selectPkg) == PROP_STR) return;
    RegisterPropSymbols(kSelectProps, std::size(kSelectProps), "ZR");
}
