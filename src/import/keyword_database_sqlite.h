// The keyword database over Debian's libsqlite3: the Linux companion's and the tests'.
#pragma once

#include "import/browser_engines.h"

namespace querlo::import {

class SystemKeywordDatabase : public KeywordDatabase {
 public:
  bool Available() const override { return true; }
  // The bytes are written to a file of their own under $TMPDIR (else /tmp), removed after.
  DatabaseRead ReadKeywords(const std::string& database, std::size_t most,
                            std::vector<BrowserKeyword>& rows) const override;
};

}  // namespace querlo::import
