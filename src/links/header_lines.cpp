#include "links/header_lines.h"

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace querlo::links {

namespace {

using Index = std::uint32_t;
constexpr Index kNone = std::numeric_limits<Index>::max();
constexpr Index kRoot = 0;

// The texts as one automaton (Aho-Corasick): a trie of the texts, where each node also knows
// the longest proper suffix of its text that is a node too (`fail`), and the nearest such
// suffix that is a whole text (`out`). Reading the bytes through it, the node reached after
// each byte is the longest end of the line so far that starts some text.
class TextAutomaton {
 public:
  explicit TextAutomaton(const std::vector<std::string_view>& texts);

  // The node of each text (the root for the empty text).
  const std::vector<Index>& Ends() const { return ends_; }
  // Where the automaton goes from `node` on `byte`.
  Index Step(Index node, unsigned char byte) const;
  Index Out(Index node) const { return nodes_[node].out; }
  bool IsEnd(Index node) const { return nodes_[node].end; }
  std::size_t Size() const { return nodes_.size(); }

 private:
  struct Node {
    Index fail = kRoot;
    Index out = kNone;
    Index first_child = kNone;
    Index next_sibling = kNone;
    unsigned char byte = 0;
    bool end = false;
  };
  Index Child(Index node, unsigned char byte) const;
  Index AddChild(Index node, unsigned char byte);
  void Link();

  std::vector<Node> nodes_;
  std::array<Index, 256> root_children_;  // the root has the most children: a table
  std::vector<Index> ends_;
};

TextAutomaton::TextAutomaton(const std::vector<std::string_view>& texts) : nodes_(1) {
  root_children_.fill(kNone);
  ends_.reserve(texts.size());
  for (const std::string_view text : texts) {
    Index node = kRoot;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      const Index child = Child(node, byte);
      node = child != kNone ? child : AddChild(node, byte);
    }
    nodes_[node].end = true;
    ends_.push_back(node);
  }
  Link();
}

Index TextAutomaton::Child(Index node, unsigned char byte) const {
  if (node == kRoot) return root_children_[byte];
  for (Index child = nodes_[node].first_child; child != kNone; child = nodes_[child].next_sibling)
    if (nodes_[child].byte == byte) return child;
  return kNone;
}

Index TextAutomaton::AddChild(Index node, unsigned char byte) {
  if (nodes_.size() >= kNone) throw std::length_error("too many texts to search for");
  const auto child = static_cast<Index>(nodes_.size());
  nodes_.push_back(Node());
  nodes_[child].byte = byte;
  if (node == kRoot) {
    root_children_[byte] = child;
  } else {
    nodes_[child].next_sibling = nodes_[node].first_child;
    nodes_[node].first_child = child;
  }
  return child;
}

Index TextAutomaton::Step(Index node, unsigned char byte) const {
  for (;;) {
    const Index child = Child(node, byte);
    if (child != kNone) return child;
    if (node == kRoot) return kRoot;
    node = nodes_[node].fail;
  }
}

// Breadth first, so that every shorter node is linked before the nodes that lead through it.
void TextAutomaton::Link() {
  std::vector<Index> queue;
  queue.reserve(nodes_.size());
  for (const Index child : root_children_)
    if (child != kNone) queue.push_back(child);
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const Index node = queue[at];
    for (Index child = nodes_[node].first_child; child != kNone;
         child = nodes_[child].next_sibling) {
      const Index fail = Step(nodes_[node].fail, nodes_[child].byte);
      nodes_[child].fail = fail;
      nodes_[child].out = nodes_[fail].end ? fail : nodes_[fail].out;
      queue.push_back(child);
    }
  }
}

}  // namespace

std::vector<std::size_t> FirstLinesHolding(std::string_view bytes,
                                           const std::vector<std::string_view>& texts) {
  const TextAutomaton automaton(texts);
  // The first line each node's text ends on; 0 while not seen.
  std::vector<std::size_t> seen(automaton.Size(), 0);
  if (!bytes.empty()) seen[kRoot] = 1;  // the empty text: any line holds it
  std::size_t line = 1;
  Index node = kRoot;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A text holds no CR, so none runs across a line end; the LF of a CR LF starts nothing.
    if (bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++line;
      node = kRoot;
      continue;
    }
    node = automaton.Step(node, static_cast<unsigned char>(bytes[i]));
    // Every text that ends here: the node's own and its `out` chain. A text seen before was
    // seen with all the texts that end it, so the walk stops at the first one seen: each text
    // is marked once, and the pass stays linear.
    for (Index end = automaton.IsEnd(node) ? node : automaton.Out(node);
         end != kNone && seen[end] == 0; end = automaton.Out(end))
      seen[end] = line;
  }
  std::vector<std::size_t> lines;
  lines.reserve(texts.size());
  for (const Index end : automaton.Ends()) lines.push_back(seen[end]);
  return lines;
}

}  // namespace querlo::links
