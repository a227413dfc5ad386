// Search terms from the command line: `querlo.exe TERMS...`. A second start hands them to the
// running Querlo as WM_COPYDATA and ends; a first start keeps them until it is loaded. Here are
// the rules both sides share; the Windows halves are in hand_over_win.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace querlo {

// WM_COPYDATA's dwData for terms: "QTRM". Any other value is another program's message.
constexpr std::uint64_t kHandOverData = 0x5154524Du;
// The terms' UTF-8 bytes, without a NUL; a longer message is refused.
constexpr std::size_t kMaxHandOverBytes = 32 * 1024;
// How long the new process offers the terms while the running one is busy or not yet up.
constexpr int kHandOverMilliseconds = 5000;

// The arguments after the program's own, as CommandLineToArgvW splits them, joined by one
// blank: `querlo.exe !w einstein` and `querlo.exe "!w einstein"` give the same terms. Empty
// arguments (`""`) add nothing. Empty terms mean no terms: the start is an ordinary one.
std::string JoinArguments(const std::vector<std::string>& arguments);

// The terms a WM_COPYDATA carries, or nothing when the message is not one of ours: another
// dwData (a pointer's width: all of it is compared), more than kMaxHandOverBytes, no terms,
// a NUL, or bytes that are not UTF-8.
std::optional<std::string> ReadHandOver(std::uint64_t data, const std::string& bytes);

}  // namespace querlo
