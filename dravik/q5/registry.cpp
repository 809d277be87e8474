// The series' class registry.
#include "dravik/q5/registry.h"

#include <iterator>

#include "dravik/q5/acc/bracket.h"
#include "dravik/q5/acc/cdrack.h"
#include "dravik/q5/acc/computershelf.h"
#include "dravik/q5/acc/discarchive.h"
#include "dravik/q5/acc/divider.h"
#include "dravik/q5/acc/extraslidingdoor.h"
#include "dravik/q5/acc/fdrawer.h"
#include "dravik/q5/acc/filingacc.h"
#include "dravik/q5/acc/flexshelf.h"
#include "dravik/q5/acc/freefloatshelf.h"
#include "dravik/q5/acc/front.h"
#include "dravik/q5/acc/gablebasket.h"
#include "dravik/q5/acc/gablecdshelf.h"
#include "dravik/q5/acc/gablehandle.h"
#include "dravik/q5/acc/gablehoop.h"
#include "dravik/q5/acc/gablelaundrybasket.h"
#include "dravik/q5/acc/gableshelf.h"
#include "dravik/q5/acc/gabletowelshelf.h"
#include "dravik/q5/acc/garmentbar.h"
#include "dravik/q5/acc/garmentbar2.h"
#include "dravik/q5/acc/hanger.h"
#include "dravik/q5/acc/metalshelf.h"
#include "dravik/q5/acc/mouseshelf.h"
#include "dravik/q5/acc/newspapershelf.h"
#include "dravik/q5/acc/ordnerbox.h"
#include "dravik/q5/acc/slidingacc.h"
#include "dravik/q5/acc/slidingacc25d.h"
#include "dravik/q5/acc/slidingdoor.h"
#include "dravik/q5/acc/slidingdoor25d.h"
#include "dravik/q5/acc/spiceshelf.h"
#include "dravik/q5/acc/strengthning.h"
#include "dravik/q5/acc/terminalfitting.h"
#include "dravik/q5/acc/topdeco.h"
#include "dravik/q5/acc/wiresupport.h"
#include "dravik/q5/acc/woodshelf.h"
#include "dravik/q5/acc/woodtvshelf.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/cabinets/bedcabinet.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/chest.h"
#include "dravik/q5/cabinets/chrome.h"
#include "dravik/q5/cabinets/chromeshelf.h"
#include "dravik/q5/cabinets/drawer.h"
#include "dravik/q5/cabinets/ecabinet.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/cabinets/sink.h"
#include "dravik/q5/cabinets/tambour.h"
#include "dravik/q5/cabinets/vcabinet.h"
#include "dravik/q5/cabinets/wardrobe.h"
#include "dravik/q5/cabinets/wirebasket.h"
#include "dravik/q5/cabinets/woodsep.h"
#include "dravik/q5/class/snapper/cabinet.h"
#include "dravik/q5/class/snapper/corner25d.h"
#include "dravik/q5/class/snapper/cornershelf.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/class/snapper/gableback.h"
#include "dravik/q5/class/snapper/gableplast.h"
#include "dravik/q5/class/snapper/mediashelf.h"
#include "dravik/q5/class/snapper/plate.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/class/snapper/shoerack.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/tieholder.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/class/snapper/wallholder.h"
#include "dravik/q5/class/snapper/wand2gable.h"
#include "dravik/q5/class/snapper/wandholder.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/class/snapper/woodplate.h"
#include "dravik/q5/corner.h"
#include "dravik/q5/desk.h"
#include "dravik/q5/hangingdesk.h"
#include "dravik/q5/pvndesk.h"
#include "dravik/q5/support.h"
#include "dravik/q5/vospet.h"
#include "dravik/q5/wheels.h"
#include "kernel/core/lazy.h"

