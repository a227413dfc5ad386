// Adding one engine, the core of the Add Engine dialog and of querlo-links discover and add.
// All portable; the dialog only shows what is decided here, and runs Discover off its thread.
//
// The dialog's three steps:
//   1. Discover(host, link_text, address, words, cancel): what the user pasted, a site's
//      address (`imdb.com`) or, with the words they searched for, a results page's address,
//      gives a Proposal or a refusal text to show. A site's page is fetched (1 MiB, 5 s, three
//      redirects, https kept https), its OpenSearch link followed (256 KiB), the engine's image
//      fetched; every fetch stops when `cancel` is cancelled, and the refusal then says so.
//   2. TryAddress(template, sample terms): the address "Try" opens, filled as GO fills it.
//   3. AddEngine(host, targets, proposal as the user edited it): the engine's line into the
//      link file (links/link_writer.h), its suggestion address into Suggest.txt, its image into
//      the icon cache; an AddResult with the message to show.
// KeywordNote(proposal) says which engine owns the keyword shown, when one does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discover/xml_reader.h"
#include "icons/icon_store.h"
#include "links/link_writer.h"
#include "suggest/http_fetch.h"

namespace querlo::discover {

// What each fetch may take.
constexpr suggest::FetchLimits kPageLimits{5000, 1024 * 1024, 3};
constexpr suggest::FetchLimits kDescriptionLimits{5000, 256 * 1024, 3};
constexpr suggest::FetchLimits kImageLimits{5000, icons::kMostIconBytes, 3};

// The category proposed for a link file that has none.
constexpr const char* kFirstCategory = "Web";

// Texts of the dialog that are no field's: its title, the line shown while Discover runs, and
// the terms "Try" fills in when the user typed no words of their own.
constexpr const char* kAddEngineTitle = "Add Engine";
constexpr const char* kLookingText = "Looking for the site's search...";
constexpr const char* kSampleTerms = "querlo";

// suggest::HttpGet, or a test's stand-in: `final_address` receives where the answer came
// from after redirects (a relative link is resolved against it).
using Fetcher = std::function<suggest::FetchResult(
    const std::string& address, suggest::FetchCancel* cancel, const suggest::FetchLimits& limits,
    std::string* final_address)>;

// What discovering needs of the system: its HTTP GET and its XML parser.
struct DiscoverHost {
  Fetcher fetch;
  XmlReader read_xml = nullptr;
};

struct Proposal {
  std::string name;
  std::string keyword;  // without "!"; empty for none
  std::string category;
  std::string description;
  std::string url_template;
  std::vector<std::string> categories;  // the link file's, in file order, each once
  std::string keyword_owner;            // the name of the engine that owns `keyword`, or empty
  std::string suggest_template;         // from the OpenSearch description, or empty
  std::string icon_bytes;               // its image, checked to be one; or empty
  std::string note;                     // for the dialog, such as which place was taken
};

struct Discovery {
  std::optional<Proposal> proposal;
  std::string refusal;  // for a person, when there is no proposal
};

Discovery Discover(const DiscoverHost& host, std::string_view link_text, std::string_view address,
                   std::string_view words, suggest::FetchCancel* cancel);

// The steps of Discover that fetch nothing.
Discovery ProposeFromResults(std::string_view link_text, std::string_view address,
                             std::string_view words);
Discovery ProposeFromPage(const DiscoverHost& host, std::string_view link_text,
                          const std::string& page_address, std::string_view page,
                          suggest::FetchCancel* cancel);

// The link file's categories, as the list shows them, in file order, each once.
std::vector<std::string> CategoriesOf(std::string_view link_text);

// The keyword a host suggests: its name below the public suffix (`www.imdb.com` gives `imdb`,
// `www.bbc.co.uk` `bbc`), lower case, at most the longest a keyword may be; empty for an
// address by number.
std::string KeywordFromHost(std::string_view host);

// "!imdb is the keyword of IMDb already." for an owned keyword; empty otherwise. Looked up
// again in `link_text` (the user may have typed another keyword).
std::string KeywordNote(std::string_view link_text, std::string_view keyword);

// The engine's line: "NAME !KEYWORD|||TEMPLATE---DESCRIPTION"; none, with `refusal`, when a
// field cannot go into a link file.
std::optional<std::string> EngineLine(const Proposal& proposal, std::string& refusal);

// The address "Try" opens for `terms`.
std::string TryAddress(const std::string& url_template, std::string_view terms);

// Where AddEngine writes.
struct AddTargets {
  std::string link_file;
  std::string suggest_file;           // empty: no suggestion line is written
  icons::IconStore* icons = nullptr;  // null: no icon is kept
};

struct AddResult {
  bool added = false;
  std::string line;     // the engine's line as written
  std::string message;  // for a person: what was added, or why nothing was
};

AddResult AddEngine(const links::LinkWriterHost& host, const AddTargets& targets,
                    const Proposal& proposal);

}  // namespace querlo::discover
