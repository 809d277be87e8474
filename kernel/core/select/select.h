// Shared services of the toolbox select entries: the refresh of a toolbox page's entries (now,
// or when the page is next shown), the refresh registry of entries that depend on outside
// settings, the cancel of a pending insertion, the toolbox look flag with the frame default of
// the entries, and the projection context of the 2.5D drawings.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

// The map of model points (x, y, z) onto the drawing plane: two rows and an offset, with the
// oblique factors that pull the depth row into the screen rows.
struct ProjectionContext {
    double ox, oy;
    double xx, xy, xz;
    double yx, yy, yz;
    double x0, y0;
};

constexpr double kProjectionOblique = 0.4596194077712559;  // 0.65 / sqrt(2)

// The one context the product packages' geometry builders share.
ProjectionContext* GetProjectionContext();
// A context as the shared one starts: rotation (0, 0, 0), both factors 0.65 / sqrt(2).
ProjectionContext InitialProjectionContext();
ProjectionContext* SetProjectionRotation(ProjectionContext* c, double a, double b, double cAngle);
ProjectionContext* SetProjectionOffset(ProjectionContext* c, double x, double y, double z);
PointValue* ProjectPoint(PointValue* out, double x, double y, double z, const ProjectionContext* c);
// The model point with z = 0 that projects onto (u, v); (0, 0) when the map cannot be inverted.
PointValue* UnprojectPoint(PointValue* out, double u, double v, const ProjectionContext* c);

// The toolbox look: 1 (the start) hides the entries' frames until the mouse enters them.
int32_t GetToolboxLook();
int32_t GetToolboxFrameDefault();
void SetToolboxLook(int32_t flag);

// What the refresh needs of the toolbox model, the package layer and the platform, and the
// rebuild of one entry. Unset members: packages are not loading, no progress window, no page is
// active (so a refresh is only queued for the page's next show), no model to refresh, and an
// entry is not rebuilt (only reshaped and redrawn).
struct Snapper;
struct SelectRefreshHooks {
    int32_t (*isLoadingPackages)();
    int32_t (*isProgressShown)();
    const char* (*activeToolboxPkg)();
    void (*refreshToolboxModel)();
    void (*rebuildSelectEntry)(const char* page, const char* classPkg, const char* className);
    void (*rebuildSizeSelect)(Snapper* obj, const char* classPkg, const char* className);
};
void SetSelectRefreshHooks(const SelectRefreshHooks& hooks);
SelectRefreshHooks GetSelectRefreshHooks();

// The rebuild of one entry of a page: as a size-select entry when it is one, else as a select
// entry of the class package and class.
void RebuildToolboxEntry(const char* page, Snapper* obj, const char* classPkg,
                         const char* className);
void RefreshToolbox(const char* page);
void CancelSelect();

// Entries of a page that depend on outside settings, by bit flags.
void RegisterSelectRefresh(const char* page, int32_t flags, const char* className,
                           const char* classPkg);
void RefreshSelectsByFlags(const char* page, int32_t flags);
int32_t CountSelectRefreshEntries();
void DeleteSelectRefreshRegistry();
