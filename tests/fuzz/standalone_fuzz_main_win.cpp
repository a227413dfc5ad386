// A libFuzzer-style driver for Windows targets, which libFuzzer does not support under MinGW:
// it runs every file of a seed folder once, then mutations of the seeds for a bounded number
// of rounds and seconds, through LLVMFuzzerTestOneInput.
//   <program> <seed folder> [--rounds N] [--seconds S] [--seed R]
// The mutations follow from --seed alone, so a failure's round comes back on every run. There
// is no coverage feedback: each round starts from a seed and stacks a few mutations on it, the
// header fields (sizes, counts, offsets) get the values decoders trip on, and PNG chunks get
// their checksums back, else the PNG reader would refuse nearly every mutation at once.
// Exits 0 when every input ran; a failed check aborts, and the input is saved to crash.bin.
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/com_scope_win.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMostInputBytes = 64 * 1024;

// The input being run, for the crash handlers; the driver is single-threaded.
const Bytes* g_current = nullptr;
unsigned long g_round = 0;

void SaveCurrentInput() {
  std::fprintf(stderr, "fuzz: input %lu failed, saved to crash.bin\n", g_round);
  if (g_current == nullptr) return;
  if (std::FILE* out = std::fopen("crash.bin", "wb")) {
    std::fwrite(g_current->data(), 1, g_current->size(), out);
    std::fclose(out);
  }
}

// Says where, then ends the process at once: under Wine the debugger that would start instead
// waits with no one to answer it, until ctest's timeout.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* crash) {
  const EXCEPTION_RECORD& record = *crash->ExceptionRecord;
  HMODULE module = nullptr;
  char name[MAX_PATH] = "?";
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(record.ExceptionAddress), &module))
    GetModuleFileNameA(module, name, sizeof name);
  std::fprintf(stderr, "fuzz: exception 0x%08lx at %p in %s\n",
               static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress, name);
  SaveCurrentInput();
  return EXCEPTION_EXECUTE_HANDLER;
}

void OnAbort(int) {
  SaveCurrentInput();
  std::_Exit(3);
}

void Run(const Bytes& input, unsigned long round) {
  g_current = &input;
  g_round = round;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  g_current = nullptr;
}

