#include "platform/grapheme_break.h"

#include <algorithm>
#include <iterator>

namespace querlo {

namespace {

struct GraphemeRange {
  char32_t first;
  char32_t last;
  GraphemeProperty property;
};

#include "platform/grapheme_table.inc"

using P = GraphemeProperty;

bool IsControlLike(P p) {
  return p == P::kCr || p == P::kLf || p == P::kControl;
}

// UAX #29's rules GB3 to GB13 for the pair around one place, in their order; the first that
// speaks decides. GB1, GB2 (the ends) and GB999 (break everywhere else) are the callers'.
bool Breaks(P before, P after, bool emoji_joined, bool odd_regional) {
  if (before == P::kCr && after == P::kLf) return false;           // GB3
  if (IsControlLike(before) || IsControlLike(after)) return true;  // GB4, GB5
  if (before == P::kL && (after == P::kL || after == P::kV || after == P::kLv || after == P::kLvt))
    return false;  // GB6
  if ((before == P::kLv || before == P::kV) && (after == P::kV || after == P::kT))
    return false;                                                              // GB7
  if ((before == P::kLvt || before == P::kT) && after == P::kT) return false;  // GB8
  if (after == P::kExtend || after == P::kZwj) return false;                   // GB9
  if (after == P::kSpacingMark) return false;                                  // GB9a
  if (before == P::kPrepend) return false;                                     // GB9b
  if (emoji_joined && after == P::kExtendedPictographic) return false;         // GB11
  if (before == P::kRegionalIndicator && after == P::kRegionalIndicator && odd_regional)
    return false;  // GB12, GB13
  return true;     // GB999
}

}  // namespace

GraphemeProperty GraphemePropertyOf(char32_t code) {
  const auto after =
      std::upper_bound(std::begin(kGraphemeRanges), std::end(kGraphemeRanges), code,
                       [](char32_t c, const GraphemeRange& range) { return c < range.first; });
  if (after == std::begin(kGraphemeRanges)) return P::kOther;
  const GraphemeRange& range = *std::prev(after);
  return code <= range.last ? range.property : P::kOther;
}

const char* GraphemeUnicodeVersion() {
  return kGraphemeUnicodeVersion;
}

bool GraphemeBreaker::BreaksBefore(char32_t code) {
  const P property = GraphemePropertyOf(code);
  const bool breaks =
      !started_ || Breaks(previous_, property, emoji_ == Emoji::kJoined, odd_regional_);
  started_ = true;
  odd_regional_ =
      property == P::kRegionalIndicator && !(previous_ == P::kRegionalIndicator && odd_regional_);
  // GB11 looks back over ExtPict Extend* ZWJ.
  if (property == P::kExtendedPictographic) {
    emoji_ = Emoji::kPictographic;
  } else if (emoji_ == Emoji::kPictographic && property == P::kZwj) {
    emoji_ = Emoji::kJoined;
  } else if (!(emoji_ == Emoji::kPictographic && property == P::kExtend)) {
    emoji_ = Emoji::kNone;
  }
  previous_ = property;
  return breaks;
}

}  // namespace querlo
