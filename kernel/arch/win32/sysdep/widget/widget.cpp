// Widget tree (parent to children, kind and kind name per widget) and the widget registry
// (package, window and widget names joined into one key, and the key of each handle). A control
// joins the tab order of the popup it is made in.
#include "kernel/arch/win32/sysdep/widget/widget.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/widget");

namespace {

struct WidgetTree {
    // Children in the order they were entered, so that walks are repeatable.
    std::unordered_map<HWND, std::vector<HWND>> children;
    std::unordered_map<HWND, const char*> kindNames;
};

WidgetTree* gTree;
std::unordered_map<HWND, int32_t>* gKinds;

// Keys are looked up by their text as it is, without a string made for the search.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept
    {
        return std::hash<std::string_view> {}(key);
    }
};

struct WidgetRegistry {
    std::unordered_map<std::string, HWND, KeyHash, std::equal_to<>> byKey;
    std::unordered_map<HWND, std::string> keyOf;
};

WidgetRegistry* gRegistry;

}  // namespace

// ---- Widget tree ----

void ZrInitWidgetTree()
{
    if (!gTree) gTree = new WidgetTree;
    if (!gKinds) gKinds = new std::unordered_map<HWND, int32_t>;
}

void ZrExitWidgetTree()
{
    delete gTree;
    gTree = nullptr;
    delete gKinds;
    gKinds = nullptr;
}

void ZrPutChild(ZrWidget parent, ZrWidget child, const char* kindName, int32_t kind)
{
    if (!gTree) return;
    if (!parent || !child) {
        ZR_NIL_PTR("ZrPutChild");
        return;
    }
    if (parent == child)
        ZR_ERROR("ERROR", "ZrPutChild: parent %d == widget %d",
                 static_cast<int>(reinterpret_cast<intptr_t>(parent)),
                 static_cast<int>(reinterpret_cast<intptr_t>(child)));
    auto& set = gTree->children[ToHwnd(parent)];
    bool present = false;
    for (HWND h : set) present = present || h == ToHwnd(child);
    if (!present) set.push_back(ToHwnd(child));
    gTree->kindNames[ToHwnd(child)] = kindName;
    ZrPutWidgetKind(child, kind);
    // Keyboard navigation walks the controls in the order they joined the tree.
    if (!present && kind != ZR_WK_NIL && kind != ZR_WK_WINDOW && kind != ZR_WK_POPUP &&
        kind != ZR_WK_CONTROL && kind != ZR_WK_MESSAGE && kind != ZR_WK_NOTICE &&
        kind != ZR_WK_16 && kind != ZR_WK_DIVIDER)
        ZrAddToTabOrder(child);
}

void ZrDeleteChild(ZrWidget widget)
{
    if (!gTree) return;
    if (!widget) {
        ZR_NIL_PTR("ZrDeleteChild");
        return;
    }
    HWND parent = GetParent(ToHwnd(widget));
    if (!parent) zprintf("******** ZrDeleteChild nil parent\n");
    auto it = gTree->children.find(parent);
    if (it != gTree->children.end()) {
        std::erase(it->second, ToHwnd(widget));
        if (it->second.empty()) gTree->children.erase(it);
    }
    gTree->kindNames.erase(ToHwnd(widget));
    ZrRemoveWidgetKind(widget);
    ZrRemoveWidgetHandle(widget);
}

const char* ZrGetChildKindName(ZrWidget widget)
{
    if (!gTree) return nullptr;
    auto it = gTree->kindNames.find(ToHwnd(widget));
    return it == gTree->kindNames.end() ? nullptr : it->second;
}

int32_t ZrGetWidgetKind(ZrWidget widget)
{
    if (!widget || !gKinds) return ZR_WK_NIL;
    auto it = gKinds->find(ToHwnd(widget));
    return it == gKinds->end() ? ZR_WK_NIL : it->second;
}

void ZrPutWidgetKind(ZrWidget widget, int32_t kind)
{
    if (gKinds && widget) (*gKinds)[ToHwnd(widget)] = kind;
}

void ZrRemoveWidgetKind(ZrWidget widget)
{
    if (gKinds) gKinds->erase(ToHwnd(widget));
}

int ZrCountChildren(ZrWidget widget)
{
    if (!gTree) return 0;
    auto it = gTree->children.find(ToHwnd(widget));
    return it == gTree->children.end() ? 0 : static_cast<int>(it->second.size());
}

