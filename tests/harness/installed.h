// The shipped editions as tools/install.sh installs them (./run and ./test install them alike),
// started the way a new user of the installation starts them, and the texts a program draws
// found on the screen by their ink.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace harness {

enum class Edition {
    Design,  // zr.exe, "Dravik Design": the fixed user level 22
    Full,    // zrsys.exe, "Dravik System": the control panel's user level, 3 at first
};

// The installed edition for the time of a scenario, as a user who starts it for the first time
// meets it: its App Paths entry read as the installation wrote it, the folders it names, and
// until the end of the scope a fresh user: the per-user data folder (pref.dat, the log) and the
// program's own registry key are put aside at the start and back at the end, and the shared
// data files under the base folder and the catalogue's price file in the program folder, which
// a run may rewrite (a price list applied, an import), are put back as they were. The
// installation itself is left as it is: what is missing (no entry, a program other than the
// test's, no shipped data under the base folder) is told by Why(). A group of scenarios started
// with ZR_INSTALLATION (tools/wine-run) meets a copy of the build's installation of its own,
// whose programs are the build's under another name.
class Installed {
public:
    // The program the tests were started with (the build's zr.exe): the installation must be
    // the one of that folder.
    Installed(Edition edition, const std::string& builtProgram);
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    bool Ok() const { return why_.empty(); }
    const std::string& Why() const { return why_; }
    Edition Which() const { return edition_; }
    // "zr.exe" or "zrsys.exe".
    std::string ExeName() const;
    // The program's name as its title shows it: "Dravik Design" or "Dravik System".
    std::string ProductName() const;
    const std::string& Exe() const { return exe_; }
    const std::string& Home() const { return home_; }          // ZR_HOME
    const std::string& Base() const { return base_; }          // ZR_BASE
    const std::string& DataHome() const { return dataHome_; }  // ZR_DATHOME
    // <base>\zrdat\<login name>, as the program forms it.
    std::string UserDataDir() const;
    // The program started as from its shortcut, in its own folder.
    Process Launch(const std::vector<std::string>& args = {}) const;
    // Also put back at the end as they are now: a file's bytes (removed when it did not exist);
    // what a folder holds, what it did not hold removed (the folder too when it did not exist),
    // with bytes also its files' bytes. For a scenario that writes into the installation itself.
    void KeepFile(const std::string& path) { Keep(path); }
    void KeepFolder(const std::string& path, bool bytes = true);

private:
    struct Kept {
        std::string path;
        bool existed = false;
        std::string bytes;
    };
    void Keep(const std::string& path);

    Edition edition_;
    std::string why_, exe_, home_, base_, dataHome_, asideDir_, asideKey_;
    std::vector<Kept> kept_;
    struct KeptFolder {
        std::string path;
        bool existed = false;
        std::vector<std::string> files;  // sorted
    };
    std::vector<KeptFolder> keptFolders_;
    std::vector<std::string> dataFiles_;  // the shared data folder's files at the start
};

// The same file, also under two names (a hard or symbolic link).
bool SameFile(const std::string& a, const std::string& b);

// Where the picture shows the text as the program's toolbox and popups write it: black, not
// smoothed, in the face at one pixel height (the first of the usual heights that shows it
// anywhere), normal or bold. Each place is the box of the text's ink in the picture's
// coordinates; a place with ink in the few columns just beside it is part of a longer text and
// does not count.
std::vector<RECT> FindText(const Capture& shot, const std::string& text, bool bold = false,
                           const char* face = "Verdana");

}  // namespace harness
