/*
 * Turns a JSON array of shortcut objects into import entries while the parser runs.
 * ReadShortcutList drives the parser, which reports to ShortcutEvents; depth_ tells the list (1)
 * from an entry (2) and from what lies inside its fields (3 and 4). An entry's strings gather in
 * fields_ until its closing brace, when Finish turns them into an ImportEntry. A callback that
 * returns false stops the parse, and the first refusal recorded is the one reported.
 */
#include "import/shortcut_list.h"

#include <string>

#include <nlohmann/json.hpp>

namespace querlo::import {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kListTerms = "{{{s}}}";
constexpr std::string_view kTermsPlaceholder = "|1|";
// The list, an entry, a field's list (`ts`), and one more level for a field of a form not
// known yet; anything deeper is no list of shortcuts.
constexpr std::size_t kDeepest = 4;

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement is not scanned again: "q={{{s}}}"
  // becomes "q=|1|".
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The fields of one entry as they pass.
struct Fields {
  std::string site, domain, trigger, address, category;
  bool has_address = false;
};

class ShortcutEvents : public nlohmann::json_sax<Json> {
 public:
  explicit ShortcutEvents(SourceEntries& out) : out_(out) {}

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool string(string_t& text) override;
  bool key(string_t& name) override {
    // Keys of deeper objects are ignored, so one inside a field cannot pass for the entry's own.
    if (depth_ == 2) key_ = name;
    return true;
  }
  bool start_object(std::size_t) override;
  bool end_object() override;
  bool start_array(std::size_t) override;
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return Refuse("The file is not valid JSON.");
  }

 private:
  bool Refuse(std::string why) {
    if (out_.refusal.empty()) out_.refusal = std::move(why);
    return false;
  }
  // A value that is no entry in the list, or a field of no use here.
  bool Value() {
    if (depth_ == 0) return Refuse(kNotAList);
    // In [7, {...}] the 7 counts as one skipped entry and reading goes on.
    if (depth_ == 1) out_.skipped.Add(Skip::kUnreadable);
    return true;
  }
  bool Enter() {
    if (++depth_ > kDeepest) return Refuse("The file nests deeper than a list of shortcuts.");
    return true;
  }
  void Finish();

  static constexpr const char* kNotAList = "The file is not a list of search shortcuts.";
  SourceEntries& out_;
  std::size_t depth_ = 0;
  std::size_t seen_ = 0;
  std::string key_;
  Fields fields_;
};

bool ShortcutEvents::string(string_t& text) {
  // Strings in `ts` arrive at depth 3 and end in Value, which drops them.
  if (depth_ != 2) return Value();
  if (key_ == "s")
    fields_.site = std::move(text);
  else if (key_ == "d")
    fields_.domain = std::move(text);
  else if (key_ == "t")
    fields_.trigger = std::move(text);
  else if (key_ == "c")
    fields_.category = std::move(text);
  else if (key_ == "u") {
    fields_.address = std::move(text);
    // Set even for an empty string; a `u` that is no string leaves it false.
    fields_.has_address = true;
  }
  return true;
}

bool ShortcutEvents::start_object(std::size_t) {
  if (depth_ == 0) return Refuse(kNotAList);
  if (depth_ == 1) {
    if (++seen_ > kMostShortcuts)
      return Refuse("The file holds more than " + std::to_string(kMostShortcuts) + " shortcuts.");
    // Fields left by the entry before, or by strings in a skipped array, must not leak into this
    // one.
    fields_ = Fields{};
    key_.clear();
  }
  return Enter();
}

bool ShortcutEvents::end_object() {
  if (--depth_ == 1) Finish();
  return true;
}

bool ShortcutEvents::start_array(std::size_t) {
  if (depth_ == 1) out_.skipped.Add(Skip::kUnreadable);
  return Enter();
}

void ShortcutEvents::Finish() {
  if (!fields_.has_address) {
    out_.skipped.Add(Skip::kNoPlaceholder);
    return;
  }
  ImportEntry entry;
  // The domain is copied here, not moved, because it also becomes the description below.
  entry.name = fields_.site.empty() ? fields_.domain : std::move(fields_.site);
  entry.keyword = std::move(fields_.trigger);
  entry.url_template = Replaced(std::move(fields_.address), kListTerms, kTermsPlaceholder);
  entry.category = std::move(fields_.category);
  entry.description = std::move(fields_.domain);
  out_.entries.push_back(std::move(entry));
}

}  // namespace

SourceEntries ReadShortcutList(std::string_view json) {
  SourceEntries out;
  ShortcutEvents events(out);
  const bool read = Json::sax_parse(json.begin(), json.end(), &events);
  if (!read) {
    // Entries finished before the failure go too, so a refused list yields none instead of a part.
    out.entries.clear();
    if (out.refusal.empty()) out.refusal = "The file is not a list of search shortcuts.";
  }
  return out;
}

// Only the first byte after an optional byte order mark and blanks is tested, so any JSON array
// passes here and ReadShortcutList has to judge the rest.
bool LooksLikeShortcutList(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && bytes[first] == '[';
}

}  // namespace querlo::import
