// The start-at-sign-in values in the user's registry, through the ANSI calls: the program's
// texts are in the process's code page, as the path Windows gives for querlo.exe is.
#pragma once

#include "tray/startup_entry.h"

namespace querlo {

class Win32StartupRegistry : public StartupRegistry {
 public:
  std::string ProgramPath() override;
  StartupValues Read() override;
  void WriteRun(const std::string& command) override;
  void WriteApproved(const StartupBytes& bytes) override;
  void DeleteRun() override;
  void DeleteApproved() override;
};

}  // namespace querlo