// Every regular file of `folder`, in name order: the host's listing order is no order at all.
std::vector<Bytes> ReadSeeds(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return {};
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end());
  std::vector<Bytes> seeds;
  for (const std::string& name : names) {
    std::ifstream in(folder + "\\" + name, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// Rewrites the checksum of every whole chunk of every PNG in `bytes`, an ICO's frames included.
void FixPngChecksums(Bytes& bytes) {
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto at = bytes.begin();
  while ((at = std::search(at, bytes.end(), std::begin(kSignature), std::end(kSignature))) !=
         bytes.end()) {
    std::size_t chunk = static_cast<std::size_t>(at - bytes.begin()) + sizeof kSignature;
    while (chunk + 12 <= bytes.size()) {
      const std::uint8_t* p = &bytes[chunk];
      const std::size_t length = (std::size_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
      if (length > bytes.size() - chunk - 12) break;
      const std::uint32_t crc = Crc32(p + 4, length + 4);
      for (int i = 0; i < 4; ++i) bytes[chunk + 8 + length + i] = (crc >> (24 - 8 * i)) & 0xFF;
      chunk += length + 12;
    }
    ++at;
  }
}

class Mutator {
 public:
  Mutator(const std::vector<Bytes>& seeds, std::uint32_t seed) : seeds_(seeds), random_(seed) {}

  Bytes Next() {
    Bytes bytes = seeds_[Below(seeds_.size())];
    const std::size_t steps = 1 + Below(4);
    for (std::size_t i = 0; i < steps; ++i) Mutate(bytes);
    if (bytes.size() > kMostInputBytes) bytes.resize(kMostInputBytes);
    if (Below(4) != 0) FixPngChecksums(bytes);
    return bytes;
  }

 private:
  // Taken modulo rather than through a distribution, whose results the standard leaves to
  // each library: the rounds stay the same with any compiler.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

  void Mutate(Bytes& bytes) {
    if (bytes.empty()) bytes.push_back(static_cast<std::uint8_t>(random_()));
    const std::size_t at = Below(bytes.size());
    switch (Below(7)) {
      case 0:
        bytes[at] ^= static_cast<std::uint8_t>(1u << Below(8));
        break;
      case 1:
        bytes[at] = static_cast<std::uint8_t>(random_());
        break;
      case 2:
        bytes.insert(bytes.begin() + at, 1 + Below(16), static_cast<std::uint8_t>(random_()));
        break;
      case 3:
        bytes.erase(bytes.begin() + at,
                    bytes.begin() + at + 1 + Below(std::min<std::size_t>(bytes.size() - at, 16)));
        break;
      case 4:
        bytes.resize(at);
        break;
      case 5:
        Splice(bytes, at);
        break;
      default:
        PutInteresting(bytes);
        break;
    }
  }

  // This input's first `at` bytes, then another seed from wherever.
  void Splice(Bytes& bytes, std::size_t at) {
    const Bytes& other = seeds_[Below(seeds_.size())];
    const std::size_t from = Below(other.size());
    bytes.resize(at);
    bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
  }

  // A width, height, count, length or offset a decoder may trust: in the headers, which all
  // these formats keep in their first 64 bytes, little- or big-endian, 1, 2 or 4 bytes wide.
  void PutInteresting(Bytes& bytes) {
    static const std::uint32_t kValues[] = {
        0,    1,      2,      7,      8,       16,         255,        256,        1024,
        1025, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    const std::uint32_t value = Below(8) == 0 ? static_cast<std::uint32_t>(bytes.size())
                                              : kValues[Below(std::size(kValues))];
    const std::size_t width = std::size_t{1} << Below(3);
    if (bytes.size() < width) return;
    const std::size_t at = Below(std::min<std::size_t>(bytes.size() - width, 64) + 1);
    const bool big_endian = Below(2) == 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t shift = 8 * (big_endian ? width - 1 - i : i);
      bytes[at + i] = static_cast<std::uint8_t>(value >> shift);
    }
  }

  const std::vector<Bytes>& seeds_;
  std::mt19937 random_;
};

struct Options {
  std::string seeds;
  unsigned long rounds = 100000;
  unsigned long seconds = 20;
  std::uint32_t seed = 1;
};

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--rounds" && has_value)
      options.rounds = std::strtoul(argv[++i], nullptr, 10);
    else if (arg == "--seconds" && has_value)
      options.seconds = std::strtoul(argv[++i], nullptr, 10);
    else if (arg == "--seed" && has_value)
      options.seed = std::strtoul(argv[++i], nullptr, 10);
    else if (options.seeds.empty() && arg.rfind("--", 0) != 0)
      options.seeds = arg;
    else
      return false;
  }
  return !options.seeds.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s <seed folder> [--rounds N] [--seconds S] [--seed R]\n",
                 argv[0]);
    return 2;
  }
  const std::vector<Bytes> seeds = ReadSeeds(options.seeds);
  if (seeds.empty()) {
    std::fprintf(stderr, "fuzz: no seed files in %s\n", options.seeds.c_str());
    return 2;
  }
  querlo::ComScope com;
  SetUnhandledExceptionFilter(OnCrash);
  std::signal(SIGABRT, OnAbort);

  unsigned long inputs = 0;
  Run(Bytes(), inputs++);
  for (const Bytes& seed : seeds) Run(seed, inputs++);
  // GetTickCount, not GetTickCount64, which Windows XP lacks; unsigned subtraction survives its
  // wrap.
  const DWORD start = GetTickCount();
  Mutator mutator(seeds, options.seed);
  for (unsigned long round = 0; round < options.rounds; ++round) {
    if (GetTickCount() - start >= options.seconds * 1000) break;
    Run(mutator.Next(), inputs++);
  }
  std::printf("fuzz: %lu inputs run (%zu seeds, %lu ms)\n", inputs, seeds.size(),
              static_cast<unsigned long>(GetTickCount() - start));
  return 0;
}
