// Feeds arbitrary bytes to the icon decoder's wrapper at the sizes the program asks for, and
// checks that whatever it hands back is exactly the square it was asked for. The decoder is
// Windows Imaging Component, which only Windows (or Wine) has and libFuzzer's clang cannot
// build against here: this target links the driver of standalone_fuzz_main_win.cpp, which also
// owns the thread's COM apartment, and runs under Wine with the other Windows tests.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "icons/icon_decoder_win.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const int side : {16, 24, 32}) {
    const auto image = querlo::icons::DecodeIcon(bytes, side);
    if (!image) continue;
    // A wrong size would be read past its end by the code that draws it.
    if (image->size != side ||
        image->pixels.size() != static_cast<std::size_t>(side) * static_cast<std::size_t>(side)) {
      std::fprintf(stderr, "icon asked at %d came back %d wide with %zu pixels\n", side,
                   image->size, image->pixels.size());
      std::abort();
    }
  }
  return 0;
}
