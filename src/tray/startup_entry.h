// Starting Querlo at sign-in: the value `Querlo` under the user's Run key, and the switch that
// Task Manager keeps beside it under StartupApproved\Run. The box in the Settings window is
// read from these values and written back to them; the decisions are here, the registry is
// behind StartupRegistry.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace querlo {

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kStartupApprovedKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr const char* kStartupValueName = "Querlo";

using StartupBytes = std::vector<unsigned char>;

// Both values as they stand; nothing for an absent one. The approval value's bytes are passed
// as found, whatever its type.
struct StartupValues {
  std::optional<std::string> run;
  std::optional<StartupBytes> approved;
};

// The user's Run and StartupApproved\Run keys, and the path of the running program.
class StartupRegistry {
 public:
  virtual ~StartupRegistry() = default;
  virtual std::string ProgramPath() = 0;
  virtual StartupValues Read() = 0;
  virtual void WriteRun(const std::string& command) = 0;      // a text value
  virtual void WriteApproved(const StartupBytes& bytes) = 0;  // a binary value
  virtual void DeleteRun() = 0;                               // an absent value is no error
  virtual void DeleteApproved() = 0;
};

// What the box shows: checked only when the Run value starts this program and Task Manager has
// not switched it off. `other` names the program another Run value of ours starts (a copy in a
// folder since moved, say), for the line under the box; empty otherwise.
struct StartupBox {
  bool checked = false;
  std::string other;
};
StartupBox StartupBoxOf(const StartupValues& values, const std::string& program);

// The program a Run command starts: the text between its first pair of double quotes, or, when
// it does not begin with one, the whole command with the blanks at its ends dropped.
std::string StartupProgramOf(const std::string& command);

// Task Manager's mark: twelve bytes, the last eight a time stamp that is non-zero when the entry
// was switched off. Any other shape marks nothing: such a value does not stop the entry.
bool MarksDisabled(const std::optional<StartupBytes>& approved);

// The approval value of an entry switched on: 02 and eleven zero bytes.
StartupBytes EnabledMark();

// What checking (or unchecking) the box writes, for values as they stand. Checking writes the
// program's path in quotes and switches a disabled entry on; unchecking removes both values.
struct StartupWrites {
  std::optional<std::string> run;        // the Run value to write
  std::optional<StartupBytes> approved;  // the approval value to write
  bool remove = false;                   // remove both values
};
StartupWrites StartupWritesFor(const StartupValues& values, const std::string& program,
                               bool checked);

// Reads the values afresh and writes what StartupWritesFor says.
void ApplyStartup(StartupRegistry& registry, bool checked);

}  // namespace querlo
