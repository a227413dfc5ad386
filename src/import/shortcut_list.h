// The public lists of search shortcuts, in either of their JSON forms: a list of objects with
// `s` the site's name, `d` its domain, `t` the trigger, `ts` further triggers, `u` the
// address with "{{{s}}}" for the terms, `c` the category and `sc` the subcategory; one form
// has `r` besides. Each entry becomes "NAME !TRIGGER|||TEMPLATE---DOMAIN" under its `c`.
//
// The list is read as a stream of JSON events, never as a tree: the entries are built as they
// pass, nesting deeper than an entry's own fields is refused, and so is a list of more
// entries than any public one holds, before it costs the memory of a tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/import_entry.h"

namespace querlo::import {

// About 13,500 in the larger public list; the bound leaves it room to grow.
constexpr std::size_t kMostShortcuts = 100000;
constexpr std::uint64_t kMostShortcutsBytes = 32u << 20;

// Only the first trigger is taken (one engine, one keyword).
SourceEntries ReadShortcutList(std::string_view json);

// Whether the bytes look like such a list: what `--from` is guessed from.
bool LooksLikeShortcutList(std::string_view bytes);

}  // namespace querlo::import
