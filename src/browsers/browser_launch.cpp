/*
 * Turns the BROWSER text of a rule and an address into a program with its command line, or into
 * the default browser with a note that says why. PlanBrowserLaunch drives the work: ParseBrowser
 * sorts the text into a kind, PlanNamed resolves a known browser and its profile against the
 * registry and the profile files, and WithAddress puts the address in. A plan starts out as the
 * default browser and by_default turns false only after the program was found, so an early return
 * still leaves a plan that opens. Nothing is started here.
 */
#include "browsers/browser_launch.h"

#include "bar/private_window.h"
#include "browsers/browser_profiles.h"
#include "browsers/known_browsers.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace querlo::browsers {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The program's own arguments with the address in place of %1 ("%1" as well: the address is
// quoted here, as CommandLineToArgvW reads one argument back), or after them when they hold
// none.
std::string WithAddress(std::string_view arguments, std::string_view address) {
  const std::string argument = QuoteArgument(address);
  std::string line(arguments);
  // The quoted form is looked for first: in -a "%1" a match on the bare %1 would leave the user's
  // quotes around an argument that is quoted already. Here it is found at 3 with length 4, quotes
  // included. One placeholder is replaced; a second one stays as written.
  std::size_t at = line.find("\"%1\"");
  std::size_t length = 4;
  if (at == std::string::npos) {
    at = line.find("%1");
    length = 2;
  }
  // Empty arguments give the address alone, without a blank in front, since the caller adds the
  // blank that separates them.
  if (at == std::string::npos) return line.empty() ? argument : line + ' ' + argument;
  return line.replace(at, length, argument);
}

// The arguments that pick `profile` of `known`, or none when it has no such profile.
std::optional<std::string> ProfileArguments(const KnownBrowser& known, std::string_view profile,
                                            const BrowserRegistry& registry,
                                            const FileSystem& files) {
  const std::vector<BrowserProfile> profiles = ProfilesOf(known, files, registry.Folders());
  const BrowserProfile* found = FindProfile(profiles, profile);
  if (found == nullptr) return std::nullopt;
  // The Firefox family picks a profile by its shown name, Chromium by its folder: "Work" kept in
  // "Profile 1" becomes --profile-directory=Profile 1, quoted as one argument. The name comes from
  // the browser's own list, so its letter case is used and not the user's.
  if (known.profiles == ProfileKind::kFirefox) return "-P " + QuoteArgument(found->name);
  return QuoteArgument("--profile-directory=" + found->folder);
}

// The program started for a known browser with its arguments before the address; none, with
// `launch.note` saying why, when it or the profile is not there.
bool PlanNamed(const BrowserChoice& choice, const BrowserRegistry& registry,
               const FileSystem& files, BrowserLaunch& launch, std::string& arguments) {
  const KnownBrowser* known = FindKnownBrowser(choice.name);
  // Set before the checks, so that the notes below can name the browser; an unknown one keeps the
  // user's spelling.
  launch.browser = known ? std::string(known->short_name) : choice.name;
  const std::vector<InstalledBrowser> installed = registry.Installed();
  // `found` points into `installed`, which therefore has to stay alive and unchanged until the
  // program is copied.
  const InstalledBrowser* found = known ? FindInstalled(*known, installed) : nullptr;
  // A registration can outlast its program, so the file itself is checked too. Past this test
  // `known` is not null either, as `found` is set only with it.
  if (found == nullptr || !files.Exists(found->program)) {
    launch.note = NotFoundNote(launch.browser);
    return false;
  }
  launch.program = found->program;
  if (choice.profile.empty()) return true;
  const std::optional<std::string> picked =
      ProfileArguments(*known, choice.profile, registry, files);
  if (!picked) {
    launch.note = NotFoundNote(launch.browser, choice.profile);
    return false;
  }
  arguments = *picked;
  return true;
}

