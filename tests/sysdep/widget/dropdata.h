// Data dragged out of another program, made here: a file group descriptor block (its count and
// descriptors) and an in-process data object that offers it with the file's contents as a
// stream, whole, in trickles, or failing after its first read.
#pragma once

#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace drop_test {

// A file group descriptor block: count, then the descriptors; the name goes in the first.
inline HGLOBAL Descriptor(const std::string& name, bool wide, uint32_t count = 1, size_t cut = 0)
{
    // The block is the four-byte count and room for exactly one descriptor, whatever count says,
    // less cut bytes at the end. With count 2 it therefore claims a descriptor it does not hold;
    // with cut 40 the only one ends 40 bytes early.
    size_t one = wide ? sizeof(FILEDESCRIPTORW) : sizeof(FILEDESCRIPTORA);
    size_t size = 4 + one - cut;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* at = static_cast<uint8_t*>(GlobalLock(block));
    memcpy(at, &count, 4);
    // A shortened block keeps only its count: GHND zeroes the memory, so the rest reads as zeros
    // and the name is not used.
    if (cut == 0) {
        if (wide) {
            auto* d = reinterpret_cast<FILEDESCRIPTORW*>(at + 4);
            // Each byte becomes one UTF-16 unit; going through unsigned char keeps bytes above
            // 0x7F from being sign-extended. Stopping at MAX_PATH - 1 leaves the last unit zero,
            // so a long name is cut but still terminated.
            for (size_t i = 0; i < name.size() && i < MAX_PATH - 1; i++)
                d->cFileName[i] = static_cast<unsigned char>(name[i]);
        } else {
            auto* d = reinterpret_cast<FILEDESCRIPTORA*>(at + 4);
            strncpy(d->cFileName, name.c_str(), MAX_PATH - 1);
        }
    }
    GlobalUnlock(block);
    return block;
}

// The contents as another program's stream may hand them: a few bytes per read, and with fail
// set a failure after the first read.
class TrickleStream : public IStream {
public:
    TrickleStream(std::string bytes, bool fail) : bytes_(std::move(bytes)), fail_(fail) { }
    virtual ~TrickleStream() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IStream) ||
            IsEqualIID(iid, IID_ISequentialStream)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Read(void* out, ULONG size, ULONG* got) override
    {
        // Fails only once something has been read, so the reader already holds up to 7 bytes when
        // the fault comes. Empty contents never get past at_ 0 and so never fail.
        if (fail_ && at_ > 0) return STG_E_READFAULT;
        // At most 7 bytes a call, with S_OK even when fewer come than were asked for. 3000 bytes
        // read through a large buffer take 428 reads of 7, one of 4, and then reads of 0, which
        // are the only sign of the end.
        ULONG n = ULONG(std::min<size_t>({size, 7, bytes_.size() - at_}));
        memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        if (got) *got = n;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::string bytes_;
    bool fail_;
    size_t at_ = 0;
    // Starts at 1 for the reference that new hands to the receiver of the medium; its Release
    // deletes the stream.
    ULONG count_ = 1;
};

// A data object of another program: the formats it offers in order, each with its block.
class DataObject : public IDataObject {
public:
    struct Offer {
        UINT format;
        HGLOBAL block;  // owned; copied for each GetData
    };
    enum Stream {
        kWhole,
        kTrickle,
        kFailing
    };
    DataObject(std::vector<Offer> offers, std::string contents, Stream stream = kWhole)
        : offers_(std::move(offers)), contents_(std::move(contents)), stream_(stream)
    {
    }
    ~DataObject()
    {
        for (Offer& o : offers_) GlobalFree(o.block);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Constant counts: nothing is deleted through Release, so the object can live on the test's
    // stack and must outlast every pointer to it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override
    {
        *m = {};
        if (f->cfFormat == RegisterClipboardFormatA("FileContents")) {
            // One file only, so index 0 is the single one answered, and only to a caller that
            // takes a stream.
            if (!(f->tymed & TYMED_ISTREAM) || f->lindex != 0) return DV_E_FORMATETC;
            if (stream_ != kWhole) {
                m->tymed = TYMED_ISTREAM;
                m->pstm = new TrickleStream(contents_, stream_ == kFailing);
                return S_OK;
            }
            // One byte more than the contents keeps the block from being empty when they are, as a
            // movable block of size 0 has no memory to lock.
            HGLOBAL copy = GlobalAlloc(GHND, contents_.size() + 1);
            memcpy(GlobalLock(copy), contents_.data(), contents_.size());
            GlobalUnlock(copy);
            IStream* stream = nullptr;
            // TRUE hands the block to the stream, which frees it on its last Release.
            if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) return E_FAIL;
            ULARGE_INTEGER size;
            size.QuadPart = contents_.size();
            // The stream takes its length from the block, so the extra byte would be read as
            // contents: "%PDF offer" has 10 bytes in a block of 11, and the stream is set back to
            // 10.
            stream->SetSize(size);
            m->tymed = TYMED_ISTREAM;
            m->pstm = stream;
            return S_OK;
        }
        for (const Offer& o : offers_)
            if (o.format == f->cfFormat && (f->tymed & TYMED_HGLOBAL)) {
                size_t size = GlobalSize(o.block);
                // The receiver frees what it gets through ReleaseStgMedium, so it is given a copy;
                // the original stays for later calls and for the destructor.
                HGLOBAL copy = GlobalAlloc(GHND, size);
                memcpy(GlobalLock(copy), GlobalLock(o.block), size);
                GlobalUnlock(o.block);
                GlobalUnlock(copy);
                m->tymed = TYMED_HGLOBAL;
                m->hGlobal = copy;
                return S_OK;
            }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        // Listed in the order of offers_, each as a memory block. FileContents is not among them,
        // though GetData answers for it.
        for (const Offer& o : offers_)
            formats.push_back(
                {static_cast<CLIPFORMAT>(o.format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return SHCreateStdEnumFmtEtc(UINT(formats.size()), formats.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::vector<Offer> offers_;
    std::string contents_;
    Stream stream_;
};

}  // namespace drop_test
