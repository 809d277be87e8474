#include "kernel/prog/draw/toolbox.h"

#include <string>

#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/error.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/toolbox/model.h"
#include "kernel/class/window/toolbox.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/select/select.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/view.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/pkg.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/tbfield.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/main/menus.h"

ZR_SOURCE_NAME("kernel/prog/draw/toolbox");

namespace {

// The page being shown: making it active in the model asks to show it again.
std::string gShowing;

struct ShowingScope {
    std::string saved;
    explicit ShowingScope(const char* page) : saved(gShowing) { gShowing = page; }
    ~ShowingScope() { gShowing = saved; }
};

void ShowPage(const char* page)
{
    ShowingScope scope(page);
    ShowToolbox(page);
    // The toolbox control is made hidden with the main window: a shown page makes it visible.
    if (ZrWidget control = GetToolboxControl())
        if (GetCurrentToolbox()) ZrShowWidget(control);
}

// Starts the packages of the group and shows the tool's page.
void ShowGroup(const char* group, const char* pkg)
{
    SelectPkgGroup(group, nullptr);
    if (pkg) ShowPkgToolbox(pkg);
}

// A tab's picture: the graph smoothed at the toolbox view's scale, as a picture node standing
// where the graph stands.
Graph* RenderTabPicture(Graph* graph, uint32_t background)
{
    View* view = GetCurToolboxView();
    if (!graph || !view) return nullptr;
    DibHandle picture = RenderSelectPixmap(graph, GetViewScale(view), background);
    if (!picture) return nullptr;
    RectValue box = GetSelectPictureBox(graph, GetViewScale(view));
    return NewGPixmapDIB(box.x, box.y, box.width, box.height, picture, nullptr, 1, 0);
}

void LayoutToolbox()
{
    AlignWidgetsToToolbox();
    UpdateToolboxShape();
}

// A colour choice whose chosen name runs past the toolbox's inner right edge: the toolbox grows
// until that edge lies at the name's end (the inner edge keeps 2 pixels more margin than a
// placed page asks for), its outline follows, and its window is painted again.
void WidenToolboxToColour(int right)
{
    const int32_t width = GetRememberedToolboxWidth();
    EnsureToolboxFits(right + 2, 0, 0, 0);
    if (GetRememberedToolboxWidth() != width) LayoutToolbox();
}

void RepaintToolbox()
{
    if (CanvasWindow* window = GetCurToolboxWindow()) RefreshWindow(window);
}

}  // namespace

void ShowPkgToolbox(const char* pkg)
{
    if (!pkg || !*pkg) return;
    if (!HasPkg(pkg)) {
        ZR_ERROR("ERROR", "no such toolbox (%s)", pkg);
        return;
    }
    if (gShowing == pkg || !HasToolbox(pkg)) return;
    LoadPkg(pkg);
    // A package may have a toolbox and still have made no page: nothing to show.
    if (!HasToolboxPage(pkg)) return;
    ShowPage(pkg);
}

void ShowActiveToolbox()
{
    if (const char* pkg = GetActiveToolboxPkg()) ShowPkgToolbox(std::string(pkg).c_str());
}

void RegisterToolboxJoins()
{
    ToolboxModelServices services {};
    services.showPkgToolbox = ShowPkgToolbox;
    services.showToolboxGroup = ShowGroup;
    services.fillSystemMenu = FillSystemMenu;
    services.refreshToolbox = RefreshToolbox;
    services.renderGraphPixmap = RenderTabPicture;
    services.toolboxView = [] { return static_cast<const View*>(GetCurToolboxView()); };
    SetToolboxModelServices(services);

    ToolboxPageHooks pages {};
    pages.loadPkg = [](const char* page) { LoadPkg(page); };
    pages.activatePage = [](const char* page) { SelectToolboxPkg(page); };
    pages.refreshModel = RefreshToolboxTabs;
    pages.widenToolbox = [](RectValue extent) {
        const int32_t width = GetRememberedToolboxWidth();
        const int32_t height = GetRememberedToolboxHeight();
        EnsureToolboxFits(extent.x, extent.y, extent.width, extent.height);
        // The toolbox's outline follows its new size: else it clips the page at the old one.
        if (GetRememberedToolboxWidth() != width || GetRememberedToolboxHeight() != height)
            LayoutToolbox();
    };
    pages.isToolboxVisible = IsToolboxShown;
    SetToolboxPageHooks(pages);

    // Colour choices on the toolbox belong to its control and tell the shown page's package; a
    // long colour name widens the toolbox.
    CChoiceToolboxHooks colours {};
    colours.controlWidget = GetToolboxControl;
    colours.activePkg = GetActiveToolboxPkgName;
    colours.innerWidth = [] { return static_cast<int>(GetToolboxInnerRight()); };
    colours.widen = WidenToolboxToColour;
    colours.refresh = RepaintToolbox;
    SetCChoiceToolboxHooks(colours);

    ToolboxFieldHooks fields {};
    fields.putWidget = PutToolboxWidget;
    fields.innerWidth = [] { return static_cast<int>(GetToolboxInnerRight()); };
    fields.keepRightMargin = [](ZrWidget widget, int margin) {
        PutToolboxAlignedWidget(widget, margin);
    };
    SetToolboxFieldHooks(fields);

    SelectRefreshHooks refresh {};
    refresh.activeToolboxPkg = GetActiveToolboxPkg;
    refresh.refreshToolboxModel = RefreshAllToolboxes;
    refresh.rebuildSelectEntry = RebuildSelectEntry;
    SetSelectRefreshHooks(refresh);
    RegisterSelectEntryFrames();
    ToolboxWindowHooks window {};
    window.printTestBitmap = PrintToolboxDIBInfo;
    SetToolboxWindowHooks(window);

    ToolboxModelHooks model {};
    FillToolboxModelHooks(&model);
    model.LayoutToolbox = LayoutToolbox;
    SetToolboxModelHooks(model);
}
