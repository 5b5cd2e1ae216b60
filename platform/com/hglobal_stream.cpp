// IStream over a global memory block, as CreateStreamOnHGlobal makes it. Clones share the block
// and keep their own seek pointers; the block is freed with the last stream when asked to be.
#include <windows.h>
#include <base/barrier.h>
#include <objbase.h>

#include <atomic>
#include <cstring>
#include <memory>

#include <com/unknown.h>

namespace {

// The block several clones share.
struct SharedBlock {
    HGLOBAL handle = nullptr;
    bool deleteOnRelease = false;
    ~SharedBlock() {
        if (deleteOnRelease && handle) GlobalFree(handle);
    }
    SIZE_T size() const { return GlobalSize(handle); }
};

class HGlobalStream final : public IStream, public inkw::com::RefCounted<HGlobalStream> {
public:
    explicit HGlobalStream(std::shared_ptr<SharedBlock> block, ULONGLONG position = 0)
        : block_(std::move(block)), position_(position) {}

    // IUnknown
    INKW_COM_INTERFACES(INKW_COM_ENTRY(HGlobalStream, IStream),
                        inkw::com::interfaceEntry<HGlobalStream, IStream>(IID_ISequentialStream))

    // ISequentialStream
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        return inkw::barrier::hresult("Read", [&]() -> HRESULT {
            if (pcbRead) *pcbRead = 0;
            if (!pv) return STG_E_INVALIDPOINTER;
            SIZE_T size = block_->size();
            ULONG n = 0;
            if (position_ < size) {
                ULONGLONG avail = size - position_;
                n = static_cast<ULONG>(avail < cb ? avail : cb);
                auto* data = static_cast<const char*>(GlobalLock(block_->handle));
                if (!data && n) return E_FAIL;
                std::memcpy(pv, data + position_, n);
                GlobalUnlock(block_->handle);
            }
            position_ += n;
            if (pcbRead) *pcbRead = n;
            return S_OK;
        });
    }
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        return inkw::barrier::hresult("Write", [&]() -> HRESULT {
            if (pcbWritten) *pcbWritten = 0;
            if (!pv) return STG_E_INVALIDPOINTER;
            if (cb == 0) return S_OK;
            ULONGLONG end = position_ + cb;
            if (end > block_->size()) {
                HRESULT hr = resize(end);
                if (FAILED(hr)) return hr;
            }
            auto* data = static_cast<char*>(GlobalLock(block_->handle));
            if (!data) return STG_E_MEDIUMFULL;
            std::memcpy(data + position_, pv, cb);
            GlobalUnlock(block_->handle);
            position_ = end;
            if (pcbWritten) *pcbWritten = cb;
            return S_OK;
        });
    }

    // IStream
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        return inkw::barrier::hresult("Seek", [&]() -> HRESULT {
            LONGLONG base = 0;
            switch (origin) {
                case STREAM_SEEK_SET:
                    base = 0;
                    break;
                case STREAM_SEEK_CUR:
                    base = static_cast<LONGLONG>(position_);
                    break;
                case STREAM_SEEK_END:
                    base = static_cast<LONGLONG>(block_->size());
                    break;
                default:
                    return STG_E_INVALIDFUNCTION;
            }
            LONGLONG target = base + move.QuadPart;
            if (target < 0) return STG_E_INVALIDFUNCTION;
            position_ = static_cast<ULONGLONG>(target);
            if (newPosition) newPosition->QuadPart = position_;
            return S_OK;
        });
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER newSize) override {
        return inkw::barrier::hresult("SetSize", [&]() -> HRESULT { return resize(newSize.QuadPart); });
    }
    STDMETHODIMP CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                        ULARGE_INTEGER* pcbWritten) override {
        return inkw::barrier::hresult("CopyTo", [&]() -> HRESULT {
            if (pcbRead) pcbRead->QuadPart = 0;
            if (pcbWritten) pcbWritten->QuadPart = 0;
            if (!target) return STG_E_INVALIDPOINTER;
            ULONGLONG total = 0, written = 0;
            char buffer[4096];
            while (total < cb.QuadPart) {
                ULONG want = static_cast<ULONG>(cb.QuadPart - total < sizeof buffer ? cb.QuadPart - total
                                                                                    : sizeof buffer);
                ULONG got = 0;
                HRESULT hr = Read(buffer, want, &got);
                if (FAILED(hr)) return hr;
                if (got == 0) break;
                total += got;
                ULONG put = 0;
                hr = target->Write(buffer, got, &put);
                written += put;
                if (FAILED(hr)) {
                    if (pcbRead) pcbRead->QuadPart = total;
                    if (pcbWritten) pcbWritten->QuadPart = written;
                    return hr;
                }
            }
            if (pcbRead) pcbRead->QuadPart = total;
            if (pcbWritten) pcbWritten->QuadPart = written;
            return S_OK;
        });
    }
    // A memory stream has no transactions: commit and revert change nothing.
    STDMETHODIMP Commit(DWORD) noexcept override { return S_OK; }
    STDMETHODIMP Revert() noexcept override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) noexcept override {
        return STG_E_INVALIDFUNCTION;
    }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) noexcept override {
        return STG_E_INVALIDFUNCTION;
    }
    STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
        return inkw::barrier::hresult("Stat", [&]() -> HRESULT {
            if (!stat) return STG_E_INVALIDPOINTER;
            std::memset(stat, 0, sizeof *stat);
            stat->type = STGTY_STREAM;
            stat->cbSize.QuadPart = block_->size();
            stat->grfMode = STGM_READWRITE;
            return S_OK;
        });
    }
    STDMETHODIMP Clone(IStream** out) override {
        return inkw::barrier::hresult("Clone", [&]() -> HRESULT {
            if (!out) return STG_E_INVALIDPOINTER;
            *out = new HGlobalStream(block_, position_);
            return S_OK;
        });
    }

    HGLOBAL handle() const { return block_->handle; }

