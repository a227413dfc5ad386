// The link files the benchmark reads, made in memory once each.
#pragma once

#include <cstddef>
#include <string>

namespace querlo::bench {

constexpr int kLines = 32767;
constexpr int kEnginesPerCategory = 30;
constexpr int kCategories = 1024;

// The 32,767-line file, in three encodings of the same text: ASCII; UTF-8 with a letter
// beyond ASCII in every category and description; and that same text in Windows-1252.
enum class Encoding { Ascii, Utf8, Legacy };
constexpr Encoding kEncodings[] = {Encoding::Ascii, Encoding::Utf8, Encoding::Legacy};
const char* EncodingName(Encoding encoding);

struct BigFile {
  std::string bytes;
  std::string last_category;  // as the list shows it: UTF-8
  int last_header = 0;
};
const BigFile& Big(Encoding encoding);

// A 2 MB run of one letter is the category sought; the line before it is as long and differs
// only in its last letter, so the search by lines compares it whole before passing it, and a
// search that restarts at each place it fails would compare almost whole at every one of its
// places.
constexpr std::size_t kRun = 2u << 20;
const std::string& RunFile();
// Five million lines of one byte each, CR LF line ends (15 MB): as many categories as lines.
const std::string& ShortLinesFile();
// The same lines with CR line ends (10 MB).
const std::string& ShortCrLinesFile();
// An engine line, then 40,000 categories (600 KB): each a text in the linter's table and a
// finding; the last, looked for by its line, has its first letter on every line before it.
const std::string& ManyCategoriesFile();
// 64 MiB of categories, each with one engine line below it.
const std::string& LargestCheckedFile();
// 64 MiB of bare CRs: as many empty lines.
const std::string& BareCrFile();
// 2 MiB of `a` CR: a million one-letter categories with no engine, each after the first a
// duplicate, so two findings a line.
const std::string& OneLetterCategoriesFile();
// 50,000 categories of 40 letters that no two share beyond their first few (3.9 MB), each with
// one engine line: each a text of its own in the linter's table.
const std::string& DistinctCategoriesFile();

// A link file of a real list's shape (10,892 engines with keywords, about 1 MB), as
// scripts/gen-real-list.py writes it to the file that QUERLO_REAL_LIST names; empty without it.
const std::string& RealListFile();
// A category and an engine line: what any reading holds at least.
const std::string& TwoLineFile();

}  // namespace querlo::bench
