// Creation of the free-standing series' package, its slots and its class registry.
#include "dravik/pavonex/init.h"

#include <cstring>
#include <iterator>

#include "dravik/main/dravikmain.h"
#include "dravik/main/seriespkg.h"
#include "dravik/pavonex/classes.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/item/item.h"

ZR_SOURCE_NAME("dravik/pavonex/init");

namespace PvnProp {
// What counts in these symbols is their address: it is the key handed to calls such as
// GetPropOrNil and FindEnumName, and kSymbols ties a name to it.
property PvnRefText, YLine, Rotated, PvnShelfType;
}  // namespace PvnProp

namespace PvnSym {
zname shelf1, shelf2, shelf3, shelf4, shelf5, cdholder, cd, paperholder, newspaper, towel, shoes;
snaptype PvnRef, Pvn25dL, Pvn25dR, PvnWingLineV, PHolder, THolder;
}  // namespace PvnSym

namespace {

constexpr const char kPkg[] = "DravikPavonex";
// The choice the section's string belongs to; no page makes it, so the section stays empty.
constexpr const char kColourChoice[] = "CylinderColorChoice";

// Shared by the slot functions below; PutSeriesPkg hands it the package record when the package is
// made.
SeriesPkg gSeries {kPkg, "DravikPavonexDB", "pavonex.db", "pavonex"};

struct Symbol {
    EnumSym symbol;
    const char* name;
    PropType type;  // PROP_UNDEF: a name or a snap type, no property
};
// A symbol defined above needs a row here to get its name, and a property to get its type too,
// since registration walks this table alone.
const Symbol kSymbols[] = {
    {&PvnSym::shelf1, "DravikPavonex:zname(shelf1)", PROP_UNDEF},
    {&PvnSym::shelf2, "DravikPavonex:zname(shelf2)", PROP_UNDEF},
    {&PvnSym::shelf3, "DravikPavonex:zname(shelf3)", PROP_UNDEF},
    {&PvnSym::shelf4, "DravikPavonex:zname(shelf4)", PROP_UNDEF},
    {&PvnSym::shelf5, "DravikPavonex:zname(shelf5)", PROP_UNDEF},
    {&PvnSym::cdholder, "DravikPavonex:zname(cdholder)", PROP_UNDEF},
    {&PvnSym::cd, "DravikPavonex:zname(cd)", PROP_UNDEF},
    {&PvnSym::paperholder, "DravikPavonex:zname(paperholder)", PROP_UNDEF},
    {&PvnSym::newspaper, "DravikPavonex:zname(newspaper)", PROP_UNDEF},
    {&PvnSym::towel, "DravikPavonex:zname(towel)", PROP_UNDEF},
    {&PvnSym::shoes, "DravikPavonex:zname(shoes)", PROP_UNDEF},
    {&PvnSym::PvnRef, "DravikPavonex:snaptype(PvnRef)", PROP_UNDEF},
    {&PvnSym::Pvn25dL, "DravikPavonex:snaptype(Pvn25dL)", PROP_UNDEF},
    {&PvnSym::Pvn25dR, "DravikPavonex:snaptype(Pvn25dR)", PROP_UNDEF},
    {&PvnSym::PvnWingLineV, "DravikPavonex:snaptype(PvnWingLineV)", PROP_UNDEF},
    {&PvnSym::PHolder, "DravikPavonex:snaptype(PHolder)", PROP_UNDEF},
    {&PvnSym::THolder, "DravikPavonex:snaptype(THolder)", PROP_UNDEF},
    {&PvnProp::PvnRefText, "DravikPavonex:property(PvnRefText)", PROP_STR},
    {&PvnProp::YLine, "DravikPavonex:property(YLine)", PROP_BOOL},
    {&PvnProp::Rotated, "DravikPavonex:property(Rotated)", PROP_BOOL},
    {&PvnProp::PvnShelfType, "DravikPavonex:property(PvnShelfType)", PROP_INT},
};

// In registration order; the classes not built yet stay unknown to GetClass.
const PvnClassEntry kClasses[] = {
    {"CylinderH45", &InitCylinderH45Class},
    {"CylinderH65", &InitCylinderH65Class},
    {"CylinderH84", &InitCylinderH84Class},
    {"Cylinder25D", &InitCylinder25DClass},
    {"Cylinder2H45", &InitCylinder2H45Class},
    {"Cylinder2H65", &InitCylinder2H65Class},
    {"Cylinder2H84", &InitCylinder2H84Class},
    {"Kelmar", &InitKelmarClass},
    {"KelmarII", &InitKelmarIIClass},
    {"Kelmar25D", &InitKelmar25DClass},
    {"Wing", &InitWingClass},
    {"Wing25D", &InitWing25DClass},
    {"PvnShelf", &InitPvnShelfClass},
    {"Logo", &InitPvnLogoClass},
    {"ExtraLamp", &InitExtraLampClass},
    {"ExtraBarrel", &InitExtraBarrelClass},
    {"ExtraXTree", &InitExtraXTreeClass},
    {"Pvnref2D", &InitPvnref2DClass},
    {"CDHolder", &InitCDHolderClass},
    {"CD", &InitCDClass},
    {"PaperHolder", &InitPaperHolderClass},
    {"Newspaper", &InitNewspaperClass},
    {"Towel", &InitTowelClass},
    {"Shoes", &InitShoesClass},
    {"WineBottle", &InitWineBottleClass},
    {"WineRack", &InitWineRackClass},
    {"HangMap", &InitHangMapClass},
    {"Garment", &InitGarmentClass},
    {"LogoQ5", &InitPvnLogoQ5Class},
    {"Wing2C1", &InitWing2C1Class},
    {"Wing2C2", &InitWing2C2Class},
    {"Wing225D", &InitWing225DClass},
    {"Tie", &InitTieClass},
    {"Trousers", &InitTrousersClass},
};

}  // namespace

