/*
 * Holds what the Add Engine window knows between events: a look-up's answer becomes a proposal,
 * the user edits it as form texts, and the edited copy goes to the library. The proposal is the
 * shared state. Take sets or drops it, AddressEdited drops it, and the buttons, Try, Check and Add
 * depend on it. The link text is read once, at construction, and serves both the look-up and the
 * keyword check.
 */
#include "tray/add_engine_controller.h"

#include <string_view>

#include "links/keywords.h"
#include "links/link_lines.h"

namespace querlo {

namespace {

using links::Trim;

std::string Trimmed(const std::string& text) {
  return std::string(Trim(text));
}

// A text that would break the line it is written into: the engine line's own markers, or a
// line break. The refusal names which.
std::string BreakingPart(std::string_view text, bool engine_markers) {
  // The line break is tested first, so a text holding both a break and a marker is refused for the
  // break.
  if (text.find_first_of("\r\n") != std::string_view::npos) return "a line break";
  if (links::Contains(text, links::kEngineMarker)) return "\"|||\"";
  if (engine_markers && links::Contains(text, links::kDescriptionMarker)) return "\"---\"";
  return {};
}

}  // namespace

AddEngineController::AddEngineController(EngineLibrary& library, WindowSystem& window_system,
                                         WindowHandle owner)
    : library_(library),
      window_system_(window_system),
      owner_(owner),
      link_text_(library.LinkText()),
      categories_(discover::CategoriesOf(link_text_)) {}

// Reads only the library reference and the constant link text, so it can run on a worker while the
// window's thread changes the proposal. Keep the mutable members out of it.
discover::Discovery AddEngineController::LookUp(const EngineForm& form,
                                                suggest::FetchCancel& cancel) {
  return library_.Discover(link_text_, Trimmed(form.address), Trimmed(form.words), cancel);
}

std::string AddEngineController::TemplateLine() const {
  return proposal_ ? "Searches " + proposal_->url_template : std::string();
}

std::optional<EngineForm> AddEngineController::Take(const discover::Discovery& found,
                                                    const EngineForm& form) {
  if (!found.proposal) {
    // Dropping the earlier proposal also turns Try and Add off, so a refused address cannot be
    // added with the old template.
    proposal_.reset();
    address_line_ = found.refusal;
    return std::nullopt;
  }
  proposal_ = found.proposal;
  address_line_ = proposal_->note;
  EngineForm filled = form;
  filled.name = proposal_->name;
  filled.keyword = proposal_->keyword;
  filled.description = proposal_->description;
  // A category the user chose before the look-up stays.
  if (Trim(filled.category).empty()) filled.category = proposal_->category;
  return filled;
}

// An empty keyword gives an empty line, so Check accepts an engine without one. Outer blanks are
// trimmed first: " ab " is checked as "ab", while "a b" is refused.
std::string AddEngineController::KeywordLine(const std::string& keyword) const {
  const std::string_view word = Trim(keyword);
  if (word.empty()) return {};
  if (word.find(' ') != std::string_view::npos) return "A keyword holds no blank.";
  const links::KeywordProblem problem = links::CheckKeyword(word);
  if (problem != links::KeywordProblem::kNone)
    return "Not a keyword: " + std::string(links::KeywordProblemText(problem)) + ".";
  return discover::KeywordNote(link_text_, word);
}

EngineButtons AddEngineController::Buttons(const EngineForm& form, bool looking) const {
  EngineButtons buttons;
  buttons.stop = looking;
  buttons.find = !looking && !Trim(form.address).empty();
  buttons.try_it = !looking && proposal_.has_value();
  // Building on try_it keeps Add off during a look-up and without a proposal. A bad keyword or
  // marker leaves it on; Check refuses those at the click.
  buttons.add = buttons.try_it && !Trim(form.name).empty() && !Trim(form.category).empty();
  return buttons;
}

void AddEngineController::AddressEdited() {
  proposal_.reset();
  address_line_.clear();
}

void AddEngineController::Try(const EngineForm& form) {
  if (!proposal_) return;
  const std::string words = Trimmed(form.words);
  window_system_.ShellOpen(owner_,
                           discover::TryAddress(proposal_->url_template,
                                                words.empty() ? discover::kSampleTerms : words));
}

std::optional<EngineRefusal> AddEngineController::Check(const EngineForm& form) const {
  if (!proposal_) return EngineRefusal{EngineField::Address, "Find the engine first."};
  if (Trim(form.name).empty()) return EngineRefusal{EngineField::Name, "Give the engine a name."};
  if (const std::string part = BreakingPart(form.name, true); !part.empty())
    return EngineRefusal{EngineField::Name, "A name cannot hold " + part + "."};
  if (const std::string line = KeywordLine(form.keyword); !line.empty())
    return EngineRefusal{EngineField::Keyword, line};
  if (Trim(form.category).empty())
    return EngineRefusal{EngineField::Category, "Choose a category, or type a new one."};
  // Only names and descriptions are tested for "---": "a---b" passes as a category but not as a
  // name.
  if (const std::string part = BreakingPart(form.category, false); !part.empty())
    return EngineRefusal{EngineField::Category, "A category cannot hold " + part + "."};
  if (const std::string part = BreakingPart(form.description, true); !part.empty())
    return EngineRefusal{EngineField::Description, "A description cannot hold " + part + "."};
  return std::nullopt;
}

std::optional<std::string> AddEngineController::Add(const EngineForm& form) {
  // Dereferenced untested, hence the need for Check first. Working on a copy leaves the proposal
  // as it was when the write fails, so Add can be called again.
  discover::Proposal engine = *proposal_;
  engine.name = Trimmed(form.name);
  engine.keyword = Trimmed(form.keyword);
  engine.category = Trimmed(form.category);
  engine.description = Trimmed(form.description);
  const discover::AddResult result = library_.Add(engine);
  if (!result.added) return result.message;
  added_ = true;
  return std::nullopt;
}

}  // namespace querlo
