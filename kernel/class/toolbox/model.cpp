// The toolbox model: groups, sections and tools of config.dat, the tab strip and the group bar.
#include "kernel/class/toolbox/model.h"

#include <algorithm>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/rect.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"

// Turns the groups of config.dat into a tree of groups, optional sections and tools, then lays
// out, paints and hit-tests it as a tab strip with a bar of group buttons. Layouts are worked out
// from the control's size on each use and not stored, so painting and clicking agree only when
// given the same size. Selection lives as flags in the nodes; the active group's tool is found, or
// chosen, when someone asks for it. Asking whether a tool is available can clear its selection.
// Callbacks into the program sit in gServices.
ZR_SOURCE_NAME("kernel/class/toolbox/model");

namespace {

// An entry may be null, so each use tests it first.
ToolboxModelServices gServices {};

// The states double as colour codes: ModelColour(state) gives the tab's background, so 4 is the
// button face, 0 the highlight and 5 the default grey. Changing a number here changes a colour.
constexpr int32_t kStateSelected = 4;
constexpr int32_t kStateOpen = 0;
constexpr int32_t kStateIdle = 5;
constexpr int32_t kItemBuffer = 400;

rgb ModelColour(int32_t code)
{
    switch (code) {
    case 0:
        return ZrGetBtnHighlightColor();
    case 1:
        return ZrGetBtnShadowColor();
    case 2:
        return ZrGet3DDkShadowColor();
    case 3:
        return ZrGetWindowColor();
    case 4:
        return ZrGetBtnFaceColor();
    case 6:
        return MakeRgb(235, 175, 175);
    // Code 5 and unknown codes end here; PaintGroupBar fills the bar with the same grey.
    default:
        return MakeRgb(220, 220, 220);
    }
}

void Line(PixWindowRec* px, int32_t code, int x0, int y0, int x1, int y1)
{
    ScrnSetLineColor(px, ModelColour(code));
    ScrnVectorInt(px, x0, y0, x1, y1);
}

// A 3D button: raised with the highlight at top and left, pressed with the shadows there.
void DrawBevel(PixWindowRec* px, const ToolboxTabLayout& l, int32_t pressed, rgb fill)
{
    int x0 = static_cast<int>(l.x), y0 = static_cast<int>(l.y);
    // The last pixel inside, not one past it: x 10 and width 30 give x1 = 39.
    int x1 = x0 + static_cast<int>(l.width) - 1, y1 = y0 + static_cast<int>(l.height) - 1;
    ScrnFillRect(px, double(x0), double(y0), double(l.width), double(l.height), fill);
    // The first tab closes its top one pixel lower, the last its bottom one pixel higher.
    int top = y0 + (l.position == 0 ? 1 : 0), bottom = y1 - (l.position == 2 ? 1 : 0);
    // Pressed swaps the two edge colours, and the extra shadow line inside moves from the right
    // side to the left.
    int32_t light = pressed ? 2 : 0, dark = pressed ? 0 : 2;
    Line(px, light, x0, bottom, x0, top);
    Line(px, light, x0, top, x1, top);
    Line(px, dark, x1, top, x1, bottom);
    Line(px, dark, x1, bottom, x0, bottom);
    Line(px, 1, pressed ? x0 + 1 : x1 - 1, top + 1, pressed ? x0 + 1 : x1 - 1, bottom - 1);
}

int32_t Contains(RectValue r, PointValue p)
{
    // The right and bottom edges do not belong to the rectangle, so a point on the border of two
    // tabs hits just one, and an empty rectangle hits nothing.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height ? 1 : 0;
}

// The package's own text, or the fall-back when the lookup answers the key itself.
std::string PkgText(const char* pkg, const char* key, const std::string& fallBack)
{
    const char* text = GetRs(pkg, key);
    return text && std::strcmp(text, key) != 0 ? std::string(text) : fallBack;
}

void CallMenuCommand(const char*, const char* argument);

}  // namespace

void SetToolboxModelServices(const ToolboxModelServices& s)
{
    // A null entry keeps what was registered before, so modules can set their parts in turn;
    // dropping one means clearing them all.
    if (s.showPkgToolbox) gServices.showPkgToolbox = s.showPkgToolbox;
    if (s.showToolboxGroup) gServices.showToolboxGroup = s.showToolboxGroup;
    if (s.fillSystemMenu) gServices.fillSystemMenu = s.fillSystemMenu;
    if (s.refreshToolbox) gServices.refreshToolbox = s.refreshToolbox;
    if (s.renderGraphPixmap) gServices.renderGraphPixmap = s.renderGraphPixmap;
    if (s.toolboxView) gServices.toolboxView = s.toolboxView;
}

void ClearToolboxModelServices() { gServices = ToolboxModelServices {}; }

ToolboxSize GetToolboxControlSize()
{
    ZrWidget w = ZrGetWidgetExact("ZR", "Main", "ToolboxControl");
    // A missing control is reported as size 0 by 0.
    if (!w) return {0, 0};
    return {ZrGetWidgetWidth(w), ZrGetWidgetHeight(w)};
}

// ---- Nodes ----

CConfigNode::CConfigNode(int32_t kind, const char* name, const char* resourcePkg,
                         CConfigNode* owner)
    : kind_(kind),
      name_(name ? name : ""),
      resourcePkg_(resourcePkg ? resourcePkg : ""),
      owner_(owner)
{
}

CConfigNode::~CConfigNode()
{
    // A node owns its children, so deleting a group frees its sections and tools too; owner_ is
    // only a link back.
    for (CConfigNode* child : children_) delete child;
}

void CConfigNode::DrawMark(PixWindowRec*, const ToolboxTabLayout&) { }
void CConfigNode::BuildPicture(const ToolboxTabLayout&) { }

