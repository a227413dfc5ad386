#include "links/header_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "links/link_lines.h"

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
  // Room for `most_nodes` nodes, taken at once: grown by doubling, the nodes would take up to
  // three times as much while they move.
  explicit TextAutomaton(std::size_t most_nodes);

  std::size_t Size() const { return nodes_.size(); }
  // Adds a text, of at most as many bytes as there is room for nodes.
  void Add(std::string_view text);
  // Links the nodes once every text is added.
  void Link();
  // Reads the bytes, noting in each node of a text the first line the text ends on, until
  // every text has been seen.
  void Scan(std::string_view bytes);
  // The first line holding the text added at `index`, or 0.
  std::size_t FirstLine(std::size_t index) const { return nodes_[ends_[index]].first_line; }

  struct Node {
    Index fail = kRoot;
    Index out = kNone;
    Index first_child = kNone;
    Index next_sibling = kNone;
    Index first_line = 0;  // of the node's text, once seen, if it is a text
    unsigned char byte = 0;
    bool end = false;
  };

 private:
  Index Step(Index node, unsigned char byte) const;
  Index Child(Index node, unsigned char byte) const;
  Index AddChild(Index node, unsigned char byte);

  std::vector<Node> nodes_;
  std::array<Index, 256> root_children_;  // the root has the most children: a table
  std::vector<Index> ends_;               // the node of each text (the root for the empty text)
  std::size_t unseen_ = 0;                // the texts, each once, not seen yet
};

TextAutomaton::TextAutomaton(std::size_t most_nodes) {
  nodes_.reserve(most_nodes);
  nodes_.emplace_back();
  root_children_.fill(kNone);
}

void TextAutomaton::Add(std::string_view text) {
  Index node = kRoot;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const Index child = Child(node, byte);
    node = child != kNone ? child : AddChild(node, byte);
  }
  if (!nodes_[node].end) ++unseen_;
  nodes_[node].end = true;
  ends_.push_back(node);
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

void TextAutomaton::Scan(std::string_view bytes) {
  if (bytes.empty()) return;
  // Line numbers are kept in an Index; there are at most one more lines than bytes.
  if (bytes.size() >= kNone) throw std::length_error("too many lines to number");
  if (nodes_[kRoot].end) {  // the empty text: any line holds it
    nodes_[kRoot].first_line = 1;
    --unseen_;
  }
  Index line = 1;
  Index node = kRoot;
  for (std::size_t i = 0; i < bytes.size() && unseen_ > 0; ++i) {
    // A text holds no CR, so none runs across a line end; the LF of a CR LF starts nothing.
    if (bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++line;
      node = kRoot;
      continue;
    }
    node = Step(node, static_cast<unsigned char>(bytes[i]));
    // Every text that ends here: the node's own and its `out` chain. A text seen before was
    // seen with all the texts that end it, so the walk stops at the first one seen: each text
    // is marked once, and the pass stays linear.
    for (Index end = nodes_[node].end ? node : nodes_[node].out;
         end != kNone && nodes_[end].first_line == 0; end = nodes_[end].out) {
      nodes_[end].first_line = line;
      --unseen_;
    }
  }
}

}  // namespace

std::vector<std::size_t> detail::FirstLinesHolding(std::string_view bytes,
                                                   const std::vector<std::string_view>& texts,
                                                   std::size_t most_nodes) {
  std::vector<std::size_t> lines(texts.size(), 0);
  std::size_t left = 0;  // the bytes of the texts not searched for yet: nodes they may take
  for (const std::string_view text : texts) left += text.size();
  for (std::size_t first = 0; first < texts.size();) {
    if (texts[first].size() > most_nodes) {
      const auto header = FindHeaderLine(bytes, texts[first]);
      left -= texts[first].size();
      lines[first++] = header ? header->number : 0;
      continue;
    }
    // As many texts as surely fit, by the nodes taken so far: a text adds at most a node for
    // each of its bytes, and fewer where it begins as another does.
    TextAutomaton automaton(std::min(left, most_nodes) + 1);
    std::size_t last = first;
    for (; last < texts.size() && automaton.Size() + texts[last].size() <= most_nodes + 1; ++last) {
      automaton.Add(texts[last]);
      left -= texts[last].size();
    }
    automaton.Link();
    automaton.Scan(bytes);
    for (std::size_t i = first; i < last; ++i) lines[i] = automaton.FirstLine(i - first);
    first = last;
  }
  return lines;
}

// The automaton takes three quarters of the link file's size at most: beyond that, the texts
// are searched for in turns, each a pass over the bytes that ends once each of its texts is
// seen (at the latest on the line it came from, for a category). Only texts that share little
// of their beginnings and make up most of the file need more than one turn. So the time stays
// linear, and the memory of a check, the file's lines and texts with it, within three times
// the file's size.
std::vector<std::size_t> FirstLinesHolding(std::string_view bytes,
                                           const std::vector<std::string_view>& texts) {
  constexpr std::size_t kNodeBytes = sizeof(TextAutomaton::Node) + sizeof(Index);  // and queue
  constexpr std::size_t kFewestNodes = 1 << 16;
  return detail::FirstLinesHolding(bytes, texts,
                                   std::max(bytes.size() / 4 * 3 / kNodeBytes, kFewestNodes));
}

}  // namespace querlo::links