static void AddDescendants(HWND widget, HashSet* set)
{
    auto it = gTree->children.find(widget);
    if (it == gTree->children.end()) return;
    // Copy: nothing here changes the tree, but the walk must not depend on that.
    std::vector<HWND> children = it->second;
    for (HWND child : children) {
        if (IsInHashSet(set, reinterpret_cast<intptr_t>(child))) continue;
        PutHashSet(set, reinterpret_cast<intptr_t>(child));
        AddDescendants(child, set);
    }
}

HashSet* ZrGatherDescendants(ZrWidget widget)
{
    HashSet* set = NewHash(8);
    if (gTree) AddDescendants(ToHwnd(widget), set);
    return set;
}

void ZrPrintWidget(ZrWidget widget, int newline)
{
    static const char* const names[] = {"Nil",
                                        "Window",
                                        "Popup",
                                        "Control",
                                        "Message",
                                        "Button",
                                        "PanelList",
                                        "Sheet",
                                        "Canvas",
                                        "Setting",
                                        "CheckBox",
                                        "TxtField",
                                        "NumField",
                                        "Slider",
                                        "Notice",
                                        "-",
                                        nullptr,
                                        "DropDownListBox",
                                        "CChoice",
                                        "ComboBox",
                                        "TabControl",
                                        "TabControlContainer",
                                        "MultiLineMessage",
                                        "MultiLineTxtField",
                                        "DistField",
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        "Divider",
                                        nullptr,
                                        nullptr};
    int32_t kind = ZrGetWidgetKind(widget);
    const char* name = kind >= 0 && kind < 32 ? names[kind] : nullptr;
    char className[201] = "";
    GetClassNameA(ToHwnd(widget), className, sizeof className);
    zprintf("  [WIDGET ");
    if (name)
        zprintf("%s", name);
    else
        ZR_ERROR("ERROR", "Cannot print widget: %d", static_cast<int>(kind));
    zprintf(" (%s)", className);
    if (strcmp(className, "Button") == 0) {
        char text[201] = "";
        GetWindowTextA(ToHwnd(widget), text, sizeof text);
        zprintf(" '%s'", text);
    }
    zprintf(" %#x]", static_cast<unsigned>(reinterpret_cast<uintptr_t>(widget)));
    if (newline) zprintf("\n");
}

// ---- Widget registry ----

// The key: the three names run together, cut to 199 characters (the cut is reported). Joined
// by hand in a buffer of its own: lookups come by the thousand (a drawing's load asks for the
// external-files window at every texture it registers).
class WidgetKey {
public:
    WidgetKey(const char* package, const char* window, const char* name)
    {
        const size_t a = strlen(package), b = strlen(window), c = strlen(name);
        if (a + b + c < sizeof text_) {
            memcpy(text_, package, a);
            memcpy(text_ + a, window, b);
            memcpy(text_ + a + b, name, c);
            size_ = a + b + c;
            text_[size_] = 0;
        } else {
            mSafeSPrintf(text_, "%s%s%s", package, window, name);
            size_ = strlen(text_);
        }
    }
    std::string_view View() const { return {text_, size_}; }

private:
    char text_[200];
    size_t size_;
};

static std::string BuildKey(const char* package, const char* window, const char* name)
{
    return std::string(WidgetKey(package, window, name).View());
}

void ZrInitWidgetRegistry()
{
    if (!gRegistry) gRegistry = new WidgetRegistry;
}

void ZrPutWidget(const char* package, const char* window, const char* name, ZrWidget widget)
{
    if (!package || !window || !name || !widget) {
        ZR_NIL_PTR("ZrPutWidget");
        return;
    }
    if (!gRegistry) return;
    std::string key = BuildKey(package, window, name);
    gRegistry->byKey[key] = ToHwnd(widget);
    gRegistry->keyOf[ToHwnd(widget)] = key;
}

static ZrWidget Lookup(std::string_view key)
{
    auto it = gRegistry->byKey.find(key);
    return it == gRegistry->byKey.end() ? nullptr : ToWidget(it->second);
}

ZrWidget ZrGetWidget(const char* package, const char* window, const char* name)
{
    if (!gRegistry) return nullptr;
    if (!package || !window || !name) {
        ZR_NIL_PTR("ZrGetWidget");
        return nullptr;
    }
    if (ZrWidget w = Lookup(WidgetKey(package, window, name).View())) return w;
    // Climb the resource-package chain; only the package part of the key changes.
    for (const char* pkg = GetRSPkgParent(package); pkg; pkg = GetRSPkgParent(pkg)) {
        if (ZrWidget w = Lookup(WidgetKey(pkg, window, name).View())) return w;
        if (!*pkg) break;
    }
    return nullptr;
}

