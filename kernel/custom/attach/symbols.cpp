/*
 * Defines the property symbols for attach lines and pairs each with its name and value type in one
 * table. EnsureAttachLineSymbols registers the whole table, then gives the cache property its free
 * method and its no-save mark. BuildUpDownItems calls it before storing a cache, so the free
 * method is in place by then.
 */
#include "kernel/custom/attach/symbols.h"

#include <iterator>

#include "kernel/common/prop.h"
#include "kernel/custom/attach/updown.h"

namespace zap {
property UpMargin, DownMargin, UpThick, DownThick, StandOnThick, MinUpMargin, MinDownMargin,
    HangDownThick, StandOnMargin, HangDownMargin, LineStepFloorOffset, LineStepRoofOffset,
    FrontUpThick, FrontDownThick, CheckBlocked, AutoInvalidate, LineStepFloor, LineStepRoof,
    LineStepFloorFront, LineStepRoofFront, SingleTypeEdges, IgnoreStepWhenClose, HasFront,
    ConsiderFrontOnly, IgnoreMargins, BlockedHoles, CachedUpDown;
}  // namespace zap

namespace {

// A property added here also needs its definition above and its extern in the header. The type
// must fit the accessor: what Real reads in updown.cpp is PROP_REAL.
const PropSymbolEntry kAttachLineProps[] = {
    {&zap::UpMargin, "UpMargin", PROP_REAL},
    {&zap::DownMargin, "DownMargin", PROP_REAL},
    {&zap::UpThick, "UpThick", PROP_REAL},
    {&zap::DownThick, "DownThick", PROP_REAL},
    {&zap::StandOnThick, "StandOnThick", PROP_REAL},
    {&zap::MinUpMargin, "MinUpMargin", PROP_REAL},
    {&zap::MinDownMargin, "MinDownMargin", PROP_REAL},
    {&zap::HangDownThick, "HangDownThick", PROP_REAL},
    {&zap::StandOnMargin, "StandOnMargin", PROP_REAL},
    {&zap::HangDownMargin, "HangDownMargin", PROP_REAL},
    {&zap::LineStepFloorOffset, "LineStepFloorOffset", PROP_REAL},
    {&zap::LineStepRoofOffset, "LineStepRoofOffset", PROP_REAL},
    {&zap::FrontUpThick, "FrontUpThick", PROP_REAL},
    {&zap::FrontDownThick, "FrontDownThick", PROP_REAL},
    {&zap::CheckBlocked, "CheckBlocked", PROP_INT},
    {&zap::AutoInvalidate, "AutoInvalidate", PROP_BOOL},
    {&zap::LineStepFloor, "LineStepFloor", PROP_BOOL},
    {&zap::LineStepRoof, "LineStepRoof", PROP_BOOL},
    {&zap::LineStepFloorFront, "LineStepFloorFront", PROP_BOOL},
    {&zap::LineStepRoofFront, "LineStepRoofFront", PROP_BOOL},
    {&zap::SingleTypeEdges, "SingleTypeEdges", PROP_BOOL},
    {&zap::IgnoreStepWhenClose, "IgnoreStepWhenClose", PROP_BOOL},
    {&zap::HasFront, "HasFront", PROP_BOOL},
    {&zap::ConsiderFrontOnly, "ConsiderFrontOnly", PROP_BOOL},
    {&zap::IgnoreMargins, "IgnoreMargins", PROP_BOOL},
    {&zap::BlockedHoles, "BlockedHoles", PROP_SEQ},
    {&zap::CachedUpDown, "CachedUpDown", PROP_PTR},
};

}  // namespace

void EnsureAttachLineSymbols()
{
    // CachedUpDown, the last row, stands for the whole table: if it is known as a pointer
    // property, nothing is registered twice.
    if (FindEnumName(&zap::CachedUpDown) && FindPropType(&zap::CachedUpDown) == PROP_PTR) return;
    RegisterPropSymbols(kAttachLineProps, std::size(kAttachLineProps), "ZR");
    PutPropFreeMethod(&zap::CachedUpDown, &FreeCachedUpDown);
    // The value is a memory address, meaningless in another run; the lists can be rebuilt from the
    // connections.
    PutPropNoSave(&zap::CachedUpDown);
}
