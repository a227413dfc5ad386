// Turns the program's pixel maps and shapes into the files that windres embeds: an icon file
// (.ico) of one or more images, or a 256-colour bitmap (.bmp). It runs on the build machine, so
// it is plain portable C++ with no Windows header (and libpng for the one compressed image);
// the file layouts are written out field by field.
//
//   icongen ico OUT.ico MAP... [--draw SHAPES SIZE...]
//       one image per map, 4 bits a pixel with up to 16 colours, else 8; then one true-colour
//       image with an alpha channel per SIZE, drawn from SHAPES (see querlo.shapes). A 256-pixel
//       image is stored as PNG, as Windows expects of that size, the others as bitmaps.
//   icongen bmp OUT.bmp MAP      8 bits a pixel; the top-left pixel is the ground that the
//                                program makes transparent when it loads the picture
//
// A map is text:
//   # a comment
//   size WIDTH HEIGHT
//   colour CHAR RRGGBB      (or "colour CHAR none": transparent, icons only)
//   pixels
//   HEIGHT lines of WIDTH characters, top row first
// Palette entries follow the order of the colour lines.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct PixelMap {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB of each colour line but "none"
  std::vector<int> pixels;             // palette index, or -1 for transparent; top row first
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

std::uint32_t ParseColour(const std::string& where, const std::string& text) {
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    Fail(where, "a colour is six hex digits RRGGBB, not '" + text + "'");
  return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

// Reads the rows after "pixels", checking each against the size and the colour lines.
void ReadRows(std::istream& in, const std::string& name, int& line_number,
              const std::map<char, int>& codes, PixelMap& map) {
  std::string line;
  for (int row = 0; row < map.height; ++row) {
    ++line_number;
    const std::string where = name + ":" + std::to_string(line_number);
    if (!std::getline(in, line)) Fail(where, "the map ends before its last row");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) != map.width)
      Fail(where, "a row holds " + std::to_string(line.size()) + " pixels, not " +
                      std::to_string(map.width));
    for (char c : line) {
      const auto code = codes.find(c);
      if (code == codes.end()) Fail(where, std::string("no colour line for '") + c + "'");
      map.pixels.push_back(code->second);
    }
  }
}

PixelMap ReadMap(const std::string& name) {
  std::ifstream in(name);
  if (!in) Fail(name, "cannot be opened");
  PixelMap map;
  map.name = name;
  std::map<char, int> codes;
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    const std::string where = name + ":" + std::to_string(line_number);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "size") {
      if (!(words >> map.width >> map.height) || map.width < 1 || map.height < 1 ||
          map.width > 256 || map.height > 256)
        Fail(where, "size takes a width and a height of 1 to 256");
    } else if (word == "colour") {
      std::string code, value;
      if (!(words >> code >> value) || code.size() != 1) Fail(where, "colour takes CHAR RRGGBB");
      if (codes.count(code[0])) Fail(where, "colour '" + code + "' is declared twice");
      if (value == "none") {
        codes[code[0]] = -1;
      } else {
        codes[code[0]] = static_cast<int>(map.palette.size());
        map.palette.push_back(ParseColour(where, value));
      }
    } else if (word == "pixels") {
      if (map.width == 0) Fail(where, "size must come before pixels");
      ReadRows(in, name, line_number, codes, map);
      return map;
    } else {
      Fail(where, "unknown line '" + word + "'");
    }
  }
  Fail(name, "no pixels line");
}

// Little-endian output.
class Bytes {
 public:
  void U8(unsigned value) { data_.push_back(static_cast<char>(value & 0xFF)); }
  void U16(unsigned value) {
    U8(value);
    U8(value >> 8);
  }
  void U32(std::uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
  }
  void Append(const Bytes& other) { data_ += other.data_; }
  std::size_t Size() const { return data_.size(); }
  const std::string& Data() const { return data_; }

 private:
  std::string data_;
};

int RowBytes(int width, int bits) {
  return (width * bits + 31) / 32 * 4;  // rows are padded to 32 bits
}

// BITMAPINFOHEADER; an icon image declares twice its height (colour rows, then the mask).
void InfoHeader(Bytes& out, const PixelMap& map, int bits, int height_factor, int colours) {
  out.U32(40);
  out.U32(static_cast<std::uint32_t>(map.width));
  out.U32(static_cast<std::uint32_t>(map.height * height_factor));
  out.U16(1);
  out.U16(static_cast<unsigned>(bits));
  out.U32(0);  // BI_RGB
  out.U32(static_cast<std::uint32_t>(RowBytes(map.width, bits) * map.height));
  out.U32(0);
  out.U32(0);
  out.U32(static_cast<std::uint32_t>(colours));
  out.U32(0);
}

