// Files dropped on a window: the shell's list (as WM_DROPFILES on a canvas and through OLE) and
// a file dragged out of another program (a descriptor and a stream, from an in-process data
// object), with the names another program gives reduced to safe base names.
#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/droptarget.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/timer.h"
#include "tests/sysdep/sysdep_fixture.h"
#include "tests/sysdep/widget/dropdata.h"

namespace {

using namespace drop_test;

// Filled by OnDrop, which is passed as a plain function and so has nowhere else to put its
// results; SetUp empties both before each test.
std::vector<std::string> gDropped;
HWND gDropOwner;

void OnDrop(ZrWidget owner, const char* file)
{
    gDropOwner = reinterpret_cast<HWND>(owner);
    gDropped.push_back(file);
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shell's list of dropped paths.
HGLOBAL DropList(const std::vector<std::string>& paths, bool wide = false)
{
    // Each path ends in a zero and one more zero ends the list: "C:\x.zr" alone gives 7 + 1 + 1 =
    // 9 bytes, or 18 when wide. The wide form puts a zero byte after each char, which is
    // little-endian UTF-16 for ASCII paths only.
    std::string list;
    for (const std::string& p : paths) {
        if (wide)
            for (char c : p) list += std::string(1, c) + '\0';
        else
            list += p;
        list += wide ? std::string(2, '\0') : std::string(1, '\0');
    }
    list += wide ? std::string(2, '\0') : std::string(1, '\0');
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
    auto* head = static_cast<DROPFILES*>(GlobalLock(block));
    head->pFiles = sizeof(DROPFILES);
    head->fWide = wide;
    memcpy(reinterpret_cast<char*>(head) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(block);
    return block;
}

class DropTargetTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        gDropped.clear();
        gDropOwner = nullptr;
        // OLE's drag and drop registration works only on a thread where OleInitialize has run;
        // TearDown undoes it after the target is released.
        OleInitialize(nullptr);
        // Dragged-out files land in the system's temporary folder: the test's own here.
        tmp_ = Env("TMP");
        // Both variables are kept and replaced, since Windows looks at TMP before TEMP when asked
        // for the temporary folder.
        temp_ = Env("TEMP");
        SetEnvironmentVariableA("TMP", dirText().c_str());
        SetEnvironmentVariableA("TEMP", dirText().c_str());
        target_ = static_cast<IDropTarget*>(ZrNewDropTarget(W(top_), &OnDrop));
    }
    void TearDown() override
    {
        target_->Release();
        ZrExitDropTargets();
        // A null value deletes the variable, so one that was not set before the test is not left
        // behind as an empty one.
        SetEnvironmentVariableA("TMP", tmp_.empty() ? nullptr : tmp_.c_str());
        SetEnvironmentVariableA("TEMP", temp_.empty() ? nullptr : temp_.c_str());
        OleUninitialize();
        SysdepTest::TearDown();
    }
    static std::string Env(const char* name)
    {
        char value[MAX_PATH];
        DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
        return n > 0 && n < sizeof value ? value : "";
    }

    HRESULT DropOn(DataObject& data, DWORD* effect)
    {
        *effect = DROPEFFECT_NONE;
        // Calls Drop directly, without DragEnter before it. The effect starts as none, so a copy
        // seen afterwards was set by Drop.
        return target_->Drop(&data, 0, POINTL {5, 5}, effect);
    }

    // What reaches the callback once the timer queue runs the delivery.
    std::vector<std::string> Delivered()
    {
        // Files waiting must have a timer behind them, or nothing would deliver them in the
        // running program. The test then makes the delivery call itself instead of waiting, and
        // returns all names since gDropped was last cleared.
        if (ZrCountDroppedFiles() > 0) {
            EXPECT_GT(CountTimers(), 0);
        }
        ZrDeliverDroppedFiles();
        return gDropped;
    }

    std::filesystem::path Temp(const std::string& name) const { return dir() / name; }

    IDropTarget* target_ = nullptr;
    std::string tmp_, temp_;
};

TEST_F(DropTargetTest, NamesFromOtherProgramsKeepTheirBaseNameOnly)
{
    // The cases expect everything up to the last slash, backslash or colon to go, and dots and
    // spaces at the end too; what is left must not be empty, a device name or hold characters
    // Windows forbids. Device names count in any case and with an extension, "con.txt" for one,
    // while COM10 is an ordinary name as the reserved ones stop at COM9.
    struct Case {
        const char* given;
        const char* safe;  // null: refused
    } cases[] = {
        {"offer.pdf", "offer.pdf"},
        {"..\\..\\Windows\\system32\\evil.dll", "evil.dll"},
        {"C:\\Users\\a\\plan.zr", "plan.zr"},
        {"mail/parts/kitchen.zr", "kitchen.zr"},
        {"plan.zr:hidden", "hidden"},
        {"notes.txt. . ", "notes.txt"},
        {"COM10.txt", "COM10.txt"},
        {"..", nullptr},
        {".", nullptr},
        {"a\\..", nullptr},
        {"", nullptr},
        {"dir\\", nullptr},
        {"CON", nullptr},
        {"con.txt", nullptr},
        {"Lpt1.log", nullptr},
        {"com9", nullptr},
        {"nul .zr", nullptr},
        {"aux ", nullptr},
        {"a\x01"
         "b.txt",
         nullptr},
        {"what?.txt", nullptr},
        {"pipe|name", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that a refused name is seen to clear the buffer.
        char out[MAX_PATH] = "x";
        EXPECT_EQ(ZrSafeDroppedName(c.given, out, sizeof out), c.safe ? 1 : 0)
            << (c.given ? c.given : "(null)");
        EXPECT_STREQ(out, c.safe ? c.safe : "") << (c.given ? c.given : "(null)");
    }
    char small[4];
    // Four bytes cannot take the 10 that "offer.pdf" needs with its terminator: the name is
    // refused, not cut short.
    EXPECT_EQ(ZrSafeDroppedName("offer.pdf", small, sizeof small), 0);
}

TEST_F(DropTargetTest, TheTargetAnswersForItsOwnInterfacesOnly)
{
    void* out = &out;
    EXPECT_EQ(target_->QueryInterface(IID_IDropTarget, &out), S_OK);
    EXPECT_EQ(out, target_);
    // Each successful query adds a reference. It is given back at once, or the counts of 2 and 1
    // checked below would not hold.
    target_->Release();
    EXPECT_EQ(target_->QueryInterface(IID_IUnknown, &out), S_OK);
    target_->Release();
    // out is still non-null from the query before, so the null afterwards proves that a refused
    // query clears it.
    EXPECT_EQ(target_->QueryInterface(IID_IDataObject, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(target_->AddRef(), 2u);
    EXPECT_EQ(target_->Release(), 1u);
    DWORD effect = 0;
    EXPECT_EQ(target_->DragEnter(nullptr, 0, POINTL {0, 0}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    effect = 0;
    EXPECT_EQ(target_->DragOver(0, POINTL {0, 0}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(target_->DragLeave(), S_OK);
}

TEST_F(DropTargetTest, OfTheExplorersFilesOnlyTheFirstIsDelivered)
{
    // A drop with nothing usable is accepted as a copy all the same; only the count shows that no
    // file was taken.
    DataObject text({{CF_TEXT, GlobalAlloc(GHND, 8)}}, "");
    DWORD effect = 0;
    EXPECT_EQ(DropOn(text, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(ZrCountDroppedFiles(), 0);

    DataObject files({{CF_TEXT, GlobalAlloc(GHND, 8)},
                      {CF_HDROP, DropList({"C:\\plans\\a.zr", "C:\\plans\\b.zr", "C:\\c.zr"})}},
                     "");
    EXPECT_EQ(DropOn(files, &effect), S_OK);
    EXPECT_EQ(ZrCountDroppedFiles(), 1);
    EXPECT_EQ(Delivered(), std::vector<std::string>({"C:\\plans\\a.zr"}));
    EXPECT_EQ(gDropOwner, top_);
    EXPECT_EQ(ZrCountDroppedFiles(), 0);

    // A list whose start lies outside its block, and one without its end, give nothing.
    HGLOBAL outside = DropList({"C:\\x.zr"});
    // The block is 29 bytes long, 20 of header and 9 of list, so an offset of 4000 points far past
    // it.
    static_cast<DROPFILES*>(GlobalLock(outside))->pFiles = 4000;
    GlobalUnlock(outside);
    // Room for the six letters and nothing more, so no zero ends the path within the size asked
    // for.
    HGLOBAL endless = GlobalAlloc(GHND, sizeof(DROPFILES) + 6);
    auto* head = static_cast<DROPFILES*>(GlobalLock(endless));
    head->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char*>(head) + sizeof(DROPFILES), "abcdef", 6);
    GlobalUnlock(endless);
    for (HGLOBAL bad : {outside, endless}) {
        DataObject broken({{CF_HDROP, bad}}, "");
        EXPECT_EQ(DropOn(broken, &effect), S_OK);
    }
    EXPECT_EQ(ZrCountDroppedFiles(), 0);
}

// A drop that arrives while a drawing is being read waits until the reading has ended.
TEST_F(DropTargetTest, DropsWaitWhileTheProgramIsBusy)
{
    // Static, so the lambda reads it without a capture and can pass as a plain function pointer.
    static int32_t busy;
    busy = 1;
    ZrSetDropDeliveryGate([] { return busy; });
    DataObject files({{CF_HDROP, DropList({"C:\\plans\\late.zr"})}}, "");
    DWORD effect = 0;
    EXPECT_EQ(DropOn(files, &effect), S_OK);
    EXPECT_GT(ZrDeliverDroppedFiles(), 1);  // tried again later
    EXPECT_TRUE(gDropped.empty());
    EXPECT_EQ(ZrCountDroppedFiles(), 1);
    busy = 0;
    EXPECT_EQ(ZrDeliverDroppedFiles(), 0);
    EXPECT_EQ(gDropped, std::vector<std::string>({"C:\\plans\\late.zr"}));
    ZrSetDropDeliveryGate(nullptr);
}

TEST_F(DropTargetTest, TheShellsDropMessageReachesTheCanvasCallback)
{
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetTree();
    ZrInitWidgetRegistry();
    ZrInitPxPool();
    ZrInitContainers();
    ZrInitCanvas();
    ZrWidget canvas = ZrCreateCanvas(W(top_), 0, 0, 100, 80, nullptr, 0, 0, nullptr, nullptr,
                                     &OnDrop, nullptr, 0, 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(GetWindowLongA(ToHwnd(canvas), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    SendMessageA(ToHwnd(canvas), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(DropList({"C:\\plans\\wide.zr", "C:\\x.zr"}, true)), 0);
    EXPECT_EQ(Delivered(), std::vector<std::string>({"C:\\plans\\wide.zr"}));
    EXPECT_EQ(gDropOwner, ToHwnd(canvas));
    // Gone with its window: a later message finds no target.
    DestroyWindow(ToHwnd(canvas));
    // The handler is called directly, since a destroyed window can be sent no message; the old
    // handle serves only as a key that no longer leads to a target.
    ZrDropFilesMessage(canvas, reinterpret_cast<uintptr_t>(DropList({"C:\\late.zr"})));
    EXPECT_EQ(ZrCountDroppedFiles(), 0);
    ZrExitCanvas();
    ZrExitContainers();
    ZrExitPxPool();
    ZrFreeWidgetRegistry();
    ZrExitWidgetTree();
}

TEST_F(DropTargetTest, AnAttachmentIsCopiedUnderItsBaseNameAndNeverOverAnother)
{
    UINT wide = RegisterClipboardFormatA("FileGroupDescriptorW");
    UINT ansi = RegisterClipboardFormatA("FileGroupDescriptor");
    DWORD effect = 0;
    {
        // The data object is gone at the end of each block, before anything is delivered, so the
        // contents have to be on disk by the time Drop returns.
        DataObject mail({{wide, Descriptor("..\\..\\offer.pdf", true)}}, "%PDF offer");
        EXPECT_EQ(DropOn(mail, &effect), S_OK);
    }
    {
        DataObject mail({{ansi, Descriptor("offer.pdf", false)}}, "second offer");
        EXPECT_EQ(DropOn(mail, &effect), S_OK);
    }
    {
        DataObject mail({{wide, Descriptor("C:\\offer.pdf", true)}}, "third");
        EXPECT_EQ(DropOn(mail, &effect), S_OK);
    }
    // All three names come down to offer.pdf; the second and third get a number before the
    // extension, and delivery keeps the order of the drops.
    EXPECT_EQ(Delivered(), std::vector<std::string>({(dir() / "offer.pdf").string(),
                                                     (dir() / "offer(001).pdf").string(),
                                                     (dir() / "offer(002).pdf").string()}));
    EXPECT_EQ(ReadAll(Temp("offer.pdf")), "%PDF offer");
    EXPECT_EQ(ReadAll(Temp("offer(001).pdf")), "second offer");
    EXPECT_EQ(ReadAll(Temp("offer(002).pdf")), "third");
    EXPECT_FALSE(std::filesystem::exists(dir().parent_path() / "offer.pdf"));

    // Every numbered name taken: the drop fails and nothing is overwritten.
    for (int i = 3; i <= 999; i++) {
        char name[32];
        // Three digits, to match the names the target makes. With offer.pdf, 001 and 002 there
        // from the drops above, 3 to 999 take the last free names.
        snprintf(name, sizeof name, "offer(%03d).pdf", i);
        std::ofstream(Temp(name)) << "kept";
    }
    gDropped.clear();
    DataObject full({{wide, Descriptor("offer.pdf", true)}}, "lost");
    EXPECT_EQ(DropOn(full, &effect), E_UNEXPECTED);
    EXPECT_EQ(ReadAll(Temp("offer(999).pdf")), "kept");
    EXPECT_EQ(ReadAll(Temp("offer.pdf")), "%PDF offer");
    EXPECT_EQ(ZrCountDroppedFiles(), 0);
}

TEST_F(DropTargetTest, AStreamIsCopiedWholeOrNotAtAll)
{
    UINT wide = RegisterClipboardFormatA("FileGroupDescriptorW");
    std::string contents;
    // The repeating alphabet makes a lost or repeated read show up: 7 bytes missing would shift
    // every letter after them.
    for (int i = 0; i < 3000; i++) contents += char('a' + i % 26);
    DWORD effect = 0;
    {
        // Short reads before the end are no end.
        DataObject mail({{wide, Descriptor("long.txt", true)}}, contents, DataObject::kTrickle);
        EXPECT_EQ(DropOn(mail, &effect), S_OK);
    }
    EXPECT_EQ(Delivered(), std::vector<std::string>({(dir() / "long.txt").string()}));
    EXPECT_EQ(ReadAll(Temp("long.txt")), contents);
    gDropped.clear();
    {
        DataObject mail({{wide, Descriptor("broken.txt", true)}}, contents, DataObject::kFailing);
        EXPECT_EQ(DropOn(mail, &effect), E_UNEXPECTED);
    }
    EXPECT_FALSE(std::filesystem::exists(Temp("broken.txt")));
    EXPECT_EQ(ZrCountDroppedFiles(), 0);
}

TEST_F(DropTargetTest, DescriptorsAreCheckedAgainstTheirBlock)
{
    UINT wide = RegisterClipboardFormatA("FileGroupDescriptorW");
    DWORD effect = 0;
    // The count of 0 comes with a complete descriptor, so only the count speaks against it. A
    // count of 2 would need two descriptors where the block has room for one.
    std::vector<HGLOBAL> blocks = {
        Descriptor("CON.pdf", true),           // a device
        Descriptor("..", true),                // no name left
        Descriptor("offer.pdf", true, 0),      // no descriptor
        Descriptor("offer.pdf", true, 2),      // counts more than the block holds
        Descriptor("offer.pdf", true, 1, 40),  // cut short
    };
    for (HGLOBAL block : blocks) {
        DataObject mail({{wide, block}}, "data");
        // A descriptor that is turned down is no error: S_OK and a copy, with nothing queued. The
        // tests above expect E_UNEXPECTED where the name was accepted but the file could not be
        // written whole.
        EXPECT_EQ(DropOn(mail, &effect), S_OK);
        EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    }
    EXPECT_EQ(ZrCountDroppedFiles(), 0);
    EXPECT_FALSE(std::filesystem::exists(Temp("offer.pdf")));
}

TEST_F(DropTargetTest, AWindowIsRegisteredWithOle)
{
    EXPECT_EQ(ZrRegisterDropTarget(W(top_), &OnDrop), 1);
    // Registered once only: a second registration is refused by OLE.
    EXPECT_EQ(RegisterDragDrop(top_, target_), DRAGDROP_E_ALREADYREGISTERED);
    ZrRevokeDropTarget(W(top_));
    // OLE takes a new target only if the old one is gone, so this success proves the revocation;
    // it is undone at once to leave the window free.
    EXPECT_EQ(RegisterDragDrop(top_, target_), S_OK);
    RevokeDragDrop(top_);
    EXPECT_EQ(ZrRegisterDropTarget(nullptr, &OnDrop), 0);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrRegisterDropTarget"));
}

}  // namespace

// A canvas built at start-up takes the shell's drops at once and joins OLE from the timer queue;
// a window gone or revoked before then is left alone.
TEST_F(DropTargetTest, ACanvasJoinsOleFromTheTimerQueue)
{
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetTree();
    ZrInitWidgetRegistry();
    ZrInitPxPool();
    ZrInitContainers();
    ZrInitCanvas();
    auto make = [&] {
        return ZrCreateCanvas(W(top_), 0, 0, 100, 80, nullptr, 0, 0, nullptr, nullptr, &OnDrop,
                              nullptr, 0, 0);
    };
    ZrWidget canvas = make(), revoked = make(), destroyed = make();
    ASSERT_TRUE(canvas && revoked && destroyed);
    EXPECT_TRUE(GetWindowLongA(ToHwnd(canvas), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_GE(CountTimers(), 1);
    ZrRevokeDropTarget(revoked);
    DestroyWindow(ToHwnd(destroyed));

    // Called by hand in place of the timer. Registering target_ then serves as the probe: refused
    // where the canvas has joined OLE, accepted where it has not.
    ZrRegisterWaitingDropTargets();
    EXPECT_EQ(RegisterDragDrop(ToHwnd(canvas), target_), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RegisterDragDrop(ToHwnd(revoked), target_), S_OK);
    // Taken off again, or the second probe would be refused because of the first.
    RevokeDragDrop(ToHwnd(revoked));
    // Nothing waits any more.
    ZrRegisterWaitingDropTargets();
    EXPECT_EQ(RegisterDragDrop(ToHwnd(revoked), target_), S_OK);
    RevokeDragDrop(ToHwnd(revoked));

    DestroyWindow(ToHwnd(canvas));
    DestroyWindow(ToHwnd(revoked));
    ZrExitCanvas();
    ZrExitContainers();
    ZrExitPxPool();
    ZrFreeWidgetRegistry();
    ZrExitWidgetTree();
}
