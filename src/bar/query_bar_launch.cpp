// Opening an address: in the browser that Browsers.txt gives the engine, started directly;
// otherwise through the shell as GO always has, or, with Shift, by starting the default
// browser with its switch for a private window. Every search leaves the bar here.
#include <string>

#include "bar/bar_texts.h"
#include "bar/list_modes.h"
#include "bar/private_window.h"
#include "bar/query_bar.h"
#include "browsers/browser_launch.h"

namespace querlo {

// The registry's browsers, their profiles and the default browser are read at each search, so
// that a browser installed or a change in Default apps counts at once.
bool QueryBar::OpenAddress(const std::string& address,
                           const std::optional<std::string>& url_template, bool private_window,
                           std::string& note) {
  if (s_.browsers != nullptr && s_.browser_rules != nullptr && url_template) {
    const std::string utf8 = Utf8(address);
    const browsers::BrowserLaunch launch =
        browsers::PlanBrowserLaunch(browsers::BrowserFor(*s_.browser_rules, *url_template), utf8,
                                    private_window, *s_.browsers, s_.files);
    note = launch.note;
    if (!launch.by_default) {
      if (auto refusal = RefuseAddress(utf8)) {
        s_.ui.MessageBox(MsgIcon::Exclamation, MsgButtons::Ok, kBarMessageTitle, *refusal);
        return false;
      }
      if (s_.browser.StartProcess(launch.program, launch.command_line)) return true;
      note = std::string(kBrowserStartFailed) + " " + launch.browser +
             ": opened in the default browser";
    }
  }
  std::string default_note;
  const bool opened = OpenInDefaultBrowser(address, private_window, default_note);
  if (note.empty()) note = default_note;
  return opened;
}

// The address is in the program's code page, as the shell's ...A call takes it. The browser's
// command line is UTF-8, so on a Windows that ignores the manifest's UTF-8 (README: older
// Windows) the address is converted first: "München" in code page 1252 is no UTF-8, and would
// reach the browser as "M\uFFFDnchen".
bool QueryBar::OpenInDefaultBrowser(const std::string& address, bool private_window,
                                    std::string& note) {
  if (!private_window) {
    s_.windows.ShellOpen(w_.form.Handle(), address);
    return true;
  }
  const PrivateWindowPlan plan = PlanPrivateWindow(s_.browser.HttpsOpenCommand(), Utf8(address));
  switch (plan.kind) {
    case PrivatePlanKind::kRefused:
      s_.ui.MessageBox(MsgIcon::Exclamation, MsgButtons::Ok, kBarMessageTitle, plan.why_not);
      return false;
    case PrivatePlanKind::kLaunch:
      if (s_.browser.StartProcess(plan.program, plan.command_line)) return true;
      note = std::string(kPrivateStartFailed) + " " + plan.browser + ".";
      break;
    case PrivatePlanKind::kNoHandler:
    case PrivatePlanKind::kUnknownBrowser:
      note = plan.why_not;
      break;
  }
  s_.windows.ShellOpen(w_.form.Handle(), address);
  return true;
}

std::optional<std::string> QueryBar::TemplateSearched(
    const std::optional<links::KeywordResolution>& keyword) {
  if (keyword && keyword->engine) return keyword->engine->url_template;
  if (IsCategoryMode(w_.combo1) || w_.combo1.SelectedIndex() <= 0) return std::nullopt;
  return PeekTemplate(links_, w_.combo1.SelectedIndex());
}

std::string QueryBar::Utf8(const std::string& text) const {
  return s_.legacy.TextsAreUtf8() ? text : s_.legacy.ToUtf8(text);
}

}  // namespace querlo