namespace {

// Key under which this file records both the parent package and every class initialiser. The two
// kinds of entry belong together only because they use the same string, so use this constant for
// any further registration of the series instead of repeating the literal. The parent's name,
// "DravikMain", is by contrast written out twice in DravikQ5InitClasses, once to look up its class
// and once to record it as parent, and those two must stay equal.
constexpr const char kPkg[] = "DravikQ5";
// Tells whether DravikQ5InitClasses has already been entered, not whether it has finished, because
// it is set before the work starts. It is one flag for the whole series and is not kept per
// package object: once any package has triggered the initialisation, a call with a different
// object does nothing. Only DravikQ5ForgetClassInit sets it back to false.
bool gInitDone = false;

// Grouped by the part of the series that defines them; nullptr until that part is built.
const DravikQ5ClassEntry kClasses[] = {
    // The series core (36).
    {"CabinetClass", &InitCabinetClass},
    {"DravikQ5ShelfClass", &InitDravikQ5ShelfClass},
    {"DravikQ5Shelf25DClass", &InitDravikQ5Shelf25DClass},
    {"StraighShelfClass", &InitStraighShelfClass},
    {"Q5PlateClass", &InitQ5PlateClass},
    {"Q5SupportClass", &InitQ5SupportClass},
    {"VerticalAcc", &InitVerticalAccClass},
    {"GableAcc", &InitGableAccClass},
    {"GableBack", &InitGableBackClass},
    {"Q5Shelf", &InitQ5ShelfClass},
    {"Q5ExpandingShelf", &InitQ5ExpandingShelfClass},
    {"Q5AntiGable", &InitQ5AntiGableClass},
    {"Q5SindorWallMounting", &InitQ5SindorWallMountingClass},
    {"Q5Corner1", &InitQ5Corner1Class},
    {"Q5Corner2", &InitQ5Corner2Class},
    {"Q5Shelf_25D", &InitQ5Shelf25DClass},
    {"Q5Shelf_25D_25", &InitQ5Shelf25D25Class},
    {"Q5Shelf_25D_38", &InitQ5Shelf25D38Class},
    {"Q5Shelf_25D_52", &InitQ5Shelf25D52Class},
    {"Q5Shelf_25D_60", &InitQ5Shelf25D60Class},
    {"Q5Shelf_25D_38_WallMount", &InitQ5Shelf25D38WallMountClass},
    {"Q5ShelfCorner1_25D", &InitQ5ShelfCorner1_25DClass},
    {"Q5ShelfCorner2_25D", &InitQ5ShelfCorner2_25DClass},
    {"Vospet", &InitVospetClass},
    {"WallSupport", &InitWallSupportClass},
    {"WallSupport2", &InitWallSupport2Class},
    {"SquareSupport", &InitSquareSupportClass},
    {"Q5Desk", &InitQ5DeskClass},
    {"PvnDesk", &InitPvnDeskClass},
    {"HangingDesk", &InitHangingDeskClass},
    {"Wheel", &InitQ5WheelClass},
    {"WheelA", &InitQ5WheelAClass},
    {"WheelB", &InitQ5WheelBClass},
    {"WheelCBrakes", &InitQ5WheelCBrakesClass},
    {"WheelC", &InitQ5WheelCClass},
    {"WheelD", &InitQ5WheelDClass},
    // Cabinets, first range (80).
    {"WoodCabinetGlassDDoor", &InitWoodCabinetGlassDDoorClass},
    {"WoodCabinetWoodDDoor", &InitWoodCabinetWoodDDoorClass},
    {"WoodCabinetWoodDoor", &InitWoodCabinetWoodDoorClass},
    {"WoodCabinetGlassDoor", &InitWoodCabinetGlassDoorClass},
    {"MetalCabinetDDoorH75", &InitMetalCabinetDDoorH75Class},
    {"MetalCabinetDDoorH57", &InitMetalCabinetDDoorH57Class},
    {"MetalCabinetGDDoorH75", &InitMetalCabinetGDDoorH75Class},
    {"MetalCabinetGDDoorH57", &InitMetalCabinetGDDoorH57Class},
    {"MetalCabinetGSDoorH113", &InitMetalCabinetGSDoorH113Class},
    {"MetalCabinetSDoorH113", &InitMetalCabinetSDoorH113Class},
    {"MetalCabinetGSDoorH37", &InitMetalCabinetGSDoorH37Class},
    {"KitchenCabinet", &InitKitchenCabinetClass},
    {"VCabinet", &InitVCabinetClass},
    {"VCabinetGlass", &InitVCabinetGlassClass},
    {"ECabinetGlass", &InitECabinetGlassClass},
    {"ECabinetPerf", &InitECabinetPerfClass},
    {"BedCabinet", &InitBedCabinetClass},
    {"WoodChest", &InitWoodChestClass},
    {"WoodChestH75", &InitWoodChestH75Class},
    {"ChestExtGlassDrawers", &InitChestExtGlassDrawersClass},
    {"ChestExtPerfDrawers", &InitChestExtPerfDrawersClass},
    {"MetalChest", &InitMetalChestClass},
    {"MetalChestGlass", &InitMetalChestGlassClass},
    {"MetalChest2", &InitMetalChest2Class},
    {"ChestExtGlassDrawers25", &InitChestExtGlassDrawers25Class},
    {"ECabinetGlass25", &InitECabinetGlass25Class},
    {"DrawerH18", &InitDrawerH18Class},
    {"DrawerH36", &InitDrawerH36Class},
    {"Drawer2H36", &InitDrawer2H36Class},
    {"DrawerH18C2", &InitDrawerH18C2Class},
    {"Drawer2H36C2", &InitDrawer2H36C2Class},
    {"DrawerT2C1H18", &InitDrawerT2C1H18Class},
    {"DrawerT2C2H18", &InitDrawerT2C2H18Class},
    {"DrawerT2C3H18", &InitDrawerT2C3H18Class},
    {"DrawerT2C4H18", &InitDrawerT2C4H18Class},
    {"DrawerT2C5H18", &InitDrawerT2C5H18Class},
    {"DrawerT2C1H36", &InitDrawerT2C1H36Class},
    {"DrawerT2C2H36", &InitDrawerT2C2H36Class},
    {"DrawerT2C3H36", &InitDrawerT2C3H36Class},
    {"DrawerT2C4H36", &InitDrawerT2C4H36Class},
    {"DrawerT2C5H36", &InitDrawerT2C5H36Class},
    {"FDrawer", &DefineFDrawerClass},
    {"FilingAcc", &DefineFilingAccClass},
    {"Sink", &InitSinkClass},
    {"CDContainer", &InitCDContainerClass},
    {"CabShelf", &InitCabShelfClass},
    {"ECabinetDDGlass", &InitECabinetDDGlassClass},
    {"ECabinetDDPerf", &InitECabinetDDPerfClass},
    {"ECabinetDDBeech", &InitECabinetDDBeechClass},
    {"ECabinetBeech", &InitECabinetBeechClass},
    {"ChestExtBeechDrawers", &InitChestExtBeechDrawersClass},
    {"ChestExtW85GlassDrawers", &InitChestExtW85GlassDrawersClass},
    {"ChestExtW85PerfDrawers", &InitChestExtW85PerfDrawersClass},
    {"ChestExtW85BeechDrawers", &InitChestExtW85BeechDrawersClass},
    {"ChestExtBirchDrawers", &InitChestExtBirchDrawersClass},
    {"ChestExtW65BirchDrawers", &InitChestExtW65BirchDrawersClass},
    {"ChestExtBirch2Drawers", &InitChestExtBirch2DrawersClass},
    {"ECabinetDDBirch", &InitECabinetDDBirchClass},
    {"ECabinetDDBirchW46", &InitECabinetDDBirchW46Class},
    {"WardrobeShelves", &InitWardrobeShelvesClass},
    {"MetalWhiteCabinetA113", &InitMetalWhiteCabinetA113Class},
    {"MetalWhiteCabinetE57", &InitMetalWhiteCabinetE57Class},
    {"MetalWhiteCabinetF75", &InitMetalWhiteCabinetF75Class},
    {"MetalWhiteChestB38", &InitMetalWhiteChestB38Class},
    {"MetalWhiteChestC38", &InitMetalWhiteChestC38Class},
    {"MetalWhiteChestD57", &InitMetalWhiteChestD57Class},
    {"ChestExtCarbonDrawers", &InitChestExtCarbonDrawersClass},
    {"ChestExtW85CarbonDrawers", &InitChestExtW85CarbonDrawersClass},
    {"ECabinetDDCarbon", &InitECabinetDDCarbonClass},
    {"ECabinetCarbon", &InitECabinetCarbonClass},
    {"ChestPralveDrawers", &InitChestPralveDrawersClass},
    {"ChestPralveW85Drawers", &InitChestPralveW85DrawersClass},
    {"ECabinetDDPralve", &InitECabinetDDPralveClass},
    {"ChestPralve2W63Drawers", &InitChestPralve2W63DrawersClass},
    {"ECabinetDDPralve2", &InitECabinetDDPralve2Class},
    {"ECabinetPralve", &InitECabinetPralveClass},
    {"DrawerPralveC1H18", &InitDrawerPralveC1H18Class},
    {"DrawerPralveC2H18", &InitDrawerPralveC2H18Class},
    {"FilingDrawerPralveC1H36", &InitFilingDrawerPralveC1H36Class},
    {"FilingDrawerPralveC2H36", &InitFilingDrawerPralveC2H36Class},
    // Cabinets, second range (70).
    {"WireBasket", &InitWireBasketClass},
    {"EWardrobeGlass", &InitEWardrobeGlassClass},
    {"EWardrobePerf", &InitEWardrobePerfClass},
    {"EWardrobeBeech", &InitEWardrobeBeechClass},
    {"EWardrobeDDGlass", &InitEWardrobeDDGlassClass},
    {"EWardrobeDDPerf", &InitEWardrobeDDPerfClass},
    {"EWardrobeDDBeech", &InitEWardrobeDDBeechClass},
    {"MetalChromeCabinetA113", &InitMetalChromeCabinetA113Class},
    {"MetalChromeCabinetE57", &InitMetalChromeCabinetE57Class},
    {"MetalChromeCabinetF75", &InitMetalChromeCabinetF75Class},
    {"MetalChromeCabinetD57", &InitMetalChromeCabinetD57Class},
    {"MetalChromeCabinetI38", &InitMetalChromeCabinetI38Class},
    {"MetalChromeCabinetJ38", &InitMetalChromeCabinetJ38Class},
    {"CabinetDoorC1", DravikQ5ChromeFrontInit("CabinetDoorC1")},
    {"CabinetDoorC2", DravikQ5ChromeFrontInit("CabinetDoorC2")},
    {"CabinetDoorC3", DravikQ5ChromeFrontInit("CabinetDoorC3")},
    {"CabinetDoorC4", DravikQ5ChromeFrontInit("CabinetDoorC4")},
    {"CabinetDoorC5", DravikQ5ChromeFrontInit("CabinetDoorC5")},
    {"CabinetDoubleDoorC1", DravikQ5ChromeFrontInit("CabinetDoubleDoorC1")},
    {"CabinetDoubleDoorC2", DravikQ5ChromeFrontInit("CabinetDoubleDoorC2")},
    {"CabinetDoubleDoorC3", DravikQ5ChromeFrontInit("CabinetDoubleDoorC3")},
    {"CabinetDoubleDoorC4", DravikQ5ChromeFrontInit("CabinetDoubleDoorC4")},
    {"CabinetDoubleDoorC5", DravikQ5ChromeFrontInit("CabinetDoubleDoorC5")},
    {"CabinetDoubleDoor2C1", DravikQ5ChromeFrontInit("CabinetDoubleDoor2C1")},
    {"CabinetDoubleDoor2C2", DravikQ5ChromeFrontInit("CabinetDoubleDoor2C2")},
    {"CabinetDoubleDoor2C3", DravikQ5ChromeFrontInit("CabinetDoubleDoor2C3")},
    {"CabinetDoubleDoor2C4", DravikQ5ChromeFrontInit("CabinetDoubleDoor2C4")},
    {"CabinetDoubleDoor2C5", DravikQ5ChromeFrontInit("CabinetDoubleDoor2C5")},
    {"CabinetDoubleDoor3C1", DravikQ5ChromeFrontInit("CabinetDoubleDoor3C1")},
    {"CabinetDoubleDoor3C2", DravikQ5ChromeFrontInit("CabinetDoubleDoor3C2")},
    {"CabinetDoubleDoor3C3", DravikQ5ChromeFrontInit("CabinetDoubleDoor3C3")},
    {"CabinetDoubleDoor3C4", DravikQ5ChromeFrontInit("CabinetDoubleDoor3C4")},
    {"CabinetDoubleDoor3C5", DravikQ5ChromeFrontInit("CabinetDoubleDoor3C5")},
    {"CabinetDoorC6", DravikQ5ChromeFrontInit("CabinetDoorC6")},
    {"CabinetDoubleDoorC6", DravikQ5ChromeFrontInit("CabinetDoubleDoorC6")},
    {"CabinetDoubleDoor2C6", DravikQ5ChromeFrontInit("CabinetDoubleDoor2C6")},
    {"CabinetDoubleDoor3C6", DravikQ5ChromeFrontInit("CabinetDoubleDoor3C6")},
    {"CabinetWSF83x39Doors", &InitCabinetWSF83x39DoorsClass},
    {"CabinetWSF83x39Drawers", &InitCabinetWSF83x39DrawersClass},
    {"CabinetWSF44x113Door", &InitCabinetWSF44x113DoorClass},
    {"CabinetWSF63x57Door", &InitCabinetWSF63x57DoorClass},
    {"CabinetWSF63x57Drawers", &InitCabinetWSF63x57DrawersClass},
    {"CabinetWSF44x39Door", &InitCabinetWSF44x39DoorClass},
    {"CabinetWSF44x39Drawers", &InitCabinetWSF44x39DrawersClass},
    {"CabinetWSF44x113GlassDoor", &InitCabinetWSF44x113GlassDoorClass},
    {"CabinetWSF83x39GlassDoors", &InitCabinetWSF83x39GlassDoorsClass},
    {"CabinetWSF63x57GlassDoor", &InitCabinetWSF63x57GlassDoorClass},
    {"CabinetWSF44x39GlassDoor", &InitCabinetWSF44x39GlassDoorClass},
    {"CabinetDrawerC1", DravikQ5ChromeFrontInit("CabinetDrawerC1")},
    {"CabinetDrawerC2", DravikQ5ChromeFrontInit("CabinetDrawerC2")},
    {"CabinetDrawerC3", DravikQ5ChromeFrontInit("CabinetDrawerC3")},
    {"CabinetDrawerC4", DravikQ5ChromeFrontInit("CabinetDrawerC4")},
    {"CabinetDrawer2C1", DravikQ5ChromeFrontInit("CabinetDrawer2C1")},
    {"CabinetDrawer2C2", DravikQ5ChromeFrontInit("CabinetDrawer2C2")},
    {"CabinetDrawer2C3", DravikQ5ChromeFrontInit("CabinetDrawer2C3")},
    {"CabinetDrawer2C4", DravikQ5ChromeFrontInit("CabinetDrawer2C4")},
    {"MetalChromeShelfCabinetH113", &InitMetalChromeShelfCabinetH113Class},
    {"MetalChromeShelfCabinetGlassH113", &InitMetalChromeShelfCabinetGlassH113Class},
    {"MetalChromeShelfCabinetDDH39", &InitMetalChromeShelfCabinetDDH39Class},
    {"MetalChromeShelfCabinetGlassDDH39", &InitMetalChromeShelfCabinetGlassDDH39Class},
    {"MetalChromeShelfChestH56", &InitMetalChromeShelfChestH56Class},
    {"MetalChromeShelfChestH39", &InitMetalChromeShelfChestH39Class},
    {"TrouserHolder", &InitTrouserHolderClass},
    {"BasketShelfExt", &InitBasketShelfExtClass},
    {"BasketShelfFix", &InitBasketShelfFixClass},
    {"WireBasket2", &InitWireBasket2Class},
    {"CabinetWoodSepFront83x39", &InitCabinetWoodSepFront83x39Class},
    {"CabinetWoodSepFront44x113", &InitCabinetWoodSepFront44x113Class},
    {"CabinetWoodSepFront63x57", &InitCabinetWoodSepFront63x57Class},
    {"CabinetWoodSepFront44x39", &InitCabinetWoodSepFront44x39Class},
    // Accessories hung on the uprights (44).
    {"SlidingDoor", &InitSlidingDoorClass},
    {"SlidingAcc", &InitSlidingAccClass},
    {"SlidingDoor25D", &InitSlidingDoor25DClass},
    {"SlidingDoor25D_H117", &InitSlidingDoor25D_H117Class},
    {"SlidingFreeAcc25D", &InitSlidingFreeAcc25DClass},
    {"SlidingAcc25D", &InitSlidingAcc25DClass},
    {"WireSupport", &InitWireSupportClass},
    {"Topdeco", &InitTopdecoClass},
    {"GarmentBar", &InitGarmentBarClass},
    {"GarmentBar2", &InitGarmentBar2Class},
    {"Hanger", &InitHangerClass},
    {"NewsShelf", &InitNewsShelfClass},
    {"TerminalShelf", &InitTerminalShelfClass},
    {"CDShelf", &InitCDShelfClass},
    {"MetalShelf", &InitMetalShelfClass},
    {"PerfMetalShelf", &InitPerfMetalShelfClass},
    {"MouseShelf", &InitMouseShelfClass},
    {"ExtraSlidingDoor", &InitExtraSlidingDoorClass},
    {"ExtraSlidingDoorC2", &InitExtraSlidingDoorC2Class},
    {"SlidingFreeAcc2nd25D", &InitSlidingFreeAcc2nd25DClass},
    {"ExtraSlidingDoorT2C1", &InitExtraSlidingDoorT2C1Class},
    {"ExtraSlidingDoorT2C2", &InitExtraSlidingDoorT2C2Class},
    {"ExtraSlidingDoorT2C3", &InitExtraSlidingDoorT2C3Class},
    {"ExtraSlidingDoorT2C4", &InitExtraSlidingDoorT2C4Class},
    {"ExtraSlidingDoorT2C5", &InitExtraSlidingDoorT2C5Class},
    {"MetalShelfC3", &InitMetalShelfC3Class},
    {"MetalShelfC4", &InitMetalShelfC4Class},
    {"PerfMetalShelfC3", &InitPerfMetalShelfC3Class},
    {"PerfMetalShelfC4", &InitPerfMetalShelfC4Class},
    {"Divider", &InitDividerClass},
    {"Front", &InitFrontClass},
    {"Bracket", &InitBracketClass},
    {"BracketW25", &InitBracketW25Class},
    {"BracketW35", &InitBracketW35Class},
    {"TerminalFitting", &InitTerminalFittingClass},
    {"DiscArchive", &InitDiscArchiveClass},
    {"Strength", &InitStrengthClass},
    {"TopdecoLight", &InitTopdecoLightClass},
    {"TopdecoLight2", &InitTopdecoLight2Class},
    {"ETVShelf", &InitETVShelfClass},
    {"FlexShelf", &InitFlexShelfClass},
    {"WardrobeGarmentBar", &InitWardrobeGarmentBarClass},
    {"MetalWhiteShelf", &InitMetalWhiteShelfClass},
    {"SlidingAccPralve", &InitSlidingAccPralveClass},
    // Gable accessories and shelves (17).
    {"GableShelf", &DefineGableShelfClass},
    {"GableCDShelf", &DefineGableCDShelfClass},
    {"GableTowelShelf", &DefineGableTowelShelfClass},
    {"GableBasket", &DefineGableBasketClass},
    {"GableLaundryBasket", &DefineGableLaundryBasketClass},
    {"GableHandle", &DefineGableHandleClass},
    {"WoodShelf", &DefineWoodShelfClass},
    {"WoodShelfC2", &DefineWoodShelfC2Class},
    {"WoodShelfC3", &DefineWoodShelfC3Class},
    {"WoodShelfC4", &DefineWoodShelfC4Class},
    {"WoodShelfC5", &DefineWoodShelfC5Class},
    {"WoodShelfC6", &DefineWoodShelfC6Class},
    {"OrdnerBox", &DefineOrdnerBoxClass},
    {"SpiceShelf", &DefineSpiceShelfClass},
    {"CDRack", &DefineCDRackClass},
    {"ComputerShelf", &DefineComputerShelfClass},
    {"GableHoop", &DefineGableHoopClass},
    // Shelves, plates, wall holders and toolbox accessories (32).
    {"WireShelf", &InitWireShelf},
    {"WineShelf", &InitWineShelf},
    {"WireFrame", &InitWireFrame},
    {"FilingShelf", &InitFilingShelf},
    {"TVShelf", &InitTVShelf},
    {"WireShelfPralve", &InitWireShelfPralve},
    {"WoodPlate", &InitWoodPlateClass},
    {"WoodPlateCorner1", &InitWoodPlateCorner1Class},
    {"WoodPlateCorner2", &InitWoodPlateCorner2Class},
    {"GlassPlate", &InitGlassPlateClass},
    {"GlassPlateCorner1", &InitGlassPlateCorner1Class},
    {"GlassPlateCorner2", &InitGlassPlateCorner2Class},
    {"CornerWireShelf", &InitCornerWireShelf},
    {"CornerWireShelf2", &InitCornerWireShelf2},
    {"AutoInsertedGlassPlate", &InitAutoInsertedGlassPlateClass},
    {"GablePlast", &InitGablePlastClass},
    {"Wand2Gable", &InitWand2GableClass},
    {"WandLineBlock", &InitWandLineBlockClass},
    {"DVDMediaShelf", &InitDVDMediaShelfClass},
    {"CDMediaShelf", &InitCDMediaShelfClass},
    {"CornerPerfShelf", &InitCornerPerfShelf},
    {"CornerPerfShelf2", &InitCornerPerfShelf2},
    {"WandAccHolder", &InitWandAccHolderClass},
    {"WallHolder", &InitWallHolderClass},
    {"WandWallHolder", &InitWandWallHolderClass},
    {"MetalWhiteCabinetG38", &InitMetalWhiteCabinetG38Class},
    {"MetalWhiteCabinetH38", &InitMetalWhiteCabinetH38Class},
    {"TieHolder", &InitTieHolderClass},
    {"ShoeRack", &InitShoeRackClass},
    {"SlidingFreeAccPralve25D", &InitSlidingFreeAccPralve25DClass},
    {"ExtraSlidingDoorPralveC1", &InitExtraSlidingDoorPralveC1Class},
    {"ExtraSlidingDoorPralveC2", &InitExtraSlidingDoorPralveC2Class},
};

}  // namespace

