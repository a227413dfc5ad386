// Flags raised for a span of code and dealt with when the span is left, by a return or by an
// exception alike. A flag left up by an exception would stay up for good: a busy flag would
// then drop every later event, and nothing could reach Exit any more.
#pragma once

namespace querlo {

// Raises the flag, and puts back what it found: a span inside another one that raised the same
// flag leaves it raised for the rest of the outer span.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), found_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = found_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  const bool found_;
};

// gSuppressClick's bracket around a selection made by code: raised before, lowered after,
// whatever it was. Not put back: the list's click handling lowers the flag itself, and putting
// a raised one back would swallow a later click. So a load of the bar inside the tray's menu
// lowers the flag that the menu raised, as it always has.
class SuppressClicks {
 public:
  explicit SuppressClicks(bool& suppress_click) : flag_(suppress_click) { flag_ = true; }
  ~SuppressClicks() { flag_ = false; }
  SuppressClicks(const SuppressClicks&) = delete;
  SuppressClicks& operator=(const SuppressClicks&) = delete;

 private:
  bool& flag_;
};

}  // namespace querlo
