// The icon decoder against images that WIC itself encodes, an ICO of two PNG frames made here,
// broken and oversized files, and bytes mutated at random.
#include "icons/icon_decoder_win.h"

#include <gtest/gtest.h>
#include <windows.h>
// Selectany GUIDs, as in the decoder.
#include <initguid.h>
#include <wincodec.h>

#include <cstring>
#include <random>
#include <string>

namespace querlo::icons {
namespace {

// Each value reads 0xAARRGGBB, so on little-endian Windows its bytes lie in memory as B, G, R, A.
// That is the order of GUID_WICPixelFormat32bppBGRA, which lets Encode hand its pixels to WIC
// unchanged.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Keeps COM initialised on the constructing thread for the object's life. Encode's
// CoCreateInstance depends on it, and COM objects must be released before the destructor runs.
class ComApartment {
 public:
  ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComApartment() { CoUninitialize(); }
};

// A `width` x `height` image of one BGRA colour in WIC's `container` format.
std::string Encode(const GUID& container, UINT width, UINT height, std::uint32_t colour) {
  // All four start null so that the releases at the end work wherever the chain of calls stopped.
  // A failure anywhere leaves `bytes` empty.
  IWICImagingFactory* factory = nullptr;
  IStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  std::string bytes;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, colour);
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  // The order is WIC's: the encoder needs its stream before it can make a frame, and the frame its
  // size and pixel format before any pixels. SetPixelFormat may overwrite `format` with the
  // nearest one the encoder supports.
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) &&
      SUCCEEDED(factory->CreateEncoder(container, nullptr, &encoder)) &&
      SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
      SUCCEEDED(frame->Initialize(nullptr)) && SUCCEEDED(frame->SetSize(width, height)) &&
      SUCCEEDED(frame->SetPixelFormat(&format))) {
    // The encoder may want another format (24-bit for JPEG): convert through a bitmap.
    IWICBitmap* bitmap = nullptr;
    if (SUCCEEDED(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGRA,
                                                  width * 4, static_cast<UINT>(pixels.size() * 4),
                                                  reinterpret_cast<BYTE*>(pixels.data()),
                                                  &bitmap)) &&
        SUCCEEDED(frame->WriteSource(bitmap, nullptr)) && SUCCEEDED(frame->Commit()) &&
        SUCCEEDED(encoder->Commit())) {
      // Read only after both commits, frame first and then encoder, since the file is not complete
      // in the stream before that. The stream was created with TRUE and so owns this memory: it is
      // unlocked here but not freed.
      HGLOBAL global = nullptr;
      GetHGlobalFromStream(stream, &global);
      STATSTG stat = {};
      stream->Stat(&stat, STATFLAG_NONAME);
      const void* data = GlobalLock(global);
      // The length comes from the stream, because the global block can be larger than what was
      // written to it.
      bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(stat.cbSize.QuadPart));
      GlobalUnlock(global);
    }
    if (bitmap) bitmap->Release();
  }
  if (frame) frame->Release();
  if (encoder) encoder->Release();
  if (stream) stream->Release();
  if (factory) factory->Release();
  return bytes;
}

// Appends the lowest `bytes` bytes of `value`, least significant first: 0x0102 in 2 bytes becomes
// 02 01. Higher bytes are dropped.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// `image` with the size in its header replaced: PNG's IHDR, JPEG's first SOF, GIF's screen.
std::string Declaring(std::string image, std::uint32_t width, std::uint32_t height) {
  // Overwrites in place, most significant byte first: 8000 is 0x1F40, which in 4 bytes becomes 00
  // 00 1F 40. The range must already lie within `image`.
  const auto put_be = [&image](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      image[at + i] = static_cast<char>((value >> (8 * (bytes - 1 - i))) & 0xFF);
  };
  if (image.compare(0, 4, "\x89PNG") == 0) {
    // IHDR's data follows the 8-byte signature and the chunk's 4-byte length and 4-byte type,
    // hence 16 for the width.
    put_be(16, width, 4);
    put_be(20, height, 4);
  } else if (image.compare(0, 3, "GIF") == 0) {
    // GIF stores its sizes little-endian after the 6-byte signature: 16000 is 0x3E80, written as
    // 80 3E.
    image[6] = static_cast<char>(width & 0xFF), image[7] = static_cast<char>(width >> 8);
    image[8] = static_cast<char>(height & 0xFF), image[9] = static_cast<char>(height >> 8);
  } else {
    // The baseline frame marker. Its 2 bytes are followed by a 2-byte length and 1 byte of
    // precision, so the height is at 5 and, after it, the width at 7. A JPEG without this marker
    // gives an empty string.
    const std::size_t sof = image.find("\xFF\xC0");
    if (sof == std::string::npos) return {};
    put_be(sof + 5, height, 2);
    put_be(sof + 7, width, 2);
  }
  return image;
}

