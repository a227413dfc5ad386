// Opening an address: through the shell as GO always has, or, with Shift, by starting the
// default browser with its switch for a private window. Every search leaves the bar here.
#include <string>

#include "bar/bar_texts.h"
#include "bar/private_window.h"
#include "bar/query_bar.h"

namespace querlo {

// The address is in the program's code page, as the shell's ...A call takes it. The browser's
// command line is UTF-8, so on a Windows that ignores the manifest's UTF-8 (README: older
// Windows) the address is converted first: "München" in code page 1252 is no UTF-8, and would
// reach the browser as "M\uFFFDnchen".
bool QueryBar::OpenAddress(const std::string& address, bool private_window, std::string& note) {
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

std::string QueryBar::Utf8(const std::string& text) const {
  return s_.legacy.TextsAreUtf8() ? text : s_.legacy.ToUtf8(text);
}

}  // namespace querlo
