/*
 * Lets the link reader and builder run without windows: list items are kept in memory or passed
 * straight to a sink, and message boxes become text on the error stream. The count covers kept and
 * passed-on items, so indexes run on either way. A question is settled by a preset answer, else by
 * a terminal reply, else by the default button.
 */
#include "cli/cli_host.h"

#include <istream>
#include <ostream>

namespace querlo::cli {

void HeadlessList::Clear() {
  items_.clear();
  passed_on_ = 0;
  selected_ = -1;
}

void HeadlessList::Add(const std::string& text) {
  if (!sink_) {
    items_.push_back(text);
    return;
  }
  // Count() is still the number of earlier items here, so the first item gets index 0; passed_on_
  // must grow only afterwards.
  sink_(Count(), text);
  ++passed_on_;
}

std::string HeadlessList::Item(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < items_.size()
             ? items_[static_cast<std::size_t>(index)]
             : std::string();
}

bool HeadlessList::SetSelectedIndex(int index) {
  if (index < -1 || index >= Count()) return false;
  selected_ = index;
  if (on_click_) on_click_();
  return true;
}

MsgAnswer TerminalUi::MessageBox(MsgIcon, MsgButtons buttons, const std::string& title,
                                 const std::string& text) {
  ++shown_;
  err_ << title << ": " << text << '\n' << std::flush;
  if (buttons == MsgButtons::Ok) {
    ++failures_;
    return MsgAnswer::Ok;
  }
  return Ask(buttons == MsgButtons::YesNoDefaultNo ? MsgAnswer::No : MsgAnswer::Yes);
}

// The default button answers when there is nobody at a terminal to ask.
MsgAnswer TerminalUi::Ask(MsgAnswer by_default) {
  if (answer_ == Answer::Yes) return MsgAnswer::Yes;
  if (answer_ == Answer::No) return MsgAnswer::No;
  if (!interactive_) return by_default;
  err_ << (by_default == MsgAnswer::Yes ? "[Y/n] " : "[y/N] ") << std::flush;
  std::string reply;
  if (!std::getline(in_, reply)) return by_default;
  const auto first = reply.find_first_not_of(" \t");
  if (first == std::string::npos) return by_default;
  // Only the first non-blank character counts: "  yes" is Yes, "nope" is No, and "maybe" takes the
  // default.
  return reply[first] == 'n' || reply[first] == 'N'   ? MsgAnswer::No
         : reply[first] == 'y' || reply[first] == 'Y' ? MsgAnswer::Yes
                                                      : by_default;
}

}  // namespace querlo::cli