// Overwrites the whole flag word, not just bit 0.
void CConfigNode::SetSelected(int32_t flag) { selectFlags_ = flag ? 1u : 0u; }

std::string CConfigNode::Title() const
{
    // A lookup that echoes its key gives the name as well, since the key is the name; both kinds
    // of miss look alike.
    const char* text = GetRs(resourcePkg_.c_str(), name_.c_str());
    return text ? text : name_;
}

char CConfigNode::StateChar()
{
    if (IsSelected()) return 'S';
    return IsAvailable() ? '.' : 'x';
}

CConfigGroup* CConfigNode::Group()
{
    // Climbs to the root; the answer is null when the root is not a group.
    CConfigNode* n = this;
    while (n->owner_) n = n->owner_;
    return n->kind_ == kGroup ? static_cast<CConfigGroup*>(n) : nullptr;
}

// ---- Group ----

CConfigGroup::CConfigGroup(const char* name, int32_t compact)
    : CConfigNode(kGroup, name, "ZR", nullptr), flags_((compact ? 1u : 0u) | 2u)
{
}

void CConfigGroup::Trace() const
{
    auto* self = const_cast<CConfigGroup*>(this);
    zprintf("G -> %c (%d) - \"%s\" [%s]  %#x\n", self->StateChar(),
            static_cast<int>(children_.size()), Title().c_str(), name_.c_str(),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    for (const CConfigNode* child : children_) child->Trace();
}

// Folding needs a compact group with at least two sections of more than one tool. Sections of 3
// and 1 tools count as one, so that group shows its tools directly. Children count here whether
// available or not.
int32_t CConfigGroup::IsFolded() const
{
    if (!IsCompact()) return 0;
    int32_t sections = 0;
    for (const CConfigNode* child : children_)
        if (child->Kind() == kSection && child->Children().size() > 1) sections++;
    return sections > 1 ? 1 : 0;
}

void CConfigGroup::GatherTabs(int32_t unfold, std::vector<CConfigNode*>& out)
{
    for (CConfigNode* child : children_) child->GatherTabs(unfold, out);
}

std::vector<CConfigNode*> CConfigGroup::Tabs()
{
    std::vector<CConfigNode*> out;
    // A folded group lists collapsed sections as single tabs, so this list can mix sections and
    // tools.
    GatherTabs(IsFolded() ? 0 : 1, out);
    return out;
}

std::vector<CConfigNode*> CConfigGroup::UnfoldedTabs()
{
    std::vector<CConfigNode*> out;
    // With unfold set a section never adds itself, so the list holds tools only; the casts in
    // GetActiveTool rest on that.
    GatherTabs(1, out);
    return out;
}

std::vector<CConfigTool*> CConfigGroup::AllTools() const
{
    std::vector<CConfigTool*> out;
    // Two levels are enough, since Build puts only tools into sections. Unavailable tools are
    // included, unlike in the tab lists.
    for (CConfigNode* child : children_) {
        if (child->Kind() == kTool) out.push_back(static_cast<CConfigTool*>(child));
        for (CConfigNode* inner : child->Children())
            if (inner->Kind() == kTool) out.push_back(static_cast<CConfigTool*>(inner));
    }
    return out;
}

CConfigTool* CConfigGroup::GetActiveTool()
{
    // Gathering the tabs also clears the selection of tools whose package has no toolbox, so a
    // lost tool gives way to the first available one below.
    std::vector<CConfigNode*> tabs = UnfoldedTabs();
    for (CConfigNode* t : tabs)
        if (t->IsSelected()) return static_cast<CConfigTool*>(t);
    if (tabs.empty()) return nullptr;
    auto* first = static_cast<CConfigTool*>(tabs.front());
    first->SetSelected(1);
    // The newly chosen tool is shown only when its package is loaded, its group is the active one
    // and no toolbox is being built at the moment.
    if (!IsBuildingToolbox() && IsPkgLoaded(first->Name().c_str()) && model &&
        model->GetActiveGroup() == this && gServices.showPkgToolbox)
        gServices.showPkgToolbox(first->Name().c_str());
    return first;
}

void CConfigGroup::CollapseSectionsBut(CConfigSection* keep)
{
    for (CConfigNode* child : children_)
        if (child->Kind() == kSection && child != keep)
            static_cast<CConfigSection*>(child)->SetExpanded(0);
}

void CConfigGroup::Activate()
{
    if (IsSelected()) return;
    // The other groups are cleared first because GetActiveGroup takes the first selected one, and
    // GetActiveTool below asks it whether this group is active.
    if (model)
        for (CConfigGroup* g : model->Groups()) g->SetSelected(0);
    SetSelected(1);
    // May itself select and show the first tool, before the group is announced.
    CConfigTool* tool = GetActiveTool();
    if (gServices.showToolboxGroup)
        gServices.showToolboxGroup(name_.c_str(), tool ? tool->Name().c_str() : nullptr);
    if (gServices.fillSystemMenu) gServices.fillSystemMenu();
}

void CConfigGroup::Draw(PixWindowRec* px, const ToolboxTabLayout& l)
{
    int32_t selected = IsSelected();
    DrawBevel(px, l, selected, selected ? GetIndexColor(8) : ModelColour(kStateIdle));
    int x1 = static_cast<int>(l.x + l.width) - 1, y1 = static_cast<int>(l.y + l.height) - 1;
    if (l.position != 2) {
        ScrnSetFillColor(px, ModelColour(5));
        ScrnSetLineColor(px, ModelColour(5));
        ScrnResetPolygon();
        // A triangle in the bar's grey makes the lower right corner look cut. With x1 = 99 and y1
        // = 49 its corners are (100, 43), (100, 50) and (93, 50).
        ScrnAddPolygonXY(x1 + 1, y1 - 6);
        ScrnAddPolygonXY(x1 + 1, y1 + 1);
        ScrnAddPolygonXY(x1 - 6, y1 + 1);
        ScrnClosePolygon();
        ScrnPolygon(px);
    }
    FontWord font = ToolboxFont(0, 0);
    constexpr double kHeight = 11.0;
    std::string title = Title();
    double width = 0.0;
    ScrnTextWidth(kHeight, font, 0.0, title.c_str(), &width);
    // Drops one char at a time from the end until the title leaves 7 pixels free; the last char
    // stays even if it is too wide.
    while (title.size() > 1 && width > l.width - 7) {
        title.pop_back();
        ScrnTextWidth(kHeight, font, 0.0, title.c_str(), &width);
    }
    RectValue surface = ScrnTextSurface(kHeight, font, 0.0, title.c_str());
    double x = l.x + (l.width - width) / 2.0;
    // The heights are added, not subtracted: a button of 20 and a text of 10 give 15 below the
    // top, the lower edge of a centred text.
    double y = l.y + (l.height + surface.height) / 2.0;
    if (!ZrIsWidgetEnabled(ZrGetWidgetExact("ZR", "Main", "ToolboxControl"))) {
        // Disabled look: a highlight copy one pixel to the lower right goes first, and the
        // shadow-coloured text drawn last covers most of it.
        ScrnSetLineColor(px, ZrGetBtnHighlightColor());
        ScrnText(px, x + 1, y + 1, kHeight, font, title.c_str(), 0);
        ScrnSetLineColor(px, ZrGetBtnShadowColor());
    } else {
        ScrnSetLineColor(px, ZrGetBtnTextColor());
    }
    ScrnText(px, x, y, kHeight, font, title.c_str(), 0);
}

std::string CConfigGroup::GetToolTip()
{
    std::string key = name_ + "ToolTip";
    return PkgText("ZR", key.c_str(), Title());
}

void CConfigGroup::AddMenuEntries(std::vector<ToolboxMenuEntry>& out, const char* groupName)
{
    // The group adds no entry of its own; its name travels down to become part of each tool's
    // argument.
    for (CConfigNode* child : children_) child->AddMenuEntries(out, groupName);
}

// ---- Section ----

CConfigSection::CConfigSection(const char* name, const char* resourcePkg, CConfigGroup* group)
    : CConfigNode(kSection, name, resourcePkg, group)
{
}

void CConfigSection::Trace() const
{
    // The cast is needed because StateChar may ask IsAvailable, which can change flags: tracing a
    // section can deselect a tool whose package has no toolbox.
    auto* self = const_cast<CConfigSection*>(this);
    zprintf("S ->> [%c] %c (%d) - \"%s\" [%s]\n", IsExpanded() ? '-' : '+', self->StateChar(),
            static_cast<int>(children_.size()), Title().c_str(), name_.c_str());
    for (const CConfigNode* child : children_) child->Trace();
}

int32_t CConfigSection::CountAvailableTools()
{
    int32_t n = 0;
    for (CConfigNode* child : children_) n += child->IsAvailable();
    return n;
}

CConfigTool* CConfigSection::FirstAvailableTool()
{
    for (CConfigNode* child : children_)
        if (child->IsAvailable()) return static_cast<CConfigTool*>(child);
    return nullptr;
}

// For a section this means that it can stand as one tab: collapsed, with two or more usable tools.
// With 3 tools of which 1 is available it answers 0, and that tool gets the tab itself.
int32_t CConfigSection::IsAvailable() { return !IsExpanded() && CountAvailableTools() > 1; }

void CConfigSection::SetExpanded(int32_t flag)
{
    if (!flag) {
        flags_ &= ~1u;
        return;
    }
    CConfigGroup* group = Group();
    // The others collapse through SetExpanded(0), which returns early, so this does not recurse.
    if (group && group->IsSingleOpen()) group->CollapseSectionsBut(this);
    flags_ |= 1u;
}

void CConfigSection::Activate()
{
    // Expanded first, so the section opens even when no tool in it can be activated.
    SetExpanded(1);
    if (CConfigTool* tool = FirstAvailableTool()) tool->Activate();
}

void CConfigSection::GatherTabs(int32_t unfold, std::vector<CConfigNode*>& out)
{
    // Only a section that can stand as one tab adds itself; otherwise its available tools take its
    // place in the strip.
    if (!unfold && IsAvailable()) {
        out.push_back(this);
        return;
    }
    for (CConfigNode* child : children_) child->GatherTabs(unfold, out);
}

void CConfigSection::Draw(PixWindowRec* px, const ToolboxTabLayout& l)
{
    CConfigTool* tool = FirstAvailableTool();
    if (!tool) return;
    // The section borrows the face of its first available tool, drawn with the section's own
    // layout.
    tool->Draw(px, l);
    int right = static_cast<int>(l.x + l.width) - 1, bottom = static_cast<int>(l.y + l.height) - 1;
    int32_t outer = IsSelected() ? 2 : 1, inner = IsSelected() ? 1 : 0;
    // Two diagonal double lines across the lower right corner. For k = 1 the outer one runs from
    // (right - 1, bottom - 6) to (right - 8, bottom + 1), 7 pixels each way; k = 2 lies further in
    // with 10.
    for (int k = 1; k <= 2; k++) {
        Line(px, outer, right - 1, bottom - 3 - 3 * k, right - 5 - 3 * k, bottom + 1);
        Line(px, inner, right - 2, bottom - 3 - 3 * k, right - 6 - 3 * k, bottom + 1);
    }
}

void CConfigSection::DrawMark(PixWindowRec* px, const ToolboxTabLayout& l)
{
    if (CConfigTool* tool = FirstAvailableTool()) tool->DrawMark(px, l);
}

void CConfigSection::BuildPicture(const ToolboxTabLayout& l)
{
    // The picture is kept in the tool, so it is rebuilt when that tool later gets a tab of another
    // height or state.
    if (CConfigTool* tool = FirstAvailableTool()) tool->BuildPicture(l);
}

void CConfigSection::AddMenuEntries(std::vector<ToolboxMenuEntry>& out, const char* groupName)
{
    // The entry is added even when no tool is available. It then becomes a plain item with an
    // empty argument, which MenuCommand ignores.
    ToolboxMenuEntry entry {name_, Title(), "", {}};
    for (CConfigNode* child : children_) child->AddMenuEntries(entry.children, groupName);
    out.push_back(std::move(entry));
}

// ---- Tool ----

CConfigTool::CConfigTool(const char* pkg, CConfigNode* owner) : CConfigNode(kTool, pkg, pkg, owner)
{
}

// The picture belongs to the tool, which replaces it in BuildPicture and frees it here.
CConfigTool::~CConfigTool() { DeleteGraph(picture_); }

void CConfigTool::Trace() const
{
    auto* self = const_cast<CConfigTool*>(this);
    zprintf("T %s %c - \"%s\" [%s]\n", InSection() ? "->>>" : "->>", self->StateChar(),
            Title().c_str(), name_.c_str());
}

int32_t CConfigTool::IsAvailable()
{
    if (HasToolbox(name_.c_str())) return 1;
    // A tool without a toolbox cannot stay selected. Every availability test repeats this, so
    // merely listing tabs can change the selection.
    selectFlags_ &= ~1u;
    return 0;
}

void CConfigTool::SetSelected(int32_t flag)
{
    CConfigNode::SetSelected(flag);
    // Selecting opens the section around the tool, which may collapse its neighbours; deselecting
    // leaves the section open.
    if (flag && InSection()) static_cast<CConfigSection*>(owner_)->SetExpanded(1);
}

void CConfigTool::Activate()
{
    // A tool that is already selected is not shown again, but the steps below still run, so a
    // second click can take up its default object.
    if (!IsSelected()) {
        SetSelected(1);
        if (gServices.showPkgToolbox) gServices.showPkgToolbox(name_.c_str());
    }
    if (!IsToolboxShown()) ShowHiddenToolbox();
    // The two names are filled in by BuildPicture, so before the first picture is built there is
    // nothing to take up.
    if (!picture_ || defaultToolbox_.empty() || defaultClass_.empty()) return;
    // The default object is taken up for insertion, as a press on its entry would.
    std::string entryName = "_" + defaultClass_ + "Select";
    StrHash* table = GetToolboxTable(&GetToolboxTables().objects, defaultToolbox_.c_str(), 0);
    auto* entry =
        table ? reinterpret_cast<Snapper*>(GetStrHash(table, entryName.c_str())) : nullptr;
    if (!entry || !entry->klass) return;
    // Slot 3 of the class is called as its select method; the cast must match that slot's real
    // signature. For the default class "Pipe" the entry looked up is "_PipeSelect".
    auto select = reinterpret_cast<void (*)(Snapper*, PointValue)>(
        ClassSlots(static_cast<SnapperClass*>(static_cast<ClassRecord*>(entry->klass)))[3]);
    if (select) select(entry, entry->p);
}

void CConfigTool::GatherTabs(int32_t, std::vector<CConfigNode*>& out)
{
    if (IsAvailable()) out.push_back(this);
}

void CConfigTool::Draw(PixWindowRec* px, const ToolboxTabLayout& l)
{
    DrawBevel(px, l, IsSelected(), ModelColour(l.state));
    // The state counts because its colour is the background rendered into the pixmap. The width is
    // not compared, since TabLayouts gives a fixed one. A tool without a picture tries again on
    // each draw.
    if (!picture_ || pictureHeight_ != static_cast<int32_t>(l.height) || pictureState_ != l.state)
        BuildPicture(l);
    if (!picture_) return;
    const Graph* shown = picture_;
    const Graph* first =
        picture_->kind == kGCollection ? static_cast<const GCollection*>(picture_)->first : nullptr;
    // The first pixmap in the collection is drawn alone; without one, the whole picture is drawn
    // as vectors.
    for (const Graph* node = first; node; node = node->next)
        if (node->kind == kGPixmap) {
            shown = node;
            break;
        }
    RectValue b = GetGraphBounds(shown);
    double scale = 1.0;
    if (gServices.toolboxView) {
        const View* view = gServices.toolboxView();
        // Measures the zoom with a stretch of 100 pixels: if that is 50 model units, the scale is
        // 2 pixels per unit. Without a view, or with a length of 0, the scale stays 1.
        double model = view ? ScreenToModelDist(view, 100.0) : 0.0;
        if (model > 0.0) scale = 100.0 / model;
    }
    PointValue centre {l.x + l.width / 2.0, l.y + l.height / 2.0 + 1.0};
    // The offset is in model units, so the pixel centre is divided by the scale first. With scale
    // 2, centre 60 and bounds centred at 20 it is 10, and (10 + 20) * 2 gives 60 again.
    PointValue position {centre.x / scale - (b.x + b.width / 2.0),
                         centre.y / scale - (b.y + b.height / 2.0)};
    DrawGraph(px, shown, PointValue {0.0, 0.0}, position, 0.0, scale, 2, -1);
}

void CConfigTool::DrawMark(PixWindowRec* px, const ToolboxTabLayout& l)
{
    int right = static_cast<int>(l.x + l.width) - 1;
    Line(px, 2, right, static_cast<int>(l.y), right, static_cast<int>(l.y + l.height) - 1);
}

void CConfigTool::BuildPicture(const ToolboxTabLayout& l)
{
    void* graphWord = nullptr;
    char toolbox[kItemBuffer] = "", klass[kItemBuffer] = "";
    double scale = 1.0;
    GetPkgDefaultToolboxItem(name_.c_str(), &graphWord, toolbox, klass, &scale);
    auto* graph = static_cast<Graph*>(graphWord);
    Graph* picture = nullptr;
    double finalScale = 1.0;
    if (graph) {
        // Any scale already set would distort the measured bounds, so they are taken at 1.
        PutGraphScale(graph, 1.0);
        RectValue b = GetGraphBounds(graph);
        const View* view = gServices.toolboxView ? gServices.toolboxView() : nullptr;
        auto toModel = [view](double d) { return view ? ScreenToModelDist(view, d) : d; };
        double fit = 0.0;
        int32_t limited = 0;
        // A side of zero size sets no limit, which also avoids dividing by 0: a vertical line is
        // fitted by its height alone.
        if (b.width > 0.0) {
            fit = toModel(l.width - 7.0) / b.width;
            limited = 1;
        }
        if (b.height > 0.0) {
            double f = toModel(l.height - 7.0) / b.height;
            // The tighter side wins. With 40 units of room both ways, a graph of 80 by 20 gives
            // 0.5 and 2, so 0.5 is used.
            fit = limited ? std::min(fit, f) : f;
            limited = 1;
        }
        // A graph with no extent at all cannot be fitted; it is freed and the tool stays without a
        // picture.
        if (!limited) {
            DeleteGraph(graph);
        } else {
            // The package's own scale multiplies the fitted one, so a value below 1 leaves more
            // margin.
            finalScale = fit * scale;
            PutGraphScale(graph, finalScale);
            Graph* pixmap = gServices.renderGraphPixmap
                                ? gServices.renderGraphPixmap(graph, ModelColour(l.state))
                                : nullptr;
            if (pixmap) {
                picture = NewGraph();
                AppendGraph(picture, pixmap);
                // The pixmap takes the graph's place in the picture, so the graph is freed; in the
                // other branch the picture takes it over instead.
                DeleteGraph(graph);
            } else {
                picture = NewGraph();
                AppendGraph(picture, graph);
            }
        }
    }
    defaultToolbox_ = toolbox;
    defaultClass_ = klass;
    // The old picture goes only now, when its successor is complete.
    DeleteGraph(picture_);
    picture_ = picture;
    pictureScale_ = finalScale;
    // Draw compares these two to decide whether the picture still fits.
    pictureHeight_ = static_cast<int32_t>(l.height);
    pictureState_ = l.state;
}

std::string CConfigTool::GetToolTip()
{
    // Three steps: the package's tooltip, then its toolbox title, then the node's title.
    return PkgText(name_.c_str(), "ToolboxToolTip",
                   PkgText(name_.c_str(), "ToolboxTitle", Title()));
}

void CConfigTool::AddMenuEntries(std::vector<ToolboxMenuEntry>& out, const char* groupName)
{
    if (!IsAvailable()) return;
    // The argument joins group and tool with a tab character, as in "Group\tTool"; MenuCommand
    // splits it there.
    out.push_back({name_, Title(), std::string(groupName) + "\t" + name_, {}});
}

// ---- The model ----

CConfig::~CConfig()
{
    for (CConfigGroup* g : groups_) delete g;
}

void CConfig::Build(int32_t compact)
{
    // Building again starts from nothing: nodes taken from an earlier build are dead after this.
    for (CConfigGroup* g : groups_) delete g;
    groups_.clear();
    strseq* names = GetConfigGroups();
    // The sequence runs from first to last, both included; a missing one gives no groups.
    for (int32_t i = names ? names->first : 0; names && i <= names->last; i++) {
        const char* name = GetStrSeq(names, i);
        // A nameless group of a damaged file was reported by the reader; nothing can show it.
        if (!name || !*name) continue;
        auto* group = new CConfigGroup(name, compact);
        // Needed before the group is used: Activate and GetActiveTool reach the other groups
        // through it.
        group->model = this;
        groups_.push_back(group);
        CConfigSection* section = nullptr;
        pseq* entries = GetConfigGroupEntries(name);
        for (int32_t k = entries ? entries->first : 0; entries && k <= entries->last; k++) {
            auto* e = static_cast<ConfigGroupEntry*>(GetPSeq(entries, k));
            if (!e || !e->name) continue;
            // A submenu entry opens a section, entries with a parent go into the open one, and an
            // entry without a parent closes it. Submenu A, b with parent, c without, d with parent
            // give A holding b, then c and d directly in the group. The parent's name is not
            // compared with the section's.
            if (e->kind == kConfigSubmenuEntry) {
                section = new CConfigSection(e->name, e->resourcePkg, group);
                group->children_.push_back(section);
            } else if (e->parent && section) {
                section->children_.push_back(new CConfigTool(e->name, section));
            } else {
                group->children_.push_back(new CConfigTool(e->name, group));
                section = nullptr;
            }
        }
    }
    // Only the flag is set; Activate would already call the services while the model is being
    // built.
    if (!groups_.empty()) groups_.front()->SetSelected(1);
}

void CConfig::Trace() const
{
    zprintf("==== CConfig::Trace groups.size() <%d> ====\n", static_cast<int>(groups_.size()));
    for (const CConfigGroup* g : groups_) g->Trace();
}

CConfigGroup* CConfig::GetActiveGroup() const
{
    // The first selected group wins; null means that no group exists or none is selected.
    for (CConfigGroup* g : groups_)
        if (g->IsSelected()) return g;
    return nullptr;
}

CConfigTool* CConfig::GetActiveTool() const
{
    CConfigGroup* g = GetActiveGroup();
    return g ? g->GetActiveTool() : nullptr;
}

namespace {

// Makes the first tool of that name the group's selected one; 0 when the group has none.
int32_t SelectToolIn(CConfigGroup* group, const char* pkg)
{
    // Unavailable tools can be found too; the next availability test then takes the selection away
    // again.
    std::vector<CConfigTool*> tools = group->AllTools();
    auto found = std::find_if(tools.begin(), tools.end(),
                              [pkg](CConfigTool* t) { return t->Name() == pkg; });
    if (found == tools.end()) return 0;
    for (CConfigTool* t : tools)
        if (t != *found) t->SetSelected(0);
    (*found)->SetSelected(1);
    return 1;
}

}  // namespace

int32_t CConfig::SelectToolNamed(const char* pkg)
{
    if (!pkg) return 0;
    CConfigGroup* active = GetActiveGroup();
    // The active group comes first, so a package that stands in several groups does not switch
    // away from it. Here only the selection changes and no service is asked to show the package.
    if (active) {
        CConfigTool* tool = active->UnfoldedTabs().empty() ? nullptr : active->GetActiveTool();
        if (tool && tool->Name() == pkg) return 1;
        if (SelectToolIn(active, pkg)) return 1;
    }
    for (CConfigGroup* g : groups_) {
        if (g == active || !SelectToolIn(g, pkg)) continue;
        // The tool was selected before this, so Activate announces the group with that tool and
        // not with its first one.
        g->Activate();
        return 1;
    }
    return 0;
}

int32_t CConfig::ActivateGroupNamed(const char* group)
{
    if (!group) return 0;
    for (CConfigGroup* g : groups_)
        if (g->Name() == group) {
            g->Activate();
            return 1;
        }
    return 0;
}

int32_t CConfig::SelectTabNamed(const char* name)
{
    CConfigGroup* group = GetActiveGroup();
    if (!group || !name) return 0;
    auto named = [name](const std::vector<CConfigNode*>& list, int32_t availableOnly) {
        for (CConfigNode* n : list)
            if (n->Name() == name && (!availableOnly || n->IsAvailable())) return n;
        // The cast gives both returns of the lambda the same type.
        return static_cast<CConfigNode*>(nullptr);
    };
    std::vector<CConfigNode*> unfolded = group->UnfoldedTabs();
    // The visible tabs are searched first, which is how a collapsed section can be found; after
    // that, tools hidden inside such sections are tried.
    CConfigNode* found = named(group->Tabs(), 1);
    if (!found) found = named(unfolded, 0);
    if (!found) return 0;
    // The found tab keeps its flag, so that Activate can tell a repeated click from a new choice
    // and shows the toolbox only for the latter.
    for (CConfigNode* n : unfolded)
        if (n != found) n->SetSelected(0);
    found->Activate();
    return 1;
}

int32_t CConfig::SetGroupCompact(const char* group, int32_t flag)
{
    if (!group) return 0;
    for (CConfigGroup* g : groups_)
        if (g->Name() == group) {
            g->SetCompact(flag);
            // Folding changes the number of tabs and with it the height of the strip, which the
            // outline follows.
            UpdateShape();
            return 1;
        }
    return 0;
}

std::vector<ToolboxTabLayout> CConfig::TabLayouts(ToolboxSize size)
{
    std::vector<ToolboxTabLayout> out;
    CConfigGroup* group = GetActiveGroup();
    if (!group) return out;
    std::vector<CConfigNode*> tabs = group->Tabs();
    auto n = static_cast<int32_t>(tabs.size());
    if (n == 0) return out;
    // 24 pixels stay free above the tabs and one below. Height 500, a bar of 20 and 10 tabs give
    // 455 / 10 = 45, so the third tab starts at 24 + 2 * 45 = 114. The test above keeps n from
    // being 0.
    int32_t h = (size.height - GroupBarHeight() - 25) / n;
    // Few tabs do not stretch without end: with 4 tabs in that example, 113 is cut to 73.
    if (h / 32.0 > 2.3) h = static_cast<int32_t>(32 * 2.3);
    int32_t folded = group->IsFolded();
    for (int32_t i = 0; i < n; i++) {
        CConfigNode* node = tabs[static_cast<size_t>(i)];
        ToolboxTabLayout l {};
        l.x = size.width - kToolboxTabWidth;
        l.y = 24 + i * h;
        l.width = kToolboxTabWidth;
        l.height = static_cast<float>(h);
        l.index = i;
        l.count = n;
        // A single tab counts as the first, so it gets the top treatment and not the bottom one.
        l.position = i == 0 ? 0 : (i == n - 1 ? 2 : 1);
        // In a folded group, tools of the expanded section get the highlight colour, which sets
        // them apart from the tabs around them.
        int32_t open = folded && node->Kind() == CConfigNode::kTool && node->Owner() &&
                       node->Owner()->Kind() == CConfigNode::kSection &&
                       static_cast<CConfigSection*>(node->Owner())->IsExpanded();
        l.state = node->IsSelected() ? kStateSelected : (open ? kStateOpen : kStateIdle);
        out.push_back(l);
    }
    return out;
}

RectValue CConfig::TabStripRect(ToolboxSize size)
{
    std::vector<ToolboxTabLayout> tabs = TabLayouts(size);
    // The tabs share one height, so the first stands for all; without tabs the strip is empty and
    // cannot be hit.
    double h = tabs.empty() ? 0.0 : tabs.size() * double(tabs.front().height);
    return RectValue {double(size.width - kToolboxTabWidth), 24.0, float(kToolboxTabWidth),
                      float(h)};
}

ToolboxTabLayout CConfig::GroupButtonLayout(ToolboxSize size, int32_t index) const
{
    auto n = static_cast<int32_t>(groups_.size());
    int32_t bar = size.width - 34;
    int32_t b = n > 0 ? bar / n : 0;
    int32_t x = 2 + index * b;
    ToolboxTabLayout l {};
    l.x = x;
    l.y = size.height - kToolboxGroupBarHeight - 1;
    // The last button takes the rest of the division. Width 234 leaves a bar of 200; three groups
    // get 66 each, starting at 2, 68 and 134, and the last is 68 wide, ending at 202. The index
    // must lie within the groups.
    l.width = static_cast<float>(index == n - 1 ? bar - x + 2 : b);
    l.height = kToolboxGroupBarHeight;
    l.index = index;
    l.count = n;
    l.position = index == 0 ? 0 : (index == n - 1 ? 2 : 1);
    l.state = groups_[static_cast<size_t>(index)]->IsSelected() ? kStateSelected : kStateIdle;
    return l;
}

void CConfig::Paint(PixWindowRec* px, ToolboxSize size, RectValue clip)
{
    if (!px) return;
    if (clip.width != 0.0) {
        // A clip wholly to the left of the tabs needs no painting. The return comes before the
        // clip is set, so none is left behind; the same width test at the end resets it.
        if (size.width - kToolboxTabWidth > clip.x + clip.width) return;
        ScrnSetClipRect(px, clip);
    }
    std::vector<ToolboxTabLayout> layouts = TabLayouts(size);
    CConfigGroup* group = GetActiveGroup();
    std::vector<CConfigNode*> tabs = group ? group->Tabs() : std::vector<CConfigNode*> {};
    // Layouts and tabs are gathered separately but in the same order, so equal indices belong
    // together.
    for (size_t i = 0; i < layouts.size() && i < tabs.size(); i++) tabs[i]->Draw(px, layouts[i]);
    // The side lines go on where the last tab ends, or at 24 when there are no tabs.
    int bottom = layouts.empty() ? 24 : static_cast<int>(layouts.back().y + layouts.back().height);
    int x = size.width - kToolboxTabWidth, end = size.height - GroupBarHeight();
    Line(px, 2, x, bottom, x, end);
    Line(px, 1, x - 1, bottom, x - 1, end);
    Line(px, 1, 0, size.height, 0, kToolboxTitleHeight);
    if (clip.width != 0.0) ScrnResetClip(px);
}

void CConfig::PaintGroupBar(PixWindowRec* px, ToolboxSize size, RectValue clip)
{
    if (!px) return;
    int32_t bar = GroupBarHeight();
    if (clip.width != 0.0) {
        if (clip.y + clip.height < size.height - bar) return;
        ScrnSetClipRect(px, clip);
    }
    int x = size.width - kToolboxTabWidth;
    if (!IsToolboxShown()) {
        Line(px, 2, x, size.height - bar, x, size.height - 1);
        Line(px, 1, x - 1, size.height - bar, x - 1, size.height - 1);
    } else if (groups_.size() < 2) {
        Line(px, 2, x, size.height - 1, 0, size.height - 1);
        Line(px, 1, x, size.height - 2, 0, size.height - 2);
    } else {
        ScrnFillRect(px, 2.0, double(size.height - bar - 1), double(size.width - 34), double(bar),
                     MakeRgb(220, 220, 220));
        for (size_t i = 0; i < groups_.size(); i++)
            groups_[i]->Draw(px, GroupButtonLayout(size, static_cast<int32_t>(i)));
    }
    if (clip.width != 0.0) ScrnResetClip(px);
}

RectValue CConfig::RefreshTabs(ToolboxSize size)
{
    std::vector<ToolboxTabLayout> layouts = TabLayouts(size);
    CConfigGroup* group = GetActiveGroup();
    std::vector<CConfigNode*> tabs = group ? group->Tabs() : std::vector<CConfigNode*> {};
    RectValue all {0.0, 0.0, 0.0f, 0.0f};
    for (size_t i = 0; i < layouts.size() && i < tabs.size(); i++) {
        tabs[i]->BuildPicture(layouts[i]);
        RectValue r {layouts[i].x, layouts[i].y, layouts[i].width, layouts[i].height};
        // Zero width means that nothing has been joined yet. Without tabs the empty rectangle is
        // returned, and RefreshToolboxTabs tests for it.
        if (all.width == 0.0) {
            all = r;
        } else {
            // Right and bottom are taken before x and y move, because the old size counts from the
            // old corner. Tabs at 24 and 69, each 45 high, join to y 24 and height 90.
            double right = std::max(all.x + all.width, r.x + r.width);
            double bottom = std::max(all.y + all.height, r.y + r.height);
            all.x = std::min(all.x, r.x);
            all.y = std::min(all.y, r.y);
            all.width = static_cast<float>(right - all.x);
            all.height = static_cast<float>(bottom - all.y);
        }
    }
    return all;
}

CConfigGroup* CConfig::GroupAt(ToolboxSize size, PointValue p)
{
    // Matches PaintGroupBar, which draws no buttons for fewer than two groups.
    if (groups_.size() < 2) return nullptr;
    RectValue bar {2.0, double(size.height - kToolboxGroupBarHeight - 1), float(size.width - 34),
                   float(kToolboxGroupBarHeight)};
    if (!Contains(bar, p)) return nullptr;
    for (size_t i = 0; i < groups_.size(); i++) {
        ToolboxTabLayout l = GroupButtonLayout(size, static_cast<int32_t>(i));
        if (Contains(RectValue {l.x, l.y, l.width, l.height}, p)) return groups_[i];
    }
    return nullptr;
}

namespace {

CConfigNode* TabAt(CConfig* model, ToolboxSize size, PointValue p)
{
    RectValue strip = model->TabStripRect(size);
    // A point inside the strip proves that there is an active group with tabs of positive height,
    // so the group pointer and the division below need no test of their own.
    if (!Contains(strip, p)) return nullptr;
    CConfigGroup* group = model->GetActiveGroup();
    std::vector<CConfigNode*> tabs = group->Tabs();
    std::vector<ToolboxTabLayout> layouts = model->TabLayouts(size);
    // With a height of 45, y = 120 gives 96 / 45 = 2.1, the tab with index 2.
    auto i = static_cast<size_t>((p.y - 24.0) / layouts.front().height);
    return i < tabs.size() ? tabs[i] : nullptr;
}

}  // namespace

int32_t CConfig::ClickAt(ToolboxSize size, PointValue p)
{
    // The tab is looked up again by its name, so a click and a selection by name take the same
    // path.
    if (CConfigNode* tab = TabAt(this, size, p)) return SelectTabNamed(tab->Name().c_str());
    if (CConfigGroup* group = GroupAt(size, p)) {
        group->Activate();
        return 1;
    }
    return 0;
}

std::string CConfig::ToolTipAt(ToolboxSize size, PointValue p)
{
    if (CConfigNode* tab = TabAt(this, size, p)) return tab->GetToolTip();
    if (CConfigGroup* group = GroupAt(size, p)) return group->GetToolTip();
    return std::string();
}

namespace {

void CallMenuCommand(const char*, const char* argument)
{
    // The menu callback carries no model pointer, so the process-wide model is fetched here; the
    // first argument is not used.
    if (CConfig* model = GetToolboxModel()) model->MenuCommand(argument);
}

void AppendEntries(ZrWidget menu, const std::vector<ToolboxMenuEntry>& entries, int32_t context)
{
    for (const ToolboxMenuEntry& e : entries) {
        if (e.children.empty()) {
            ZrMenuItem* item = ZrNewContextMenuItem(menu, e.name.c_str(), e.label.c_str(), "", "",
                                                    1, 0, 0, e.argument.c_str(), nullptr);
            // Only the top level hangs in the context menu itself; submenus are filled with
            // context 0.
            if (context)
                ZrAppendContextMenuItem(item);
            else
                ZrAppendMenuItem(menu, item);
            continue;
        }
        ZrMenu* record = ZrNewMenu(ZrGetWidgetExact("ZR", "Main", "Window"), e.name.c_str(),
                                   e.label.c_str(), "", &CallMenuCommand, nullptr);
        ZrMenuItem* item =
            ZrNewMenuItem(menu, e.name.c_str(), e.label.c_str(), "", "", 1, 0, 0, nullptr, nullptr);
        ZrWidget sub = ZrAppendSubMenu(menu, record, item);
        // Without a submenu widget the section's tools are left out and the remaining entries
        // still follow.
        if (sub) AppendEntries(sub, e.children, 0);
    }
}

}  // namespace

int32_t CConfig::GroupMenuAt(void* window, ToolboxSize size, PointValue p)
{
    CConfigGroup* group = GroupAt(size, p);
    if (!group) return 0;
    std::vector<ToolboxMenuEntry> entries;
    // The group's name goes into each argument because the button under the pointer need not
    // belong to the active group.
    group->AddMenuEntries(entries, group->Name().c_str());
    if (entries.empty()) return 0;
    ZrWidget menu = ZrGetContextMenu();
    ZrSetContextMenuCallback(&CallMenuCommand);
    AppendEntries(menu, entries, 1);
    ZrTrackContextMenu(static_cast<ZrWidget>(window), menu, static_cast<int>(p.x),
                       static_cast<int>(p.y));
    return 0;
}

void CConfig::MenuCommand(const char* argument)
{
    if (!argument) return;
    const char* tab = std::strchr(argument, '\t');
    if (!tab) return;
    std::string group(argument, static_cast<size_t>(tab - argument));
    std::string tool(tab + 1);
    CConfigGroup* active = GetActiveGroup();
    // The group must come first, since SelectTabNamed searches only the active one.
    if (!active || active->Name() != group) ActivateGroupNamed(group.c_str());
    CConfigTool* current = GetActiveTool();
    // Skipped when the group switch already left this tool current, or when it was current before;
    // its default object is then not taken up.
    if (!current || current->Name() != tool) SelectTabNamed(tool.c_str());
}

std::vector<PointValue> CConfig::ShapePolygon(ToolboxSize size)
{
    RectValue strip = TabStripRect(size);
    double W = size.width, H = size.height;
    // The strip starts at 24, so this lies 2 pixels below its last tab: a strip of 180 gives 206.
    double g = static_cast<int32_t>(strip.height + 23 + 3);
    // With width 200 and that g the outline passes (200, 201), (195, 206) and (169, 206): a corner
    // cut by 5 pixels, then the 31 pixels at the right below the tabs fall outside the shape.
    std::vector<PointValue> out {{0, 0}, {W, 0}, {W, g - 5}, {W - 5, g}, {W - 31, g}};
    if (groups_.size() < 2) {
        out.push_back({W - 31, H});
    } else {
        // With a group bar the lower right corner is cut by 6 pixels; without one it stays square.
        out.push_back({W - 31, H - 6});
        out.push_back({W - 37, H});
    }
    out.push_back({0, H});
    return out;
}

void CConfig::UpdateShape()
{
    ZrWidget w = ZrGetWidgetExact("ZR", "Main", "ToolboxControl");
    if (!w) return;
    // Worked out from the current size and tabs, so it must be called again when either changes.
    std::vector<PointValue> points = ShapePolygon(GetToolboxControlSize());
    ZrSetWidgetPolygonRegion(w, points.data(), static_cast<int>(points.size()));
}

void CConfig::RefreshAllToolboxes()
{
    // Without this service there is nothing to call, and no tool's availability is tested.
    if (!gServices.refreshToolbox) return;
    for (CConfigGroup* g : groups_)
        for (CConfigNode* child : g->Children())
            if (child->Kind() == CConfigNode::kTool && child->IsAvailable())
                gServices.refreshToolbox(child->Name().c_str());
}
