/*
 * Supplies the link files under measurement: large or awkwardly shaped ones, a list read from
 * disk, and a two-line baseline. Each text is built when it is first asked for, kept in a
 * function-local static and handed out by reference, so callers may hold on to it until the
 * program ends. The big file is generated line by line with its last category noted on the way,
 * and its Windows-1252 form is converted from the UTF-8 one so that the two agree line for line.
 */
#include "bench_files.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace querlo::bench {

namespace {

struct Words {
  const char* category;
  const char* description;
};

// Blocks of a category line, 30 engine lines and a blank line; the last block has no blank
// line, so the file's last line is the last engine of the last category.
BigFile MakeBigFile(const Words& words) {
  BigFile file;
  int line = 0;
  for (int category = 1; line < kLines; ++category) {
    file.last_category = words.category + std::to_string(category);
    file.last_header = ++line;
    file.bytes += file.last_category + "\r\n";
    for (int engine = 1; engine <= kEnginesPerCategory && line < kLines; ++engine, ++line) {
      const std::string id = std::to_string(category) + "." + std::to_string(engine);
      file.bytes += "Engine " + id + "|||https://search.example.com/find?in=" + id +
                    "&q=|1|&lang=|2|---" + words.description + id + " index\r\n";
    }
    if (line < kLines) {
      file.bytes += "\r\n";
      ++line;
    }
  }
  return file;
}

// Text of Latin-1 letters only, from UTF-8 to Windows-1252 (the same codes there).
std::string ToLatin1(const std::string& utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      bytes += utf8[i];
    } else {
      // Holds only for two-byte sequences, whose second byte is consumed here by the increment.
      // For C3 A9, 3 << 6 gives C0, and C0 | 29 gives E9.
      bytes +=
          static_cast<char>((byte & 0x03) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    }
  }
  return bytes;
}

const BigFile& Utf8File() {
  static const BigFile file =
      MakeBigFile({"Cat\u00e9gorie ", "Cherche \u00e0 Z\u00fcrich dans l'index du moteur "});
  return file;
}

BigFile MakeLegacyFile() {
  BigFile file = Utf8File();
  // Only the bytes are converted: last_category stays UTF-8, and last_header still holds because
  // line ends are ASCII and pass through unchanged.
  file.bytes = ToLatin1(file.bytes);
  return file;
}

std::string Repeated(const std::string& head, const std::string& line, int times) {
  std::string file = head;
  for (int i = 0; i < times; ++i) file += line;
  return file;
}

}  // namespace

const char* EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Ascii:
      return "ASCII";
    case Encoding::Utf8:
      return "UTF-8";
    default:
      return "1252";
  }
}

const BigFile& Big(Encoding encoding) {
  // The first call builds all three encodings, whichever one is asked for, so it belongs outside
  // anything timed.
  static const BigFile ascii = MakeBigFile({"Category ", "Searches the engine "});
  static const BigFile legacy = MakeLegacyFile();
  return encoding == Encoding::Ascii ? ascii : encoding == Encoding::Utf8 ? Utf8File() : legacy;
}

const std::string& RunFile() {
  static const std::string bytes = std::string(kRun - 1, 'a') + "b\r\n" + std::string(kRun, 'a') +
                                   "\r\nE|||https://e.example/?q=|1|---e\r\n";
  return bytes;
}

const std::string& ShortLinesFile() {
  static const std::string bytes = Repeated("E|||https://e.example/?q=|1|\r\n", "a\r\n", 5000000);
  return bytes;
}

const std::string& ShortCrLinesFile() {
  static const std::string bytes = Repeated("E|||https://e.example/?q=|1|\r", "a\r", 5000000);
  return bytes;
}

const std::string& ManyCategoriesFile() {
  static const std::string bytes = [] {
    std::string file = "E|||https://e.example/?q=|1|---e\r\n";
    for (int i = 1; i <= 40000; ++i) file += "Category " + std::to_string(i) + "\r\n";
    return file;
  }();
  return bytes;
}

const std::string& LargestCheckedFile() {
  static const std::string bytes = [] {
    std::string file;
    file.reserve(64u << 20);
    // One round adds at most 52 bytes (18 for a category with a seven-digit number, 34 for the
    // engine line), so stopping 64 short keeps the text under 64 MiB and within the reserved
    // block.
    for (int i = 1; file.size() < (64u << 20) - 64; ++i)
      file += "Category " + std::to_string(i) + "\r\nE|||https://e.example/?q=|1|---e\r\n";
    return file;
  }();
  return bytes;
}

const std::string& BareCrFile() {
  static const std::string bytes(64u << 20, '\r');
  return bytes;
}

const std::string& OneLetterCategoriesFile() {
  static const std::string bytes = Repeated("", "a\r", 1 << 20);
  return bytes;
}

const std::string& DistinctCategoriesFile() {
  static const std::string bytes = [] {
    std::string file;
    std::uint32_t state = 1;
    for (int i = 0; i < 50000; ++i) {
      for (int letter = 0; letter < 40; ++letter) {
        // Unsigned arithmetic wraps at 32 bits, and the fixed start makes the same names on every
        // run. The letter comes from the top byte: the first state is 1,015,568,748, whose top
        // byte 60 leaves 8 after division by 26, an 'i'.
        state = state * 1664525u + 1013904223u;
        file += static_cast<char>('a' + (state >> 24) % 26);
      }
      file += "\r\nE|||https://e.example/?q=|1|---e\r\n";
    }
    return file;
  }();
  return bytes;
}

const std::string& RealListFile() {
  static const std::string bytes = [] {
    const char* path = std::getenv("QUERLO_REAL_LIST");
    // A stream may not be given a null path, hence the substitute for an unset variable. A file
    // that cannot be opened yields no bytes rather than an error.
    std::ifstream in(path != nullptr ? path : "", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

const std::string& TwoLineFile() {
  static const std::string bytes = "Web\r\nEngine !e|||https://e.example/?q=|1|---E\r\n";
  return bytes;
}

}  // namespace querlo::bench
