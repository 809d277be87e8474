// A message box or system dialog of this process answered from a thread of its own while it runs
// its loop: the first visible one (of that caption, when one is given) gets the text typed into
// its edit field (when one is given, as a file chooser's name) and the button of that label
// pressed (its label compared without case: "Ok" shows as "OK" where the kernel's texts are
// loaded); its text is kept, so that a test can tell which notice it was.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class NoticeAnswerer {
public:
    explicit NoticeAnswerer(std::string label, std::string caption = "", std::string typed = "")
        : label_(std::move(label)),
          caption_(std::move(caption)),
          typed_(std::move(typed)),
          thread_([this] {
              for (int i = 0; i < 800 && !found_ && !stop_; i++) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(25));
                  EnumWindows(&Visit, reinterpret_cast<LPARAM>(this));
              }
              done_ = true;
          })
    {
    }
    ~NoticeAnswerer() { Found(); }
    // Waits for the box (20 s at most). The caller's windows go on answering meanwhile: the
    // watch asks them for their texts.
    bool Found()
    {
        while (!done_) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (thread_.joinable()) thread_.join();
        return found_;
    }
    // After the call that would have shown the box has returned: whether one was answered.
    bool Stop()
    {
        stop_ = true;
        return Found();
    }
    // The box's text (empty until one was answered).
    std::string Text()
    {
        Found();
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

private:
    static std::string Plain(const char* text)
    {
        std::string plain;
        for (const char* c = text; *c; c++)
            if (*c != '&') plain += *c;
        return plain;
    }
    // The window's descendants of that class (a file chooser nests its controls).
    static std::vector<HWND> Descendants(HWND w, const char* className)
    {
        struct Search {
            const char* name;
            std::vector<HWND> found;
        } search {className, {}};
        EnumChildWindows(
            w,
            [](HWND child, LPARAM data) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                char name[32] = "";
                GetClassNameA(child, name, sizeof name);
                if (_stricmp(name, s->name) == 0) s->found.push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static BOOL CALLBACK Visit(HWND w, LPARAM self)
    {
        auto* a = reinterpret_cast<NoticeAnswerer*>(self);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        char name[64] = "", caption[128] = "";
        // Only boxes are asked for their texts, which they answer from their own loop.
        GetClassNameA(w, name, sizeof name);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || std::string(name) != "#32770")
            return TRUE;
        GetWindowTextA(w, caption, sizeof caption);
        if (!a->caption_.empty() && caption != a->caption_) return TRUE;
        std::string text;
        for (HWND t = FindWindowExA(w, nullptr, "Static", nullptr); t;
             t = FindWindowExA(w, t, "Static", nullptr)) {
            char line[1024] = "";
            GetWindowTextA(t, line, sizeof line);
            text += line;
        }
        for (HWND b : Descendants(w, "Button")) {
            char label[64] = "";
            GetWindowTextA(b, label, sizeof label);
            if (!IsWindowVisible(b) || _stricmp(Plain(label).c_str(), a->label_.c_str()) != 0)
                continue;
            if (!a->typed_.empty()) {
                const std::vector<HWND> edits = Descendants(w, "Edit");
                if (edits.empty()) return TRUE;
                SendMessageA(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a->typed_.c_str()));
            }
            {
                std::lock_guard<std::mutex> lock(a->mutex_);
                a->text_ = text;
            }
            a->found_ = true;
            PostMessageA(b, BM_CLICK, 0, 0);
            return FALSE;
        }
        return TRUE;
    }
    std::string label_, caption_, typed_;
    std::mutex mutex_;
    std::string text_;
    std::atomic<bool> found_ {false}, stop_ {false}, done_ {false};
    std::thread thread_;
};