void Palette(Bytes& out, const PixelMap& map, int entries) {
  for (int i = 0; i < entries; ++i) {
    const std::uint32_t rgb = i < static_cast<int>(map.palette.size()) ? map.palette[i] : 0;
    out.U8(rgb & 0xFF);  // RGBQUAD: blue, green, red, reserved
    out.U8((rgb >> 8) & 0xFF);
    out.U8((rgb >> 16) & 0xFF);
    out.U8(0);
  }
}

// Colour rows, bottom row first. A transparent pixel is index 0 in the colour rows, where the
// mask lets the screen through.
void ColourRows(Bytes& out, const PixelMap& map, int bits) {
  for (int y = map.height - 1; y >= 0; --y) {
    Bytes row;
    unsigned byte = 0;
    int filled = 0;
    for (int x = 0; x < map.width; ++x) {
      const int index = map.pixels[static_cast<std::size_t>(y * map.width + x)];
      byte = (byte << bits) | static_cast<unsigned>(index < 0 ? 0 : index);
      filled += bits;
      if (filled == 8) {
        row.U8(byte);
        byte = 0;
        filled = 0;
      }
    }
    if (filled > 0) row.U8(byte << (8 - filled));
    while (static_cast<int>(row.Size()) < RowBytes(map.width, bits)) row.U8(0);
    out.Append(row);
  }
}

void MaskRows(Bytes& out, const PixelMap& map) {
  for (int y = map.height - 1; y >= 0; --y) {
    std::vector<unsigned> row(static_cast<std::size_t>(RowBytes(map.width, 1)), 0);
    for (int x = 0; x < map.width; ++x) {
      if (map.pixels[static_cast<std::size_t>(y * map.width + x)] < 0)
        row[static_cast<std::size_t>(x / 8)] |= 0x80u >> (x % 8);
    }
    for (unsigned byte : row) out.U8(byte);
  }
}

int BitsFor(const PixelMap& map) {
  if (map.palette.size() > 256) Fail(map.name, "more than 256 colours");
  return map.palette.size() <= 16 ? 4 : 8;
}

// A picture drawn from shapes, for any size.
struct Shape {
  enum Kind { Disc, Capsule, Rect, Ellipse } kind = Disc;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
  std::uint32_t rgba = 0;  // 0xRRGGBBAA
  bool erase = false;      // paints the transparent ground back in
};

struct Drawing {
  std::string name;
  double box = 0;
  std::vector<Shape> shapes;
};

std::uint32_t ParseRgba(const std::string& where, const std::string& text) {
  if (text.size() == 6) return ParseColour(where, text) << 8 | 0xFF;
  if (text.size() == 8 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
  Fail(where, "a colour is RRGGBB or RRGGBBAA, not '" + text + "'");
}

Drawing ReadDrawing(const std::string& name) {
  std::ifstream in(name);
  if (!in) Fail(name, "cannot be opened");
  Drawing drawing;
  drawing.name = name;
  std::map<char, std::pair<std::uint32_t, bool>> colours;  // rgba, erase
  std::string line;
  for (int line_number = 1; std::getline(in, line); ++line_number) {
    const std::string where = name + ":" + std::to_string(line_number);
    std::istringstream words(line);
    std::string word, code, value;
    if (!(words >> word) || word[0] == '#') continue;
    Shape shape;
    if (word == "box") {
      if (!(words >> drawing.box) || drawing.box <= 0) Fail(where, "box takes a size");
      continue;
    } else if (word == "colour") {
      if (!(words >> code >> value) || code.size() != 1) Fail(where, "colour takes CHAR RRGGBB");
      colours[code[0]] = value == "none" ? std::make_pair(0u, true)
                                         : std::make_pair(ParseRgba(where, value), false);
      continue;
    } else if (word == "disc") {
      words >> shape.x1 >> shape.y1 >> shape.radius;
    } else if (word == "capsule") {
      shape.kind = Shape::Capsule;
      words >> shape.x1 >> shape.y1 >> shape.x2 >> shape.y2 >> shape.radius;
    } else if (word == "rect") {
      shape.kind = Shape::Rect;
      words >> shape.x1 >> shape.y1 >> shape.x2 >> shape.y2 >> shape.radius;
    } else if (word == "ellipse") {
      shape.kind = Shape::Ellipse;
      words >> shape.x1 >> shape.y1 >> shape.x2 >> shape.y2;
    } else {
      Fail(where, "unknown line '" + word + "'");
    }
    if (!(words >> code) || code.size() != 1 || !colours.count(code[0]))
      Fail(where, "a shape ends in the character of a colour line before it");
    shape.rgba = colours[code[0]].first;
    shape.erase = colours[code[0]].second;
    drawing.shapes.push_back(shape);
  }
  if (drawing.box <= 0) Fail(name, "no box line");
  return drawing;
}

bool Inside(const Shape& shape, double x, double y) {
  if (shape.kind == Shape::Rect) {
    // The corners rounded by R: the distance beyond the rectangle shrunk by R on each side.
    const double r = shape.radius;
    const double dx = std::max({shape.x1 + r - x, x - (shape.x2 - r), 0.0});
    const double dy = std::max({shape.y1 + r - y, y - (shape.y2 - r), 0.0});
    return dx * dx + dy * dy <= r * r;
  }
  if (shape.kind == Shape::Ellipse) {
    const double ex = (x - shape.x1) / shape.x2, ey = (y - shape.y1) / shape.y2;
    return ex * ex + ey * ey <= 1;
  }
  double dx = x - shape.x1, dy = y - shape.y1;
  if (shape.kind == Shape::Capsule) {
    // The nearest point of the segment.
    const double sx = shape.x2 - shape.x1, sy = shape.y2 - shape.y1;
    const double length2 = sx * sx + sy * sy;
    const double t = length2 > 0 ? std::clamp((dx * sx + dy * sy) / length2, 0.0, 1.0) : 0.0;
    dx -= t * sx;
    dy -= t * sy;
  }
  return dx * dx + dy * dy <= shape.radius * shape.radius;
}

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
};

