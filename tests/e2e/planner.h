// Driving the planner probe (the real program with the tests' package) as a user does: its
// toolbox and drawing, objects found by their fill colour in pictures, and the real pointer and
// keyboard.
#pragma once

#include "tests/e2e/e2e.h"
#include "tests/harness/inproc.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace planner {

// The toolbox: the main window's tall control (the strip of buttons above it is low). The page
// is shown once the packages are loaded, just after the main window appears: waits up to 10 s.
HWND Toolbox(HWND window);

// The toolbox's page in a picture of the toolbox: the tab strip at its right (32 pixels and the
// frame line left of it) cut off, since the frame runs down the whole toolbox and would join
// every row of the page's ink into one.
harness::Capture PageOf(const harness::Capture& toolbox);

// The toolbox's page once its paint has settled: two pictures a moment apart alike. A page caught
// while it is painted lacks its last captions, and a finder counting them from the end then takes
// an entry of the caption before.
bool SettledPageOf(HWND toolbox, harness::Capture* page);

// The page the main window's toolbox shows (PageOf), to tell the next one from; empty when it
// shows none.
harness::Capture PageShown(HWND window);

// Waits until the toolbox shows a page other than the one in the picture (PageShown), its paint
// settled; answers whether it did.
bool NewPageSettled(HWND window, const harness::Capture& was, DWORD timeoutMs = 15000);

// The window's picture once two taken a moment apart are alike: its paint has settled.
harness::Capture Still(HWND window, DWORD timeoutMs = 15000);

// The window's picture once nothing is left to paint in it and two pictures a moment apart are
// alike: a program kept from the processor leaves a paint waiting longer than the moment.
harness::Capture Painted(HWND window, DWORD timeoutMs = 60000);

// The drawing canvas; the toolbox lies over its left part.
HWND Drawing(HWND window);

// The objects of that fill colour (0x00RRGGBB) right of a column: runs of columns holding it,
// each with its row span, in the window's coordinates.
std::vector<RECT> ColourBlocks(const harness::Capture& c, unsigned colour, int fromColumn = 0);

RECT ToScreen(HWND window, RECT r);

POINT Centre(const RECT& r);

bool Overlap(const RECT& a, const RECT& b);

// The pointer moved there and seen there, and the program's last news of it. Under Wine the
// display answers a warp of the pointer by one more move at the pointer's previous place, which
// comes to the program after the move itself: a program that took it as news would see the
// pointer go back. So once the display has answered (the pointer's place, asked again after more
// than 0.1 s, comes from the display) and the program has taken in what it sent (it has answered
// a message), the pointer is put there once more, where it already is, so that this move comes
// last. Twice: a program kept busy until the message may take the echo in only after the first.
bool PointTo(int x, int y);

// Waits until the program has taken the release of a press on a canvas, which holds the pointer
// from the press to the release. A key posted to the program is taken before input still in
// its queue: an Escape posted before the release was taken would end the drag or the click.
// Answers at once when no canvas holds the pointer (nothing pressed, or a menu that tracks).
void WaitForRelease(POINT at, DWORD timeoutMs = 10000);

// Waits until the program has taken a press of the left button on a canvas: the canvas holds the
// pointer then, or the press opened a window of its own (a dialog takes the pointer away). False
// when it has not by the time; true at once off a canvas.
bool WaitForPress(POINT at, DWORD timeoutMs = 60000);

// The left button pressed at the point to start a drag, the pointer brought there first, and
// taken: a canvas holds the pointer from the press (WaitForPress; the failure added when it does
// not). A toolbox's entry or a title bar shows no such sign of the press, and is given a moment.
void PressForDrag(POINT from);

// The same wait after a press already sent at the point, for a press that must not be preceded
// by a move (a move under Wine drops the modifier keys the test holds).
void PressTaken(POINT from);

// A left click on a canvas taken by the program before this returns: the release is sent once
// the press was taken, and waited for. A key posted afterwards cannot overtake the click.
void ClickTaken(POINT p);

// The window's thread back in its message loop: it has answered a message. Input and commands
// taken before are done then, unless they wait in a loop of their own.
bool Answers(HWND window, DWORD timeoutMs = 30000);

// The program ready for the user's input: its toolbox page shown and the drawing's parts of the
// status bar filled, which come once the packages are loaded, and its main loop answering a
// message. Waits up to the time.
bool TakesInput(HWND window, DWORD timeoutMs = 60000);

// A click (left or right) where the pointer rests.
void ClickAt(POINT p, bool right = false);

// The pointer brought to the point from its upper left, as a hand brings it, and a left click
// there.
void ClickFromAbove(POINT p);

// A drag with the left button from one point to another in small steps, each seen by the
// program's pointer before the next, let go once the program has answered and the end is the
// last place of the pointer it was given (the system's history of moves shows no echo of a
// step after it; it is pointed there again while one comes).
void DragFromTo(POINT from, POINT to);

// Waits until the end of a drag is the last place the program was given of the drag's points
// (the system's history of moves shows none of the others after it), pointing there again
// while one comes; false, with the failure added, when it does not come.
bool EndedAt(POINT to, const std::vector<POINT>& way);