// Hands out the table itself, not a copy. The entries are const and have static storage, so a
// caller may keep the pointer for as long as the program runs and must not free it. Reading the
// list neither registers a class nor depends on the flag, so it works before and after
// DravikQ5InitClasses. A caller that only wants the pointer may pass null for count.
const DravikQ5ClassEntry* DravikQ5ClassList(int32_t* count)
{
    // The count is taken from the array, so a new row is included without any number being updated
    // here; the figures in the group headings are plain comments and have to be kept by hand. At
    // present the groups add up to 36 + 80 + 70 + 44 + 17 + 32 = 279. Rows with a null initialiser
    // count as well, so the result can be larger than the number of classes that get registered.
    if (count) *count = static_cast<int32_t>(std::size(kClasses));
    // No closing row marks the end of the table, so a caller has to stop at the count. It must
    // also test init before calling it, as the loop in DravikQ5InitClasses does, because null is a
    // permitted value. The chrome door and drawer rows get their initialiser from a call to
    // DravikQ5ChromeFrontInit with the row's own name; when adding or renaming such a row, change
    // the name in both places, or the class is registered with the result for another name.
    return kClasses;
}

// Clears the flag and nothing else: the recorded parent, the recorded class initialisers and
// whatever the parent's hook did all stay as they are. The next call of DravikQ5InitClasses then
// runs in full, which means that the parent's hook and the package's resource hook are called a
// second time and each row with an initialiser is put under the same key and name again.
void DravikQ5ForgetClassInit() { gInitDone = false; }

