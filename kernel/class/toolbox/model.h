// The toolbox model: the groups of config.dat as pages of the toolbox, their sections (headings
// that fold several tools into one tab) and tools (toolbox packages). It lays out, draws and
// hit-tests the tab strip along the toolbox's right edge and the group bar along its bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"

struct PixWindowRec;
struct Graph;

constexpr int32_t kToolboxTabWidth = 32;
constexpr int32_t kToolboxTitleHeight = 23;
constexpr int32_t kToolboxGroupBarHeight = 25;

// Where the model is drawn: the pixel size of "ToolboxControl".
struct ToolboxSize {
    int32_t width;
    int32_t height;
};

struct ToolboxTabLayout {
    double x, y;
    float width, height;
    int32_t index, count;
    int32_t position;  // 0 first, 1 inner, 2 last
    int32_t state;     // 4 selected, 0 tool of an expanded section in a folded group, 5 other
};

// What the model needs of the modules built around it; each registers its own (non-null fields
// replace the registered ones). A missing function leaves its step out; a missing pixmap maker
// leaves a tab's picture as the package's own graph.
struct ToolboxModelServices {
    void (*showPkgToolbox)(const char* pkg);
    // Starts the packages of the group's tools, shows the tool's toolbox (pkg may be null).
    void (*showToolboxGroup)(const char* group, const char* pkg);
    void (*fillSystemMenu)();
    void (*refreshToolbox)(const char* pkg);
    // An anti-aliased picture of the graph at its scale on the background colour, as a graph
    // node placed at the graph's bounds; null when none could be made.
    Graph* (*renderGraphPixmap)(Graph* graph, uint32_t background);
    // The view whose scale turns tab pixels into model lengths for the pictures; null: 1:1.
    const struct View* (*toolboxView)();
};
void SetToolboxModelServices(const ToolboxModelServices& services);
void ClearToolboxModelServices();

// One entry of a group button's menu: a tool (argument "group<TAB>tool") or a section with its
// tools as a sub-menu.
struct ToolboxMenuEntry {
    std::string name;
    std::string label;
    std::string argument;
    std::vector<ToolboxMenuEntry> children;
};

class CConfig;
class CConfigGroup;
class CConfigSection;
class CConfigTool;

class CConfigNode {
public:
    enum Kind : int32_t {
        kGroup = 1,
        kSection = 2,
        kTool = 3
    };
    CConfigNode(int32_t kind, const char* name, const char* resourcePkg, CConfigNode* owner);
    virtual ~CConfigNode();
    virtual void Trace() const = 0;
    virtual int32_t IsAvailable() = 0;
    virtual void Activate() = 0;
    virtual void GatherTabs(int32_t unfold, std::vector<CConfigNode*>& out) = 0;
    virtual void Draw(PixWindowRec* px, const ToolboxTabLayout& layout) = 0;
    virtual void DrawMark(PixWindowRec* px, const ToolboxTabLayout& layout);
    virtual void BuildPicture(const ToolboxTabLayout& layout);
    virtual std::string GetToolTip() = 0;
    virtual void AddMenuEntries(std::vector<ToolboxMenuEntry>& out, const char* groupName) = 0;
    virtual void SetSelected(int32_t flag);

    int32_t Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    const std::string& ResourcePkg() const { return resourcePkg_; }
    CConfigNode* Owner() const { return owner_; }
    const std::vector<CConfigNode*>& Children() const { return children_; }
    int32_t IsSelected() const { return selectFlags_ & 1; }
    std::string Title() const;
    // 'S' selected, '.' available, 'x' not available.
    char StateChar();
    CConfigGroup* Group();

protected:
    friend class CConfig;
    std::vector<CConfigNode*> children_;
    int32_t kind_;
    std::string name_;
    std::string resourcePkg_;
    CConfigNode* owner_;
    uint32_t selectFlags_ = 0;
};

class CConfigGroup : public CConfigNode {
public:
    CConfigGroup(const char* name, int32_t compact);
    void Trace() const override;
    int32_t IsAvailable() override { return 1; }
    void Activate() override;
    void GatherTabs(int32_t unfold, std::vector<CConfigNode*>& out) override;
    void Draw(PixWindowRec* px, const ToolboxTabLayout& layout) override;
    std::string GetToolTip() override;
    void AddMenuEntries(std::vector<ToolboxMenuEntry>& out, const char* groupName) override;

    int32_t IsCompact() const { return flags_ & 1; }
    void SetCompact(int32_t flag) { flags_ = flag ? (flags_ | 1) : (flags_ & ~1u); }
    int32_t IsSingleOpen() const { return (flags_ >> 1) & 1; }
    // Compact and more than one section that holds more than one child.
    int32_t IsFolded() const;
    // The tabs as displayed (folded or not).
    std::vector<CConfigNode*> Tabs();
    // Every available tool, in order.
    std::vector<CConfigNode*> UnfoldedTabs();
    // Every tool, available or not, in order.
    std::vector<CConfigTool*> AllTools() const;
    CConfigTool* GetActiveTool();
    void CollapseSectionsBut(CConfigSection* keep);