// The same drag, the moves sent once the program has taken the press and the drag over once it
// has taken the release.
void DragTaken(POINT from, POINT to);

// The window dragged by its title bar until its top left corner stands at the point (screen), as
// a user moves a window: true once it stands there.
bool DragWindowTo(HWND window, POINT topLeft);

// The process's visible popup that covers one of the points (screen), null when none does: a
// window kept in front of the plan takes a drop let go on it.
HWND PopupOverPoints(DWORD pid, const std::vector<POINT>& points);

// The process's visible popups that cover one of the points dragged by their title bars down to
// the screen's bottom, where only the top of their title bar shows, as a user pushes a window out
// of the way of the plan. True once none covers a point.
bool DragPopupsOffPoints(DWORD pid, const std::vector<POINT>& points);

// The pixels darker than mid grey in every channel inside the rectangle (picture coordinates):
// lines, text and handles on the white drawing.
size_t InkIn(const harness::Capture& c, RECT r);

// Whether every entry of the window's menu bar is greyed, as while the program's input is blocked
// (a render or a print under way); false when it has none or does not answer.
inline bool MenuBarGreyed(HWND window) { return harness::MenuBarGreyed(window); }

// Closes the program as a user would and answers its question whether to save the changed
// drawing with "Don't save"; the program's exit code, or STILL_ACTIVE, with the failure and what
// the program shows added, when it did not end.
inline DWORD CloseWithoutSaving(const harness::Process& process, HWND window)
{
    // A program whose input is blocked (a render or a print under way, its menu bar greyed)
    // drops a close without a word: as a user does, it is closed once its menus are back.
    auto blocked = [&] { return MenuBarGreyed(window); };
    if (!harness::WaitWhileMenuBarGreyed(window))
        ADD_FAILURE() << "the program's menu bar stayed greyed for 2 minutes: closed anyway";
    PostMessageA(window, WM_CLOSE, 0, 0);
    // Until the program has taken the close: it asks, or it ends. A busy one asks late, and a
    // question left unanswered keeps it open.
    HWND question = nullptr;
    for (const DWORD start = GetTickCount();
         !question && GetTickCount() - start < 60000 &&
         WaitForSingleObject(process.handle, 0) == WAIT_TIMEOUT;)
        question = harness::WaitForDialog(process, 250);
    if (question) {
        bool answered = false;
        for (const std::string& text : harness::ButtonTexts(question))
            if (!answered && (text == "Don't save" || text == "&Don't save"))
                answered = harness::ClickButton(question, text);
        if (!answered) {
            std::string all;
            for (const std::string& text : harness::ButtonTexts(question)) all += "[" + text + "]";
            ADD_FAILURE() << "no Don't save button in " << all;
        }
    }
    const DWORD code = harness::WaitForExit(process, 30000);
    // Said in words: a bare 259 reads as the program's own exit code. A program whose input is
    // blocked (a render or a print under way) ignores a close.
    if (code == STILL_ACTIVE && WaitForSingleObject(process.handle, 0) == WAIT_TIMEOUT)
        ADD_FAILURE() << "the program did not end within 30 s of its close"
                      << (question ? " and the answer to its question" : ", and asked nothing")
                      << "; it " << (Answers(window, 5000) ? "answers" : "does not answer")
                      << (blocked() ? ", its menu bar greyed," : "") << " and shows:\n"
                      << harness::Seen(process.pid);
    return code;
}

// The part of the window's status bar that starts with the text (the price part starts with
// "Price: "), or "". The text lives in the program's memory: it is fetched into a buffer there
// and read across.
std::string StatusPartStartingWith(HWND window, DWORD pid, const std::string& start);

// A part of the window's status bar (screen), as the program lays it out; empty when unread.
RECT StatusPartRect(HWND window, DWORD pid, int part);

// The rightmost screen column of the text drawn in that part of the status bar (its dark
// pixels, as the bar shows them), or -1 when the part shows none.
int StatusPartInkRight(HWND window, DWORD pid, int part);

// Keys pressed in order and let go in reverse, as typed (e.g. {VK_CONTROL, 'Z'}). Under Wine a
// pointer event that comes late from the display resets the modifiers to the display's, which
// never sees the keys pressed here: the modifiers held go down again in one batch with each new
// key.
void Keys(std::vector<WORD> keys);

// The system's colour dialog the program opened: its custom part opened, red, green and blue
// typed in, OK; answers whether the dialog came and went.
bool ChooseSystemColour(const harness::Process& process, int red, int green, int blue);

// The fill of the test package's boxes.
constexpr unsigned kBoxColour = 0xDEC496;

// The entries the probe started with "entries" listed in that file (toolbox pixels), in screen
// coordinates by class; empty when the list did not come.
std::map<std::string, POINT> ReadEntries(const std::string& list, HWND toolbox,
                                         DWORD timeoutMs = 10000);

// A dialog's text field of several lines (a label's text), or null.
HWND MultiLineEdit(HWND dialog);

// The drop-down list right of a dialog's caption, on its line (a label dialog's "Leader" and
// "Change"), or null.
HWND ComboRightOf(HWND dialog, const std::string& caption);

}  // namespace planner
