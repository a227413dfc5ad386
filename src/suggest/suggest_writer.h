// Adding a line to the user's Suggest.txt, as the Add Engine dialog does for an engine whose
// OpenSearch description names a suggestion address. Written by the careful save, every other
// byte kept, as the link file is (links/link_writer.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/careful_save.h"
#include "platform/file_system.h"

namespace querlo::suggest {

// Adds PREFIX|||ADDRESS, in the file's own line ends (CR LF for a new file). Where a line has
// the same prefix already, the new one goes just before it, so that it is the one that counts;
// the same line twice is not written. Empty when done; otherwise the message for a person,
// the file as it was.
std::string AddSuggestLine(const FileSystem& files, const FileSaver& saver, const std::string& path,
                           std::string_view prefix, std::string_view address);

}  // namespace querlo::suggest
