// The message boxes a test's own process shows while an answerer lives: their texts, in the order
// shown, each answered with its first button (a box shown inside a call of the test's thread
// waits for an answer from another thread).
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class BoxAnswerer {
public:
    BoxAnswerer()
        : thread_([this] {
              while (!stop_) {
                  if (HWND box = FindBox()) {
                      char text[1024] = "";
                      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                      texts_.push_back(text);
                      PostMessageA(box, WM_COMMAND, IDOK, 0);
                      while (IsWindow(box) && !stop_) Sleep(10);
                  }
                  Sleep(10);
              }
          })
    {
    }
    ~BoxAnswerer()
    {
        stop_ = true;
        thread_.join();
    }
    // The texts so far; the answerer stops answering.
    std::vector<std::string> Texts()
    {
        stop_ = true;
        thread_.join();
        thread_ = std::thread([] {});
        return texts_;
    }

private:
    static HWND FindBox()
    {
        HWND found = nullptr;
        EnumWindows(
            [](HWND w, LPARAM lp) CALLBACK -> BOOL {
                DWORD pid = 0;
                char name[16] = "";
                GetWindowThreadProcessId(w, &pid);
                GetClassNameA(w, name, sizeof name);
                if (pid != GetCurrentProcessId() || !IsWindowVisible(w) ||
                    std::string(name) != "#32770")
                    return TRUE;
                *reinterpret_cast<HWND*>(lp) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    std::atomic<bool> stop_ {false};
    std::vector<std::string> texts_;
    std::thread thread_;
};
