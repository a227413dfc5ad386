/*
 * Decides what the start-at-sign-in box shows and what changing it writes. StartupBoxOf and
 * StartupWritesFor work only on values passed in; ApplyStartup joins them to the registry by
 * reading, deciding and then writing. Both decisions use MarksDisabled, so they agree on what
 * counts as switched off.
 */
#include "tray/startup_entry.h"

#include <algorithm>
#include <cstddef>

#include "platform/ascii_case.h"

namespace querlo {

namespace {

constexpr std::size_t kApprovedSize = 12;
constexpr std::size_t kStampOffset = 4;
constexpr unsigned char kEnabled = 0x02;

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Windows compares paths without case; the ASCII letters are folded here, and a path that
// differs only in the case of another letter counts as another program, which the user then
// sees named under the box rather than a box checked wrongly.
bool SameProgram(const std::string& a, const std::string& b) {
  // Without the first test, an unknown program path would match an empty Run command.
  return !a.empty() && EqualsIgnoringAsciiCase(a, b);
}

}  // namespace

std::string StartupProgramOf(const std::string& command) {
  const std::string trimmed = Trim(command);
  if (trimmed.empty() || trimmed[0] != '"') return trimmed;
  const std::size_t close = trimmed.find('"', 1);
  // For "a b" -c the closing quote is at 4, so three characters from 1 give a b. Without a closing
  // quote, the rest is taken.
  return trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

bool MarksDisabled(const std::optional<StartupBytes>& approved) {
  if (!approved || approved->size() != kApprovedSize) return false;
  // Only bytes 4 to 11 decide; the first byte is not looked at.
  return std::any_of(approved->begin() + kStampOffset, approved->end(),
                     [](unsigned char byte) { return byte != 0; });
}

StartupBytes EnabledMark() {
  StartupBytes bytes(kApprovedSize, 0);
  bytes[0] = kEnabled;
  return bytes;
}

StartupBox StartupBoxOf(const StartupValues& values, const std::string& program) {
  StartupBox box;
  if (!values.run) return box;
  const std::string named = StartupProgramOf(*values.run);
  if (SameProgram(named, program)) {
    box.checked = !MarksDisabled(values.approved);
  } else {
    box.other = named;
  }
  return box;
}

StartupWrites StartupWritesFor(const StartupValues& values, const std::string& program,
                               bool checked) {
  StartupWrites writes;
  if (!checked) {
    writes.remove = true;
    return writes;
  }
  // The quotes let StartupProgramOf read back a path with spaces whole.
  writes.run = "\"" + program + "\"";
  if (MarksDisabled(values.approved)) writes.approved = EnabledMark();
  return writes;
}

void ApplyStartup(StartupRegistry& registry, bool checked) {
  const StartupWrites writes = StartupWritesFor(registry.Read(), registry.ProgramPath(), checked);
  if (writes.remove) {
    registry.DeleteRun();
    registry.DeleteApproved();
  }
  // After a removal both optionals are empty, so nothing is written back.
  if (writes.run) registry.WriteRun(*writes.run);
  if (writes.approved) registry.WriteApproved(*writes.approved);
}

}  // namespace querlo
