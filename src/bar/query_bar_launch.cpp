// Opening an address: through the shell as GO always has, or, with Shift, by starting the
// default browser with its switch for a private window. Every search leaves the bar here.
#include <string>

#include "bar/bar_texts.h"
#include "bar/private_window.h"
#include "bar/query_bar.h"

namespace querlo {

bool QueryBar::OpenAddress(const std::string& address, bool private_window, std::string& note) {
  if (!private_window) {
    s_.windows.ShellOpen(w_.form.Handle(), address);
    return true;
  }
  const PrivateWindowPlan plan = PlanPrivateWindow(s_.browser.HttpsOpenCommand(), address);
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

}  // namespace querlo
