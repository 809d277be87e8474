// The editing tools' property symbols and the release of their caches.
#include "kernel/custom/customsym.h"

#include <iterator>
#include <string>
#include <vector>

#include "kernel/common/prop.h"
#include "kernel/custom/print.h"
#include "kernel/custom/select/symbols.h"

namespace zcs {
property UpMargin, DownMargin, UpThick, DownThick, StandOnThick, MinUpMargin, MinDownMargin,
    HangDownThick, StandOnMargin, HangDownMargin, LineStepFloorOffset, LineStepRoofOffset,
    PastEdgeUp, PastEdgeDown, FrontUpThick, FrontDownThick, width, widthSave, minWidth, maxWidth,
    stepWidth, doSnapWidth, height, heightSave, minHeight, maxHeight, stepHeight, depth, depthSave,
    minDepth, maxDepth, stepDepth, length, lengthSave, maxLength, minLength, stepLength,
    InitialRotDRot, DistMean, DistOffset, DistStddev, DistPeak, DistMax, DistMin, DistAlpha,
    DistBeta, DistMu, DistSigma, Layer2Base, CheckBlocked, autoPosCount, ResourceColor,
    ResourceType, ResourceCapacity, ProcessTime, AutoInvalidate, LineStepFloor, LineStepRoof,
    LineStepFloorFront, LineStepRoofFront, SingleTypeEdges, IgnoreStepWhenClose, HasFront,
    ConsiderFrontOnly, IgnoreMargins, DontDisplayText, left, NoSnapHUD, ActiveResource,
    ResourceComment, ResourceName, StretchSnapP1, StretchSnapP2, InitialRotBasePoint, BreakObj,
    BlockedHoles, CachedUpDown, Display, SnapTab, Surfaces;
}  // namespace zcs

namespace {

// In the order of their types; the select entries share their variables with the select module.
const PropSymbolEntry kCustomProps[] = {
    {&zcs::UpMargin, "UpMargin", PROP_REAL},
    {&zcs::DownMargin, "DownMargin", PROP_REAL},
    {&zcs::UpThick, "UpThick", PROP_REAL},
    {&zcs::DownThick, "DownThick", PROP_REAL},
    {&zcs::StandOnThick, "StandOnThick", PROP_REAL},
    {&zcs::MinUpMargin, "MinUpMargin", PROP_REAL},
    {&zcs::MinDownMargin, "MinDownMargin", PROP_REAL},
    {&zcs::HangDownThick, "HangDownThick", PROP_REAL},
    {&zcs::StandOnMargin, "StandOnMargin", PROP_REAL},
    {&zcs::HangDownMargin, "HangDownMargin", PROP_REAL},
    {&zcs::LineStepFloorOffset, "LineStepFloorOffset", PROP_REAL},
    {&zcs::LineStepRoofOffset, "LineStepRoofOffset", PROP_REAL},
    {&zcs::PastEdgeUp, "PastEdgeUp", PROP_REAL},
    {&zcs::PastEdgeDown, "PastEdgeDown", PROP_REAL},
    {&zcs::FrontUpThick, "FrontUpThick", PROP_REAL},
    {&zcs::FrontDownThick, "FrontDownThick", PROP_REAL},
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
    {&zcs::CheckBlocked, "CheckBlocked", PROP_INT},
    {&zsp::selectLayer, "selectLayer", PROP_INT},
    {&zcs::autoPosCount, "autoPosCount", PROP_INT},
    {&zcs::ResourceColor, "ResourceColor", PROP_INT},
    {&zcs::ResourceType, "ResourceType", PROP_INT},
    {&zcs::ResourceCapacity, "ResourceCapacity", PROP_INT},
    {&zcs::ProcessTime, "ProcessTime", PROP_INT},
    {&zcs::AutoInvalidate, "AutoInvalidate", PROP_BOOL},
    {&zcs::LineStepFloor, "LineStepFloor", PROP_BOOL},
    {&zcs::LineStepRoof, "LineStepRoof", PROP_BOOL},
    {&zcs::LineStepFloorFront, "LineStepFloorFront", PROP_BOOL},
    {&zcs::LineStepRoofFront, "LineStepRoofFront", PROP_BOOL},
    {&zcs::SingleTypeEdges, "SingleTypeEdges", PROP_BOOL},
    {&zcs::IgnoreStepWhenClose, "IgnoreStepWhenClose", PROP_BOOL},
    {&zcs::HasFront, "HasFront", PROP_BOOL},
    {&zcs::ConsiderFrontOnly, "ConsiderFrontOnly", PROP_BOOL},
    {&zcs::IgnoreMargins, "IgnoreMargins", PROP_BOOL},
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
    {&zcs::BlockedHoles, "BlockedHoles", PROP_SEQ},
    {&zsp::selectColor, "selectColor", PROP_RGB},
    {&zcs::CachedUpDown, "CachedUpDown", PROP_PTR},
    {&zcs::Display, "Display", PROP_PTR},
    {&zsp::sizeSelect, "sizeSelect", PROP_PTR},
    {&zcs::SnapTab, "SnapTab", PROP_PTR},
    {&zcs::Surfaces, "Surfaces", PROP_STRUCTPTR},
};

std::vector<CustomCacheRelease>& Releases()
{
    static std::vector<CustomCacheRelease> releases;
    return releases;
}

}  // namespace

void RegisterCustomSymbols()
{
    for (const PropSymbolEntry& e : kCustomProps) {
        std::string name = std::string("ZR:property(") + e.name + ")";
        EnumSym known = nullptr;
        if (FindEnumSymbol(name.c_str(), &known) && known != e.symbol) continue;
        PutPropType(e.symbol, e.type);
        Enum(e.symbol, name.c_str());
    }
    // Pointers into this run's memory mean nothing in a file.
    for (EnumSym s : {static_cast<EnumSym>(&zcs::CachedUpDown), static_cast<EnumSym>(&zcs::Display),
                      static_cast<EnumSym>(&zsp::sizeSelect), static_cast<EnumSym>(&zcs::SnapTab)})
        PutPropNoSave(s);
    RegisterPrinterSymbols();
}

void AddCustomCacheRelease(CustomCacheRelease release)
{
    for (CustomCacheRelease r : Releases())
        if (r == release) return;
    Releases().push_back(release);
}

void FreeCustomCaches()
{
    for (CustomCacheRelease r : Releases()) r();
}
