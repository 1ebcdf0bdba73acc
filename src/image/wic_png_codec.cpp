// PNG files through the Windows Imaging Component, for the Windows build,
// which has no libpng. What the decoder is handed has passed CheckPngChunks:
// whole chunks, a single header and a size within the limits, so it
// allocates what an allowed picture needs and no more, and a file damaged
// in its structure is named in the words the Linux program uses.
#include "png_codec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include "decoded_image.h"
#include "file_names.h"
#include "image_kind.h"
#include "png_chunks.h"

namespace devyatik {
namespace {

using Microsoft::WRL::ComPtr;

// COM on the calling thread for as long as a picture is read or written. A
// thread that already has COM in the other mode (a window's thread) is used
// as it is.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    HRESULT Result() const { return result_ == RPC_E_CHANGED_MODE ? S_OK : result_; }

private:
    HRESULT result_;
};

std::string Hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// A failure of the component itself rather than of a file: nothing a user
// can change about the picture.
void CheckSetup(HRESULT result) {
    if (result == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(result))
        throw ImageError("cannot read or write PNG images: the Windows Imaging Component failed with error " +
                         Hex(result));
}

// A failure while the file's own bytes are decoded.
struct DataFailure {
    HRESULT result;
};

void CheckData(HRESULT result) {
    if (result == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(result)) throw DataFailure{result};
}

// The component's code stays in the message: its meaning varies between
// Windows versions (and wine), and it is what a bug report needs.
std::string DataReason(HRESULT result) {
    std::string reason = "the image data cannot be decoded";
    switch (result) {
        case WINCODEC_ERR_BADHEADER: reason = "the header cannot be decoded"; break;
        case WINCODEC_ERR_FRAMEMISSING: reason = "the file holds no picture"; break;
        case WINCODEC_ERR_STREAMREAD:
        case WINCODEC_ERR_BADSTREAMDATA:
        case HRESULT_FROM_WIN32(ERROR_HANDLE_EOF): reason = "the image data ends early"; break;
        default: break;
    }
    return reason + " (Windows Imaging Component error " + Hex(result) + ")";
}

ImageError Damaged(const std::string& reason) { return ImageError("damaged PNG image: " + reason); }

ComPtr<IWICImagingFactory> Factory() {
    ComPtr<IWICImagingFactory> factory;
    CheckSetup(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
    return factory;
}

// Rows of a bitmap as the component takes them: 4 bytes a pixel, no gap.
// An allowed picture's rows and pixels fit in its 32-bit sizes; a caller's
// own, larger limits are refused here rather than wrapped around.
struct Layout {
    UINT stride;
    UINT size;
};

Layout LayoutOf(std::uint32_t width, std::uint32_t height) {
    const std::uint64_t stride = std::uint64_t{width} * 4, size = stride * height;
    if (size > std::numeric_limits<UINT>::max())
        throw ImageError("image too large: " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels, more than the Windows Imaging Component takes at once");
    return {static_cast<UINT>(stride), static_cast<UINT>(size)};
}

Bitmap Decode(std::span<const std::uint8_t> bytes, const PngHeader& header) {
    const ComScope com;
    CheckSetup(com.Result());
    const ComPtr<IWICImagingFactory> factory = Factory();
    ComPtr<IWICStream> stream;
    CheckSetup(factory->CreateStream(&stream));
    // The component only reads through the pointer; its parameter lacks const.
    CheckSetup(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
    // The PNG decoder by name: the component is not asked to guess the
    // format, so no other of its decoders ever sees the bytes.
    ComPtr<IWICBitmapDecoder> decoder;
    CheckSetup(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder));
    ComPtr<IWICFormatConverter> converter;
    CheckSetup(factory->CreateFormatConverter(&converter));

    CheckData(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand));
    ComPtr<IWICBitmapFrameDecode> frame;
    CheckData(decoder->GetFrame(0, &frame));
    UINT width = 0, height = 0;
    CheckData(frame->GetSize(&width, &height));
    if (width != header.width || height != header.height)
        throw Damaged("the decoder sees " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels where the header declares " + std::to_string(header.width) + " x " +
                      std::to_string(header.height));
    // BGRA bytes are the 0xAARRGGBB words of a Bitmap on this little-endian
    // system, the colours unmultiplied by alpha.
    CheckData(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                    0.0, WICBitmapPaletteTypeCustom));
    const Layout layout = LayoutOf(width, height);
    Bitmap bitmap;
    bitmap.Resize(static_cast<int>(width), static_cast<int>(height));
    CheckData(converter->CopyPixels(nullptr, layout.stride, layout.size,
                                    reinterpret_cast<BYTE*>(bitmap.Pixels.data())));
    return bitmap;
}

std::vector<std::uint8_t> Encode(const Bitmap& bitmap) {
    const ComScope com;
    CheckSetup(com.Result());
    const ComPtr<IWICImagingFactory> factory = Factory();
    const auto width = static_cast<UINT>(bitmap.Width), height = static_cast<UINT>(bitmap.Height);
    const Layout layout = LayoutOf(width, height);

    ComPtr<IStream> memory;
    CheckSetup(CreateStreamOnHGlobal(nullptr, TRUE, &memory));
    ComPtr<IWICBitmapEncoder> encoder;
    CheckSetup(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder));
    CheckSetup(encoder->Initialize(memory.Get(), WICBitmapEncoderNoCache));
    ComPtr<IWICBitmapFrameEncode> frame;
    CheckSetup(encoder->CreateNewFrame(&frame, nullptr));
    CheckSetup(frame->Initialize(nullptr));
    CheckSetup(frame->SetSize(width, height));
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    CheckSetup(frame->SetPixelFormat(&format));
    // The encoder may answer with a format of its own; alpha must survive.
    if (format != GUID_WICPixelFormat32bppBGRA)
        throw ImageError("cannot write PNG images: the encoder does not take 32-bit pixels with alpha");
    CheckSetup(frame->WritePixels(height, layout.stride, layout.size,
                                  reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(bitmap.Pixels.data()))));
    CheckSetup(frame->Commit());
    CheckSetup(encoder->Commit());

    STATSTG stat{};
    CheckSetup(memory->Stat(&stat, STATFLAG_NONAME));
    if (stat.cbSize.QuadPart > std::numeric_limits<ULONG>::max()) throw std::bad_alloc();
    std::vector<std::uint8_t> png(static_cast<std::size_t>(stat.cbSize.QuadPart));
    CheckSetup(memory->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
    ULONG got = 0;
    CheckSetup(memory->Read(png.data(), static_cast<ULONG>(png.size()), &got));
    png.resize(got);
    return png;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file is written by the C library rather than the component, so that
// a folder that is missing or not writable is reported in the same words as
// on Linux. A file left half written is removed.
void WriteWhole(const std::vector<std::uint8_t>& png, const std::string& path) {
    const std::filesystem::path name = PathFromUtf8(path);
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(OpenFile(name, "wb"));
    if (!file) throw ImageError("cannot save " + path + ": " + std::strerror(errno));
    const bool written = std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
    const int error = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed) return;
    const int reason = written ? errno : error;
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
    throw ImageError("cannot save " + path + ": " + std::strerror(reason));
}

}  // namespace

Bitmap DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (!HasPngSignature(bytes)) throw ImageError(NotPngMessage(bytes));
    const PngHeader header = CheckPngChunks(bytes, limits);
    if (bytes.size() > std::numeric_limits<DWORD>::max())
        throw ImageError("file too large: more than the Windows Imaging Component reads at once");
    Bitmap bitmap;
    try {
        bitmap = Decode(bytes, header);
    } catch (const DataFailure& failure) {
        throw Damaged(DataReason(failure.result));
    }
    MakeOpaque(bitmap);
    return bitmap;
}

void SavePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.Empty() || bitmap.Width < 0 || bitmap.Height < 0 ||
        bitmap.Pixels.size() != static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height))
        throw ImageError("cannot save " + path + ": the bitmap has no pixels or the wrong number of them");
    WriteWhole(Encode(bitmap), path);
}

}  // namespace devyatik
