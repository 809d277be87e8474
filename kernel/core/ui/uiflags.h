// Flags of the user interface kept in memory and saved with the common control-panel
// preferences (count prices, custom save and open, toolbox auto-hide, toolbox flat style), and
// the toolbox auto-hide: the toolbox "ToolboxControl" of the main window slides out to the left
// leaving its strip, slides back in when the pointer rests on the strip, and out again once the
// pointer has left it.
#pragma once

#include <cstdint>

// What the toolbox model and the toolbox entries offer; registered by the toolbox model. Unset
// entries: a 32-pixel strip, no layout, no frame rule, no redraw.
struct ToolboxModelHooks {
    int32_t (*GetToolboxStripWidth)();
    void (*LayoutToolbox)();
    void (*PutToolboxFlatStyle)(int32_t flat);
    void (*RedrawToolboxView)();
};
void SetToolboxModelHooks(const ToolboxModelHooks& hooks);

int32_t IsPriceCounted();
void SetPriceCounted(int32_t flag);
int32_t GetCustomSaveOpen();
void PutCustomSaveOpen(int32_t flag);
int32_t GetAutoHideToolbox();
void ApplyToolboxAutoHide(int32_t flag);
int32_t GetToolboxFlatStyle();
// 1 when stored, 0 when nothing changed or the toolbox does not exist yet.
int32_t SetToolboxFlatStyle(int32_t flag);

// The toolbox model lays the toolbox window out again (its control changed its size).
void RelayoutToolbox();
int32_t IsToolboxShown();
void ShowHiddenToolbox();
void RefreshToolboxAutoHide();
void SlideToolbox(int32_t shown);
int32_t GetToolboxEdge();
int32_t GetToolboxHiddenX();
int32_t IsMouseOverToolbox();
int32_t IsMouseInToolboxEdge();
void ToolboxMouseEntered();
void ScheduleToolboxHide();
void ToolboxAfterEvent();
int32_t ToolboxAutoHideTick();

// The moves a slide in from x makes before the toolbox is put at 0 (the positions it passes).
int32_t CountToolboxSlideMoves(int32_t fromX, int32_t* lastX);
// Back to the initial values (tests).
void ResetUserInterfaceFlags();
