// Saving, copying and inserting a snapshot's picture. The picture of the inner area is made by
// the kernel's area renderer; BMP files are written directly, the other kinds converted from a
// temporary BMP by the rendering kit's drivers, and the PDF is one page of the picture's size
// in points. Every file appears in one step once it is complete: a failed save leaves the file
// of that name as it was.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/objpicture.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/ui/filelocation.h"
#include "std/common/snapshot/snapshot.h"
#include "std/common/stdsyms.h"

// Each entry point works on the selected snapshot and finds it through SelectedSnapShot instead of
// taking it as an argument. A save runs from the dialog in SaveSnapShotAs to WriteSnapShotImage,
// which settles the kind from the extension, renders the inner area to a DIB and hands that to
// SaveBmpBeside or Convert. ScratchFile owns the intermediate files of both and removes them on
// every way out. After a successful save SaveSnapShotAs stores a SnapShotInfo on the snapshot, and
// InsertSnapShotImage later works from that record.
ZR_SOURCE_NAME("std/common/snapshot");

namespace {

constexpr const char* kPkg = "StdCommon";

enum class Kind {
    None,
    Bmp,
    Tga,
    Tif,
    Jpg,
    Pdf
};

// By the extension in any letter case.
Kind KindOf(const char* path)
{
    // The part kept by "e" includes the dot, as the table's entries do: "Plan.JPEG" gives ".JPEG",
    // then ".jpeg", which is Jpg.
    char extension[260];
    ModifyFileName(extension, path, "e");
    // The cast to unsigned char matters for letters outside ASCII: a negative char passed to
    // tolower is undefined.
    for (char* c = extension; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    const struct {
        const char* extension;
        Kind kind;
    } kKinds[] = {{".bmp", Kind::Bmp},  {".dib", Kind::Bmp},  {".tga", Kind::Tga},
                  {".tif", Kind::Tif},  {".tiff", Kind::Tif}, {".jpg", Kind::Jpg},
                  {".jpeg", Kind::Jpg}, {".pdf", Kind::Pdf}};
    for (const auto& k : kKinds)
        if (std::strcmp(extension, k.extension) == 0) return k.kind;
    return Kind::None;
}

// Null when nothing is selected, when the object is not fully alive, or when it is of another
// class, so callers need only one test.
Snapper* SelectedSnapShot()
{
    Snapper* obj = GetSelectObj();
    return obj && IsFullyAlive(obj) && IsSnapShot(obj) ? obj : nullptr;
}

// _O_EXCL together with _O_CREAT makes the open fail if the name exists, so testing and claiming
// the name are one step. The file is left empty and closed for a writer that opens it by name.
bool CreateExclusive(const std::string& path)
{
    const int fd =
        _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    _close(fd);
    return true;
}

// A file made for this save alone, created exclusively (no other file's name, old or new), and
// removed when the save is over.
class ScratchFile {
public:
    ScratchFile() = default;
    // Two copies would hold the same names, and the first one destroyed would remove the other's
    // files.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile()
    {
        if (!path_.empty()) RemoveFile(path_.c_str());
        if (!reserved_.empty()) RemoveFile(reserved_.c_str());
    }

    // In the temporary folder, named like the system's unique temporary file that reserves it,
    // with ".bmp" (the PDF writer tells the picture's kind by its name).
    bool MakeTempBmp()
    {
        char name[260];
        if (!ZrMakeTempFile(name)) return false;
        // Stored before the next step can fail, so that the destructor removes the reserving file
        // in that case too.
        reserved_ = name;
        std::string bmp = reserved_ + ".bmp";
        if (!CreateExclusive(bmp)) return false;
        // Set only after the exclusive creation succeeded: a file that already had this name is
        // not ours and must not be removed by the destructor.
        path_ = bmp;
        return true;
    }

    // Beside the target, so that it can take the target's place in one step.
    bool MakeBeside(const std::string& target)
    {
        // For "plan.pdf" the names tried are "plan.pdf.~1" to "plan.pdf.~99"; names already taken
        // are passed over. When none can be created the save fails with nothing written.
        for (int i = 1; i < 100; i++) {
            std::string candidate = target + ".~" + std::to_string(i);
            if (CreateExclusive(candidate)) {
                path_ = candidate;
                return true;
            }
        }
        return false;
    }

    // Takes the target's place; the scratch file is then gone.
    bool Replace(const std::string& target)
    {
        // On failure path_ keeps its name, so the destructor still removes the scratch file.
        if (!ZrReplaceFile(path_.c_str(), target.c_str())) return false;
        path_.clear();
        return true;
    }

    // The pointer holds only until path_ changes, so it must not be kept past Replace or the
    // object's life.
    const char* Path() const { return path_.c_str(); }

private:
    std::string reserved_, path_;
};

// With a null path the notice is the text alone; otherwise the absolute path follows in quotes.
void Notice(const char* textKey, const char* path)
{
    char text[512];
    if (path)
        mSafeSPrintf(text, "%s \"%s\"", GetRs(kPkg, textKey), MakeAbsolutePath(path));
    else
        mSafeSPrintf(text, "%s", GetRs(kPkg, textKey));
    ZrDoNoticeCaption(kPkg, nullptr, GetRs(kPkg, "SnapshotNoImageCreatedTitle"), text, 4, 1, "Ok",
                      "_nil", "_nil");
}

// Null without a current view, silently, or when the renderer makes no picture, and then the
// too-big notice has already been shown. Callers therefore add no notice of their own for a null
// result.
DibHandle RenderSnapShot(Snapper* snapshot)
{
    View* view = GetCurView();
    if (!view) return nullptr;
    RectValue area;
    HashSet* set = GetSnapShotArea(snapshot, &area);
    DibHandle dib =
        RenderObjectsAtScale(set, area.x, area.y, area.width, area.height, GetViewScale(view));
    // The set belongs to this function and is deleted before the result is looked at, so both
    // outcomes release it.
    DeleteHash(set);
    if (!dib) ShowSnapShotTooBig(snapshot);
    return dib;
}

bool SaveBmpBeside(DibHandle dib, const std::string& target)
{
    ScratchFile beside;
    // The steps depend on each other from left to right. If one fails, the rest are skipped, the
    // destructor removes the scratch file and the target has not been touched.
    return beside.MakeBeside(target) && ZrSaveDIB(dib, beside.Path()) && beside.Replace(target);
}

bool Convert(Kind kind, DibHandle dib, const std::string& target)
{
    // Declared at function level so that the temporary BMP outlives the conversion: the return
    // value is worked out before the destructor removes the file.
    ScratchFile bmp;
    if (!bmp.MakeTempBmp() || !ZrSaveDIB(dib, bmp.Path())) return false;
    switch (kind) {
    case Kind::Tga:
        return ImageCopyToTga(bmp.Path(), target.c_str()) != 0;
    case Kind::Tif:
        return ImageCopyToTif(bmp.Path(), target.c_str()) != 0;
    case Kind::Jpg:
        return ImageCopyToJpg(bmp.Path(), target.c_str()) != 0;
    case Kind::Pdf: {
        // The PDF is written under the scratch name and moves to the target only after
        // WriteSnapShotPdf has reported success.
        ScratchFile beside;
        return beside.MakeBeside(target) && WriteSnapShotPdf(beside.Path(), bmp.Path()) &&
               beside.Replace(target);
    }
    // Bmp would end here as a failure; WriteSnapShotImage sends it to SaveBmpBeside instead.
    default:
        return false;
    }
}

}  // namespace

int32_t WriteSnapShotImage(const char* path)
{
    Snapper* snapshot = SelectedSnapShot();
    if (!snapshot || !path || !*path) return 0;
    // The kind is settled before rendering, so an unknown extension costs no picture and creates
    // no file.
    const Kind kind = KindOf(path);
    if (kind == Kind::None) {
        Notice("SnapshotUnknownFileTypeMsg", nullptr);
        return 0;
    }
    DibHandle dib = RenderSnapShot(snapshot);
    if (!dib) return 0;
    const std::string target = MakeAbsolutePath(path);
    const bool written =
        kind == Kind::Bmp ? SaveBmpBeside(dib, target) : Convert(kind, dib, target);
    // Freed before the notice, whether or not the file was written.
    ZrFreeDIB(dib);
    if (!written) Notice("SnapshotNotSavedMsg", target.c_str());
    return written ? 1 : 0;
}

int32_t WriteSnapShotPdf(const char* pdfPath, const char* bitmapPath)
{
    if (!ZrPdfOpen(pdfPath, 0)) return 0;
    // The zeros count: if the size cannot be read and they stay as they are, the final test
    // reports failure.
    double w = 0, h = 0;
    GetImageFileSize(bitmapPath, &w, &h);
    // One point for each pixel.
    ZrPdfSetPageWidth(w);
    ZrPdfSetPageHeight(h);
    ZrPdfSetRealPageSize(w, h);
    ZrPdfSetPageMargins(0, 0);
    if (ZrPdfBeginPage()) {
        ZrPDFReadImage(bitmapPath, 0, 0, 1.0, "left");
        ZrPdfEndPage();
    }
    // Closing comes after a failed ZrPdfBeginPage as well, since the document is open by then. The
    // file's size is asked for only after it is closed.
    const int pages = ZrPdfCloseCountPages();
    return pages == 1 && w > 0 && h > 0 && GetFileSize(pdfPath) > 0 ? 1 : 0;
}

// Returns 0 on every path, so the result does not tell whether a file was made; a successful save
// shows in the record put on the snapshot.
int32_t SaveSnapShotAs()
{
    if (!SelectedSnapShot()) return 0;
    const std::string saved = GetPrefSTR(kPkg, "SnapShotSavePath");
    int index = GetPrefINT(kPkg, "SnapShotSaveFilterIndex");
    char savedFolder[260] = "";
    if (!saved.empty()) ModifyFileName(savedFolder, saved.c_str(), "h");
    char folder[260];
    mSafeStrCpyN(folder, sizeof folder, GetFileLocation("Std", "BitmapPath", savedFolder));
    const std::string start = MakeAbsolutePath(folder);
    strpseq* filters = NewStrPSeq(5);
    // The chosen filter's index is kept in the preferences, so changing the order of these entries
    // changes what a stored index selects.
    for (auto [key, pattern] : {std::pair<const char*, const char*> {"FilterJPEG", "*.jpg;*.jpeg"},
                                {"FilterTGA", "*.tga"},
                                {"FilterDIB", "*.bmp;*.dib"},
                                {"FilterTIFF", "*.tif;*.tiff"},
                                {"FilterPDF", "*.pdf"}})
        AppendStrPSeq(filters, GetRs(kPkg, key), const_cast<char*>(pattern));
    char file[256] = "";
    const char* chosen = OpenFileDialog(file, ZrGetWidget(kPkg, "Main", "Window"), filters, &index,
                                        "bmp", start.c_str());
    DeleteStrPSeq(filters);
    // Looked up again, not kept from before the dialog, so a snapshot deselected or deleted in the
    // meantime is not used.
    Snapper* snapshot = SelectedSnapShot();
    if (!snapshot || !chosen || !*chosen) return 0;
    const std::string path = chosen;
    // Stored before the picture is written: the next dialog starts from this choice even if the
    // save fails.
    PutPrefINT(kPkg, "SnapShotSaveFilterIndex", index);
    PutPrefSTR(kPkg, "SnapShotSavePath", path.c_str());
    SavePrefs();
    ZrPushCursor(static_cast<CursorKind>(2));
    if (WriteSnapShotImage(path.c_str())) {
        View* view = GetCurView();
        // Taking 0.1 off removes the 0.05 band on both sides, leaving the inner area: a frame 1.42
        // wide is recorded as 1.32. The scale is 0 without a current view.
        SnapShotInfo info(path.c_str(), view ? GetViewScale(view) : 0,
                          GetRealPropOrZero(snapshot, &zcs::width) - 0.1,
                          GetRealPropOrZero(snapshot, &zcs::depth) - 0.1);
        PutClassProp(snapshot, &StdCommonProp::SnapShotInfo, &info);
    }
    ZrPopCursor();
    return 0;
}

void ShowSnapShotTooBig(const Snapper* snapshot)
{
    // GetSnapShotPixelSize leaves its outputs alone when there is no drawing context; the text
    // then shows 0x0.
    int32_t w = 0, h = 0;
    GetSnapShotPixelSize(snapshot, &w, &h);
    char text[512];
    mSafeSPrintf(text, "%s (%dx%d %s).\n%s", GetRs(kPkg, "SnapshotTooBigMsg1"), w, h,
                 GetRs(kPkg, "SnapShotPixlesLabel"), GetRs(kPkg, "SnapshotTooBigMsg2"));
    ZrDoNoticeCaption(kPkg, nullptr, GetRs(kPkg, "SnapshotNoImageCreatedTitle"), text, 2, 1, "Ok",
                      "_nil", "_nil");
}

// 1 only when the picture was rendered and the clipboard took it; 0 also covers no snapshot being
// selected.
int32_t PutSnapShotOnClipboard()
{
    Snapper* snapshot = SelectedSnapShot();
    DibHandle dib = snapshot ? RenderSnapShot(snapshot) : nullptr;
    return dib && ZrClipboardPutDIB(dib) ? 1 : 0;
}

void CopySnapShotToClipboard()
{
    ZrPushCursor(static_cast<CursorKind>(2));
    PutSnapShotOnClipboard();
    ZrPopCursor();
}

Snapper* InsertSnapShotImage()
{
    Snapper* snapshot = SelectedSnapShot();
    const SnapShotInfo* info = snapshot ? GetSnapShotInfo(snapshot) : nullptr;
    // Nothing is inserted before a first save, or when the saved file is gone or is a PDF.
    if (!info || !info->IsFileReadable()) return nullptr;
    const double w = GetRealPropOrZero(snapshot, &zcs::width);
    const double d = GetRealPropOrZero(snapshot, &zcs::depth);
    // The image goes 0.16 beyond the frame's far corner in x and y, clear of the frame. A snapshot
    // at (2, 1) measuring 1.42 by 1.0 gives the point (3.58, 2.16).
    return info->InsertImage(MakePoint(snapshot->p.x + w + 0.16, snapshot->p.y + d + 0.16));
}
