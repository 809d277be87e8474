// The toolbox model's plain interface.
#include "kernel/class/toolbox/interface.h"

#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/class/toolbox/model.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/pkg/pkg.h"

// Keeps one CConfig for the whole process and wraps it in free functions that fetch it when they
// need it. Control runs from such a function through GetToolboxModel, which builds on demand, into
// the model; where the model is null, the answer is null or 0, or nothing happens. Redraws either
// paint into the toolbox window or invalidate the ToolboxControl widget. A static initialiser
// hands some of these functions to other modules as callbacks. Names given out point into the
// model's own strings and hold only until it is freed.
ZR_SOURCE_NAME("kernel/class/toolbox/interface");

namespace {

CConfig* gModel = nullptr;
int32_t gBuilding = 0;

ZrWidget Toolbox() { return ZrGetWidgetExact("ZR", "Main", "ToolboxControl"); }

// Lowers the counter however the build ends.
struct BuildDepth {
    BuildDepth() { ++gBuilding; }
    ~BuildDepth() { --gBuilding; }
};

}  // namespace

CConfig* GetToolboxModel()
{
    // A call from inside Build gets gModel as it stands, which is still null, instead of starting
    // a second build.
    if (gBuilding > 0) return gModel;
    BuildDepth depth;
    if (!gModel) {
        auto* model = new CConfig();
        try {
            model->Build(1);
        } catch (...) {
            delete model;
            throw;
        }
        // Stored only after Build has succeeded: when it throws, the half-built model is deleted,
        // gModel stays null and the next call tries again.
        gModel = model;
    }
    return gModel;
}

void FreeToolboxModel()
{
    delete gModel;
    // Cleared so that the next GetToolboxModel builds afresh; names and nodes taken earlier must
    // not be used from here on.
    gModel = nullptr;
}

const char* GetActiveToolboxGroup()
{
    CConfig* model = GetToolboxModel();
    CConfigGroup* group = model ? model->GetActiveGroup() : nullptr;
    return group ? group->Name().c_str() : nullptr;
}

const char* GetActiveToolboxPkg()
{
    CConfig* model = GetToolboxModel();
    // Not a plain read: with no tool selected, GetActiveTool selects the group's first available
    // one and may show its toolbox.
    CConfigTool* tool = model ? model->GetActiveTool() : nullptr;
    return tool ? tool->Name().c_str() : nullptr;
}

const char* GetFirstToolboxPkg()
{
    CConfig* model = GetToolboxModel();
    CConfigGroup* group = model ? model->GetActiveGroup() : nullptr;
    if (!group) return nullptr;
    // Unfolded tabs are tools, never sections, so the front one names a package even in a folded
    // group. Unlike GetActiveTool, this selects nothing.
    std::vector<CConfigNode*> tabs = group->UnfoldedTabs();
    return tabs.empty() ? nullptr : tabs.front()->Name().c_str();
}

// Searches the active group only; SelectToolboxPkg goes on to the other groups.
int32_t SelectToolboxTab(const char* name)
{
    CConfig* model = GetToolboxModel();
    return model ? model->SelectTabNamed(name) : 0;
}

int32_t SelectToolboxPkg(const char* pkg)
{
    CConfig* model = GetToolboxModel();
    return model ? model->SelectToolNamed(pkg) : 0;
}

int32_t ActivateToolboxGroup(const char* group)
{
    CConfig* model = GetToolboxModel();
    return model ? model->ActivateGroupNamed(group) : 0;
}

int32_t SetToolboxGroupCompact(const char* group, int32_t flag)
{
    CConfig* model = GetToolboxModel();
    int32_t found = model ? model->SetGroupCompact(group, flag) : 0;
    ZrInvalidateWidget(Toolbox(), 1);
    return found;
}

void RefreshToolboxTabs()
{
    CConfig* model = GetToolboxModel();
    if (!model) return;
    RectValue all = model->RefreshTabs(GetToolboxControlSize());
    // The outline follows the tabs: one made before the model had them hides the tab strip.
    model->UpdateShape();
    // The pictures are rebuilt even before the main loop runs; only painting waits for it. Paint
    // takes a clip of zero width as no clip, so an empty tab area must stop here.
    if (!ZrIsMainLoopRunning() || all.width <= 0.0 || all.height <= 0.0) return;
    CanvasWindow* window = GetCurToolboxWindow();
    if (window) model->Paint(GetWindowPixWin(window), GetToolboxControlSize(), all);
}