private:
    HRESULT resize(ULONGLONG size) {
        if (size > 0xFFFFFFFFull) return STG_E_MEDIUMFULL;
        HGLOBAL grown = GlobalReAlloc(block_->handle, static_cast<SIZE_T>(size), GMEM_MOVEABLE);
        if (!grown) return STG_E_MEDIUMFULL;
        block_->handle = grown;
        return S_OK;
    }

    std::shared_ptr<SharedBlock> block_;
    ULONGLONG position_ = 0;
};

}  // namespace

extern "C" HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm) {
    return inkw::barrier::hresult("CreateStreamOnHGlobal", [&]() -> HRESULT {
        if (!ppstm) return E_INVALIDARG;
        *ppstm = nullptr;
        auto block = std::make_shared<SharedBlock>();
        if (!hGlobal) {
            hGlobal = GlobalAlloc(GMEM_MOVEABLE, 0);
            if (!hGlobal) return E_OUTOFMEMORY;
        } else if (GlobalFlags(hGlobal) == GMEM_INVALID_HANDLE) {
            return E_INVALIDARG;
        }
        block->handle = hGlobal;
        block->deleteOnRelease = fDeleteOnRelease != FALSE;
        *ppstm = new HGlobalStream(std::move(block));
        return S_OK;
    });
}

extern "C" HRESULT WINAPI GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal) {
    return inkw::barrier::hresult("GetHGlobalFromStream", [&]() -> HRESULT {
        if (!phglobal) return E_INVALIDARG;
        *phglobal = nullptr;
        if (!pstm) return E_INVALIDARG;
        // Only our own streams carry a block; anything else is refused.
        auto* ours = dynamic_cast<HGlobalStream*>(pstm);
        if (!ours) return E_INVALIDARG;
        *phglobal = ours->handle();
        return S_OK;
    });
}
