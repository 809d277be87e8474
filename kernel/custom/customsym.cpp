// The editing tools' property symbols and the release of their caches.
#include "kernel/custom/customsym.h"

#include <iterator>
#include <string>
#include <vector>

#include "kernel/common/prop.h"
#include "kernel/core/select/symbols.h"
#include "kernel/custom/attach/join.h"
#include "kernel/custom/print.h"
#include "kernel/custom/select/size.h"
#include "kernel/custom/surface/surface.h"

namespace zcs {
// The address of each variable is the symbol itself: the table, the type calls and the name
// registration all pass pointers to these. They therefore have to keep static storage, and a copy
// of one would be a different symbol.
property PastEdgeUp, PastEdgeDown, width, widthSave, minWidth, maxWidth, stepWidth, doSnapWidth,
    height, heightSave, minHeight, maxHeight, stepHeight, depth, depthSave, minDepth, maxDepth,
    stepDepth, length, lengthSave, maxLength, minLength, stepLength, InitialRotDRot, DistMean,
    DistOffset, DistStddev, DistPeak, DistMax, DistMin, DistAlpha, DistBeta, DistMu, DistSigma,
    Layer2Base, autoPosCount, ResourceColor, ResourceType, ResourceCapacity, ProcessTime,
    DontDisplayText, left, NoSnapHUD, ActiveResource, ResourceComment, ResourceName, StretchSnapP1,
    StretchSnapP2, InitialRotBasePoint, BreakObj, Display, SnapTab, Surfaces;
}  // namespace zcs

namespace {

// In the order of their types; the select entries share their variables with the select module.
const PropSymbolEntry kCustomProps[] = {
    {&zcs::PastEdgeUp, "PastEdgeUp", PROP_REAL},
    {&zcs::PastEdgeDown, "PastEdgeDown", PROP_REAL},
    {&zcs::width, "width", PROP_REAL},
    {&zcs::widthSave, "widthSave", PROP_REAL},
    {&zcs::minWidth, "minWidth", PROP_REAL},
    {&zcs::maxWidth, "maxWidth", PROP_REAL},
    {&zcs::stepWidth, "stepWidth", PROP_REAL},
    {&zcs::doSnapWidth, "doSnapWidth", PROP_REAL},
    {&zcs::height, "height", PROP_REAL},
    {&zcs::heightSave, "heightSave", PROP_REAL},
    {&zcs::minHeight, "minHeight", PROP_REAL},
    {&zcs::maxHeight, "maxHeight", PROP_REAL},
    {&zcs::stepHeight, "stepHeight", PROP_REAL},
    {&zcs::depth, "depth", PROP_REAL},
    {&zcs::depthSave, "depthSave", PROP_REAL},
    {&zcs::minDepth, "minDepth", PROP_REAL},
    {&zcs::maxDepth, "maxDepth", PROP_REAL},
    {&zcs::stepDepth, "stepDepth", PROP_REAL},
    {&zcs::length, "length", PROP_REAL},
    {&zcs::lengthSave, "lengthSave", PROP_REAL},
    {&zcs::maxLength, "maxLength", PROP_REAL},
    {&zcs::minLength, "minLength", PROP_REAL},
    {&zcs::stepLength, "stepLength", PROP_REAL},
    {&zsp::selectSameHeight, "selectSameHeight", PROP_REAL},
    {&zsp::selectSameWidth, "selectSameWidth", PROP_REAL},
    {&zcs::InitialRotDRot, "InitialRotDRot", PROP_REAL},
    {&zcs::DistMean, "DistMean", PROP_REAL},
    {&zcs::DistOffset, "DistOffset", PROP_REAL},
    {&zcs::DistStddev, "DistStddev", PROP_REAL},
    {&zcs::DistPeak, "DistPeak", PROP_REAL},
    {&zcs::DistMax, "DistMax", PROP_REAL},
    {&zcs::DistMin, "DistMin", PROP_REAL},
    {&zcs::DistAlpha, "DistAlpha", PROP_REAL},
    {&zcs::DistBeta, "DistBeta", PROP_REAL},
    {&zcs::DistMu, "DistMu", PROP_REAL},
    {&zcs::DistSigma, "DistSigma", PROP_REAL},
    {&zcs::Layer2Base, "Layer2Base", PROP_INT},
    {&zsp::selectLayer, "selectLayer", PROP_INT},
    {&zcs::autoPosCount, "autoPosCount", PROP_INT},
    {&zcs::ResourceColor, "ResourceColor", PROP_INT},
    {&zcs::ResourceType, "ResourceType", PROP_INT},
    {&zcs::ResourceCapacity, "ResourceCapacity", PROP_INT},
    {&zcs::ProcessTime, "ProcessTime", PROP_INT},
    {&zcs::DontDisplayText, "DontDisplayText", PROP_BOOL},
    {&zsp::selectAntiAlias, "selectAntiAlias", PROP_BOOL},
    {&zsp::selectActive, "selectActive", PROP_BOOL},
    {&zsp::selectForceFrame, "selectForceFrame", PROP_BOOL},
    {&zcs::left, "left", PROP_BOOL},
    {&zcs::NoSnapHUD, "NoSnapHUD", PROP_BOOL},
    {&zcs::ActiveResource, "ActiveResource", PROP_BOOL},
    {&zsp::selectToolboxPkg, "selectToolboxPkg", PROP_STR},
    {&zsp::selectPkg, "selectPkg", PROP_STR},
    {&zsp::selectClassName, "selectClassName", PROP_STR},
    {&zsp::selectLabel, "selectLabel", PROP_STR},
    {&zsp::selectInfo, "selectInfo", PROP_STR},
    {&zsp::selectInfo2, "selectInfo2", PROP_STR},
    {&zsp::selectSameHeightAs, "selectSameHeightAs", PROP_STR},
    {&zsp::selectSameWidthAs, "selectSameWidthAs", PROP_STR},
    {&zsp::selectDefaultLabelRes, "selectDefaultLabelRes", PROP_STR},
    {&zcs::ResourceComment, "ResourceComment", PROP_STR},
    {&zcs::ResourceName, "ResourceName", PROP_STR},
    {&zcs::StretchSnapP1, "StretchSnapP1", PROP_POINT},
    {&zcs::StretchSnapP2, "StretchSnapP2", PROP_POINT},
    {&zcs::InitialRotBasePoint, "InitialRotBasePoint", PROP_POINT},
    {&zcs::BreakObj, "BreakObj", PROP_SNAPPER},
    {&zsp::selectColor, "selectColor", PROP_RGB},
    {&zcs::Display, "Display", PROP_PTR},
    {&zsp::sizeSelect, "sizeSelect", PROP_PTR},
    {&zcs::SnapTab, "SnapTab", PROP_PTR},
    {&zcs::Surfaces, "Surfaces", PROP_STRUCTPTR},
};

// Built on the first call, so another module can add its release even while globals are still
// being initialised, whatever the order of the source files.
std::vector<CustomCacheRelease>& Releases()
{
    static std::vector<CustomCacheRelease> releases;
    return releases;
}

}  // namespace

