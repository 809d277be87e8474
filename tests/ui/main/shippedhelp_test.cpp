// The shipped help: every help project's pages and links stay inside its own document, the build's
// compiled documents are real compiled HTML help holding those pages, read back from their
// directory, and the Help menu's
// folders find them in every language, falling back to "default".
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/help.h"
#include "tests/support/report_capture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One help project (.hhp) of the shipped tree.
struct Project {
    fs::path file;
    std::string relFolder;  // below home/, e.g. "res/help/german"
    std::string compiled;   // the document's name
    std::string defaultTopic;
    std::set<std::string> pages;  // the [FILES] section
};

std::string Option(const std::string& text, const std::string& name)
{
    const std::string key = "\n" + name + "=";
    const size_t at = ("\n" + text).find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() - 1;
    std::string value = text.substr(from, text.find_first_of("\r\n", from) - from);
    return value;
}

std::vector<Project> ShippedProjects()
{
    std::vector<Project> projects;
    const fs::path home(ZR_SHIPPED_HOME);
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        if (entry.path().extension() != ".hhp") continue;
        Project p;
        p.file = entry.path();
        p.relFolder = fs::relative(entry.path().parent_path(), home).generic_string();
        const std::string text = ReadAll(entry.path());
        p.compiled = Option(text, "Compiled file");
        p.defaultTopic = Option(text, "Default topic");
        const size_t files = text.find("[FILES]");
        if (files != std::string::npos) {
            size_t at = text.find('\n', files);
            while (at != std::string::npos && at + 1 < text.size() && text[at + 1] != '[') {
                const size_t end = text.find('\n', at + 1);
                std::string line = text.substr(at + 1, end - at - 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!line.empty()) p.pages.insert(line);
                at = end;
            }
        }
        projects.push_back(p);
    }
    return projects;
}

// The values of every `attribute="..."` in the text.
std::vector<std::string> Attributes(const std::string& text, const std::string& attribute)
{
    std::vector<std::string> values;
    const std::string key = attribute + "=\"";
    for (size_t at = 0; (at = text.find(key, at)) != std::string::npos;) {
        at += key.size();
        values.push_back(text.substr(at, text.find('"', at) - at));
    }
    return values;
}

// The shipped projects: the English and the German help of each edition, and the Vanmor group's
// help that exists in "default" only.
TEST(ShippedHelp, ProjectsAreTheDocumentsTheHelpMenuOpens)
{
    std::set<std::string> found;
    for (const Project& p : ShippedProjects()) found.insert(p.relFolder + "/" + p.compiled);
    EXPECT_EQ(found, (std::set<std::string> {
                         "res/help/default/Velkhelp.chm", "res/help/german/Velkhelp.chm",
                         "res/help/default/Velksys.chm", "res/help/german/Velksys.chm",
                         "vanmor/res/main/help/default/QVHelp.chm"}));
}

// Each edition's document is titled with the edition's name, in its window and at the top of its
// contents: the viewer's title bar shows it.
TEST(ShippedHelp, EachEditionsDocumentCarriesItsName)
{
    const std::map<std::string, std::string> titles = {
        {"res/help/default/Velkhelp.chm", "Dravik Design Help"},
        {"res/help/german/Velkhelp.chm", "Dravik Design Hilfe"},
        {"res/help/default/Velksys.chm", "Dravik System Help"},
        {"res/help/german/Velksys.chm", "Dravik System Hilfe"}};
    int seen = 0;
    for (const Project& p : ShippedProjects()) {
        const auto wanted = titles.find(p.relFolder + "/" + p.compiled);
        if (wanted == titles.end()) continue;
        SCOPED_TRACE(wanted->first);
        ++seen;
        const std::string text = ReadAll(p.file);
        EXPECT_EQ(Option(text, "Title"), wanted->second);
        EXPECT_NE(text.find("main=\"" + wanted->second + "\","), std::string::npos) << text;
        const std::string contents = ReadAll(p.file.parent_path() / Option(text, "Contents file"));
        EXPECT_NE(contents.find("value=\"" + wanted->second + "\""), std::string::npos);
    }
    EXPECT_EQ(seen, 4);
}