// "C:\...", "C:/..." or "\\server\...": a profile's name may hold slashes ("chrome:A/B"), so a
// slash elsewhere makes no path.
bool IsUnquotedPath(std::string_view text) {
  // The size test comes first because it guards the three indexes. The slash after the colon is
  // required: "c:Work" stays a name with a profile.
  const bool drive = text.size() >= 3 &&
                     ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
                     text[1] == ':' && (text[2] == '\\' || text[2] == '/');
  return drive || text.substr(0, 2) == "\\\\";
}

}  // namespace

BrowserChoice ParseBrowser(std::string_view text) {
  text = TrimBlanks(text);
  BrowserChoice choice;
  if (text.empty() || EqualsIgnoringAsciiCase(text, "default")) return choice;
  if (text[0] == '"' || IsUnquotedPath(text)) {
    choice.kind = BrowserChoice::Kind::kProgram;
    choice.program = ProgramOfOpenCommand(text);
    // Finds where the program ends. In "C:\x\b.exe" -a %1 the closing quote is at 11, so the
    // arguments start at 12 and trim to -a %1. Without quotes the program's length is the offset,
    // which relies on ProgramOfOpenCommand giving back the start of the text unchanged. A quote
    // that is never closed leaves no arguments.
    std::size_t rest = text[0] == '"' ? text.find('"', 1) : choice.program.size();
    rest = rest == npos ? text.size() : rest + (text[0] == '"' ? 1 : 0);
    choice.arguments = std::string(TrimBlanks(text.substr(rest)));
    return choice;
  }
  choice.kind = BrowserChoice::Kind::kNamed;
  // The first colon splits, so "chrome:A:B" asks for the profile "A:B". Without a colon, npos
  // makes substr take the whole text as the name; "chrome:" gives an empty profile, the same as
  // none.
  const std::size_t colon = text.find(':');
  choice.name = std::string(TrimBlanks(text.substr(0, colon)));
  if (colon != npos) choice.profile = std::string(TrimBlanks(text.substr(colon + 1)));
  return choice;
}

std::string NotFoundNote(std::string_view browser, std::string_view profile) {
  std::string note = profile.empty() ? std::string(browser)
                                     : std::string(profile) + " (" + std::string(browser) + ")";
  return note + " was not found: opened in the default browser";
}

BrowserLaunch PlanBrowserLaunch(const std::optional<std::string>& choice_text,
                                std::string_view address, bool private_window,
                                const BrowserRegistry& registry, const FileSystem& files) {
  BrowserLaunch launch;
  if (!choice_text) return launch;
  const BrowserChoice choice = ParseBrowser(*choice_text);
  std::string before;  // the arguments before the private switch and the address
  switch (choice.kind) {
    case BrowserChoice::Kind::kDefault:
      return launch;
    case BrowserChoice::Kind::kNamed:
      // After a missing profile launch.program is already filled in while by_default is still
      // true, so by_default has to be looked at before the program.
      if (!PlanNamed(choice, registry, files, launch, before)) return launch;
      break;
    case BrowserChoice::Kind::kProgram:
      launch.browser = std::string(FileNameOf(choice.program));
      if (choice.program.empty() || !files.Exists(choice.program)) {
        // The file name is empty when the program is, or when its path ends in a slash; the note
        // then quotes the rule as written.
        launch.note = NotFoundNote(launch.browser.empty() ? *choice_text : launch.browser);
        return launch;
      }
      launch.program = choice.program;
      break;
  }
  launch.by_default = false;
  // Quoted because paths such as those under Program Files hold blanks; a Windows file name cannot
  // hold a quote itself.
  launch.command_line = '"' + launch.program + '"';
  if (!before.empty()) launch.command_line += ' ' + before;
  if (private_window) {
    // Looked up by the program, so a browser given by its path can get the switch too. Without one
    // the browser still starts, and the note tells the user that the window is not private.
    const auto private_switch = PrivateSwitchFor(launch.program);
    if (private_switch)
      launch.command_line += ' ' + QuoteArgument(*private_switch);
    else
      launch.note =
          "No private window: Querlo does not know how to ask " + launch.browser + " for one.";
  }
  // A named choice has no arguments of its own, so this adds just the address, after the profile
  // and the private switch.
  launch.command_line += ' ' + WithAddress(choice.arguments, address);
  return launch;
}

}  // namespace querlo::browsers
