// Autosave: while the drawing has changes not yet autosaved, a copy of it is written into the
// autosave folder at a fixed interval, as "<name>.zr~" (newest) and "<name>.zr~1", "<name>.zr~2"
// ... (older ones), one numbering for all drawings. A run that ends without its orderly end
// leaves its session mark in the folder; the next start then offers the newest copy.
//
// Only files named "*.zr~" or "*.zr~N" that are drawing files are ever renamed or deleted in the
// folder. The new copy is written completely, as "<name>.zr~new", before the older copies move
// up, so a failed write loses none of them; it keeps the drawing's autosave-pending flag and
// shows one status-line warning. A run killed after the older copies moved up leaves its newest
// copy under that name: the next renumbering lists it as the newest copy, and a start offers it.
// Staging files that are no whole drawing are removed once they are stale.
#pragma once

#include <cstddef>
#include <cstdint>

struct strseq;

// What autosave asks of the current drawing, the drag, the renderer, undo, pricing and the file
// dialog. Nothing there: nothing is pending, nothing dragged or rendered, no undo running, no
// recalculation to interrupt, and the open-copy command uses the plain file dialog.
struct AutoSaveHooks {
    int32_t (*isAutoSavePending)();
    void (*setAutoSavePending)(int32_t pending);
    int32_t (*isDragging)();
    int32_t (*isRendering)();
    int32_t (*isUndoing)();
    void (*interruptPriceRecalc)();
    // The file dialog with preview: path holds the preselected file (260 bytes) and receives the
    // chosen one; answers 0 when cancelled.
    int32_t (*chooseFile)(char* path, int32_t* filterIndex, const char* initialFolder);
    // A recovered copy takes the name of the drawing it was written for (its full path), so
    // that Save writes that file, and shows its price at once.
    void (*nameDrawing)(const char* path);
    void (*recalcPrice)();
};
// Fills the slots that are set in hooks; the others keep what they had.
void SetAutoSaveHooks(const AutoSaveHooks& hooks);
void ResetAutoSaveHooks();
const AutoSaveHooks& GetAutoSaveHooks();

// Settings: the preferences "ZR" AutoSaveActive, AutoSaveDuration (minutes), AutoSaveMaxFiles.
// LoadAutoSavePrefs also looks for the session mark of a run that did not end in order.
void LoadAutoSavePrefs();
void StartAutoSave(int32_t minutes);
void StopAutoSave();
int32_t IsAutoSaveActive();
int32_t GetAutoSaveMinutes();
// 1 while a copy is written.
int32_t IsAutoSaving();
int32_t HasAutoSaveFile();
// The main window's command: the file dialog with the newest copy chosen, then the load.
void OpenAutoSaveFile();
void FreeAutoSaveList();

char* GetAutoSaveDir(char* buffer, size_t size);
// "<folder>/<base>.zr~" for number 0, "<folder>/<base>.zr~<number>" otherwise; folder may be null.
char* MakeAutoSaveFileName(char* buffer, size_t size, const char* folder, const char* base,
                           int32_t number);
// 1 when the name ends in ".zr~" or ".zr~" and digits after a non-empty base; number receives
// the digits' value (0 without digits).
int32_t IsAutoSaveCopyName(const char* name, int32_t* number);

// The timer callback: the delay in milliseconds until its next call.
int32_t AutoSaveTimer();
// Writes a copy of the current drawing now; 1 when it was written.
int32_t DoAutoSave();
int32_t WriteAutoSave(const char* base);
// The copies' base names, newest first (index = copy number); renumbers the folder on first use.
strseq* GetAutoSaveList();
void RotateAutoSaveFiles();

// Recovery after a run that did not end in order: offered when that run's session mark is there
// and the newest copy was written during that run (not before it started).
int32_t ShouldOfferAutoSaveRecovery(int32_t markFound, int64_t markTime, int32_t copyReadable,
                                    int64_t copyTime);
// 1 when LoadAutoSavePrefs found a copy to offer.
int32_t IsAutoSaveRecoveryPending();
// Asks the user and, when agreed, opens the newest copy; answers 1 when it was opened.
int32_t OfferAutoSaveRecovery();
// Opens the newest copy as the current drawing (changed, not yet saved); 1 when it was loaded.
int32_t RecoverAutoSaveCopy();
// The orderly end: the session mark goes and the copy list is dropped (a quit callback).
void EndAutoSaveSession();
// The developer's release at program end: timer, list, flags and hooks back to empty.
void FreeAutoSave();
