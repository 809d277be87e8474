// Printers.
#include "kernel/arch/win32/sysdep/print/psprt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/guard.h"
#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/arch/win32/sysdep/os/lazysys.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psops.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/common/pref.h"

// Keeps a printer as a record of driver name, device name and the driver's DEVMODE block stored as
// escaped text, and turns such records into device contexts that PSS pages are drawn on. Records
// come from the preferences, the system default or the setup dialog, and are brought into line
// with the installed driver before a context is made from them. An opened printer is a
// PixWindowRec, which takes one of three routes through page begin, page end and close: memory
// bitmaps, a spooled metafile or the device itself. The page size, page scale and error key are
// shared by the whole process, so one output runs at a time. The order is open, begin output,
// pages, end output, close.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/psprt");

namespace {

// The public settings start after the device name and the four version and size words.
constexpr int kDevModePublicStart = 40;
// No driver's block comes near this: a larger stored size is a damaged preference.
constexpr int kMaxDevModeBytes = 1 << 20;

// Null after a successful open. ZrPssOpenPrinter0 clears it first and each failing step of an open
// sets it, so it must be read before the next open.
const char* gErrorKey = nullptr;
// The page size asked for, in metres. It is kept because ZrPssSetPageScale works out the scale
// again when a bitmap page is begun.
double gPageWidth = 0, gPageHeight = 0;
double gScaleX = 1, gScaleY = 1;

// Null becomes an empty string, so a record's strings can go to strlen and strcmp untested. The
// copy belongs to the caller and is freed with delete[].
char* CopyText(const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    char* copy = new char[n + 1];
    if (n) std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

HDC DcOf(PixWindowRec* px) { return px ? reinterpret_cast<HDC>(px->dc) : nullptr; }

void PrefKey(char (&key)[200], const char* prefix, const char* suffix)
{
    mSafeSPrintf(key, "%s%s", prefix ? prefix : "", suffix);
}

// The decoded settings block in a buffer of the record's sizes plus two spare bytes; null when
// the record's sizes are not a driver's.
uint8_t* DecodeDevMode(const ZRPRINTER* printer, int* decodedBytes)
{
    // Added in 64 bits: both sizes can come from the preferences, and two large ints would
    // overflow before the limit is tested. The lower limit of 44 takes in the 40 bytes of the head
    // and the dmFields word after it.
    int64_t size = int64_t(printer->devModeSize) + printer->driverExtraSize;
    if (printer->devModeSize < kDevModePublicStart + 4 || printer->driverExtraSize < 0 ||
        size > kMaxDevModeBytes)
        return nullptr;
    int count = 0;
    uint8_t* bytes = UnescapeBytes(printer->devModeText, &count);
    // Zeroed, so text that decodes to fewer bytes than the sizes promise leaves zeros at the end.
    // Text that decodes to more is cut at size.
    uint8_t* block = new uint8_t[size + 2]();
    std::memcpy(block, bytes, size_t(count < size ? count : size));
    delete[] bytes;
    // The count decoded, not the count copied: ZrLoadPrefPrinter compares it with the stored sizes
    // to find cut-off text.
    if (decodedBytes) *decodedBytes = count;
    return block;
}

DEVMODEA* AsDevMode(uint8_t* block) { return reinterpret_cast<DEVMODEA*>(block); }

void ResetFloatControl() { ZrSetFloatControlWord(); }

}  // namespace

// ---- Records and preferences ----

ZRPRINTER* ZrNewPrinter(const char* driver, const char* device, const void* devMode)
{
    // The names are copied and both sizes are taken from the block's own words, so devMode must be
    // readable for dmSize + dmDriverExtra bytes: 256 bytes for 156 and 100. The caller frees the
    // record with ZrDeletePrinter.
    if (!driver || !device || !devMode) {
        ZR_NIL_PTR("ZrNewPrinter");
        return nullptr;
    }
    auto* printer = new ZRPRINTER {CopyText(driver), CopyText(device), 0, 0, nullptr};
    const auto* dm = static_cast<const DEVMODEA*>(devMode);
    printer->devModeSize = dm->dmSize;
    printer->driverExtraSize = dm->dmDriverExtra;
    printer->devModeText =
        EscapeBytes(static_cast<const uint8_t*>(devMode), int(dm->dmSize) + int(dm->dmDriverExtra));
    return printer;
}

// Gives a new record for the caller to free, or null when a part is absent or the block doesn't
// agree with its sizes. The five values lie under the prefix joined to Driver, Device, DmSize,
// DmDriverExtra and Setup.
ZRPRINTER* ZrLoadPrefPrinter(const char* package, const char* prefix)
{
    char key[200];
    PrefKey(key, prefix, "Driver");
    const char* driver = GetPrefSTR(package, key);
    PrefKey(key, prefix, "Device");
    const char* device = GetPrefSTR(package, key);
    PrefKey(key, prefix, "DmSize");
    int devModeSize = GetPrefINT(package, key);
    PrefKey(key, prefix, "DmDriverExtra");
    int driverExtra = GetPrefINT(package, key);
    PrefKey(key, prefix, "Setup");
    const char* text = GetPrefSTR(package, key);
    // A driver without private bytes (DmDriverExtra 0) counts as nothing stored, so such a record
    // can be saved but doesn't load again.
    if (!*driver || !*device || devModeSize == 0 || driverExtra == 0) return nullptr;
    // A borrowed view for DecodeDevMode, which reads just the sizes and the text. It must not
    // reach ZrDeletePrinter, which would free the preference's string.
    ZRPRINTER probe {nullptr, nullptr, devModeSize, driverExtra, const_cast<char*>(text)};
    int decoded = 0;
    uint8_t* block = DecodeDevMode(&probe, &decoded);
    // The block must be whole and must say of itself the sizes stored beside it: the driver
    // reads as many bytes as the block's own words promise.
    bool sound = block && decoded >= devModeSize + driverExtra &&
                 AsDevMode(block)->dmSize == devModeSize &&
                 AsDevMode(block)->dmDriverExtra == driverExtra;
    delete[] block;
    if (!sound) return nullptr;
    auto* printer = new ZRPRINTER {CopyText(driver), CopyText(device), devModeSize, driverExtra,
                                   CopyText(text)};
    // The answer is ignored on purpose: a record whose printer can't be opened still loads, and
    // ZrPrinterExists is the test for that. New settings go into the record, not back into the
    // preferences.
    ZrSyncPrinterDevMode(printer, 1);
    return printer;
}

int ZrSavePrefPrinter(const char* package, const char* prefix, ZRPRINTER* printer)
{
    if (!printer) {
        ZR_NIL_PTR("ZrSavePrefPrinter");
        return 0;
    }
    char key[200];
    PrefKey(key, prefix, "Driver");
    PutPrefSTR(package, key, printer->driver);
    PrefKey(key, prefix, "Device");
    PutPrefSTR(package, key, printer->device);
    PrefKey(key, prefix, "DmSize");
    PutPrefINT(package, key, printer->devModeSize);
    PrefKey(key, prefix, "DmDriverExtra");
    PutPrefINT(package, key, printer->driverExtraSize);
    PrefKey(key, prefix, "Setup");
    PutPrefSTR(package, key, printer->devModeText);
    // Stored on purpose: the user's own, it follows no default.
    PrefKey(key, prefix, "FromDefault");
    // Each save drops the mark, so a caller that wants the record to follow the default must set
    // it after this call, as ZrStoreDefaultPrinter does.
    RemovePref(package, key);
    return SavePrefs();
}

int ZrPrefPrinterExists(const char* package, const char* prefix)
{
    ZRPRINTER* printer = ZrLoadPrefPrinter(package, prefix);
    int exists = printer && ZrPrinterExists(printer);
    ZrDeletePrinter(printer);
    return exists;
}

// An information context is enough for the test: it needs a driver and device that can be found,
// but starts no output.
int ZrPrinterExists(ZRPRINTER* printer)
{
    if (!printer) return 0;
    HDC ic = CreateICA(printer->driver, printer->device, nullptr, nullptr);
    if (!ic) return 0;
    DeleteDC(ic);
    return 1;
}

// Finds a name, opens that printer and asks the driver for its settings. Gives a new record for
// the caller to free, or null if a step fails.
ZRPRINTER* ZrDefaultPrinter()
{
    // Asking the spooler (not the profile) loads it, and loading it is what makes Wine read the
    // CUPS queues into a new prefix.
    char name[256] = "";
    DWORD size = sizeof name;
    if (!ZrGetDefaultPrinter(name, &size) || !*name) {
        // No default chosen: with exactly one printer, that one is meant.
        DWORD needed = 0, count = 0;
        const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
        // Asks for the size alone; the second call fills the buffer. No bytes needed means no
        // printers.
        ZrEnumPrinters(flags, nullptr, 4, nullptr, 0, &needed, &count);
        if (needed == 0 || needed > DWORD(kMaxDevModeBytes)) return nullptr;
        auto* buffer = new BYTE[needed];
        if (ZrEnumPrinters(flags, nullptr, 4, buffer, needed, &needed, &count) && count == 1)
            mSafeStrCpy(name, reinterpret_cast<PRINTER_INFO_4A*>(buffer)->pPrinterName);
        // pPrinterName points into the buffer, so the name has to be copied out before this.
        delete[] buffer;
        if (!*name) return nullptr;
    }
    HANDLE handle = nullptr;
    if (!ZrOpenPrinter(name, &handle, nullptr)) return nullptr;
    ZRPRINTER* printer = nullptr;
    // Mode 0 returns the bytes the driver wants for its DEVMODE, private part included; a failure
    // gives a negative number.
    LONG bytes = ZrDocumentProperties(nullptr, handle, name, nullptr, nullptr, 0);
    if (bytes > 0 && bytes <= kMaxDevModeBytes) {
        uint8_t* block = new uint8_t[bytes + 2]();
        // The block's own sizes must fit in what was allocated, because ZrNewPrinter reads as many
        // bytes as they say.
        if (ZrDocumentProperties(nullptr, handle, name, AsDevMode(block), nullptr, DM_OUT_BUFFER) ==
                IDOK &&
            int(AsDevMode(block)->dmSize) + AsDevMode(block)->dmDriverExtra <= bytes)
            printer = ZrNewPrinter("winspool", name, block);
        delete[] block;
    }
    ZrClosePrinterHandle(handle);
    return printer;
}

// Returns 1 when a record that loads is stored at the end. A record the user chose is left alone;
// one marked FromDefault is replaced when the default device has another name. If no default is
// found, the stored record stays.
int ZrStoreDefaultPrinter(const char* package, const char* prefix)
{
    char mark[200];
    PrefKey(mark, prefix, "FromDefault");
    ZRPRINTER* stored = ZrLoadPrefPrinter(package, prefix);
    // A record taken from the default follows it: the system's default may have changed since.
    if (!stored || GetPrefINT(package, mark) == 1) {
        ZRPRINTER* printer = ZrDefaultPrinter();
        // The device name alone decides: the same default printer keeps its stored settings, even
        // if the system's settings for it have changed.
        if (printer && (!stored || std::strcmp(stored->device, printer->device) != 0)) {
            ZrSavePrefPrinter(package, prefix, printer);
            // After ZrSavePrefPrinter, which removes the mark, and so with a second SavePrefs to
            // write it out.
            PutPrefINT(package, mark, 1);
            SavePrefs();
            ZrDeletePrinter(stored);
            // Read back: a driver whose settings the store cannot keep leaves nothing stored.
            stored = ZrLoadPrefPrinter(package, prefix);
        }
        ZrDeletePrinter(printer);
    }
    const int found = stored != nullptr;
    ZrDeletePrinter(stored);
    return found;
}

// Makes a record taken from the default the user's own by dropping its mark; from then on
// ZrStoreDefaultPrinter no longer replaces it while it loads.
void ZrConfirmPrefPrinter(const char* package, const char* prefix)
{
    char mark[200];
    PrefKey(mark, prefix, "FromDefault");
    if (GetPrefINT(package, mark) != 1) return;
    RemovePref(package, mark);
    SavePrefs();
}

int ZrDeletePrinter(ZRPRINTER* printer)
{
    if (!printer) return 0;
    delete[] printer->driver;
    delete[] printer->device;
    delete[] printer->devModeText;
    delete printer;
    ResetFloatControl();
    return 1;
}

// Gives a decoded copy, freed by the caller with delete[], or null when the record's sizes are
// refused. Changes to it reach the record through ZrPutPrinterDevMode.
uint8_t* ZrGetPrinterDevMode(ZRPRINTER* printer)
{
    if (!printer) {
        ZR_NIL_PTR("ZrGetPrinterDevMode");
        return nullptr;
    }
    return DecodeDevMode(printer, nullptr);
}

// Replaces the text but not the record's two sizes. The block must have the sizes the record
// holds, or the caller must set them first as ZrSyncPrinterDevMode does; otherwise the next decode
// is cut or padded. The old text is freed before devMode is read, so devMode may not point into
// it.
void ZrPutPrinterDevMode(ZRPRINTER* printer, const void* devMode)
{
    if (!printer || !devMode) {
        ZR_NIL_PTR("ZrPutPrinterDevMode");
        return;
    }
    const auto* dm = static_cast<const DEVMODEA*>(devMode);
    delete[] printer->devModeText;
    printer->devModeText =
        EscapeBytes(static_cast<const uint8_t*>(devMode), int(dm->dmSize) + int(dm->dmDriverExtra));
}

// Compares the stored block with the one the installed driver gives now. Returns 1 when they
// already matched; 0 covers both a failure and a record that was just updated, so 0 is not an
// error by itself. With update 0 the record isn't changed.
int ZrSyncPrinterDevMode(ZRPRINTER* printer, int update)
{
    if (!printer) return 0;
    HANDLE handle = nullptr;
    if (!ZrOpenPrinter(printer->device, &handle, nullptr)) return 0;
    int answer = 0;
    LONG size = ZrDocumentProperties(nullptr, handle, printer->device, nullptr, nullptr, 0);
    if (size > 0 && size <= kMaxDevModeBytes) {
        uint8_t* current = new uint8_t[size + 2]();
        if (ZrDocumentProperties(nullptr, handle, printer->device, AsDevMode(current), nullptr,
                                 DM_OUT_BUFFER) == IDOK) {
            uint8_t* stored = DecodeDevMode(printer, nullptr);
            DEVMODEA* now = AsDevMode(current);
            DEVMODEA* was = stored ? AsDevMode(stored) : nullptr;
            // Versions and sizes decide, not the settings: a record with other copies or paper
            // than the driver's defaults still matches.
            if (was && was->dmSpecVersion == now->dmSpecVersion &&
                was->dmDriverVersion == now->dmDriverVersion && was->dmSize == now->dmSize &&
                was->dmDriverExtra == now->dmDriverExtra) {
                answer = 1;
            } else if (update && int(now->dmSize) + now->dmDriverExtra <= size) {
                // The user's public settings survive a new driver when the layout is the same.
                if (was && was->dmSpecVersion == now->dmSpecVersion && was->dmSize == now->dmSize &&
                    now->dmSize > kDevModePublicStart)
                    std::memcpy(current + kDevModePublicStart, stored + kDevModePublicStart,
                                now->dmSize - kDevModePublicStart);
                // By now current holds the driver's head and private bytes and, where the layout
                // agreed, the user's bytes from 40 up to dmSize: 116 of them for a dmSize of 156.
                // The sizes and the text must change together, since DecodeDevMode cuts the text
                // by the sizes.
                printer->devModeSize = now->dmSize;
                printer->driverExtraSize = now->dmDriverExtra;
                ZrPutPrinterDevMode(printer, current);
            }
            delete[] stored;
        }
        delete[] current;
    }
    ZrClosePrinterHandle(handle);
    return answer;
}

// Returns the choice as a new record, or null on cancel. The record passed in sets what the dialog
// shows first; it may be synchronised with its driver but never takes over the choice, and it
// stays the caller's.
ZRPRINTER* ZrPrinterSetupDialog(ZrWidget owner, ZRPRINTER* printer)
{
    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof dialog;
    // Without an owner the setup could go behind the main window.
    if (!owner) owner = ZrGetMainWindow();
    dialog.hwndOwner = ToHwnd(owner);
    dialog.Flags = PD_PRINTSETUP;
    dialog.nFromPage = dialog.nToPage = dialog.nMinPage = dialog.nMaxPage = dialog.nCopies = 1;
    // For a printer that is gone both handles stay null, and the dialog starts from the system
    // default.
    if (printer && ZrPrinterExists(printer)) {
        size_t driverLength = std::strlen(printer->driver),
               deviceLength = std::strlen(printer->device);
        // The 18 bytes are the 8 of the four offset words, two terminators and 8 zeros to spare,
        // where the output name stays empty. For "winspool" and "Office" the offsets are 8, 17 and
        // 24, in 32 bytes.
        HGLOBAL names = GlobalAlloc(GHND, driverLength + deviceLength + 18);
        if (auto* dn = static_cast<DEVNAMES*>(GlobalLock(names))) {
            dn->wDriverOffset = 8;
            dn->wDeviceOffset = WORD(8 + driverLength + 1);
            dn->wOutputOffset = WORD(dn->wDeviceOffset + deviceLength + 1);
            dn->wDefault = 0;
            char* base = reinterpret_cast<char*>(dn);
            std::memcpy(base + dn->wDriverOffset, printer->driver, driverLength + 1);
            std::memcpy(base + dn->wDeviceOffset, printer->device, deviceLength + 1);
            GlobalUnlock(names);
        }
        dialog.hDevNames = names;
        ZrSyncPrinterDevMode(printer, 1);
        if (uint8_t* block = ZrGetPrinterDevMode(printer)) {
            // Taken after the synchronisation, which may have changed both sizes, so it agrees
            // with the block just decoded.
            size_t bytes = size_t(printer->devModeSize) + printer->driverExtraSize;
            HGLOBAL settings = GlobalAlloc(GHND, bytes);
            if (void* to = GlobalLock(settings)) {
                std::memcpy(to, block, bytes);
                GlobalUnlock(settings);
            }
            dialog.hDevMode = settings;
            delete[] block;
        }
    }
    BOOL confirmed;
    {
        // The inner braces end this object as soon as the dialog returns, before the choice is
        // read.
        const ZrOwnerChainDisabled held(owner);
        confirmed = ZrPrintDlg(&dialog);
    }
    // The dialog runs driver code in this process, which can leave the floating-point control word
    // changed.
    ResetFloatControl();
    ZRPRINTER* chosen = nullptr;
    // Read from dialog and not from the handles made above, because the dialog may put others in
    // their place.
    if (confirmed && dialog.hDevNames) {
        auto* dn = static_cast<DEVNAMES*>(GlobalLock(dialog.hDevNames));
        auto* dm = dialog.hDevMode ? static_cast<DEVMODEA*>(GlobalLock(dialog.hDevMode)) : nullptr;
        if (dn && dm) {
            const char* base = reinterpret_cast<const char*>(dn);
            chosen = ZrNewPrinter(base + dn->wDriverOffset, base + dn->wDeviceOffset, dm);
        }
        if (dn) GlobalUnlock(dialog.hDevNames);
        if (dm) GlobalUnlock(dialog.hDevMode);
    }
    // Whatever handles the dialog leaves are freed here, on cancel too; ZrNewPrinter has copied
    // what it needs.
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    return chosen;
}

// ---- Settings and sizes ----

void ZrSetPrinterOrient(ZRPRINTER* printer, int portrait)
{
    if (!printer) {
        ZR_ERROR("ERROR", "%s", "ZrSetPrinterOrient: nil ZRPRINTER");
        return;
    }
    uint8_t* block = ZrGetPrinterDevMode(printer);
    if (!block) return;
    DEVMODEA* dm = AsDevMode(block);
    // A driver that doesn't list orientation in dmFields has its settings left as they are.
    if (dm->dmFields & DM_ORIENTATION)
        dm->dmOrientation = short(portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
    ZrPutPrinterDevMode(printer, block);
    delete[] block;
}

// Returns 1 if the driver takes a number of copies, which is then stored with 99 as the upper
// limit: 150 becomes 99. A 0 means that the record doesn't carry the number.
int ZrSetPrinterCopies(ZRPRINTER* printer, int copies)
{
    if (!printer) {
        ZR_ERROR("ERROR", "%s", "ZrSetPrinterCopies: nil ZRPRINTER");
        return 0;
    }
    uint8_t* block = ZrGetPrinterDevMode(printer);
    if (!block) return 0;
    DEVMODEA* dm = AsDevMode(block);
    int takes = (dm->dmFields & DM_COPIES) != 0;
    if (takes) dm->dmCopies = short(copies > 99 ? 99 : copies);
    ZrPutPrinterDevMode(printer, block);
    delete[] block;
    return takes;
}

// Gives -1 when there is no record, no readable block or no copies field in the driver's settings.
int ZrGetPrinterCopies(ZRPRINTER* printer)
{
    if (!printer) {
        ZR_ERROR("ERROR", "%s", "ZrGetPrinterCopies: nil ZRPRINTER");
        return -1;
    }
    uint8_t* block = ZrGetPrinterDevMode(printer);
    if (!block) return -1;
    DEVMODEA* dm = AsDevMode(block);
    int copies = (dm->dmFields & DM_COPIES) ? dm->dmCopies : -1;
    delete[] block;
    return copies;
}

namespace {

// The printer must not be null, and the caller deletes the context. Without a readable block the
// driver's own defaults apply. The synchronisation may change the record.
HDC PrinterIC(ZRPRINTER* printer)
{
    ZrSyncPrinterDevMode(printer, 1);
    uint8_t* block = ZrGetPrinterDevMode(printer);
    HDC ic =
        CreateICA(printer->driver, printer->device, nullptr, block ? AsDevMode(block) : nullptr);
    delete[] block;
    return ic;
}

// The nominal size in millimetres of the common papers a form names (portrait), or false.
bool NominalPaperMm(short paper, double* w, double* h)
{
    struct Paper {
        short code;
        double w, h;
    };
    // All portrait, so ledger has the same entry as tabloid; SnapToNominalPaper turns the size
    // when the measured page is wider than high.
    static const Paper papers[] = {
        {DMPAPER_LETTER, 215.9, 279.4},  {DMPAPER_LETTERSMALL, 215.9, 279.4},
        {DMPAPER_TABLOID, 279.4, 431.8}, {DMPAPER_LEDGER, 279.4, 431.8},
        {DMPAPER_LEGAL, 215.9, 355.6},   {DMPAPER_EXECUTIVE, 184.15, 266.7},
        {DMPAPER_A3, 297, 420},          {DMPAPER_A4, 210, 297},
        {DMPAPER_A4SMALL, 210, 297},     {DMPAPER_A5, 148, 210},
        {DMPAPER_B5, 182, 257},          {DMPAPER_A2, 420, 594},
    };
    for (const Paper& p : papers)
        if (p.code == paper) {
            *w = p.w;
            *h = p.h;
            return true;
        }
    return false;
}

// Drivers give the paper in whole device pixels, or its printable part (a PDF printer 209 mm
// wide for A4): a paper the form names, and that the driver's figure comes near, has its own size.
void SnapToNominalPaper(ZRPRINTER* printer, double* width, double* height)
{
    uint8_t* block = ZrGetPrinterDevMode(printer);
    if (!block) return;
    const DEVMODEA* dm = AsDevMode(block);
    double w = 0, h = 0;
    const bool known = (dm->dmFields & DM_PAPERSIZE) && NominalPaperMm(dm->dmPaperSize, &w, &h);
    delete[] block;
    if (!known) return;
    // To metres, the unit of the measured size. A landscape A4 measured as 0.2967 by 0.2095 is
    // compared with 0.297 by 0.210 and takes those values. A form named B5 but measured as 0.176
    // by 0.250 is 6 mm off in width and keeps its own figures.
    w /= 1000, h /= 1000;
    if (*width > *height) std::swap(w, h);
    // Within 4 mm: the same paper; beyond, the driver's own form.
    if (std::fabs(*width - w) <= 0.004 && std::fabs(*height - h) <= 0.004) {
        *width = w;
        *height = h;
    }
}

}  // namespace

// Gives metres from the driver's whole millimetres, so 210 becomes 0.21, without matching against
// named papers. On failure the outputs aren't written.
int ZrPrinterPaperSize(ZRPRINTER* printer, double* width, double* height)
{
    if (!printer) {
        zprintf("   ZrPrinterPaperSize: No printer!\n");
        return 0;
    }
    HDC ic = PrinterIC(printer);
    if (!ic) return 0;
    if (width) *width = GetDeviceCaps(ic, HORZSIZE) / 1000.0;
    if (height) *height = GetDeviceCaps(ic, VERTSIZE) / 1000.0;
    DeleteDC(ic);
    return 1;
}

int ZrPrinterPhysicalPaperSize(ZRPRINTER* printer, double* width, double* height, double offsets[2])
{
    if (!printer) {
        zprintf("   ZrPrinterPhysicalPaperSize: No printer!\n");
        return 0;
    }
    HDC ic = PrinterIC(printer);
    if (!ic) return 0;
    // A resolution of zero would divide by zero below, so it makes the call fail with the outputs
    // untouched.
    double dpiX = GetDeviceCaps(ic, LOGPIXELSX), dpiY = GetDeviceCaps(ic, LOGPIXELSY);
    int answer = dpiX > 0 && dpiY > 0;
    if (answer) {
        // Pixels to inches to metres: 4958 pixels at 600 dpi are 8.263 inches or 0.20989 m, which
        // becomes 0.210 if the form is A4 and the height fits as well.
        double w = GetDeviceCaps(ic, PHYSICALWIDTH) / dpiX * 0.0254;
        double h = GetDeviceCaps(ic, PHYSICALHEIGHT) / dpiY * 0.0254;
        SnapToNominalPaper(printer, &w, &h);
        if (width) *width = w;
        if (height) *height = h;
        // Distance from the paper's edge to the printable area, in metres. It isn't adjusted when
        // the size is matched to a named paper.
        if (offsets) {
            offsets[0] = GetDeviceCaps(ic, PHYSICALOFFSETX) / dpiX * 0.0254;
            offsets[1] = GetDeviceCaps(ic, PHYSICALOFFSETY) / dpiY * 0.0254;
        }
    }
    DeleteDC(ic);
    return answer;
}

int ZrPrefPrinterPaperSize(const char* package, const char* prefix, double* width, double* height)
{
    ZRPRINTER* printer = ZrLoadPrefPrinter(package, prefix);
    // A record that didn't load arrives here as null, which is logged and answered with 0.
    int answer = ZrPrinterPaperSize(printer, width, height);
    ZrDeletePrinter(printer);
    return answer;
}

int ZrPrefPrinterPhysicalPaperSize(const char* package, const char* prefix, double* width,
                                   double* height, double offsets[2])
{
    ZRPRINTER* printer = ZrLoadPrefPrinter(package, prefix);
    int answer = ZrPrinterPhysicalPaperSize(printer, width, height, offsets);
    ZrDeletePrinter(printer);
    return answer;
}

// ---- Opening and closing ----

const char* ZrPrinterErrorKey() { return gErrorKey; }

// The pointer is kept, not the text, so the key must outlive its use; a string literal does.
void ZrSetPrinterErrorKey(const char* key) { gErrorKey = key; }

// Creates the device context and wraps it, but starts no job. Without a record it uses the default
// printer from the Windows profile. On failure it returns null with the error key set.
PixWindowRec* ZrPssOpenPrinter0(const char* jobName, ZRPRINTER* printer)
{
    (void)jobName;
    gErrorKey = nullptr;
    char driver[201] = "", device[201] = "";
    uint8_t* settings = nullptr;
    if (printer) {
        ZrSyncPrinterDevMode(printer, 1);
        mSafeStrCpy(driver, printer->driver);
        mSafeStrCpy(device, printer->device);
        settings = ZrGetPrinterDevMode(printer);
    } else {
        char line[201];
        // The marker as default value tells a missing entry from one that is there.
        GetProfileStringA("windows", "device", "#failed", line, 200);
        if (std::strcmp(line, "#failed") == 0) {
            gErrorKey = "NoSuchPrinter";
            return nullptr;
        }
        // The entry reads device, driver, port. "Office,winspool,Ne00:" is cut at the first comma
        // to give the device Office; the rest is then cut at the next comma or blank to give the
        // driver winspool.
        char* comma = std::strchr(line, ',');
        if (comma) *comma = '\0';
        mSafeStrCpy(device, line);
        if (comma) {
            char* rest = comma + 1;
            rest += std::strspn(rest, ", ");
            size_t n = std::strcspn(rest, ", ");
            rest[n] = '\0';
            mSafeStrCpy(driver, rest);
        }
    }
    HDC dc = CreateDCA(driver, device, nullptr, settings ? AsDevMode(settings) : nullptr);
    delete[] settings;
    if (!dc) {
        if (IsDeveloperMode())
            ZrReportLastError("ZrPssOpenPrinter0: CreateDC failed");
        else
            ZrLogLastError("ZrPssOpenPrinter0: CreateDC failed\n");
        gErrorKey = "CannotConnectToPrinter";
        return nullptr;
    }
    // No raster flags means no bitmap output. No PixWindowRec holds the context yet, so it's
    // deleted here.
    if (GetDeviceCaps(dc, RASTERCAPS) == 0) {
        DeleteDC(dc);
        gErrorKey = "NotRasterPrinterErr";
        return nullptr;
    }
    return NewPixWindow(nullptr, nullptr, reinterpret_cast<HDC__*>(dc), nullptr, 1);
}

PixWindowRec* ZrOpenPrinterDevice(const char* jobName, ZRPRINTER* printer, int startJob)
{
    PixWindowRec* px = ZrPssOpenPrinter0(jobName, printer);
    if (!px) return nullptr;
    if (startJob) {
        char name[32];
        // At most 31 characters of the name are used; strncpy adds no terminator to a longer one,
        // so the next line does.
        std::strncpy(name, jobName ? jobName : "", 31);
        name[31] = '\0';
        DOCINFOA info = {};
        info.cbSize = sizeof info;
        info.lpszDocName = name;
        if (StartDocA(DcOf(px), &info) < 0) {
            ZrClosePrinter(px);
            // Set after the close, so that nothing done while closing can replace it.
            gErrorKey = "CantStartPrintJob";
            return nullptr;
        }
    }
    ZrAcquirePxDC(px);
    PssGdiSetTwipsMapping(px);
    return px;
}

PixWindowRec* ZrOpenPrintJob(const char* jobName, ZRPRINTER* printer)
{
    return ZrOpenPrinterDevice(jobName, printer, 1);
}

PixWindowRec* ZrOpenPrinterNoJob(const char* jobName, ZRPRINTER* printer)
{
    return ZrOpenPrinterDevice(jobName, printer, 0);
}

PixWindowRec* ZrOpenPrefPrinter(const char* package, const char* prefix, const char* jobName,
                                int startJob)
{
    ZRPRINTER* printer = ZrLoadPrefPrinter(package, prefix);
    if (!printer) {
        gErrorKey = "NoSuchPrefPrinter";
        return nullptr;
    }
    PixWindowRec* px = ZrOpenPrinterDevice(jobName, printer, startJob);
    // The record is needed just for creating the context and can go even while the printer stays
    // open.
    ZrDeletePrinter(printer);
    return px;
}

PixWindowRec* ZrOpenPrefPrintJob(const char* package, const char* prefix, const char* jobName)
{
    return ZrOpenPrefPrinter(package, prefix, jobName, 1);
}

// Drops the job but doesn't free px; ZrClosePrinter must still follow, as in ZrPssEndCountPages.
// Memory pages have no job to drop.
void ZrAbortPrintJob(PixWindowRec* px)
{
    if (!px) return;
    if (px->pages) return;
    if (px->metafile) {
        AbortEmfSpoolJob(px);
        return;
    }
    if (px->dc) AbortDoc(DcOf(px));
}

// Returns null on each path, so a caller can assign the result to its own pointer. Memory pages
// just release the context, a spooled metafile is closed wholly by CloseEmfSpoolPrinter, and a
// device gets EndDoc before its context is deleted.
PixWindowRec* ZrClosePrinter(PixWindowRec* px)
{
    if (!px) return nullptr;
    if (px->pages) {
        ZrReleasePxDC(px);
    } else if (px->metafile && PixWindowData(px)) {
        CloseEmfSpoolPrinter(px);
        return nullptr;
    } else {
        HDC dc = DcOf(px);
        if (dc) EndDoc(dc);
        ZrReleasePxDC(px);
        if (dc) DeleteDC(dc);
        // Cleared so that ZrClearPixWindow doesn't meet a handle that has been deleted.
        px->dc = nullptr;
    }
    ZrClearPixWindow(px);
    return nullptr;
}

// ---- PSS output on a device ----

void ZrPssBeginOutput(PixWindowRec* px, double pageWidth, double pageHeight)
{
    if (!px) {
        ZR_NIL_PTR("ZrPssBeginOutput");
        return;
    }
    ZrAcquirePxDC(px);
    // Stored before ZrPssSetPageScale, which reads them.
    gPageWidth = pageWidth;
    gPageHeight = pageHeight;
    ZrPssSetPageScale(px);
    InitPss(px);
}

// Fits the page asked for to the device's page. In MM_HIMETRIC the device page is measured in
// hundredths of a millimetre, hence the factor 1000 * 100 on metres: a page 0.21 wide is 21000,
// and a device page of 10500 gives a scale of 0.5. Without a context the last scale stays.
void ZrPssSetPageScale(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return;
    SetMapMode(dc, MM_HIMETRIC);
    double w = PssGdiPageWidth(px), h = ZrPssPageHeight(px);
    // A page of no size asks for no scaling.
    gScaleX = gPageWidth > 0 ? w / (gPageWidth * 1000 * 100) : 1;
    gScaleY = gPageHeight > 0 ? h / (gPageHeight * 1000 * 100) : 1;
    // MM_TWIPS is set to obtain its extents; MM_ANISOTROPIC keeps them but lets the viewport be
    // changed. The vertical extent changes sign, so y runs the opposite way to MM_TWIPS.
    SetMapMode(dc, MM_TWIPS);
    SIZE extent = {};
    GetViewportExtEx(dc, &extent);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, int(extent.cx * gScaleX), -int(extent.cy * gScaleY), nullptr);
}

void ZrPssPageScale(double* horizontal, double* vertical)
{
    if (horizontal) *horizontal = gScaleX;
    if (vertical) *vertical = gScaleY;
}

void ZrPssEndOutput(PixWindowRec* px)
{
    if (px) ZrReleasePxDC(px);
    // Runs for a null px too, so PSS is freed in any case.
    FreePss();
}

// Pairs with ZrPssEndPage, which must see the same mode and route. Counting pages sets up a device
// for measuring but starts no page on the printer or in the spool file.
void ZrPssBeginPage(PixWindowRec* px)
{
    if (!px) return;
    if (IsDeveloperMode()) SuspendGamma();
    if (px->pageCountMode) {
        PssGdiBegin(px);
        if (px->pages) {
            // While counting, one bitmap page serves for all: it is begun at the first page, and
            // ZrPssEndPage doesn't end it. PssGdiBegin runs again because px now has another
            // context.
            if (px->pageCount == 0) {
                px->dc = MemBmpPagesBegin(px->pages);
                PssGdiBegin(px);
                ZrPssSetPageScale(px);
            }
        } else {
            PssGdiSetTwipsMapping(px);
        }
        // The document runs with graphics turned off, so pages are counted without being drawn.
        // The operator acts on the current graphics state, so one must exist.
        if (PssIsReady() && PssCurrentGState()) PssOpIgnoreGraphics();
        return;
    }
    if (px->pages) {
        px->dc = MemBmpPagesBegin(px->pages);
        PssGdiBegin(px);
        ZrPssSetPageScale(px);
    } else if (px->metafile) {
        // The spool page comes first here, and the mapping is set last. This route returns without
        // the clearing at the end.
        EmfSpoolBeginPage(px);
        PssGdiBegin(px);
        PssGdiSetTwipsMapping(px);
        return;
    } else {
        PssGdiBegin(px);
        StartPage(DcOf(px));
        PssGdiSetTwipsMapping(px);
    }
    ScrnClear(px, 0, 0, PixWindowWidth(px), PixWindowHeight(px));
}

void ZrPssEndPage(PixWindowRec* px)
{
    if (!px) return;
    // Before the page is ended, while its context is still in use.
    PssGdiResetClip(px);
    if (px->pageCountMode) {
        PssGdiEnd(px);
        px->pageCount++;
    } else if (px->pages) {
        PssGdiEnd(px);
        MemBmpPagesEnd(px->pages);
    } else if (px->metafile) {
        PssGdiEnd(px);
        EmfSpoolEndPage(px);
    } else {
        // The device page ends before PssGdiEnd; with bitmaps and metafiles PssGdiEnd comes first.
        EndPage(DcOf(px));
        PssGdiEnd(px);
    }
    if (IsDeveloperMode()) RestoreGamma();
}

// Has to be set before the first page begins, since page begin and end choose their route by it.
// ZrPssEndCountPages finishes the count.
void ZrPssSetCountPages(PixWindowRec* px)
{
    if (px) px->pageCountMode = 1;
}

int ZrPssEndCountPages(PixWindowRec* px)
{
    if (!px) return 0;
    // Read before the close; px can't be used after this function.
    int count = px->pageCount;
    ZrAbortPrintJob(px);
    ZrClosePrinter(px);
    // A last page that received no output isn't counted: three pages with the third empty give 2.
    return PssPageHasOutput() ? count : count - 1;
}

// Runs during static initialisation, before main. The end hook comes first in the braces; both
// functions have the same signature, so a swap would still compile.
[[maybe_unused]] static const bool kPssPageHooksRegistered = [] {
    SetPssPageHooks({ZrPssEndPage, ZrPssBeginPage});
    return true;
}();