// An ICO of `count` entries that all point at the one `png`.
std::string Bomb(const std::string& png, std::uint32_t count) {
  std::string ico;
  PutLe(ico, 0, 2);
  PutLe(ico, 1, 2);
  PutLe(ico, count, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    PutLe(ico, 0, 4);
    // Two 16-bit fields in one write, 1 plane and 32 bits a pixel: the bytes are 01 00 20 00.
    PutLe(ico, 1 | 32 << 16, 4);
    PutLe(ico, static_cast<std::uint32_t>(png.size()), 4);
    // The same offset in each entry, just past the 6-byte header and the 16-byte entries: 1030 for
    // 64 of them.
    PutLe(ico, 6 + 16 * count, 4);
  }
  return ico + png;
}

// An ICO whose frames are PNGs, as Windows Vista's icons are.
std::string IcoOf(const std::vector<std::pair<int, std::string>>& frames) {
  std::string ico;
  PutLe(ico, 0, 2);
  PutLe(ico, 1, 2);
  PutLe(ico, static_cast<std::uint32_t>(frames.size()), 2);
  // Where the first PNG will start, 38 for two frames. It grows by each PNG's size, so the PNGs
  // must be appended below in the same order as their entries.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * frames.size());
  for (const auto& [side, png] : frames) {
    // The field is one byte wide; a side of 256 becomes 0, which is how ICO writes 256.
    PutLe(ico, static_cast<std::uint32_t>(side & 0xFF), 1);
    PutLe(ico, static_cast<std::uint32_t>(side & 0xFF), 1);
    PutLe(ico, 0, 2);
    PutLe(ico, 1, 2);
    PutLe(ico, 32, 2);
    PutLe(ico, static_cast<std::uint32_t>(png.size()), 4);
    PutLe(ico, offset, 4);
    offset += static_cast<std::uint32_t>(png.size());
  }
  for (const auto& frame : frames) ico += frame.second;
  return ico;
}

// The pixel at row and column size / 2, for a size of 24 index 12 * 24 + 12 = 300. `pixels` must
// hold size * size values.
std::uint32_t Centre(const IconImage& image) {
  return image.pixels[static_cast<std::size_t>(image.size / 2) * image.size + image.size / 2];
}

// Compares the four channels, alpha included, each within 24 of the other, since JPEG's loss and
// scaling shift colours a little. The channels are taken as int so that the differences can be
// negative.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    if (x - y > 24 || y - x > 24) return false;
  }
  return true;
}

class IconDecoder : public ::testing::Test {
  // Built before each test's body and destroyed after it, so the bodies can call Encode directly.
  ComApartment com_;
};

TEST_F(IconDecoder, EveryFormatDecodesToItsColourAtTheSizeWanted) {
  // The two frames differ in colour so that the decoded colour tells which one was picked: for 20
  // the 16 frame is 4 away and the 48 frame 28, for 40 they are 24 and 8 away.
  const std::string png16 = Encode(GUID_ContainerFormatPng, 16, 16, kBlue);
  const std::string png48 = Encode(GUID_ContainerFormatPng, 48, 48, kGreen);
  const std::string ico = IcoOf({{16, png16}, {48, png48}});
  const struct Case {
    const char* name;
    std::string bytes;
    int size;
    std::uint32_t colour;
  } cases[] = {
      {"PNG", Encode(GUID_ContainerFormatPng, 32, 32, kRed), 24, kRed},
      {"BMP", Encode(GUID_ContainerFormatBmp, 32, 32, kRed), 16, kRed},
      {"GIF", Encode(GUID_ContainerFormatGif, 32, 32, kRed), 32, kRed},
      {"JPEG", Encode(GUID_ContainerFormatJpeg, 32, 32, kRed), 20, kRed},
      {"ICO, the 16 frame for 20", ico, 20, kBlue},
      {"ICO, the 48 frame for 40", ico, 40, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    const auto image = DecodeIcon(c.bytes, c.size);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size, c.size);
    // An ASSERT, because Centre would index outside a shorter vector.
    ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(c.size) * c.size);
    EXPECT_TRUE(Near(Centre(*image), c.colour)) << std::hex << Centre(*image);
  }
}