int32_t LoadToolboxGroupPkgs(const char* pkg)
{
    CConfig* model = GetToolboxModel();
    if (!model || !pkg) return 0;
    int32_t loaded = 0;
    for (CConfigGroup* group : model->Groups()) {
        const std::vector<CConfigTool*> tools = group->AllTools();
        bool holds = false;
        for (CConfigTool* tool : tools) holds = holds || tool->Name() == pkg;
        if (!holds) continue;
        for (CConfigTool* tool : tools) {
            const char* name = tool->Name().c_str();
            // Also skips what was just loaded for an earlier group that holds the same package.
            if (!HasPkg(name) || IsPkgLoaded(name)) continue;
            LoadPkg(name);
            // Asked again because a load can fail; such a package is not counted.
            if (IsPkgLoaded(name)) loaded++;
        }
    }
    if (loaded)
        if (CanvasWindow* window = GetCurToolboxWindow()) RefreshWindow(window);
    return loaded;
}

void RefreshAllToolboxes()
{
    if (CConfig* model = GetToolboxModel()) model->RefreshAllToolboxes();
}

void UpdateToolboxShape()
{
    if (CConfig* model = GetToolboxModel()) model->UpdateShape();
}

int32_t GetToolboxTabWidth()
{
    // The width is a constant; the call only has the model built.
    GetToolboxModel();
    return kToolboxTabWidth;
}

int32_t GetToolboxTitleHeight()
{
    GetToolboxModel();
    return kToolboxTitleHeight;
}

int32_t GetToolboxGroupBarHeight()
{
    CConfig* model = GetToolboxModel();
    return model ? model->GroupBarHeight() : 0;
}

void GetToolboxTitleRect(RectValue* out)
{
    GetToolboxModel();
    ToolboxSize size = GetToolboxControlSize();
    *out = RectValue {double(size.width - kToolboxTabWidth), 0.0, float(kToolboxTabWidth),
                      double(kToolboxTitleHeight)};
}

void RedrawToolboxTitle()
{
    RectValue r;
    GetToolboxTitleRect(&r);
    ZrInvalidateWidgetRect(Toolbox(), r);
}

RectValue GetToolboxGroupBarEdge(int32_t width, int32_t height)
{
    int32_t bar = GetToolboxGroupBarHeight();
    // The band straddles the end of the button row at width - 32. Width 200, height 400 and a bar
    // of 20 give x 166, y 379, 4 wide and 22 high.
    return RectValue {double(width - 34), double(height - bar - 1), 4.0f, float(bar + 2)};
}

void RedrawToolboxGroupBarEdge()
{
    ToolboxSize size = GetToolboxControlSize();
    ZrInvalidateWidgetRect(Toolbox(), GetToolboxGroupBarEdge(size.width, size.height));
}

void FillToolboxModelHooks(ToolboxModelHooks* hooks)
{
    hooks->GetToolboxStripWidth = &GetToolboxTabWidth;
    // The entries' frames follow the style: every toolbox is built again.
    hooks->PutToolboxFlatStyle = [](int32_t) { RefreshAllToolboxes(); };
    hooks->RedrawToolboxView = [] { ZrInvalidateWidget(Toolbox(), 1); };
}

// Without a stored main package, the first tool of the active group is the main one; the status
// line addresses the package of the active page.
[[maybe_unused]] static const bool kToolboxSourcesRegistered = [] {
    // Runs during static initialisation and passes function addresses only; nothing here calls
    // into the model itself.
    SetToolboxMainPkgNameSource(&GetFirstToolboxPkg);
    SetActiveToolboxPkgSource(&GetActiveToolboxPkg);
    // Zeroed first, so the hooks not filled here are handed over as null.
    ToolboxModelHooks hooks {};
    FillToolboxModelHooks(&hooks);
    SetToolboxModelHooks(hooks);
    return true;
}();