// A document holds only its own folder's pages, so every link, contents entry and index entry
// must name a page of the same project; every page of the folder is in it; each language has
// the pages of "default".
TEST(ShippedHelp, EveryLinkReachesAPageOfItsOwnDocument)
{
    std::map<std::string, std::set<std::string>> pagesOf;  // by document name and language
    int links = 0;
    for (const Project& p : ShippedProjects()) {
        SCOPED_TRACE(p.file.string());
        const fs::path folder = p.file.parent_path();
        ASSERT_FALSE(p.compiled.empty());
        EXPECT_TRUE(p.pages.count(p.defaultTopic)) << p.defaultTopic;
        std::set<std::string> htmlInFolder;
        for (const auto& doc : fs::directory_iterator(folder))
            if (doc.path().extension() == ".html")
                htmlInFolder.insert(doc.path().filename().string());
        EXPECT_EQ(p.pages, htmlInFolder);
        for (const auto& doc : fs::directory_iterator(folder)) {
            const std::string ext = doc.path().extension().string();
            std::vector<std::string> targets;
            if (ext == ".html") targets = Attributes(ReadAll(doc.path()), "href");
            if (ext == ".hhc" || ext == ".hhk") {
                // <param name="Local" value="page.html">
                const std::string text = ReadAll(doc.path());
                for (size_t at = 0; (at = text.find("name=\"Local\"", at)) != std::string::npos;) {
                    const std::string rest = text.substr(at, text.find('>', at) - at);
                    targets.push_back(Attributes(rest, "value").at(0));
                    ++at;
                }
                EXPECT_FALSE(targets.empty()) << doc.path().string();
            }
            for (const std::string& target : targets) {
                if (target.find(':') != std::string::npos) continue;  // an address elsewhere
                ++links;
                EXPECT_TRUE(p.pages.count(target))
                    << doc.path().filename().string() << " links to " << target;
            }
        }
        pagesOf[p.compiled + "/" + fs::path(p.relFolder).filename().string()] = p.pages;
    }
    EXPECT_GT(links, 0);
    EXPECT_EQ(pagesOf["Velkhelp.chm/german"], pagesOf["Velkhelp.chm/default"]);
    EXPECT_EQ(pagesOf["Velksys.chm/german"], pagesOf["Velkhelp.chm/german"]);
    EXPECT_EQ(pagesOf["Velksys.chm/default"], pagesOf["Velkhelp.chm/default"]);
}

uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// A variable-length number of the directory: seven bits a byte, most significant first.
uint64_t EncInt(const std::string& bytes, size_t* at)
{
    uint64_t v = 0;
    for (int i = 0; i < 10 && *at < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[(*at)++]);
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) return v;
    }
    *at = std::string::npos;
    return 0;
}

// The directory of a compiled document: each stored file's name and its length before
// compression. Empty when the directory is not well formed.
std::map<std::string, uint64_t> Directory(const std::string& bytes)
{
    std::map<std::string, uint64_t> files;
    const uint32_t dir = Le32(bytes, 0x48);
    if (bytes.size() < dir + 0x54 || bytes.compare(dir, 4, "ITSP") != 0) return files;
    const uint32_t headerLength = Le32(bytes, dir + 8);
    const uint32_t chunkSize = Le32(bytes, dir + 0x10);
    const uint32_t chunks = Le32(bytes, dir + 0x2c);
    int32_t chunk = static_cast<int32_t>(Le32(bytes, dir + 0x20));
    for (uint32_t walked = 0; chunk >= 0 && walked <= chunks; ++walked) {
        const size_t start = dir + headerLength + size_t(chunk) * chunkSize;
        if (start + chunkSize > bytes.size() || bytes.compare(start, 4, "PMGL") != 0) return {};
        const size_t end = start + chunkSize - Le32(bytes, start + 4);
        for (size_t at = start + 0x14; at < end;) {
            const uint64_t nameLength = EncInt(bytes, &at);
            if (at == std::string::npos || at + nameLength > end) return {};
            const std::string name = bytes.substr(at, nameLength);
            at += nameLength;
            EncInt(bytes, &at);  // section
            EncInt(bytes, &at);  // offset
            const uint64_t length = EncInt(bytes, &at);
            if (at == std::string::npos) return {};
            files[name] = length;
        }
        chunk = static_cast<int32_t>(Le32(bytes, start + 0x10));
    }
    return files;
}

