// A flag raised for a span of code and lowered when the span is left, by a return or by an
// exception alike. A flag left up by an exception would stay up for good: a busy flag would
// then drop every later event, and nothing could reach Exit any more.
#pragma once

namespace querlo {

class ScopedFlag {
 public:
  // Raises `flag` now and sets it to `after` when the scope ends. `after` is taken by value, so
  // `ScopedFlag guard(flag, flag)` puts back what the flag was before.
  explicit ScopedFlag(bool& flag, bool after = false) : flag_(flag), after_(after) { flag_ = true; }
  ~ScopedFlag() { flag_ = after_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool after_;
};

}  // namespace querlo
