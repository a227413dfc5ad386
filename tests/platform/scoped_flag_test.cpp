#include "platform/scoped_flag.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace querlo {
namespace {

// Left by the end of the scope and by an exception alike.
template <class Guard>
void ExpectAfterSpans(bool before, bool after) {
  bool flag = before;
  {
    const Guard guard(flag);
    EXPECT_TRUE(flag);
  }
  EXPECT_EQ(flag, after) << "after a span, raised before: " << before;
  flag = before;
  try {
    const Guard guard(flag);
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(flag, after) << "after an exception, raised before: " << before;
}

TEST(ScopedFlag, PutsBackWhatItFound) {
  ExpectAfterSpans<ScopedFlag>(false, false);
  ExpectAfterSpans<ScopedFlag>(true, true);
}

// The list's click handling lowers gSuppressClick too: a raised one is never put back.
TEST(SuppressClicks, LowersTheFlagWhateverItFound) {
  ExpectAfterSpans<SuppressClicks>(false, false);
  ExpectAfterSpans<SuppressClicks>(true, false);
}

}  // namespace
}  // namespace querlo
