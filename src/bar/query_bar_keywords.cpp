// Searching by keyword. A `!key` word at either end of the terms sends the search to the engine
// that owns the keyword, whatever the list shows. It sits on top of the plain search: terms
// without a `!` word take exactly the road they always took. Opening the address, in a private
// window or not, is query_bar_launch.cpp's.
#include <string>

#include "bar/bar_texts.h"
#include "bar/query_bar.h"
#include "links/keywords.h"
#include "links/url_builder.h"

namespace querlo {

namespace {

// What the label says while the terms name an engine by keyword.
std::string KeywordTargetText(const links::KeywordResolution& found) {
  if (found.engine) {
    const links::KeywordOwner& owner = *found.engine;
    const std::string& name = owner.label.empty() ? owner.name : owner.label;
    return owner.category.empty() ? name : name + " (" + owner.category + ")";
  }
  return std::string(kNoSuchKeyword) + " !" + *found.unknown;
}

}  // namespace

// Only terms with a `!` word at an end cost a reading of the link file, and a file that cannot
// be read counts as naming nothing: the plain search then says why, as it always has.
std::optional<links::KeywordResolution> QueryBar::ResolveTypedKeyword() {
  const std::string typed = w_.txt_query.Text();
  const links::KeywordWords words = links::FindKeywordWords(typed);
  if (!words.start && !words.end) return std::nullopt;
  LinkText file;
  if (ReadLinkFile(links_, file) != ReadResult::Done) return std::nullopt;
  links::KeywordResolution found = links::ResolveKeyword(file.text(), typed);
  if (!found.engine && !found.unknown) return std::nullopt;
  return found;
}

// The label follows the terms: the engine a keyword names, or that no engine has it; once the
// word is gone, the selected entry's description again.
void QueryBar::ShowLabelForTerms() {
  ShowLabelFor(ResolveTypedKeyword());
}

void QueryBar::ShowLabelFor(const std::optional<links::KeywordResolution>& found) {
  if (found) {
    w_.label1.SetText(KeywordTargetText(*found));
    keyword_label_ = true;
  } else if (keyword_label_) {
    ShowDescriptionOfSelection();
    keyword_label_ = false;
  }
}

std::string QueryBar::BuildKeywordUrl(const links::KeywordResolution& found) {
  return FillUrl(s_.ui, found.engine->url_template, found.terms);
}

}  // namespace querlo
