// What an icon's headers declare, read before any decoder sees its bytes: a favicon comes from
// a stranger's server, and a few hundred bytes can declare an image of gigabytes (or sizes a
// decoder's arithmetic overflows on). Browsers check the same way before they decode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace querlo::icons {

// An ICO holds one frame a size; a site's favicon has a handful.
constexpr int kMostIcoEntries = 16;

// The bytes to hand a decoder for an icon drawn at `wanted` pixels: a PNG, JPEG, GIF or BMP as
// it is; of an ICO, its one entry nearest that size (chosen from the entries' own headers,
// nothing else decoded), as a PNG's bytes or as an ICO of that entry alone. Nothing when a
// declared side is beyond kMostIconPixels (or zero), when an ICO has more than
// kMostIcoEntries entries or an entry reaching outside the file, or when a header does not
// hold together.
std::optional<std::string> IconToDecode(std::string_view bytes, int wanted);

// IconToDecode at some size gives an image: what a fetched icon must pass to be kept.
bool IconHeadersFit(std::string_view bytes);

}  // namespace querlo::icons
