// The tag dumps of the exchange model: the lines a developer reads, class by class.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/custom/dwgdirect/fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Dumps single objects and a whole model as text and looks for expected pieces in the result. One
// test builds a small model under a root, and a table then pairs a dump call with the fragment it
// must contain. Each call goes through DumpOf, which gives it a fresh context on a temporary file
// and returns what was written. The cases share the same objects, so a change to the model can
// affect several fragments.
class DwgDump : public QuietLogs { };

// The depth is the indentation the dump starts at: with 2, the outermost element is expected
// behind two tabs.
std::string DumpOf(const std::function<void(XmlDumpContext*)>& dump, int32_t depth = 0)
{
    TempDir dir("dwgdump");
    const std::string path = (dir.path() / "dump.txt").string();
    // Binary mode keeps each "\n" a single byte on Windows, which the multi-line fragments rely
    // on.
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    XmlDumpContext w {f, depth};
    dump(&w);
    // Closing flushes the buffered text, so it has to come before the file is read back.
    fclose(f);
    return ReadBytes(dir.path() / "dump.txt");
}

TEST_F(DwgDump, LinesOfEachClass)
{
    CRoot root;
    root.EnsureDefaults();
    // The handle is fixed at 9 because the expected text spells it out. The root list case also
    // counts on this being the sole registered application.
    auto* app = new CRegApp("DRAVIK", &root, 9);
    root.AddRegApp(app);
    auto* lt = new CLineType("Dots", "", 0.5, &root, root.NewHandle());
    lt->AddDash(0.5);
    root.AddLineType(lt);
    auto* block = new CBlock("Pair", "", CPoint3D(1, 2, 3), &root, root.NewHandle());
    root.AddBlock(block);
    // Two lines give the expected nr="2", and their line type handle must resolve to the name
    // "Dots".
    for (int i = 0; i < 2; i++)
        block->AddEntity(new CEntLine(CPoint3D(), CPoint3D(1, i, 0),
                                      root.FindLayer("0")->GetHandle(), lt->GetHandle(), block,
                                      root.NewHandle()));
    // Handles 77 and 0 are expected to resolve to no layer and no line type. The line is never
    // added to the block, so the entity count stays at 2 and the test must delete it itself.
    auto* stray = new CEntLine(CPoint3D(), CPoint3D(1, 0, 0), 77, 0, block, root.NewHandle());
    auto* dict = new CDictionary(&root);
    root.SetDictionary(dict);
    dict->AddNode("EMPTY", nullptr);
    // Fragments are matched as substrings. The base element takes two cases, one up to mem=" and
    // one after it, so the value between them is not compared.
    struct Case {
        const char* what;
        std::function<void(XmlDumpContext*)> dump;
        std::string expected;  // a piece of the dump
    } cases[] = {
        {"index colour", [](XmlDumpContext* w) { CColor().Dump(w); },
         "<CColor type=\"INDEX\" index=\"7\" />\n"},
        {"by layer", [](XmlDumpContext* w) { CColor(CColor::LAYER, 0, 0).Dump(w); },
         "<CColor type=\"LAYER\" />\n"},
        {"true colour", [](XmlDumpContext* w) { CColor::Rgb(1, 2, 3).Dump(w); },
         "<CColor type=\"RGB\" rgb=\"1, 2, 3\" />\n"},
        {"base element", [&](XmlDumpContext* w) { app->Dump(w); },
         "<CRegApp name=\"DRAVIK\">\n\t<CBasic datatype=\"CRegApp(10)\"  handle=\"9\" mem=\""},
        {"base element ends", [&](XmlDumpContext* w) { app->Dump(w); },
         "\n\n\t</CBasic>\n</CRegApp>\n"},
        {"plain dash", [&](XmlDumpContext* w) { lt->Dump(w); },
         "\t<dashes "
         "count=\"1\">\n\t\t<CLineTypeDashInfo>\n\t\t\t<length>0.5</length>\n\t\t</"
         "CLineTypeDashInfo>\n"},
        {"block entities", [&](XmlDumpContext* w) { block->Dump(w); },
         "\t<origin>x 1, y 2, z 3</origin>\n\t<entities "
         "nr=\"2\">\n\t\t<CEntLine>\n\t\t\t<CEntBase>\n"},
        {"empty comment", [&](XmlDumpContext* w) { block->Dump(w); }, "\t<comment />\n"},
        {"missing layer", [&](XmlDumpContext* w) { stray->Dump(w); },
         "<reftoLayer handle=\"77\">*missing*</reftoLayer>\n"},
        {"missing line type", [&](XmlDumpContext* w) { stray->Dump(w); },
         "<linetype> *missing* </linetype>\n"},
        {"line type name", [&](XmlDumpContext* w) { block->Dump(w); },
         "<linetype>Dots</linetype>\n"},
        {"node without value", [&](XmlDumpContext* w) { dict->Dump(w); },
         "\t<CDictNode name=\"EMPTY\">\n\t\t<null />\n\t</CDictNode>\n"},
        {"root lists", [&](XmlDumpContext* w) { root.Dump(w); },
         "\t<regapps nr=\"1\">\n\t\t<CRegApp name=\"DRAVIK\">"},
        {"depth", [](XmlDumpContext* w) { CColor().Dump(w); }, "\t\t<CColor"},
    };
    for (const Case& c : cases) {
        // The case named "depth" is picked out by its text, so renaming it would start its dump at
        // 0 and lose the two tabs.
        const std::string text = DumpOf(c.dump, std::string(c.what) == "depth" ? 2 : 0);
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ":\n" << text;
    }
    // Done while the root and the block it was built with still exist.
    delete stray;
}

}  // namespace