TEST_F(IconDecoder, AlphaIsKeptPremultiplied) {
  // Red 0xFF at alpha 0x80 premultiplies to 255 * 128 / 255 = 0x80. Left unmultiplied, red would
  // be 127 off, far beyond what Near allows.
  const auto image = DecodeIcon(Encode(GUID_ContainerFormatPng, 16, 16, 0x80FF0000), 16);
  ASSERT_TRUE(image.has_value());
  EXPECT_TRUE(Near(Centre(*image), 0x80800000)) << std::hex << Centre(*image);
}

TEST_F(IconDecoder, WhatIsNoIcon) {
  const std::string png = Encode(GUID_ContainerFormatPng, 32, 32, kRed);
  const std::string jpeg = Encode(GUID_ContainerFormatJpeg, 8, 8, kRed);
  const std::string gif = Encode(GUID_ContainerFormatGif, 8, 8, kRed);
  std::string padded = png;
  padded.resize(256 * 1024 + 1, '\0');  // decodable, but beyond the bytes kept
  // 8 x 8 with its pixels but neither a global nor a local colour table, which crashed Wine's
  // GIF decoder.
  const std::string colourless_gif(
      "\x47\x49\x46\x38\x39\x61\x08\x00\x08\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x08\x00\x08\x00\x00"
      "\x03\x16\x08\xba\x1a\xfe\x4e\xc8\x29\x87\xbd\x96\xe8\xad\x8b\xff\x9e\x21\x8e\xe2\x61\x9e\x66"
      "\x02\x00\x3b",
      49);
  const struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "<html><body>Not found</body></html>"},
      {"half a PNG", png.substr(0, png.size() / 2)},
      {"too many bytes", padded},
      {"wider than 256", Encode(GUID_ContainerFormatPng, 257, 2, kRed)},
      // The review's files: a 291-byte JPEG declaring 65500 x 21858 overflowed Wine's decoder,
      // one declaring 16000 x 16000 took 1.4 s, a GIF as large 1.1 s; an ICO of 64 entries
      // all pointing at one PNG of 8000 x 8000 stopped the bar for 45 s.
      {"a JPEG declaring 65500 x 21858", Declaring(jpeg, 65500, 21858)},
      {"a JPEG declaring 16000 x 16000", Declaring(jpeg, 16000, 16000)},
      {"a GIF declaring 16000 x 16000", Declaring(gif, 16000, 16000)},
      {"an ICO of 64 entries of a PNG declaring 8000", Bomb(Declaring(png, 8000, 8000), 64)},
      {"an ICO of 17 good entries", Bomb(png, 17)},
      {"an ICO whose frame lies beyond its end", IcoOf({{16, png}}).substr(0, 30)},
      {"a GIF without colours", colourless_gif},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeIcon(c.bytes, 16).has_value());
  }
  // The accepted side of two limits refused above, 257 pixels wide and 17 entries: it shows that
  // those files fail for their size and count, not for their shape.
  EXPECT_TRUE(DecodeIcon(Encode(GUID_ContainerFormatPng, 256, 2, kRed), 16).has_value());
  EXPECT_TRUE(DecodeIcon(Bomb(png, 16), 16).has_value());
}

// Arbitrary damage to real files: any answer, but an answer.
TEST_F(IconDecoder, MutatedBytesNeverCrashIt) {
  const std::string seeds[] = {
      Encode(GUID_ContainerFormatPng, 16, 16, kRed), Encode(GUID_ContainerFormatBmp, 8, 8, kRed),
      Encode(GUID_ContainerFormatGif, 8, 8, kRed), Encode(GUID_ContainerFormatJpeg, 8, 8, kRed),
      IcoOf({{16, Encode(GUID_ContainerFormatPng, 16, 16, kBlue)}})};
  // A fixed seed, with the generator's raw output used instead of a distribution, repeats the same
  // sequence of numbers on every run.
  std::mt19937 random(20261218);
  int decoded = 0;
  for (int round = 0; round < 250; ++round) {
    // Each of the five seeds is damaged in 50 rounds, with 1 to 8 bytes overwritten each time.
    std::string bytes = seeds[round % 5];
    const int damage = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < damage && !bytes.empty(); ++i)
      bytes[random() % bytes.size()] = static_cast<char>(random());
    // About one round in four also cuts the file, to anything from nothing to its full length. The
    // + 1 allows the full length and keeps the divisor above zero.
    if (random() % 4 == 0) bytes.resize(random() % (bytes.size() + 1));
    const auto image = DecodeIcon(bytes, 16);
    if (image) {
      ++decoded;
      // Whatever still decodes must be a whole 16 x 16 image.
      EXPECT_EQ(image->pixels.size(), 256u);
    }
  }
  SUCCEED() << decoded << " of 250 still decoded";
}

}  // namespace
}  // namespace querlo::icons