    CConfig* model = nullptr;

private:
    uint32_t flags_;
};

class CConfigSection : public CConfigNode {
public:
    CConfigSection(const char* name, const char* resourcePkg, CConfigGroup* group);
    void Trace() const override;
    int32_t IsAvailable() override;
    void Activate() override;
    void GatherTabs(int32_t unfold, std::vector<CConfigNode*>& out) override;
    void Draw(PixWindowRec* px, const ToolboxTabLayout& layout) override;
    void DrawMark(PixWindowRec* px, const ToolboxTabLayout& layout) override;
    void BuildPicture(const ToolboxTabLayout& layout) override;
    std::string GetToolTip() override { return Title(); }
    void AddMenuEntries(std::vector<ToolboxMenuEntry>& out, const char* groupName) override;

    int32_t IsExpanded() const { return flags_ & 1; }
    void SetExpanded(int32_t flag);
    CConfigTool* FirstAvailableTool();
    int32_t CountAvailableTools();

private:
    uint32_t flags_ = 0;
};

class CConfigTool : public CConfigNode {
public:
    CConfigTool(const char* pkg, CConfigNode* owner);
    ~CConfigTool() override;
    void Trace() const override;
    int32_t IsAvailable() override;
    void Activate() override;
    void GatherTabs(int32_t unfold, std::vector<CConfigNode*>& out) override;
    void Draw(PixWindowRec* px, const ToolboxTabLayout& layout) override;
    void DrawMark(PixWindowRec* px, const ToolboxTabLayout& layout) override;
    void BuildPicture(const ToolboxTabLayout& layout) override;
    std::string GetToolTip() override;
    void AddMenuEntries(std::vector<ToolboxMenuEntry>& out, const char* groupName) override;
    void SetSelected(int32_t flag) override;

    const std::string& DefaultToolboxName() const { return defaultToolbox_; }
    const std::string& DefaultClassName() const { return defaultClass_; }
    Graph* Picture() const { return picture_; }
    double PictureScale() const { return pictureScale_; }
    int32_t InSection() const { return owner_ && owner_->Kind() == kSection; }

private:
    std::string defaultToolbox_;
    std::string defaultClass_;
    Graph* picture_ = nullptr;
    double pictureScale_ = 1.0;
    int32_t pictureHeight_ = 0;
    int32_t pictureState_ = 5;
};

class CConfig {
public:
    CConfig() = default;
    ~CConfig();
    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    void Build(int32_t compact);
    void Trace() const;
    const std::vector<CConfigGroup*>& Groups() const { return groups_; }
    CConfigGroup* GetActiveGroup() const;
    CConfigTool* GetActiveTool() const;
    int32_t SelectToolNamed(const char* pkg);
    int32_t ActivateGroupNamed(const char* group);
    int32_t SelectTabNamed(const char* name);
    int32_t SetGroupCompact(const char* group, int32_t flag);
    int32_t CountGroups() const { return static_cast<int32_t>(groups_.size()); }
    int32_t GroupBarHeight() const { return groups_.size() >= 2 ? kToolboxGroupBarHeight : 0; }

    // Layout for a toolbox of the given size.
    std::vector<ToolboxTabLayout> TabLayouts(ToolboxSize size);
    ToolboxTabLayout GroupButtonLayout(ToolboxSize size, int32_t index) const;
    RectValue TabStripRect(ToolboxSize size);

    void Paint(PixWindowRec* px, ToolboxSize size, RectValue clip);
    void PaintGroupBar(PixWindowRec* px, ToolboxSize size, RectValue clip);
    RectValue RefreshTabs(ToolboxSize size);
    int32_t ClickAt(ToolboxSize size, PointValue p);
    std::string ToolTipAt(ToolboxSize size, PointValue p);
    // The group hit by the point in the group bar, or null.
    CConfigGroup* GroupAt(ToolboxSize size, PointValue p);
    int32_t GroupMenuAt(void* window, ToolboxSize size, PointValue p);
    void MenuCommand(const char* argument);
    // The outline of the toolbox: the tab strip ends in a chamfer below the last tab.
    std::vector<PointValue> ShapePolygon(ToolboxSize size);
    // Sets the outline as the window region of "ToolboxControl".
    void UpdateShape();
    void RefreshAllToolboxes();

private:
    std::vector<CConfigGroup*> groups_;
};

// The size of "ToolboxControl" now ({0, 0} without it).
ToolboxSize GetToolboxControlSize();