// Works in a fixed order: the parent package's own start hook, the parent link, the texts of the
// package being started, and last the class table. The two hooks come from different places: the
// start hook from the class found as "DravikMain", the resource hook from the class of pkg itself.
// A null pkg, or one without a class, skips only the resource hook; the parent's hook still
// receives the pointer as it came, and the classes are still recorded.
intptr_t DravikQ5InitClasses(PkgObject* pkg)
{
    // Second and later calls end here, before any hook runs, so a package object that arrives
    // after the first one gets neither the parent's hook nor its resource hook from this function.
    // The result is the same 0 as after a full run, so a caller cannot tell the two cases apart.
    if (gInitDone) return 0;
    // Set before the hooks are called, not at the end. If a hook leads back into this function,
    // the nested call returns at once instead of starting the same work again without end. The
    // nested caller then goes on while the class table may not be recorded yet, so code reached
    // from the hooks must not count on the series' classes being there.
    gInitDone = true;
    // Both a missing parent class and an empty slot are accepted and simply skip the call; the
    // steps after it run either way. The parent goes first so that its start-up has been done
    // before anything of this series is recorded. The cast from the slot is unchecked, so whatever
    // function is stored there must really have the PkgHookFn signature; the same holds for the
    // resource hook further down.
    if (PkgClass* main = GetPkgClass("DravikMain"))
        if (auto parent = reinterpret_cast<PkgHookFn>(PkgSlots(main)[kSlotInit])) parent(pkg);
    // Done even when the parent's class was not found above, since only the name is needed here.
    // It stands before the loop, so the link to the parent is already recorded when the first
    // class of the series is put in.
    PutLazyPkgParent(kPkg, "DravikMain");
    // A toolbox package of the series that starts first has its own texts loaded here.
    if (pkg && pkg->klass)
        if (auto res = reinterpret_cast<PkgHookFn>(
                PkgSlots(reinterpret_cast<PkgClass*>(pkg->klass))[kSlotPrepareRes]))
            res(pkg);
    // The initialisers are passed on here and not called, so this loop itself builds no class.
    // Rows go in from top to bottom, with the core classes first, and a row whose init is null is
    // passed over without a message, so its name stays unregistered from here while
    // DravikQ5ClassList still reports it. To add a class, include its header and add one row;
    // neither this loop nor the count needs a change.
    for (const DravikQ5ClassEntry& c : kClasses)
        if (c.init) PutLazyClassInit(kPkg, c.name, c.init);
    // No step above reports a failure: the results of both hooks are dropped, and a missing parent
    // is not signalled either. The value therefore says only that the function has ended, not that
    // every class was recorded.
    return 0;
}