// The table is static, so the caller reads count entries and frees nothing; count itself may be
// null.
const PvnClassEntry* PvnClassList(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kClasses));
    return kClasses;
}

intptr_t PvnLoadDrawingData(PkgObject*)
{
    LoadPkg(kPkg);
    // No string there: the tag byte went back and the section ends as it was.
    LoadToolboxChoiceSelName(kPkg, kColourChoice);
    return 1;
}

// Writes the string only when the choice exists, so a section may well be empty and
// PvnLoadDrawingData has to cope with that. Both functions must name the same choice, or a saved
// string would not be found again.
intptr_t PvnSaveDrawingData(PkgObject*)
{
    LoadPkg(kPkg);
    if (GetToolboxChoice(kPkg, kColourChoice)) SaveToolboxChoiceSelName(kPkg, kColourChoice);
    return 1;
}

char* PvnResourceFolder(PkgObject*, char* buffer) { return SeriesResFolder(gSeries, buffer); }

// Asks for a load at each call and answers 0, whereas PvnLoadDbsOnce passes on the answer of the
// one-time load.
intptr_t PvnReloadDbs(PkgObject*)
{
    SeriesLoadDb(gSeries);
    return 0;
}

intptr_t PvnLoadDbsOnce(PkgObject*) { return SeriesLoadDbOnce(gSeries); }

intptr_t PvnLoadResources(PkgObject* pkg) { return SeriesLoadRes(gSeries, pkg); }

// Runs initialisers such as InitPvnLogoClass, which looks up its parent class itself and makes
// nothing when that is missing, so the parent classes have to exist by then.
intptr_t PvnInitClasses(PkgObject* pkg) { return SeriesInitClasses(gSeries, pkg, kClasses); }

void PvnDefaultToolboxItem(PkgObject* pkg, void** graph, char* toolboxName, char* className,
                           double* scale)
{
    // The default item is given by class name, so CylinderH45 has to keep its row in kClasses.
    SeriesToolboxItem(gSeries, "CylinderH45", nullptr, pkg, graph, toolboxName, className, scale);
}

