// The tag writer, the autoload log, listener sets and folder listings.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/core/listener.h"
#include "kernel/custom/folderlist.h"
#include "kernel/custom/tagwriter.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads in binary mode so line ends reach the comparison untranslated; the expected strings hold
// bare "\n", matching the "wb" mode the logs are written with.
std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TagWriter, WritesIndentedTags)
{
    TempDir dir("tags");
    auto path = dir.path() / "log.xml";
    FILE* file = fopen(path.string().c_str(), "wb");
    TagWriter writer;
    InitTagWriter(&writer)->file = file;
    TagOpen(&writer, "load");
    TagNewline(&writer);
    TagIndentMore(&writer);
    TagOpen(&writer, "file");
    TagIndentMore(&writer);
    TagPrintf(&writer, "%s", "a.zr");
    TagIndentLess(&writer);
    TagClose(&writer, "file");
    TagNewline(&writer);
    TagEmpty(&writer, "done");
    TagNewline(&writer);
    TagIndentLess(&writer);
    TagClose(&writer, "load");
    // Closing flushes the buffered output; reading the path before this could find the file short
    // or empty.
    fclose(file);
    EXPECT_EQ(Slurp(path), "<load>\n\t<file>a.zr\t</file>\n\t<done />\n</load>");
}

TEST(AutoLoadLog, WritesOnlyWhileActive)
{
    TempDir dir("autoload");
    auto textPath = dir.path() / "load.log", xmlPath = dir.path() / "load.xml";
    FILE* text = fopen(textPath.string().c_str(), "wb");
    FILE* xml = fopen(xmlPath.string().c_str(), "wb");
    AutoLoadLog("before", 1, "Notice");
    StartAutoLoadLog(text, xml);
    EXPECT_EQ(IsAutoLoadLogging(), 1);
    // A second argument of 1 ends the entry with a newline in both files, and 0 leaves the line
    // open, so "tail" has none. The third argument shows up only in the XML file, as the tag name.
    AutoLoadLog("Disk full", 1, "Notice");
    AutoLoadLog("tail", 0, "Error");
    StopAutoLoadLog();
    AutoLoadLog("after", 1, "Notice");
    fclose(text);
    fclose(xml);
    EXPECT_EQ(Slurp(textPath), "Disk full\ntail");
    EXPECT_EQ(Slurp(xmlPath), "<Notice>Disk full</Notice>\n<Error>tail</Error>");
    EXPECT_EQ(IsAutoLoadLogging(), 0);
}

std::vector<std::string> gHeard;
void HearA(void* argument, void* data)
{
    // The first parameter is what CallListeners was given and the second is what was registered
    // with the function, hence "A:reloaded:one".
    gHeard.push_back(std::string("A:") + static_cast<const char*>(argument) + ":" +
                     static_cast<const char*>(data));
}
void HearB(void* argument, void*)
{
    gHeard.push_back(std::string("B:") + static_cast<const char*>(argument));
}

TEST(ListenerSet, PairsAreCountedAndCalledOnce)
{
    gHeard.clear();
    char one[] = "one", two[] = "two", event[] = "reloaded";
    ListenerSet* set = NewListenerSet();
    AddListener(set, one, &HearA);
    AddListener(set, one, &HearA);  // the same pair twice: one call, two removals
    AddListener(set, two, &HearA);
    AddListener(set, one, &HearB);
    AddListener(set, one, nullptr);  // kept, never called
    CallListeners(set, event);
    // Sorted so that the check doesn't depend on the order in which listeners are called.
    std::sort(gHeard.begin(), gHeard.end());
    EXPECT_EQ(gHeard,
              (std::vector<std::string> {"A:reloaded:one", "A:reloaded:two", "B:reloaded"}));
    // Takes the pair's count from 2 to 1, so the next round still makes three calls; the second
    // removal ends the pair and the third finds nothing.
    EXPECT_EQ(RemoveListener(set, one, &HearA), 1);
    gHeard.clear();
    CallListeners(set, event);
    EXPECT_EQ(gHeard.size(), 3u);
    EXPECT_EQ(RemoveListener(set, one, &HearA), 1);
    EXPECT_EQ(RemoveListener(set, one, &HearA), 0);
    // Both halves are registered, but never together, so there is no such pair to remove.
    EXPECT_EQ(RemoveListener(set, two, &HearB), 0);
    gHeard.clear();
    CallListeners(set, event);
    EXPECT_EQ(gHeard.size(), 2u);
    DeleteListenerSet(set);
}

TEST(FolderList, ListsFilesAndCountsDrawings)
{
    TempDir dir("folders");
    auto touch = [&](const std::string& name) {
        std::filesystem::create_directories((dir.path() / name).parent_path());
        std::ofstream(dir.path() / name) << "x";
    };
    touch("b.zr");
    touch("A.ZR");
    touch("notes.txt");
    touch("sub/c.zr");
    touch("sub/deep/d.zr");
    touch(".hidden/e.zr");
    std::string root = dir.text();
    for (char& c : root)
        if (c == '\\') c = '/';

    strseq* flat = NewStrSeq(4);
    ListFolderFiles(flat, root.c_str(), 0);
    std::vector<std::string> names;
    // Both bounds are inclusive. Cutting root.size() + 1 characters drops the folder and the slash
    // after it.
    for (int i = flat->first; i <= flat->last; ++i)
        names.push_back(std::string(flat->cells[i]).substr(root.size() + 1));
    // Names in lower case, the hidden folder left out, the subfolder listed as a path.
    EXPECT_EQ(names, (std::vector<std::string> {"a.zr", "b.zr", "notes.txt", "sub"}));
    DeleteStrSeq(flat);

    // Without subfolders this counts b.zr and A.ZR, as the extension matches in either case; with
    // them, sub/c.zr and sub/deep/d.zr make four.
    EXPECT_EQ(CountDrawingFiles(root.c_str(), 0), 2);
    EXPECT_EQ(CountDrawingFiles(root.c_str(), 1), 4);  // .hidden/e.zr is not among them
    EXPECT_EQ(CountDrawingFiles((root + "/missing").c_str(), 1), 0);
    for (const char* name : {" x", "/x", "\\x", ".x"}) EXPECT_EQ(IsListableName(name), 0) << name;
    EXPECT_EQ(IsListableName("x"), 1);
}

}  // namespace