// Enters each table row under its full name with its value type, then adds what single symbols
// need beyond that. A row whose name is taken by another symbol is passed over, while a row that
// is already ours is simply entered again, so the table part can run twice with the same outcome.
void RegisterCustomSymbols()
{
    // The attach lines' block, with its cache's free method, so drawings holding blocked holes
    // read before the first placement.
    EnsureAttachLineSymbols();
    // Only noted here; the call itself comes from FreeCustomCaches. A repeated registration is
    // dropped by the duplicate test in AddCustomCacheRelease.
    AddCustomCacheRelease(&DropPendingJoins);
    for (const PropSymbolEntry& e : kCustomProps) {
        // The row for width becomes "ZR:property(width)". Code elsewhere finds a symbol by this
        // full text, as the display panels do with "ZR:property(Display)", so the spelling in the
        // table is part of the contract.
        std::string name = std::string("ZR:property(") + e.name + ")";
        EnumSym known = nullptr;
        // The first owner of a name keeps it, and neither its type nor its name is touched. This
        // matters for Display and SnapTab, for which the display module enters variables of its
        // own when it finds the names missing.
        if (FindEnumSymbol(name.c_str(), &known) && known != e.symbol) continue;
        PutPropType(e.symbol, e.type);
        Enum(e.symbol, name.c_str());
    }
    // Pointers into this run's memory mean nothing in a file.
    for (EnumSym s : {static_cast<EnumSym>(&zcs::Display), static_cast<EnumSym>(&zsp::sizeSelect),
                      static_cast<EnumSym>(&zcs::SnapTab)})
        PutPropNoSave(s);
    // Surface tables are copied, freed, saved and loaded by the surface module.
    RegisterSurfacesPropMethods();
    RegisterSizeSelectProp();
    RegisterPrinterSymbols();
}

// Compares function pointers, so a module may call this each time it fills its cache and still be
// released once per run of FreeCustomCaches. The order of first additions is the order of release:
// a cache that needs another one while being freed has to be added before it.
void AddCustomCacheRelease(CustomCacheRelease release)
{
    for (CustomCacheRelease r : Releases())
        if (r == release) return;
    Releases().push_back(release);
}

// Leaves the list as it is, so a second call would run every release again.
void FreeCustomCaches()
{
    // A release must not add a new one from here: growing the vector can move its storage while
    // this loop is walking it.
    for (CustomCacheRelease r : Releases()) r();
}
