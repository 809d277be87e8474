// The header variables of DWG R13 to 2000 (dwgheader.h).
#include "libs/dwg/dwgheader.h"

#include <cmath>
#include <cstring>

namespace dwg::detail {

namespace {

enum class T : uint8_t {
    B,
    BS,
    BL,
    BD,
    RC,
    TV,
    CMC,
    P3,
    P2,
    Date,       // a Julian date: BL day, BL milliseconds
    Span,       // a time span: BL days, BL milliseconds
    Named,      // a handle that names a record: kept by its name
    Object,     // a handle of one of the objects every file has
    Seed,       // the next handle
    Flags,      // the 2000 flags word (line weight, end caps ...)
    PlotStyle,  // the plot style type, with its handle when it is 3
    Ref,        // a handle the codec does not keep
};

enum : uint8_t {
    k13 = 1,
    k14 = 2,
    k15 = 4,
    k18 = 8,       // 2004 only
    kTo2000 = 16,  // with the others: not in 2004
    k21 = 32,      // 2007 only
    kOld = k13 | k14,
    kAll = k13 | k14 | k15
};

struct Var {
    const char* name;
    T type;
    uint8_t versions;
    int16_t code;  // the DXF group the value is kept under
    double value;  // a new drawing's value (numbers; points: x, with y and z below)
    double y = 0, z = 0;
    const char* text = "";
};

// The table: names beginning with '#' are values the codec does not keep.
const Var kVars[] = {
    {"#U1", T::BD, kAll, 40, 412148564080.0},
    {"#U2", T::BD, kAll, 40, 1.0},
    {"#U3", T::BD, kAll, 40, 1.0},
    {"#U4", T::BD, kAll, 40, 1.0},
    {"#U5", T::TV, kAll, 1, 0},
    {"#U6", T::TV, kAll, 1, 0},
    {"#U7", T::TV, kAll, 1, 0},
    {"#U8", T::TV, kAll, 1, 0},
    {"#U9", T::BL, kAll, 90, 24},
    {"#U10", T::BL, kAll, 90, 0},
    {"#U11", T::BS, kOld, 70, 0},
    {"#VIEWPORT", T::Object, kAll | kTo2000, kCurrentViewport, 0},
    {"$DIMASO", T::B, kAll, 70, 1},
    {"$DIMSHO", T::B, kAll, 70, 1},
    {"$DIMSAV", T::B, kOld, 70, 0},
    {"$PLINEGEN", T::B, kAll, 70, 0},
    {"$ORTHOMODE", T::B, kAll, 70, 0},
    {"$REGENMODE", T::B, kAll, 70, 1},
    {"$FILLMODE", T::B, kAll, 70, 1},
    {"$QTEXTMODE", T::B, kAll, 70, 0},
    {"$PSLTSCALE", T::B, kAll, 70, 1},
    {"$LIMCHECK", T::B, kAll, 70, 0},
    {"$BLIPMODE", T::B, kOld, 70, 0},
    {"#U12", T::B, k18, 70, 0},
    {"$USRTIMER", T::B, kAll, 70, 1},
    {"$SKPOLY", T::B, kAll, 70, 0},
    {"$ANGDIR", T::B, kAll, 70, 0},
    {"$SPLFRAME", T::B, kAll, 70, 0},
    {"$ATTREQ", T::B, kOld, 70, 1},
    {"$ATTDIA", T::B, kOld, 70, 0},
    {"$MIRRTEXT", T::B, kAll, 70, 0},
    {"$WORLDVIEW", T::B, kAll, 70, 1},
    {"$WIREFRAME", T::B, kOld, 70, 0},
    {"$TILEMODE", T::B, kAll, 70, 1},
    {"$PLIMCHECK", T::B, kAll, 70, 0},
    {"$VISRETAIN", T::B, kAll, 70, 1},
    {"$DELOBJ", T::B, kOld, 70, 1},
    {"$DISPSILH", T::B, kAll, 70, 0},
    {"$PELLIPSE", T::B, kAll, 70, 0},
    {"$PROXYGRAPHICS", T::BS, kAll, 70, 1},
    {"$DRAGMODE", T::BS, kOld, 70, 2},
    {"$TREEDEPTH", T::BS, kAll, 70, 3020},
    {"$LUNITS", T::BS, kAll, 70, 2},
    {"$LUPREC", T::BS, kAll, 70, 4},
    {"$AUNITS", T::BS, kAll, 70, 0},
    {"$AUPREC", T::BS, kAll, 70, 0},
    {"$OSMODE", T::BS, kOld, 70, 37},
    {"$ATTMODE", T::BS, kAll, 70, 1},
    {"$COORDS", T::BS, kOld, 70, 1},
    {"$PDMODE", T::BS, kAll, 70, 0},
    {"$PICKSTYLE", T::BS, kOld, 70, 1},
    {"#U13", T::BL, k18, 90, 0},
    {"#U14", T::BL, k18, 90, 0},
    {"#U15", T::BL, k18, 90, 0},
    {"$USERI1", T::BS, kAll, 70, 0},
    {"$USERI2", T::BS, kAll, 70, 0},
    {"$USERI3", T::BS, kAll, 70, 0},
    {"$USERI4", T::BS, kAll, 70, 0},
    {"$USERI5", T::BS, kAll, 70, 0},
    {"$SPLINESEGS", T::BS, kAll, 70, 8},
    {"$SURFU", T::BS, kAll, 70, 6},
    {"$SURFV", T::BS, kAll, 70, 6},
    {"$SURFTYPE", T::BS, kAll, 70, 6},
    {"$SURFTAB1", T::BS, kAll, 70, 6},
    {"$SURFTAB2", T::BS, kAll, 70, 6},
    {"$SPLINETYPE", T::BS, kAll, 70, 6},
    {"$SHADEDGE", T::BS, kAll, 70, 3},
    {"$SHADEDIF", T::BS, kAll, 70, 70},
    {"$UNITMODE", T::BS, kAll, 70, 0},
    {"$MAXACTVP", T::BS, kAll, 70, 64},
    {"$ISOLINES", T::BS, kAll, 70, 4},
    {"$CMLJUST", T::BS, kAll, 70, 0},
    {"$TEXTQLTY", T::BS, kAll, 70, 50},
    {"$LTSCALE", T::BD, kAll, 40, 1},
    {"$TEXTSIZE", T::BD, kAll, 40, 2.5},
    {"$TRACEWID", T::BD, kAll, 40, 1},
    {"$SKETCHINC", T::BD, kAll, 40, 1},
    {"$FILLETRAD", T::BD, kAll, 40, 0},
    {"$THICKNESS", T::BD, kAll, 40, 0},
    {"$ANGBASE", T::BD, kAll, 50, 0},
    {"$PDSIZE", T::BD, kAll, 40, 0},
    {"$PLINEWID", T::BD, kAll, 40, 0},
    {"$USERR1", T::BD, kAll, 40, 0},
    {"$USERR2", T::BD, kAll, 40, 0},
    {"$USERR3", T::BD, kAll, 40, 0},
    {"$USERR4", T::BD, kAll, 40, 0},
    {"$USERR5", T::BD, kAll, 40, 0},
    {"$CHAMFERA", T::BD, kAll, 40, 0},
    {"$CHAMFERB", T::BD, kAll, 40, 0},
    {"$CHAMFERC", T::BD, kAll, 40, 0},
    {"$CHAMFERD", T::BD, kAll, 40, 0},
    {"$FACETRES", T::BD, kAll, 40, 0.5},
    {"$CMLSCALE", T::BD, kAll, 40, 20},
    {"$CELTSCALE", T::BD, kAll, 40, 1},
    {"$MENU", T::TV, kAll, 1, 0, 0, 0, "acad"},
    {"$TDCREATE", T::Date, kAll, 40, 2451545.0},
    {"$TDUPDATE", T::Date, kAll, 40, 2451545.0},
    {"#U16", T::BL, k18, 90, 0},
    {"#U17", T::BL, k18, 90, 0},
    {"#U18", T::BL, k18, 90, 0},
    {"$TDINDWG", T::Span, kAll, 40, 0},
    {"$TDUSRTIMER", T::Span, kAll, 40, 0},
    {"$CECOLOR", T::CMC, kAll, 62, 256},
    {"$HANDSEED", T::Seed, kAll, 5, 0},
    {"$CLAYER", T::Named, kAll, 8, 0, 0, 0, "0"},
    {"$TEXTSTYLE", T::Named, kAll, 7, 0, 0, 0, "Standard"},
    {"$CELTYPE", T::Named, kAll, 6, 0, 0, 0, "ByLayer"},
    {"#CMATERIAL", T::Ref, k21, 347, 0},
    {"$DIMSTYLE", T::Named, kAll, 2, 0, 0, 0, "Standard"},
    {"$CMLSTYLE", T::Named, kAll, 2, 0, 0, 0, "Standard"},
    {"$PSVPSCALE", T::BD, k15, 40, 0},
    {"$PINSBASE", T::P3, kAll, 10, 0},
    {"$PEXTMIN", T::P3, kAll, 10, 1e20, 1e20, 1e20},
    {"$PEXTMAX", T::P3, kAll, 10, -1e20, -1e20, -1e20},
    {"$PLIMMIN", T::P2, kAll, 10, 0},
    {"$PLIMMAX", T::P2, kAll, 10, 420, 297},
    {"$PELEVATION", T::BD, kAll, 40, 0},
    {"$PUCSORG", T::P3, kAll, 10, 0},
    {"$PUCSXDIR", T::P3, kAll, 10, 1},
    {"$PUCSYDIR", T::P3, kAll, 10, 0, 1},
    {"$PUCSNAME", T::Named, kAll, 2, 0},
    {"$PUCSORTHOREF", T::Named, k15, 2, 0},
    {"$PUCSORTHOVIEW", T::BS, k15, 70, 0},
    {"$PUCSBASE", T::Named, k15, 2, 0},
    {"$PUCSORGTOP", T::P3, k15, 10, 0},
    {"$PUCSORGBOTTOM", T::P3, k15, 10, 0},
    {"$PUCSORGLEFT", T::P3, k15, 10, 0},
    {"$PUCSORGRIGHT", T::P3, k15, 10, 0},
    {"$PUCSORGFRONT", T::P3, k15, 10, 0},
    {"$PUCSORGBACK", T::P3, k15, 10, 0},
    {"$INSBASE", T::P3, kAll, 10, 0},
    {"$EXTMIN", T::P3, kAll, 10, 1e20, 1e20, 1e20},
    {"$EXTMAX", T::P3, kAll, 10, -1e20, -1e20, -1e20},
    {"$LIMMIN", T::P2, kAll, 10, 0},
    {"$LIMMAX", T::P2, kAll, 10, 420, 297},
    {"$ELEVATION", T::BD, kAll, 40, 0},
    {"$UCSORG", T::P3, kAll, 10, 0},
    {"$UCSXDIR", T::P3, kAll, 10, 1},
    {"$UCSYDIR", T::P3, kAll, 10, 0, 1},
    {"$UCSNAME", T::Named, kAll, 2, 0},
    {"$UCSORTHOREF", T::Named, k15, 2, 0},
    {"$UCSORTHOVIEW", T::BS, k15, 70, 0},
    {"$UCSBASE", T::Named, k15, 2, 0},
    {"$UCSORGTOP", T::P3, k15, 10, 0},
    {"$UCSORGBOTTOM", T::P3, k15, 10, 0},
    {"$UCSORGLEFT", T::P3, k15, 10, 0},
    {"$UCSORGRIGHT", T::P3, k15, 10, 0},
    {"$UCSORGFRONT", T::P3, k15, 10, 0},
    {"$UCSORGBACK", T::P3, k15, 10, 0},
    {"$DIMPOST", T::TV, k15, 1, 0},
    {"$DIMAPOST", T::TV, k15, 1, 0},
    {"$DIMTOL", T::B, kOld, 70, 0},
    {"$DIMLIM", T::B, kOld, 70, 0},
    {"$DIMTIH", T::B, kOld, 70, 0},
    {"$DIMTOH", T::B, kOld, 70, 0},
    {"$DIMSE1", T::B, kOld, 70, 0},
    {"$DIMSE2", T::B, kOld, 70, 0},
    {"$DIMALT", T::B, kOld, 70, 0},
    {"$DIMTOFL", T::B, kOld, 70, 1},
    {"$DIMSAH", T::B, kOld, 70, 0},
    {"$DIMTIX", T::B, kOld, 70, 0},
    {"$DIMSOXD", T::B, kOld, 70, 0},
    {"$DIMALTD", T::RC, kOld, 70, 3},
    {"$DIMZIN", T::RC, kOld, 70, 8},
    {"$DIMSD1", T::B, kOld, 70, 0},
    {"$DIMSD2", T::B, kOld, 70, 0},
    {"$DIMTOLJ", T::RC, kOld, 70, 0},
    {"$DIMJUST", T::RC, kOld, 70, 0},
    {"$DIMFIT", T::RC, kOld, 70, 3},
    {"$DIMUPT", T::B, kOld, 70, 0},
    {"$DIMTZIN", T::RC, kOld, 70, 8},
    {"$DIMALTZ", T::RC, kOld, 70, 0},
    {"$DIMALTTZ", T::RC, kOld, 70, 0},
    {"$DIMTAD", T::RC, kOld, 70, 1},
    {"$DIMUNIT", T::BS, kOld, 70, 2},
    {"$DIMAUNIT", T::BS, kOld, 70, 0},
    {"$DIMDEC", T::BS, kOld, 70, 2},
    {"$DIMTDEC", T::BS, kOld, 70, 2},
    {"$DIMALTU", T::BS, kOld, 70, 2},
    {"$DIMALTTD", T::BS, kOld, 70, 2},
    {"$DIMTXSTY", T::Named, kOld, 7, 0, 0, 0, "Standard"},
    {"$DIMSCALE", T::BD, kAll, 40, 1},
    {"$DIMASZ", T::BD, kAll, 40, 2.5},
    {"$DIMEXO", T::BD, kAll, 40, 0.625},
    {"$DIMDLI", T::BD, kAll, 40, 3.75},
    {"$DIMEXE", T::BD, kAll, 40, 1.25},
    {"$DIMRND", T::BD, kAll, 40, 0},
    {"$DIMDLE", T::BD, kAll, 40, 0},
    {"$DIMTP", T::BD, kAll, 40, 0},
    {"$DIMTM", T::BD, kAll, 40, 0},
    {"#DIMFXL", T::BD, k21, 40, 1},
    {"#DIMJOGANG", T::BD, k21, 40, 0.7853981633974483},
    {"#DIMTFILL", T::BS, k21, 70, 0},
    {"#DIMTFILLCLR", T::CMC, k21, 70, 0},
    {"$DIMTOL", T::B, k15, 70, 0},
    {"$DIMLIM", T::B, k15, 70, 0},
    {"$DIMTIH", T::B, k15, 70, 0},
    {"$DIMTOH", T::B, k15, 70, 0},
    {"$DIMSE1", T::B, k15, 70, 0},
    {"$DIMSE2", T::B, k15, 70, 0},
    {"$DIMTAD", T::BS, k15, 70, 1},
    {"$DIMZIN", T::BS, k15, 70, 8},
    {"$DIMAZIN", T::BS, k15, 70, 0},
    {"#DIMARCSYM", T::BS, k21, 70, 0},
    {"$DIMTXT", T::BD, kAll, 40, 2.5},
    {"$DIMCEN", T::BD, kAll, 40, 2.5},
    {"$DIMTSZ", T::BD, kAll, 40, 0},
    {"$DIMALTF", T::BD, kAll, 40, 0.03937007874},
    {"$DIMLFAC", T::BD, kAll, 40, 1},
    {"$DIMTVP", T::BD, kAll, 40, 0},
    {"$DIMTFAC", T::BD, kAll, 40, 1},
    {"$DIMGAP", T::BD, kAll, 40, 0.625},
    {"$DIMPOST", T::TV, kOld, 1, 0},
    {"$DIMAPOST", T::TV, kOld, 1, 0},
    {"$DIMBLK", T::TV, kOld, 1, 0},
    {"$DIMBLK1", T::TV, kOld, 1, 0},
    {"$DIMBLK2", T::TV, kOld, 1, 0},
    {"$DIMALTRND", T::BD, k15, 40, 0},
    {"$DIMALT", T::B, k15, 70, 0},
    {"$DIMALTD", T::BS, k15, 70, 3},
    {"$DIMTOFL", T::B, k15, 70, 1},
    {"$DIMSAH", T::B, k15, 70, 0},
    {"$DIMTIX", T::B, k15, 70, 0},
    {"$DIMSOXD", T::B, k15, 70, 0},
    {"$DIMCLRD", T::CMC, kAll, 70, 0},
    {"$DIMCLRE", T::CMC, kAll, 70, 0},
    {"$DIMCLRT", T::CMC, kAll, 70, 0},
    {"$DIMADEC", T::BS, k15, 70, 0},
    {"$DIMDEC", T::BS, k15, 70, 2},
    {"$DIMTDEC", T::BS, k15, 70, 2},
    {"$DIMALTU", T::BS, k15, 70, 2},
    {"$DIMALTTD", T::BS, k15, 70, 2},
    {"$DIMAUNIT", T::BS, k15, 70, 0},
    {"$DIMFRAC", T::BS, k15, 70, 0},
    {"$DIMLUNIT", T::BS, k15, 70, 2},
    {"$DIMDSEP", T::BS, k15, 70, 44},
    {"$DIMTMOVE", T::BS, k15, 70, 0},
    {"$DIMJUST", T::BS, k15, 70, 0},
    {"$DIMSD1", T::B, k15, 70, 0},
    {"$DIMSD2", T::B, k15, 70, 0},
    {"$DIMTOLJ", T::BS, k15, 70, 0},
    {"$DIMTZIN", T::BS, k15, 70, 8},
    {"$DIMALTZ", T::BS, k15, 70, 0},
    {"$DIMALTTZ", T::BS, k15, 70, 0},
    {"$DIMUPT", T::B, k15, 70, 0},
    {"$DIMATFIT", T::BS, k15, 70, 3},
    {"#DIMFXLON", T::B, k21, 70, 0},
    {"$DIMTXSTY", T::Named, k15, 7, 0, 0, 0, "Standard"},
    {"$DIMLDRBLK", T::Named, k15, 1, 0},
    {"$DIMBLK", T::Named, k15, 1, 0},
    {"$DIMBLK1", T::Named, k15, 1, 0},
    {"$DIMBLK2", T::Named, k15, 1, 0},
    {"#DIMLTYPE", T::Ref, k21, 345, 0},
    {"#DIMLTEX1", T::Ref, k21, 346, 0},
    {"#DIMLTEX2", T::Ref, k21, 347, 0},
    {"$DIMLWD", T::BS, k15, 70, -2},
    {"$DIMLWE", T::BS, k15, 70, -2},
    {"#BLOCKS", T::Object, kAll, kBlockControl, 0},
    {"#LAYERS", T::Object, kAll, kLayerControl, 0},
    {"#STYLES", T::Object, kAll, kStyleControl, 0},
    {"#LTYPES", T::Object, kAll, kLineTypeControl, 0},
    {"#VIEWS", T::Object, kAll, kViewControl, 0},
    {"#UCSS", T::Object, kAll, kUcsControl, 0},
    {"#VPORTS", T::Object, kAll, kViewportControl, 0},
    {"#APPIDS", T::Object, kAll, kAppIdControl, 0},
    {"#DIMSTYLES", T::Object, kAll, kDimStyleControl, 0},
    {"#VIEWPORTENTS", T::Object, kAll | kTo2000, kViewportEntityControl, 0},
    {"#GROUPS", T::Object, kAll, kGroupDictionary, 0},
    {"#MLINESTYLES", T::Object, kAll, kMLineStyleDictionary, 0},
    {"#NAMED", T::Object, kAll, kNamedObjects, 0},
    {"$TSTACKALIGN", T::BS, k15, 70, 1},
    {"$TSTACKSIZE", T::BS, k15, 70, 70},
    {"$HYPERLINKBASE", T::TV, k15, 1, 0},
    {"$STYLESHEET", T::TV, k15, 1, 0},
    {"#LAYOUTS", T::Object, k15, kLayoutDictionary, 0},
    {"#PLOTSETTINGS", T::Object, k15, kPlotSettingsDictionary, 0},
    {"#PLOTSTYLES", T::Object, k15, kPlotStyleDictionary, 0},
    {"#MATERIALS", T::Object, k18, kMaterialDictionary, 0},
    {"#COLORS", T::Object, k18, kColorDictionary, 0},
    {"#VISUALSTYLES", T::Ref, k21, 350, 0},
    {"#FLAGS", T::Flags, k15, 0, 0},
    {"$INSUNITS", T::BS, k15, 70, 0},
    {"$CEPSNTYPE", T::PlotStyle, k15, 380, 0},
    {"$FINGERPRINTGUID", T::TV, k15, 2, 0, 0, 0, "{00000000-0000-0000-0000-000000000000}"},
    {"$VERSIONGUID", T::TV, k15, 2, 0, 0, 0, "{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"},
    {"$SORTENTS", T::RC, k18, 280, 127},
    {"$INDEXCTL", T::RC, k18, 280, 0},
    {"$HIDETEXT", T::RC, k18, 280, 1},
    {"$XCLIPFRAME", T::RC, k18, 280, 0},
    {"$DIMASSOC", T::RC, k18, 280, 2},
    {"$HALOGAP", T::RC, k18, 280, 0},
    {"$OBSCOLOR", T::BS, k18, 70, 257},
    {"$INTERSECTIONCOLOR", T::BS, k18, 70, 257},
    {"$OBSLTYPE", T::RC, k18, 280, 0},
    {"$INTERSECTIONDISPLAY", T::RC, k18, 280, 0},
    {"$PROJECTNAME", T::TV, k18, 1, 0},
    {"#PAPER", T::Object, kAll, kPaperSpaceBlock, 0},
    {"#MODEL", T::Object, kAll, kModelSpaceBlock, 0},
    {"#BYLAYER", T::Object, kAll, kByLayer, 0},
    {"#BYBLOCK", T::Object, kAll, kByBlock, 0},
    {"#CONTINUOUS", T::Object, kAll, kContinuous, 0},
    // 2007's camera, history, loft, sun and interference settings.
    {"#CAMERADISPLAY", T::B, k21, 290, 0},
    {"#U19", T::BL, k21, 90, 0},
    {"#U20", T::BL, k21, 90, 10},
    {"#U21", T::BD, k21, 40, 1},
    {"#STEPSPERSEC", T::BD, k21, 40, 2},
    {"#STEPSIZE", T::BD, k21, 40, 6},
    {"#3DDWFPREC", T::BD, k21, 40, 2},
    {"#LENSLENGTH", T::BD, k21, 40, 50},
    {"#CAMERAHEIGHT", T::BD, k21, 40, 0},
    {"#SOLIDHIST", T::RC, k21, 280, 0},
    {"#SHOWHIST", T::RC, k21, 280, 1},
    {"#PSOLWIDTH", T::BD, k21, 40, 0.25},
    {"#PSOLHEIGHT", T::BD, k21, 40, 4},
    {"#LOFTANG1", T::BD, k21, 40, 1.5707963267948966},
    {"#LOFTANG2", T::BD, k21, 40, 1.5707963267948966},
    {"#LOFTMAG1", T::BD, k21, 40, 0},
    {"#LOFTMAG2", T::BD, k21, 40, 0},
    {"#LOFTPARAM", T::BS, k21, 70, 7},
    {"#LOFTNORMALS", T::RC, k21, 280, 1},
    {"#LATITUDE", T::BD, k21, 40, 37.795},
    {"#LONGITUDE", T::BD, k21, 40, -122.394},
    {"#NORTHDIRECTION", T::BD, k21, 40, 0},
    {"#TIMEZONE", T::BL, k21, 90, -8000},
    {"#LIGHTGLYPHDISPLAY", T::RC, k21, 280, 1},
    {"#TILEMODELIGHTSYNCH", T::RC, k21, 280, 1},
    {"#DWFFRAME", T::RC, k21, 280, 2},
    {"#DGNFRAME", T::RC, k21, 280, 0},
    {"#U22", T::B, k21, 290, 0},
    {"#INTERFERECOLOR", T::CMC, k21, 62, 1},
    {"#INTERFEREOBJVS", T::Ref, k21, 345, 0},
    {"#INTERFEREVPVS", T::Ref, k21, 346, 0},
    {"#DRAGVS", T::Ref, k21, 349, 0},
    {"#CSHADOW", T::RC, k21, 280, 0},
    {"#U23", T::BD, k21, 40, 0},
};

uint8_t Mask(Version v)
{
    return v == Version::AC1012   ? k13
           : v == Version::AC1014 ? k14
           : v >= Version::AC1021 ? k15 | k18 | k21
           : v >= Version::AC1018 ? k15 | k18
                                  : k15;
}

// The 2000 flags word: CELWEIGHT (5 bits), ENDCAPS, JOINSTYLE, LWDISPLAY (inverted), XEDIT
// (inverted), EXTNAMES, PSTYLEMODE, OLESTARTUP.
struct FlagBits {
    const char* name;
    int16_t code;
    uint32_t mask;
    int shift;
    bool inverted;
};
const FlagBits kFlagBits[] = {
    {"$CELWEIGHT", 370, 0x1F, 0, false},     {"$ENDCAPS", 280, 0x60, 5, false},
    {"$JOINSTYLE", 280, 0x180, 7, false},    {"$LWDISPLAY", 290, 0x200, 9, true},
    {"$XEDIT", 290, 0x400, 10, true},        {"$EXTNAMES", 290, 0x800, 11, false},
    {"$PSTYLEMODE", 290, 0x2000, 13, false}, {"$OLESTARTUP", 290, 0x4000, 14, false},
};

// Line weights in DWG are indexes into this list; 29 to 31 stand for by layer, by block and
// the default.
const int16_t kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

void Put(Drawing& d, const Var& v, HeaderValue value)
{
    value.code = v.code;
    Vec<HeaderValue>& slot = d.header[Str(v.name)];
    slot.clear();
    slot.push_back(value);
}

}  // namespace

int16_t LineWeightFromIndex(int index)
{
    if (index >= 0 && index < 24) return kWeights[index];
    return index == 29 ? -1 : index == 30 ? -2 : -3;
}

int LineWeightIndex(int16_t weight)
{
    if (weight == -1) return 29;
    if (weight == -2) return 30;
    if (weight < 0) return 31;
    int best = 0;
    for (int i = 0; i < 24; i++)
        if (kWeights[i] <= weight) best = i;
    return best;
}

int16_t ReadObjectColor(BitReader& r, bool r2004)
{
    if (!r2004) return r.CMC();
    int16_t index = r.BS();
    uint32_t value = uint32_t(r.BL());
    uint8_t names = r.RC();
    if (names & 1) r.TV();
    if (names & 2) r.TV();
    switch (value >> 24) {
    case 0xC0:
        return 256;
    case 0xC1:
        return 0;
    case 0xC3:
        return int16_t(value & 0xFF);
    default:
        return index;
    }
}

void WriteObjectColor(BitWriter& w, int16_t color, bool r2004)
{
    if (!r2004) {
        w.CMC(color);
        return;
    }
    // By layer, by block, or an index; a negative index (a layer that is off) is kept as such.
    uint32_t method = color == 256 ? 0xC0000000u : color == 0 ? 0xC1000000u : 0xC3000000u;
    w.BS(color);
    w.BL(int32_t(method | (color > 0 && color < 256 ? uint32_t(color) : 0)));
    w.RC(0);
}

void ReadHeaderVariables(BitReader& r, Version ver, Drawing& d, HeaderHandles& handles,
                         BitReader* handleStream)
{
    BitReader& hr = handleStream ? *handleStream : r;
    uint8_t mask = Mask(ver);
    bool r2000 = ver >= Version::AC1015;
    for (const Var& v : kVars) {
        if (!(v.versions & mask) || ((v.versions & kTo2000) && (mask & k18))) continue;
        bool keep = v.name[0] == '$';
        HeaderValue value;
        switch (v.type) {
        case T::B:
            value.integer = r.B();
            break;
        case T::BS:
            value.integer = r.BS();
            break;
        case T::BL:
            value.integer = r.BL();
            break;
        case T::BD:
            value.real[0] = r.BD();
            break;
        case T::RC:
            value.integer = r.RC();
            break;
        case T::TV:
            value.text = r.TV();
            break;
        case T::CMC:
            value.integer = ReadObjectColor(r, ver >= Version::AC1018);
            break;
        case T::P3: {
            Vec3 p = r.BD3();
            value.real[0] = p.x;
            value.real[1] = p.y;
            value.real[2] = p.z;
            break;
        }
        case T::P2: {
            Vec2 p = r.RD2();
            value.real[0] = p.x;
            value.real[1] = p.y;
            break;
        }
        case T::Date:
        case T::Span: {
            int32_t days = r.BL(), ms = r.BL();
            value.real[0] = double(days) + double(ms) / 86400000.0;
            break;
        }
        case T::Named: {
            Handle h = hr.H().value;
            if (h) handles.named.emplace_back(Str(v.name), h);
            keep = false;
            break;
        }
        case T::Object:
            handles.object[v.code] = hr.H().value;
            break;
        case T::Ref:
            hr.H();
            keep = false;
            break;
        case T::Seed: {
            handles.seed = r.H().value;
            keep = false;
            break;
        }
        case T::Flags: {
            uint32_t flags = uint32_t(r.BL());
            for (const FlagBits& f : kFlagBits) {
                HeaderValue fv;
                int64_t bits = int64_t((flags & f.mask) >> f.shift);
                if (f.inverted) bits = bits ? 0 : 1;
                if (f.code == 370) bits = LineWeightFromIndex(int(bits));
                fv.integer = bits;
                Var fake {f.name, T::BS, k15, f.code, 0};
                Put(d, fake, fv);
            }
            keep = false;
            break;
        }
        case T::PlotStyle: {
            value.integer = r.BS();
            if (value.integer == 3) hr.H();
            break;
        }
        }
        (void)r2000;
        if (keep) Put(d, v, value);
    }
}

namespace {

const HeaderValue* Value(const Drawing& d, const char* name)
{
    auto it = d.header.find(Str(name));
    return it == d.header.end() || it->second.empty() ? nullptr : &it->second[0];
}

double Real(const Drawing& d, const Var& v)
{
    const HeaderValue* x = Value(d, v.name);
    if (!x) return v.value;
    return TypeOfCodeIsInt(x->code) ? double(x->integer) : x->real[0];
}

int64_t Int(const Drawing& d, const Var& v)
{
    const HeaderValue* x = Value(d, v.name);
    if (!x) return int64_t(v.value);
    return TypeOfCodeIsInt(x->code) ? x->integer : int64_t(x->real[0]);
}

}  // namespace

bool TypeOfCodeIsInt(int code)
{
    return (code >= 60 && code < 100) || (code >= 170 && code < 180) ||
           (code >= 270 && code < 300) || (code >= 370 && code < 390) ||
           (code >= 400 && code < 410) || (code >= 1060 && code <= 1071);
}

void WriteHeaderVariables(BitWriter& w, Version ver, const Drawing& d, const HeaderHandles& handles,
                          BitWriter* handleStream)
{
    BitWriter& hw = handleStream ? *handleStream : w;
    uint8_t mask = Mask(ver);
    for (const Var& v : kVars) {
        if (!(v.versions & mask) || ((v.versions & kTo2000) && (mask & k18))) continue;
        switch (v.type) {
        case T::B:
            w.B(Int(d, v) != 0);
            break;
        case T::BS:
            w.BS(int16_t(Int(d, v)));
            break;
        case T::BL:
            w.BL(int32_t(Int(d, v)));
            break;
        case T::BD:
            w.BD(Real(d, v));
            break;
        case T::RC:
            w.RC(uint8_t(Int(d, v)));
            break;
        case T::TV: {
            const HeaderValue* x = Value(d, v.name);
            w.TV(x ? x->text : Str(v.text));
            break;
        }
        case T::CMC:
            WriteObjectColor(w, int16_t(Int(d, v)), ver >= Version::AC1018);
            break;
        case T::P3: {
            const HeaderValue* x = Value(d, v.name);
            w.BD3(x ? Vec3 {x->real[0], x->real[1], x->real[2]} : Vec3 {v.value, v.y, v.z});
            break;
        }
        case T::P2: {
            const HeaderValue* x = Value(d, v.name);
            w.RD2(x ? Vec2 {x->real[0], x->real[1]} : Vec2 {v.value, v.y});
            break;
        }
        case T::Date:
        case T::Span: {
            double t = Real(d, v);
            if (!(t >= 0 && t < 1e8)) t = v.value;
            double days = std::floor(t);
            w.BL(int32_t(days));
            w.BL(int32_t((t - days) * 86400000.0));
            break;
        }
        case T::Named: {
            Handle h = 0;
            for (const auto& n : handles.named)
                if (n.first == v.name) h = n.second;
            hw.H(5, h);
            break;
        }
        case T::Object:
            hw.H(v.code == kCurrentViewport || v.code >= kPaperSpaceBlock ||
                         v.code == kGroupDictionary || v.code == kMLineStyleDictionary ||
                         v.code >= kLayoutDictionary
                     ? 5
                     : 3,
                 handles.object[v.code]);
            break;
        case T::Seed:
            w.H(0, handles.seed);  // in the data, also in 2007
            break;
        case T::Flags: {
            uint32_t flags = 0;
            for (const FlagBits& f : kFlagBits) {
                const HeaderValue* x = Value(d, f.name);
                int64_t bits = x ? (TypeOfCodeIsInt(x->code) ? x->integer : int64_t(x->real[0]))
                                 : (f.code == 370   ? -1
                                    : f.inverted    ? 1
                                    : f.shift == 11 ? 1
                                                    : 0);
                if (f.code == 370) bits = LineWeightIndex(int16_t(bits));
                if (f.inverted) bits = bits ? 0 : 1;
                flags |= (uint32_t(bits) << f.shift) & f.mask;
            }
            w.BL(int32_t(flags));
            break;
        }
        case T::PlotStyle: {
            int64_t type = Int(d, v);
            if (type == 3) type = 0;  // a plot style by handle is not kept
            w.BS(int16_t(type));
            break;
        }
        case T::Ref:
            hw.H(5, 0);
            break;
        }
    }
}

}  // namespace dwg::detail