Rgba PaintAt(const Drawing& drawing, double x, double y) {
  Rgba out;
  for (const Shape& shape : drawing.shapes) {
    if (!Inside(shape, x, y)) continue;
    if (shape.erase) {
      out = Rgba{};
      continue;
    }
    const double a = (shape.rgba & 0xFF) / 255.0;
    out.r = ((shape.rgba >> 24) & 0xFF) / 255.0 * a + out.r * (1 - a);
    out.g = ((shape.rgba >> 16) & 0xFF) / 255.0 * a + out.g * (1 - a);
    out.b = ((shape.rgba >> 8) & 0xFF) / 255.0 * a + out.b * (1 - a);
    out.a = a + out.a * (1 - a);
  }
  return out;
}

// The drawing at SIZE x SIZE: each pixel the average of a grid of samples, so that edges are
// soft at every size. Straight (not premultiplied) 0xAARRGGBB, top row first.
std::vector<std::uint32_t> Render(const Drawing& drawing, int size) {
  constexpr int kSamples = 8;
  const double scale = drawing.box / size;
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgba sum;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          const Rgba at = PaintAt(drawing, (x + (i + 0.5) / kSamples) * scale,
                                  (y + (j + 0.5) / kSamples) * scale);
          sum.r += at.r;
          sum.g += at.g;
          sum.b += at.b;
          sum.a += at.a;
        }
      }
      const double n = kSamples * kSamples;
      const double a = sum.a / n;
      auto channel = [&](double premultiplied) {
        return a > 0 ? static_cast<std::uint32_t>(std::lround(premultiplied / n / a * 255)) : 0u;
      };
      const std::uint32_t alpha = static_cast<std::uint32_t>(std::lround(a * 255));
      pixels.push_back(alpha << 24 | channel(sum.r) << 16 | channel(sum.g) << 8 | channel(sum.b));
    }
  }
  return pixels;
}