void DravikInitPavonexPkg()
{
    // The parent package has to exist before GetPkgClass looks it up below.
    if (!HasPkg("DravikMain")) DravikInitMainPkg();
    // A repeated call leaves here, before a second record is made or the names are gone over
    // again.
    if (HasPkg(kPkg)) return;
    PkgClass* record = NewPkgClass(kPkg, GetPkgClass("DravikMain"));
    SetPkgSlot(record, kSlotReadSectionB, &PvnLoadDrawingData);
    SetPkgSlot(record, kSlotWriteSectionB, &PvnSaveDrawingData);
    SetPkgSlot(record, kSlotResDir, &PvnResourceFolder);
    SetPkgSlot(record, kSlotReloadDbs, &PvnReloadDbs);
    SetPkgSlot(record, kSlotInit, &PvnInitClasses);
    SetPkgSlot(record, kSlotPrepareRes, &PvnLoadResources);
    SetPkgSlot(record, kSlotLoadDbsOnce, &PvnLoadDbsOnce);
    SetPkgSlot(record, kSlotBuildToolbox, &PvnBuildToolbox);
    SetPkgSlot(record, kSlotDefaultToolboxItem, &PvnDefaultToolboxItem);
    PutSeriesPkg(gSeries, record);
    // The names outlive a freed package registry; register them only where the registry lacks them.
    if (!FindEnumName(&PvnProp::PvnRefText))
        for (const Symbol& s : kSymbols) {
            // PvnRefText answers for the whole table: if it already has a name, no row is gone
            // through. Otherwise YLine, for example, gets PROP_BOOL and then its name, while
            // shelf1 gets its name alone.
            if (s.type != PROP_UNDEF) PutPropType(s.symbol, s.type);
            Enum(s.symbol, s.name);
        }
}

Snapper* PvnGetRefProduct(Snapper* view)
{
    if (!view) return nullptr;
    // The property holds a pointer stored as an integer. The path runs from the view through ref0
    // to the label, and from the label's centre snap to the product.
    auto* label = reinterpret_cast<Snapper*>(GetPropOrNil(view, &zp::ref0));
    return label ? GetSnapNameConnect(label, &zn::center) : nullptr;
}

Snapper* PvnGetProductRef(Snapper* product)
{
    if (!product) return nullptr;
    // The way back starts at the other end of the same link: the label is snapped to the product,
    // so the product's centre attach leads to it. The last step reads ref on the label, not the
    // ref0 that the view carries.
    Snapper* label = GetAttachNameConnect(product, &zn::center);
    return label ? reinterpret_cast<Snapper*>(GetPropOrNil(label, &zp::ref)) : nullptr;
}

RectValue PvnTextRect(const char* text, double height)
{
    View* view = GetCurView();
    const double zoom = view ? GetViewZoom(view) : 0;
    RectValue box {0, 0, 0, 0};
    // No view, a zoom of 0 or no text gives an empty box, so a caller must be ready for a width of
    // 0. Written as !(zoom > 0), the test also turns away a zoom that is not a number.
    if (!(zoom > 0) || !text) return box;
    // The text is measured at the view's zoom and then divided back to model metres: a box 90 wide
    // at zoom 200 becomes 0.45.
    box = GetTextRect(MakePoint(0, 0), height, MakeFont(1, 0, 0), text, zoom, 1);
    box.x /= zoom;
    box.y /= zoom;
    box.width = static_cast<float>(box.width / zoom);
    box.height = static_cast<float>(box.height / zoom);
    return box;
}

// picture may be null, which gives a surface without one. material is used without a test, so
// callers have to name one.
void PvnPutClassSurface(SnapperClass* klass, const char* name, const char* label, int32_t type,
                        int32_t flag, const char* material, const char* picture)
{
    PutStdSurface(MakeClassSurfaces(klass),
                  NewSurface(name, label, type, flag, nullptr, NewSurfaceMaterialName(material),
                             picture ? NewSurfaceMaterialName(picture) : nullptr,
                             NewTextureSpace("local auto axis", 0)));
}
