// Extended grapheme clusters, by the rules of Unicode's UAX #29: where a text may be cut without
// parting what a reader takes for one character (a letter and its combining marks, the two
// regional indicators of a flag, an emoji ZWJ sequence, a Hangul syllable made of jamo).
// The properties come from Unicode's data, in the generated grapheme_table.inc; the rules here
// are those of the table's version (no Indic conjunct rule: that came with 15.1).
#pragma once

namespace querlo {

enum class GraphemeProperty : unsigned char {
  kOther,
  kCr,
  kLf,
  kControl,
  kExtend,
  kZwj,
  kRegionalIndicator,
  kPrepend,
  kSpacingMark,
  kL,
  kV,
  kT,
  kLv,
  kLvt,
  kExtendedPictographic,  // from emoji-data.txt; no code point has both it and another
};

// The property of a code point; Other for one the data does not list.
GraphemeProperty GraphemePropertyOf(char32_t code);

// The Unicode version of the table, "15.0.0" for instance.
const char* GraphemeUnicodeVersion();

// Fed the code points of a text in order, it tells where its clusters begin. The rules look
// back over a run (of regional indicators, of an emoji and its extenders), so one breaker
// reads one text from its start.
class GraphemeBreaker {
 public:
  // True when a cluster begins at `code`: at the text's first code point, and wherever the
  // rules do not hold it to the one before.
  bool BreaksBefore(char32_t code);

 private:
  enum class Emoji : unsigned char { kNone, kPictographic, kJoined };  // ExtPict Extend*, then ZWJ
  bool started_ = false;
  GraphemeProperty previous_ = GraphemeProperty::kOther;
  Emoji emoji_ = Emoji::kNone;
  bool odd_regional_ = false;  // an odd number of regional indicators in a row before
};

}  // namespace querlo
