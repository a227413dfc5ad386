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

// The exit status of a start with terms, for scripts: 1 means nothing will be searched, so the
// terms may be given again; 2 means the running Querlo did not answer in time and may still
// search them when it does, so giving them again may search them twice.
constexpr int kTermsTaken = 0;
constexpr int kTermsNotTaken = 1;
constexpr int kTermsMayStillBeSearched = 2;

// The arguments after the program's own, as CommandLineToArgvW splits them, joined by one
// blank: `querlo.exe !w einstein` and `querlo.exe "!w einstein"` give the same terms. Empty
// arguments (`""`) add nothing. Empty terms mean no terms: the start is an ordinary one.
std::string JoinArguments(const std::vector<std::string>& arguments);

// Why terms are refused, or nothing when they may be searched. Blank terms (term_blanks.h)
// would run GO with nothing to search; a C0 control or DEL (a tab, a line break, an escape)
// has no place in the bar's one line of terms. The empty text is blank.
std::optional<std::string> RefuseTerms(const std::string& terms);

// The terms a WM_COPYDATA carries, or nothing when the message is not one of ours: another
// dwData (a pointer's width: all of it is compared), more than kMaxHandOverBytes, bytes that
// are not UTF-8, or terms that RefuseTerms refuses (a NUL among them).
std::optional<std::string> ReadHandOver(std::uint64_t data, const std::string& bytes);

}  // namespace querlo