// The build's documents: the compiled HTML help signature, and a directory that lists every page
// at its full length.
TEST(ShippedHelp, CompiledDocumentsHoldEveryPage)
{
    for (const Project& p : ShippedProjects()) {
        const fs::path document = fs::path(ZR_INSTALL_DIR) / p.relFolder / p.compiled;
        SCOPED_TRACE(document.string());
        const std::string bytes = ReadAll(document);
        ASSERT_GE(bytes.size(), 0x60u) << "no compiled document";
        // The file header: signature, version 3, its own length, then the directory's place,
        // which starts with the directory signature.
        EXPECT_EQ(bytes.substr(0, 4), "ITSF");
        EXPECT_EQ(Le32(bytes, 4), 3u);
        EXPECT_EQ(Le32(bytes, 8), 0x60u);
        const uint32_t directory = Le32(bytes, 0x48);  // low half of a 64-bit offset
        EXPECT_EQ(Le32(bytes, 0x4c), 0u);
        ASSERT_LT(directory + 4, bytes.size());
        EXPECT_EQ(bytes.substr(directory, 4), "ITSP");
        const std::map<std::string, uint64_t> files = Directory(bytes);
        ASSERT_FALSE(files.empty()) << "no readable directory";
        // Every page, whole; the contents and index the viewer shows beside them.
        for (const std::string& page : p.pages) {
            ASSERT_TRUE(files.count("/" + page)) << page;
            EXPECT_EQ(files.at("/" + page), fs::file_size(p.file.parent_path() / page)) << page;
        }
        EXPECT_TRUE(files.count("/#SYSTEM"));
        const std::string stem = fs::path(p.compiled).stem().string();
        EXPECT_TRUE(files.count("/" + stem + ".hhc") || files.count("/#TOCIDX")) << stem;
    }
}

// The Help menu's folders under the installation folder: each language's own document, and the
// document shipped only in "default" opened for any language without a notice.
class ShippedHelpOpen : public ReportCapture {
protected:
    ShippedHelpOpen() : ReportCapture("shippedhelp") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        savedLanguage_ = GetRsLanguage() ? GetRsLanguage() : "";
        Opened().clear();
        ZrShellOpenHooks hooks {};
        hooks.open = [](const char* target, int) {
            Opened().push_back(target);
            return 1;
        };
        ZrSetShellOpenHooks(hooks);
    }
    void TearDown() override
    {
        ZrSetShellOpenHooks({});
        SetRsLanguage(savedLanguage_.c_str());
        ReportCapture::TearDown();
    }
    static std::vector<std::string>& Opened()
    {
        static std::vector<std::string> opened;
        return opened;
    }

private:
    std::string savedLanguage_;
};

TEST_F(ShippedHelpOpen, EachLanguageFindsItsDocument)
{
    const struct {
        const char* folder;
        const char* document;
        const char* language;
        const char* opened;  // the sub-folder whose document opens
    } cases[] = {
        {"res/help", "Velkhelp.chm", "default", "default"},
        {"res/help", "Velkhelp.chm", "german", "german"},
        {"res/help", "Velksys.chm", "default", "default"},
        {"res/help", "Velksys.chm", "german", "german"},
        {"vanmor/res/main/help", "QVHelp.chm", "german", "default"},
        {"vanmor/res/main/help", "QVHelp.chm", "default", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.language);
        Opened().clear();
        SetRsLanguage(c.language);
        const std::string folder = std::string(ZR_INSTALL_DIR) + "/" + c.folder;
        ShowHelpFile(folder.c_str(), c.document);
        ASSERT_EQ(Opened().size(), 1u) << "a notice instead of the document";
        EXPECT_EQ(Opened()[0], folder + "/" + c.opened + "/" + c.document);
        EXPECT_TRUE(fs::is_regular_file(Opened()[0]));
    }
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