ZrWidget ZrGetWidgetExact(const char* package, const char* window, const char* name)
{
    if (!gRegistry) return nullptr;
    if (!package || !window || !name) {
        ZR_NIL_PTR("ZrGetWidget");
        return nullptr;
    }
    return Lookup(WidgetKey(package, window, name).View());
}

ZrWidget ZrGetWidgetByKey(const char* key)
{
    if (!gRegistry || !key) return nullptr;
    return Lookup(key);
}

const char* ZrGetWidgetKey(ZrWidget widget)
{
    if (!gRegistry) return nullptr;
    auto it = gRegistry->keyOf.find(ToHwnd(widget));
    return it == gRegistry->keyOf.end() ? nullptr : it->second.c_str();
}

void ZrRemoveWidgetHandle(ZrWidget widget)
{
    if (!gRegistry) return;
    auto it = gRegistry->keyOf.find(ToHwnd(widget));
    if (it == gRegistry->keyOf.end()) return;
    // A newer widget registered under the same name keeps its entry.
    auto forward = gRegistry->byKey.find(it->second);
    if (forward != gRegistry->byKey.end() && forward->second == ToHwnd(widget))
        gRegistry->byKey.erase(forward);
    gRegistry->keyOf.erase(it);
}

void ZrRemoveWidget(const char* package, const char* window, const char* name)
{
    if (!gRegistry || !package || !window || !name) return;
    auto it = gRegistry->byKey.find(WidgetKey(package, window, name).View());
    if (it == gRegistry->byKey.end()) return;
    HWND handle = it->second;
    gRegistry->byKey.erase(it);
    gRegistry->keyOf.erase(handle);
}

void ZrFreeWidgetRegistry()
{
    ZrFreeVisibilityConditions();
    delete gRegistry;
    gRegistry = nullptr;
}

int ZrIsToolboxControl(ZrWidget widget)
{
    ZrWidget toolbox = ZrGetWidget("ZR", "Main", "ToolboxControl");
    return toolbox && toolbox == widget ? 1 : 0;
}

namespace {

ZrWidget gMainWindow = nullptr;
int gMainLoopRunning = 0;

}  // namespace

ZrWidget ZrGetMainWindow() { return gMainWindow; }
void ZrSetMainWindow(ZrWidget window) { gMainWindow = window; }
int ZrIsMainLoopRunning() { return gMainLoopRunning; }
void ZrSetMainLoopRunning(int running) { gMainLoopRunning = running; }
void ZrClearMainLoopFlag() { gMainLoopRunning = 0; }

// ---- Window procedures and owner-draw reflection ----

static bool gReflecting;

WNDPROC ZrReplaceWndProc(HWND window, WNDPROC procedure)
{
    if (!window || !procedure) {
        ZR_NIL_PTR("ZrReplaceWndProc");
        return nullptr;
    }
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

LRESULT ZrReflectDrawItem(HWND window, DRAWITEMSTRUCT* item)
{
    if (!item || item->CtlType == ODT_MENU || item->hwndItem == window || gReflecting) return 0;
    gReflecting = true;
    LRESULT answer = SendMessageA(item->hwndItem, WM_DRAWITEM, reinterpret_cast<WPARAM>(window),
                                  reinterpret_cast<LPARAM>(item));
    gReflecting = false;
    return answer;
}

LRESULT ZrReflectMeasureItem(HWND, MEASUREITEMSTRUCT*) { return 0; }

int ZrReflectCheckBoxCommand(HWND window, int notification, int id, HWND control)
{
    if (!control || control == window || ZrGetWidgetKind(ToWidget(control)) != ZR_WK_CHECK_BOX)
        return 0;
    return SendMessageA(control, WM_COMMAND, MAKEWPARAM(id, notification),
                        reinterpret_cast<LPARAM>(control)) == 0
               ? 1
               : 0;
}

// Pixel windows know canvases and describe their window from the program's start.
[[maybe_unused]] static const bool gCanvasTestRegistered = [] {
    ZrSetPixWindowWidgetHooks(
        {[](ZrWidget window) { return ZrGetWidgetKind(window) == ZR_WK_CANVAS ? 1 : 0; },
         [](ZrWidget window) { ZrPrintWidget(window, 1); }});
    return true;
}();
