// Batch autoload: a developer tool that opens every drawing of a folder in turn, optionally
// renders it in 3D, recalculates its prices and saves and reloads a copy, and writes what
// happened with timings to "Auto load log.txt" and "Auto load log.xml" in the home folder.
// It takes only the drawing files that the folder listing finds; no path comes from a file's
// content. While it runs, notices are answered without being shown.
#pragma once

#include <cstdint>
#include <string>

struct strseq;

void AutoLoadFolder(const char* folder, int32_t subfolders, int32_t saveReload, int32_t render3D,
                    int32_t calcPrices);
// Every regular file of the folder (and, with the flag, of its subfolders, depth first) whose
// name ends in ".zr" and is longer than that.
void ListDrawings(strseq* list, const char* folder, int32_t subfolders);
int32_t IsAutoLoadRunning();

void OpenAndLog(const char* path);
void Render3DAndLog(int32_t flag);
void CalcPricesAndLog(int32_t flag);
void SaveTempAndLog(const char* path);
void LogComponents();
void LogElapsed(double milliseconds);
// The text LogElapsed logs after "Auto loading of drawings took".
std::string FormatElapsed(double milliseconds);

// What the batch asks of the layers above the kernel: rendering the 3D view with Gouraud shading
// and closing its windows, recalculating the price at once, and showing the XML log at the end.
// Unset: 3D and prices are logged as not available, and the log is shown with the explorer.
struct AutoLoadHooks {
    void (*render3D)();
    void (*recalcPrice)();
    void (*showLog)(const char* xmlPath);
};
void SetAutoLoadHooks(const AutoLoadHooks& hooks);
const AutoLoadHooks& GetAutoLoadHooks();
