// Turns the program's pixel maps into the files that windres embeds: an icon file (.ico) of one
// or more images, or a 256-colour bitmap (.bmp). It runs on the build machine, so it is plain
// portable C++ with no Windows header; the file layouts are written out field by field.
//
//   icongen ico OUT.ico MAP...   one image per map: 4 bits a pixel with up to 16 colours, else 8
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

Bytes IconFile(const std::vector<PixelMap>& maps) {
  std::vector<Bytes> images;
  for (const PixelMap& map : maps) {
    const int bits = BitsFor(map);
    Bytes image;
    InfoHeader(image, map, bits, 2, 1 << bits);
    Palette(image, map, 1 << bits);
    ColourRows(image, map, bits);
    MaskRows(image, map);
    images.push_back(image);
  }
  Bytes out;
  out.U16(0);  // ICONDIR: reserved, type 1 (icon), count
  out.U16(1);
  out.U16(static_cast<unsigned>(maps.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * maps.size());
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const int bits = BitsFor(maps[i]);
    out.U8(maps[i].width == 256 ? 0 : static_cast<unsigned>(maps[i].width));
    out.U8(maps[i].height == 256 ? 0 : static_cast<unsigned>(maps[i].height));
    out.U8(bits == 4 ? 16 : 0);  // colour count; 0 means 256 or more
    out.U8(0);
    out.U16(1);  // planes
    out.U16(static_cast<unsigned>(bits));
    out.U32(static_cast<std::uint32_t>(images[i].Size()));
    out.U32(offset);
    offset += static_cast<std::uint32_t>(images[i].Size());
  }
  for (const Bytes& image : images) out.Append(image);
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
      std::vector<PixelMap> maps;
      for (std::size_t i = 2; i < args.size(); ++i) maps.push_back(ReadMap(args[i]));
      WriteFile(args[1], IconFile(maps));
    } else if (args.size() == 3 && args[0] == "bmp") {
      WriteFile(args[1], BitmapFile(ReadMap(args[2])));
    } else {
      std::fprintf(stderr, "usage: icongen ico OUT.ico MAP... | icongen bmp OUT.bmp MAP\n");
      return 2;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "icongen: %s\n", failure.what());
    return 1;
  }
  return 0;
}
