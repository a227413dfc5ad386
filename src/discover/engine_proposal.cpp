/*
 * Turns a pasted address into a proposal for an engine, and an edited proposal into a line of the
 * link file. Discover takes the template from a results address when words are given; otherwise it
 * fetches the site's page, then its OpenSearch description, then the image. Both ways go through
 * Propose, which fills in keyword and categories, and a refusal travels as text in a Discovery
 * without a proposal. AddEngine checks the fields itself, since the user may have edited them, and
 * writes the link file before the suggestion file and the icon store.
 */
#include "discover/engine_proposal.h"

#include "discover/opensearch.h"
#include "discover/page_links.h"
#include "discover/results_address.h"
#include "discover/web_address.h"
#include "icons/icon_origin.h"
#include "links/keywords.h"
#include "links/link_lines.h"
#include "links/link_reader.h"
#include "links/url_builder.h"
#include "platform/ascii_case.h"
#include "suggest/suggest_writer.h"

namespace querlo::discover {

namespace {

// A text from a stranger's description as one line: breaks and tabs become blanks, runs of
// blanks one, none at the ends.
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    // A blank after a blank is dropped, so at most one can be left at the end and a single
    // pop_back is enough: " a\t\n b " becomes "a b".
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The first word of a name, as a keyword: for an engine whose host gives none (an address by
// number).
std::string KeywordFromName(std::string_view name) {
  // Anything before the first ASCII letter or digit is skipped, and the next other character ends
  // the word: "(The) Web" gives `the`. A name without such characters gives an empty keyword.
  std::string keyword;
  for (const char c : name) {
    const char folded = FoldAscii(c);
    if ((folded >= 'a' && folded <= 'z') || (folded >= '0' && folded <= '9')) {
      keyword += folded;
    } else if (!keyword.empty()) {
      break;
    }
  }
  // Only ASCII was let in, so the cut cannot split a character.
  return keyword.substr(0, links::kLongestKeyword);
}

std::string FetchRefusal(const suggest::FetchResult& result, const std::string& what,
                         const std::string& address) {
  switch (result.status) {
    case suggest::FetchStatus::Cancelled:
      return "Stopped.";
    case suggest::FetchStatus::TooLarge:
      return "The " + what + " is too large: " + address;
    case suggest::FetchStatus::TimedOut:
      // The 5 seconds repeat the 5000 of the fetch limits in engine_proposal.h; change them
      // together.
      return "The site did not answer within 5 seconds: " + address;
    case suggest::FetchStatus::HttpError:
      return "The site answered " + std::to_string(result.http_status) + " for the " + what + ": " +
             address;
    default:
      return "The " + what + " could not be fetched" +
             (result.error.empty() ? "" : " (" + result.error + ")") + ": " + address;
  }
}

Discovery Refuse(std::string refusal) {
  Discovery discovery;
  discovery.refusal = std::move(refusal);
  return discovery;
}

// The keyword is taken from the template's host, then from the cleaned name, and may still end up
// empty. A keyword that is already owned is kept and its owner recorded for display; it is
// AddEngine that refuses it.
Proposal Propose(std::string_view link_text, std::string name, std::string url_template) {
  Proposal proposal;
  proposal.categories = CategoriesOf(link_text);
  proposal.category = proposal.categories.empty() ? kFirstCategory : proposal.categories.front();
  proposal.name = OneLine(name);
  proposal.url_template = std::move(url_template);
  // Read from the proposal, because the parameter has been moved from.
  proposal.keyword = KeywordFromHost(HostOf(proposal.url_template));
  if (proposal.keyword.empty()) proposal.keyword = KeywordFromName(proposal.name);
  const links::KeywordTable keywords(link_text);
  if (const links::KeywordOwner* owner = keywords.Find(proposal.keyword))
    proposal.keyword_owner = owner->label;
  return proposal;
}

std::string HostName(std::string_view address) {
  std::string host = HostOf(address);
  if (host.compare(0, 4, "www.") == 0) host.erase(0, 4);
  return host;
}

// Problems of one field of an engine's line, or empty.
std::string LineProblem(const Proposal& proposal) {
  const auto breaks = [](std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
  };
  const std::string name(links::Trim(proposal.name));
  if (name.empty()) return "Give the engine a name.";
  // These marks separate name, template and description in the engine's line, so one inside a name
  // would shift the fields after it.
  if (breaks(name) || name.find("|||") != std::string::npos ||
      name.find("---") != std::string::npos)
    return "A name cannot hold \u201C|||\u201D, \u201C---\u201D or a line break.";
  // An empty keyword is allowed; EngineLine then leaves out the `!` part.
  if (!proposal.keyword.empty()) {
    const links::KeywordProblem problem = links::CheckKeyword(proposal.keyword);
    if (problem != links::KeywordProblem::kNone)
      return "The keyword cannot be used: " + std::string(links::KeywordProblemText(problem)) + ".";
    if (proposal.keyword.find_first_of(" \t\r\n") != std::string::npos)
      return "A keyword is one word.";
  }
  if (!IsWebAddress(proposal.url_template) || breaks(proposal.url_template) ||
      proposal.url_template.find("---") != std::string::npos)
    return "The search address must be a web address (http or https) without \u201C---\u201D.";
  // AddEngine also cuts the suggestion prefix at this mark and relies on its being there.
  if (proposal.url_template.find("|1|") == std::string::npos)
    return "The search address needs |1| where the words go.";
  // A break would end the engine's line early and leave the rest as a line of its own.
  if (breaks(proposal.description)) return "A description cannot hold a line break.";
  const std::string category(links::Trim(proposal.category));
  // CategoriesOf skips blank lines and engine lines, so a category that reads as either would not
  // be found again.
  if (category.empty() || breaks(category) || links::IsEngineLine(category))
    return "Choose a category, or type a new one (without \u201C|||\u201D).";
  return {};
}

// The link file's text, for the keywords it holds now; empty when it cannot be read.
std::string LinkTextNow(const links::LinkWriterHost& host, const std::string& path) {
  std::string bytes;
  // Any result but Done gives an empty text, in which no keyword has an owner; AddEngine then goes
  // on to the write, whose own result decides.
  if (host.files.Read(path, kMaxLinkFileBytes, bytes) != ReadResult::Done) return {};
  links::DecodeLinkText(bytes, host.legacy);
  return bytes;
}

}  // namespace

std::vector<std::string> CategoriesOf(std::string_view link_text) {
  std::vector<std::string> categories;
  links::LineSplitter lines(link_text);
  std::string_view line;
  while (lines.Next(line)) {
    if (links::IsEngineLine(line) || links::IsBlank(line)) continue;
    std::string category(links::Trim(line));
    // The linear search keeps the file's order, which a sorted set would lose. Trimmed texts are
    // compared with case, so `Web` and `web` are two categories.
    if (std::find(categories.begin(), categories.end(), category) == categories.end())
      categories.push_back(std::move(category));
  }
  return categories;
}

std::string KeywordFromHost(std::string_view host) {
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  // A bracket opens an IPv6 address, and digits and dots alone make an IPv4 one; neither holds a
  // name to take a keyword from.
  if (host.empty() || host.front() == '[' ||
      host.find_first_not_of("0123456789.") == std::string_view::npos)
    return {};
  std::vector<std::string_view> labels;
  for (std::size_t from = 0;;) {
    const std::size_t dot = host.find('.', from);
    // Without a further dot the count is npos and the rest of the host becomes the last label, so
    // even a host without dots gives one.
    labels.push_back(host.substr(from, dot == std::string_view::npos ? dot : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  const std::size_t n = labels.size();
  // A country's second level (co.uk, com.au, co.jp) stands below the suffix too.
  std::string_view label = labels.front();
  if (n >= 3 && labels[n - 1].size() == 2 && labels[n - 2].size() <= 3)
    label = labels[n - 3];
  else if (n >= 2)
    label = labels[n - 2];
  std::string keyword;
  for (const char c : label) {
    const char folded = FoldAscii(c);
    // Hyphens stay and other characters are dropped without ending the keyword, unlike in
    // KeywordFromName.
    if ((folded >= 'a' && folded <= 'z') || (folded >= '0' && folded <= '9') || folded == '-')
      keyword += folded;
  }
  return keyword.substr(0, links::kLongestKeyword);
}

std::string KeywordNote(std::string_view link_text, std::string_view keyword) {
  if (keyword.empty()) return {};
  const links::KeywordTable keywords(link_text);
  const links::KeywordOwner* owner = keywords.Find(keyword);
  if (owner == nullptr) return {};
  return "!" + owner->keyword + " is the keyword of " + owner->label + " already.";
}

Discovery ProposeFromResults(std::string_view link_text, std::string_view address,
                             std::string_view words) {
  std::string refusal;
  // A text that SiteAddress does not accept is passed on as given, so that TemplateFromResults
  // decides and words the refusal.
  const std::string site = SiteAddress(address).value_or(std::string(address));
  const auto place = TemplateFromResults(site, words, refusal);
  if (!place) return Refuse(refusal);
  Discovery discovery;
  discovery.proposal = Propose(link_text, HostName(site), place->url_template);
  discovery.proposal->note = place->note;
  return discovery;
}

Discovery ProposeFromPage(const DiscoverHost& host, std::string_view link_text,
                          const std::string& page_address, std::string_view page,
                          suggest::FetchCancel* cancel) {
  const auto href = FindSearchLink(page);
  if (!href)
    return Refuse(
        "The site's page names no search of its own (OpenSearch). Search on the site, copy the "
        "address of the results page, and paste it here with the words you searched for.");
  // A relative link is resolved against the page's address after redirects, so callers must pass
  // that one and not the address first asked for.
  const std::string address = ResolveAddress(page_address, *href);
  if (!IsWebAddress(address)) return Refuse("The site's search is no web address: " + address);
  // A page on https may not lead to a description on plain http; a page on http may lead to
  // either.
  if (StartsWithIgnoringAsciiCase(page_address, "https:") &&
      !StartsWithIgnoringAsciiCase(address, "https:"))
    return Refuse("The site's search description is not on https: " + address);
  // Nothing in the description is resolved against its own address, so the final address is not
  // asked for.
  const suggest::FetchResult description = host.fetch(address, cancel, kDescriptionLimits, nullptr);
  if (description.status != suggest::FetchStatus::Answered)
    return Refuse(FetchRefusal(description, "search description", address));
  std::string refusal;
  const auto engine = ReadOpenSearch(description.body, host.read_xml, refusal);
  if (!engine) return Refuse(refusal);

  Discovery discovery;
  // Without a ShortName the engine is named after the host of its template.
  discovery.proposal =
      Propose(link_text, engine->name.empty() ? HostName(engine->url_template) : engine->name,
              engine->url_template);
  Proposal& proposal = *discovery.proposal;
  // Made one line here because LineProblem refuses a description with a break in it.
  proposal.description = OneLine(engine->description);
  proposal.suggest_template = engine->suggest_template;
  if (!engine->image.empty()) {
    // An image that cannot be had leaves the engine the icon it would have had anyway.
    const suggest::FetchResult image = host.fetch(engine->image, cancel, kImageLimits, nullptr);
    // A stop by the user ends the whole discovery, even though the proposal is otherwise complete;
    // other failures only leave icon_bytes empty.
    if (image.status == suggest::FetchStatus::Cancelled) return Refuse("Stopped.");
    if (image.status == suggest::FetchStatus::Answered && icons::LooksLikeImage(image.body))
      proposal.icon_bytes = image.body;
  }
  return discovery;
}

Discovery Discover(const DiscoverHost& host, std::string_view link_text, std::string_view address,
                   std::string_view words, suggest::FetchCancel* cancel) {
  // With words given, nothing is fetched, and neither `host` nor `cancel` is used.
  if (!links::IsBlank(words)) return ProposeFromResults(link_text, address, words);
  const auto site = SiteAddress(address);
  if (!site) return Refuse("Paste a site's address, such as imdb.com, or a results page's.");
  std::string page_address;
  const suggest::FetchResult page = host.fetch(*site, cancel, kPageLimits, &page_address);
  if (page.status != suggest::FetchStatus::Answered)
    return Refuse(FetchRefusal(page, "site's page", *site));
  // When the fetcher reports no final address, the requested one is the base for relative links.
  return ProposeFromPage(host, link_text, page_address.empty() ? *site : page_address, page.body,
                         cancel);
}

std::optional<std::string> EngineLine(const Proposal& proposal, std::string& refusal) {
  // Overwritten on success too, so `refusal` is empty exactly when a line is returned.
  refusal = LineProblem(proposal);
  if (!refusal.empty()) return std::nullopt;
  // The name `IMDb` with the keyword `imdb` and no description gives `IMDb !imdb|||TEMPLATE---`.
  std::string line(links::Trim(proposal.name));
  if (!proposal.keyword.empty()) line += " !" + proposal.keyword;
  // Always "---", even with no description: a line without it would end the reading of the
  // descriptions of every engine below it.
  return line + "|||" + proposal.url_template + "---" + proposal.description;
}

std::string TryAddress(const std::string& url_template, std::string_view terms) {
  return FillAnswered(url_template, terms);
}

AddResult AddEngine(const links::LinkWriterHost& host, const AddTargets& targets,
                    const Proposal& proposal) {
  AddResult result;
  // The refusal goes straight into the message, so the early return already carries its reason.
  const auto line = EngineLine(proposal, result.message);
  if (!line) return result;
  // Looked up in the file as it is now: the file or the typed keyword may have changed since
  // Propose filled in keyword_owner, which is not consulted here.
  const std::string owned = KeywordNote(LinkTextNow(host, targets.link_file), proposal.keyword);
  if (!owned.empty()) {
    result.message = owned + " Choose another keyword, or leave it empty.";
    return result;
  }
  const std::string category(links::Trim(proposal.category));
  const links::WriteResult written =
      links::AddToLinkFile(host, targets.link_file, {{category, *line}});
  if (!written.Written()) {
    result.message = written.message;
    return result;
  }
  // The line is in the file from here on, so nothing below takes `added` back. A failed suggestion
  // line is appended to the message, and the icon is saved without a report.
  result.added = true;
  result.line = *line;
  result.message = "Added " + std::string(links::Trim(proposal.name)) + " to " + category + ".";
  if (!proposal.suggest_template.empty() && !targets.suggest_file.empty()) {
    // The template up to its words: a prefix ending in |1| would run into the "|||" after it.
    const std::string prefix = proposal.url_template.substr(0, proposal.url_template.find("|1|"));
    // For a template ending in `?q=|1|&l=en` the prefix ends in `?q=`. The returned text is empty
    // when the line was written.
    const std::string failed = suggest::AddSuggestLine(host.files, host.saver, targets.suggest_file,
                                                       prefix, proposal.suggest_template);
    if (!failed.empty()) result.message += "\r\n" + failed;
  }
  if (!proposal.icon_bytes.empty() && targets.icons != nullptr) {
    // The icon is filed under the origin of the search template, not of the image's address; a
    // template that yields no origin keeps no icon.
    if (const auto origin = icons::IconOriginOf(proposal.url_template))
      targets.icons->SaveFetched(icons::IconFileStem(*origin), proposal.icon_bytes);
  }
  return result;
}

}  // namespace querlo::discover
