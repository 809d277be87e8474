// Select toolbox entries: a toolbox page offers a content package's classes as pickable entries,
// each a snapper of its own select class "_<Class>Select" made in the page's package. The entry
// shows the class's toolbox shape in a button frame under a caption; pressing it starts the
// insertion of a new object of the class. An entry is laid out with an outline placeholder and
// drawn for real when its page is first shown.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct SnapperClass;
struct Graph;
struct View;
struct PropertyHolder;

// The id of an entry's frame node (its button).
constexpr intptr_t kSelectFrameId = 100000;
// The caption line height of toolbox entries, in pixels.
int32_t GetToolboxCaptionHeight();
// Whether the toolbox is laid out for a small screen, where its entries carry no caption: the
// main window registers its answer (IsSmallScreen, ui/main/mainwin.cpp). Unset: not small.
void SetToolboxSmallScreenSource(int32_t (*isSmall)());
int32_t IsToolboxOnSmallScreen();
// Advances the toolbox layout cursor by a model size of the view, converted to pixels.
void AdvanceToolboxCursorByModel(View* view, double width, double height);

SnapperClass* DefSelectFromOtherPkg(const char* toolboxPkg, const char* classPkg,
                                    const char* className, int32_t layer, int32_t antiAlias,
                                    int32_t forceFrame, SnapperClass* parent);
// The caption key: selectDefaultLabelRes of the holder or its class chain, else "<Class>Label".
std::string GetSelectLabelKey(const PropertyHolder* holder, const char* className);
Snapper* DefineSelectEntry(const char* toolboxPkg, const char* classPkg, SnapperClass* selectClass,
                           const char* labelKey, const char* className, const char* infoKey,
                           int32_t layer, int32_t antiAlias, int32_t forceFrame,
                           PointValue position);
// The class's toolbox shape (an empty graph when it gives none) and whether the class is
// available now; the reason of an unavailable class goes into reason (4000 characters).
Graph* MakeSelectShape(const char* toolboxPkg, const char* classPkg, const char* className,
                       int32_t* active, char* reason);
void RebuildSelectEntry(const char* toolboxPkg, const char* classPkg, const char* className);
void SameHeightSingleSelect(const char* toolboxPkg, const char* reference, const char* entry);
void SameWidthSingleSelect(const char* toolboxPkg, const char* reference, const char* entry);
int32_t IsSizeSelect(const Snapper* obj);
// The shape in the button colours for an unavailable class: a highlight copy moved by 0.05 model
// units under the shape in the shadow colour, neither filled.
Graph* GreySelectShape(Graph* shape);

// The box a shape's picture covers at the toolbox scale: its bounds, with a side of less than
// three pixels (a straight line) widened about its middle to three, so that the line shows.
RectValue GetSelectPictureBox(const Graph* shape, double scale);
// The shape as a picture at the toolbox scale, smoothed: drawn at twice the resolution on the
// background colour, then halved. Null without a toolbox pixel window, for a scale that is not
// positive or for a picture too large to be a toolbox entry's.
DibHandle RenderSelectPixmap(const Graph* shape, double scale, rgb background);
// The same at the toolbox view's scale on the button face.
DibHandle MakeSelectPixmap(const Graph* shape);
// Developer aid: logs the header of a picture made from the toolbox's pixel window.
void PrintToolboxDIBInfo();

// Shared by the entries: a text property of the holder or null; the view's zoom (the device's
// pixels per metre without a view); pixels and screen points in model units; the select class
// name "_<Class>Select" (cut and reported beyond 200 characters).
const char* SelectEntryText(const PropertyHolder* holder, EnumSym symbol);
double SelectViewZoom(View* view);
double SelectPixelsToModel(View* view, double pixels);
PointValue SelectScreenPoint(View* view, PointValue sp);
std::string SelectClassName(const char* className);

// The frame of an entry: its shown and pressed flags, for the selection classes.
int32_t GetSelectFrame(Snapper* entry, int32_t* shown, int32_t* sunken);
void PutSelectFrame(Snapper* entry, int32_t shown, int32_t sunken);
// Fills the selection classes' frame hooks with the entries' frame.
void RegisterSelectEntryFrames();
