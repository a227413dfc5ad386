#include "icons/icon_decoder_win.h"

#include <windows.h>
// The GUIDs are defined here rather than taken from an import library: selectany, so other
// files may define them too.
#include <initguid.h>
#include <wincodec.h>

#include <algorithm>

#include "icons/icon_header.h"
#include "icons/icon_scale.h"
#include "icons/icon_store.h"

namespace querlo::icons {

namespace {

// Releases a COM interface as it goes out of scope.
template <typename T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_ != nullptr) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  T** out() { return &p_; }
  void** out_void() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

bool OpenDecoder(IWICImagingFactory* factory, const std::string& bytes, Com<IWICStream>& stream,
                 Com<IWICBitmapDecoder>& decoder) {
  if (FAILED(factory->CreateStream(stream.out()))) return false;
  // WIC reads the bytes in place and never writes them.
  auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  if (FAILED(stream->InitializeFromMemory(data, static_cast<DWORD>(bytes.size())))) return false;
  return SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                    WICDecodeMetadataCacheOnDemand, decoder.out()));
}

// The one frame there is: IconToDecode handed on one ICO entry alone, and of a GIF the first
// image is the icon. Its size is checked again as WIC reads it.
bool FirstFrame(IWICBitmapDecoder* decoder, Com<IWICBitmapFrameDecode>& frame,
                PixelSize& frame_size) {
  UINT width = 0, height = 0;
  if (FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) ||
      width == 0 || height == 0 || width > kMostIconPixels || height > kMostIconPixels)
    return false;
  frame_size = {static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool MetadataFlag(IWICMetadataQueryReader* reader, const wchar_t* name) {
  PROPVARIANT value;
  PropVariantInit(&value);
  const bool set = SUCCEEDED(reader->GetMetadataByName(name, &value)) && value.vt == VT_BOOL &&
                   value.boolVal != VARIANT_FALSE;
  PropVariantClear(&value);
  return set;
}

// A GIF with neither a global nor a local colour table has no colours; Wine's GIF decoder (8.0)
// reads through a null table when asked for the frame's palette, which the conversion does.
bool HasColours(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame) {
  GUID container = {};
  if (FAILED(decoder->GetContainerFormat(&container)) || container != GUID_ContainerFormatGif)
    return true;
  Com<IWICMetadataQueryReader> global, local;
  return (SUCCEEDED(decoder->GetMetadataQueryReader(global.out())) &&
          MetadataFlag(global.get(), L"/logscrdesc/GlobalColorTableFlag")) ||
         (SUCCEEDED(frame->GetMetadataQueryReader(local.out())) &&
          MetadataFlag(local.get(), L"/imgdesc/LocalColorTableFlag"));
}

// Converted to premultiplied BGRA, scaled with Fant's filter (the best every WIC has), and
// centred in the square.
std::optional<IconImage> Render(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame,
                                PixelSize frame_size, int size) {
  Com<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom)))
    return std::nullopt;
  const PixelSize fitted = FitWithin(frame_size, size);
  Com<IWICBitmapScaler> scaler;
  if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
      FAILED(scaler->Initialize(converter.get(), static_cast<UINT>(fitted.width),
                                static_cast<UINT>(fitted.height), WICBitmapInterpolationModeFant)))
    return std::nullopt;
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(fitted.width) * fitted.height);
  const UINT stride = static_cast<UINT>(fitted.width) * 4;
  if (FAILED(scaler->CopyPixels(nullptr, stride, static_cast<UINT>(scaled.size() * 4),
                                reinterpret_cast<BYTE*>(scaled.data()))))
    return std::nullopt;
  IconImage image;
  image.size = size;
  image.pixels.assign(static_cast<std::size_t>(size) * size, 0);
  const int left = (size - fitted.width) / 2, top = (size - fitted.height) / 2;
  for (int y = 0; y < fitted.height; ++y)
    std::copy_n(scaled.begin() + static_cast<std::ptrdiff_t>(y) * fitted.width, fitted.width,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(top + y) * size + left);
  return image;
}

std::optional<IconImage> Decode(const std::string& icon, int size) {
  if (icon.empty() || icon.size() > kMostIconBytes || size <= 0 || size > kMostIconPixels)
    return std::nullopt;
  // WIC never sees what the headers declare beyond the limits.
  const std::optional<std::string> chosen = IconToDecode(icon, size);
  if (!chosen) return std::nullopt;
  const std::string& bytes = *chosen;
  Com<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, factory.out_void())))
    return std::nullopt;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  if (!OpenDecoder(factory.get(), bytes, stream, decoder)) return std::nullopt;
  Com<IWICBitmapFrameDecode> frame;
  PixelSize frame_size;
  if (!FirstFrame(decoder.get(), frame, frame_size) || !HasColours(decoder.get(), frame.get()))
    return std::nullopt;
  return Render(factory.get(), frame.get(), frame_size, size);
}

}  // namespace

std::optional<IconImage> DecodeIcon(const std::string& bytes, int size) {
  try {
    return Decode(bytes, size);
  } catch (...) {
    return std::nullopt;  // out of memory
  }
}

}  // namespace querlo::icons
