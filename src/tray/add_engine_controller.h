// The Add Engine window's behaviour: what its fields propose once a site or a results address
// has been looked at, which buttons are on, the line beside a field that refuses its value, Try
// and Add. The Windows dialog only moves texts between its controls and an EngineForm, and runs
// the look-up off its own thread; the look-up and the write are the engine library's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "discover/engine_proposal.h"
#include "platform/window_system.h"
#include "suggest/http_fetch.h"

namespace querlo {

// What the window needs of the link file and the net.
class EngineLibrary {
 public:
  virtual ~EngineLibrary() = default;
  // The link file's decoded text as it is now.
  virtual std::string LinkText() = 0;
  // Any thread: looks at `address` (a site, or a results address with `words`) against the
  // link file's text. `cancel` stops it; a cancelled look-up's answer is never shown.
  virtual discover::Discovery Discover(const std::string& link_text, const std::string& address,
                                       const std::string& words, suggest::FetchCancel& cancel) = 0;
  // Writes the engine, as the user edited the proposal, into the link file.
  virtual discover::AddResult Add(const discover::Proposal& proposal) = 0;
};

// The fields of the window, as texts.
struct EngineForm {
  std::string address;
  std::string words;
  std::string name;
  std::string keyword;
  std::string category;
  std::string description;
};

// The fields that may refuse a value, each with a line beside it.
enum class EngineField { Address, Name, Keyword, Category, Description };

struct EngineRefusal {
  EngineField field;
  std::string line;
};

// Which buttons are on for what the window holds and does.
struct EngineButtons {
  bool find = false;  // look at the address
  bool stop = false;  // a look-up is under way
  bool try_it = false;
  bool add = false;
};

class AddEngineController {
 public:
  AddEngineController(EngineLibrary& library, WindowSystem& window_system, WindowHandle owner);

  // The link file's categories, for the category box; the first is proposed.
  const std::vector<std::string>& Categories() const { return categories_; }

  // Any thread: the look-up of the form's address and words.
  discover::Discovery LookUp(const EngineForm& form, suggest::FetchCancel& cancel);
  // Takes a look-up's answer: the form with the proposal's fields filled, or nothing when it
  // refused (the refusal then stands beside the address, the form as it was).
  std::optional<EngineForm> Take(const discover::Discovery& found, const EngineForm& form);
  const std::optional<discover::Proposal>& Proposal() const { return proposal_; }
  // The line beside the address: the refusal or the proposal's note.
  const std::string& AddressLine() const { return address_line_; }
  // The line that shows what the engine will search: its template, or nothing yet.
  std::string TemplateLine() const;

  // The line beside the keyword as it is typed: empty when free, else why it cannot be had.
  std::string KeywordLine(const std::string& keyword) const;
  EngineButtons Buttons(const EngineForm& form, bool looking) const;
  // The address was edited: what was proposed for the old one no longer holds.
  void AddressEdited();

  // Opens the proposed template in the browser for the words searched for, or sample terms, as
  // GO opens a search.
  void Try(const EngineForm& form);
  // The first refusal of the form's fields, in the order of the window; nothing when all are
  // fine.
  std::optional<EngineRefusal> Check(const EngineForm& form) const;
  // Writes the engine; nothing when done, else the message for the box, which says what
  // failed. Only after Check.
  std::optional<std::string> Add(const EngineForm& form);
  // Whether Add wrote the engine: the bar then reads the file again.
  bool Added() const { return added_; }

 private:
  EngineLibrary& library_;
  WindowSystem& window_system_;
  WindowHandle owner_;
  const std::string link_text_;  // as the window opened; the writer reads the file again
  std::vector<std::string> categories_;
  std::optional<discover::Proposal> proposal_;
  std::string address_line_;
  bool added_ = false;
};

// The window as the tray sees it: modal, and returning once it has closed.
class AddEngineBox {
 public:
  virtual ~AddEngineBox() = default;
  virtual void ShowModal(AddEngineController& controller) = 0;
  virtual void BringToFront() = 0;
};

}  // namespace querlo