// A true-colour icon image: BGRA rows bottom row first, then the mask (set where fully clear).
Bytes TrueColourImage(const std::vector<std::uint32_t>& pixels, int size) {
  Bytes image;
  PixelMap shape;
  shape.width = shape.height = size;
  InfoHeader(image, shape, 32, 2, 0);
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) image.U32(pixels[static_cast<std::size_t>(y * size + x)]);
  for (int y = size - 1; y >= 0; --y) {
    std::vector<unsigned> row(static_cast<std::size_t>(RowBytes(size, 1)), 0);
    for (int x = 0; x < size; ++x)
      if ((pixels[static_cast<std::size_t>(y * size + x)] >> 24) == 0)
        row[static_cast<std::size_t>(x / 8)] |= 0x80u >> (x % 8);
    for (unsigned byte : row) image.U8(byte);
  }
  return image;
}

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// The same image as a PNG file, RGBA, top row first.
Bytes PngImage(const std::vector<std::uint32_t>& pixels, int size) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) Fail("png", "libpng cannot start");
  std::string data;
  std::vector<png_byte> rows;
  for (std::uint32_t pixel : pixels) {
    for (int shift : {16, 8, 0, 24}) rows.push_back(static_cast<png_byte>(pixel >> shift));
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    Fail("png", "libpng failed");
  }
  png_set_write_fn(png, &data, AppendPng, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, &rows[static_cast<std::size_t>(y * size * 4)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  Bytes out;
  for (char c : data) out.U8(static_cast<unsigned char>(c));
  return out;
}

// One image of an icon file and what its directory entry says of it.
struct IconImage {
  int size = 0;
  int bits = 0;
  int colours = 0;  // 0: 256 or more
  Bytes data;
};

IconImage MapImage(const PixelMap& map) {
  if (map.width != map.height) Fail(map.name, "an icon image is square");
  const int bits = BitsFor(map);
  IconImage image{map.width, bits, bits == 4 ? 16 : 0, Bytes()};
  InfoHeader(image.data, map, bits, 2, 1 << bits);
  Palette(image.data, map, 1 << bits);
  ColourRows(image.data, map, bits);
  MaskRows(image.data, map);
  return image;
}

IconImage DrawnImage(const Drawing& drawing, int size) {
  const std::vector<std::uint32_t> pixels = Render(drawing, size);
  return IconImage{size, 32, 0,
                   size == 256 ? PngImage(pixels, size) : TrueColourImage(pixels, size)};
}

Bytes IconFile(const std::vector<IconImage>& images) {
  Bytes out;
  out.U16(0);  // ICONDIR: reserved, type 1 (icon), count
  out.U16(1);
  out.U16(static_cast<unsigned>(images.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const IconImage& image : images) {
    out.U8(image.size == 256 ? 0 : static_cast<unsigned>(image.size));  // width, height
    out.U8(image.size == 256 ? 0 : static_cast<unsigned>(image.size));
    out.U8(static_cast<unsigned>(image.colours));
    out.U8(0);
    out.U16(1);  // planes
    out.U16(static_cast<unsigned>(image.bits));
    out.U32(static_cast<std::uint32_t>(image.data.Size()));
    out.U32(offset);
    offset += static_cast<std::uint32_t>(image.data.Size());
  }
  for (const IconImage& image : images) out.Append(image.data);
  return out;
}

Bytes BitmapFile(const PixelMap& map) {
  for (int index : map.pixels)
    if (index < 0) Fail(map.name, "a bitmap has no transparent pixels; paint the ground instead");
  BitsFor(map);
  const int colours = static_cast<int>(map.palette.size());
  Bytes body;
  InfoHeader(body, map, 8, 1, colours);
  Palette(body, map, colours);
  const std::uint32_t bits_offset = static_cast<std::uint32_t>(14 + body.Size());
  ColourRows(body, map, 8);
  Bytes out;
  out.U8('B');  // BITMAPFILEHEADER
  out.U8('M');
  out.U32(static_cast<std::uint32_t>(14 + body.Size()));
  out.U32(0);
  out.U32(bits_offset);
  out.Append(body);
  return out;
}

void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.Data().data(), static_cast<std::streamsize>(bytes.Size()));
  if (!out) Fail(name, "cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 3 && args[0] == "ico") {
      std::vector<IconImage> images;
      std::size_t i = 2;
      for (; i < args.size() && args[i] != "--draw"; ++i)
        images.push_back(MapImage(ReadMap(args[i])));
      if (i + 1 < args.size()) {
        const Drawing drawing = ReadDrawing(args[i + 1]);
        for (std::size_t j = i + 2; j < args.size(); ++j) {
          const int size = std::stoi(args[j]);
          if (size < 1 || size > 256) Fail(args[j], "an icon is 1 to 256 pixels");
          images.push_back(DrawnImage(drawing, size));
        }
      }
      WriteFile(args[1], IconFile(images));
    } else if (args.size() == 3 && args[0] == "bmp") {
      WriteFile(args[1], BitmapFile(ReadMap(args[2])));
    } else {
      std::fprintf(
          stderr,
          "usage: icongen ico OUT.ico MAP... [--draw SHAPES SIZE...] | icongen bmp OUT.bmp MAP\n");
      return 2;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "icongen: %s\n", failure.what());
    return 1;
  }
  return 0;
}
