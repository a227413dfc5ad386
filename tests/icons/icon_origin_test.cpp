#include "icons/icon_origin.h"

#include <gtest/gtest.h>

#include <string>

namespace querlo::icons {
namespace {

TEST(IconOrigin, TheHostOfATemplate) {
  struct Case {
    std::string url_template;
    bool found;
    IconOrigin origin;
    std::string favicon;
    std::string stem;
  };
  const Case cases[] = {
      {"https://en.wikipedia.org/w/index.php?search=|1|",
       true,
       {"https", "en.wikipedia.org", ""},
       "https://en.wikipedia.org/favicon.ico",
       "en.wikipedia.org"},
      {"  HTTP://WWW.Example.COM?q=|1|  ",
       true,
       {"http", "www.example.com", ""},
       "http://www.example.com/favicon.ico",
       "www.example.com"},
      {"http://127.0.0.1:8080/s?q=|1|",
       true,
       {"http", "127.0.0.1", "8080"},
       "http://127.0.0.1:8080/favicon.ico",
       "127.0.0.1"},
      {"https://example.com#|1|",
       true,
       {"https", "example.com", ""},
       "https://example.com/favicon.ico",
       "example.com"},
      {"http://[::1]:9000/?q=|1|",
       true,
       {"http", "[::1]", "9000"},
       "http://[::1]:9000/favicon.ico",
       "[--1]"},
      {"https://[2001:DB8::1]/",
       true,
       {"https", "[2001:db8::1]", ""},
       "https://[2001:db8::1]/favicon.ico",
       "[2001-db8--1]"},
      // An IDN host stays as the template writes it: UTF-8 or its punycode.
      {"https://b\u00fccher.de/?q=|1|",
       true,
       {"https", "b\u00fccher.de", ""},
       "https://b\u00fccher.de/favicon.ico",
       "b\u00fccher.de"},
      {"https://xn--bcher-kva.de/",
       true,
       {"https", "xn--bcher-kva.de", ""},
       "https://xn--bcher-kva.de/favicon.ico",
       "xn--bcher-kva.de"},
      // Credentials would be sent with the icon's request.
      {"https://user:secret@example.com/?q=|1|", false, {}, "", ""},
      {"https://user@example.com/", false, {}, "", ""},
      {"ftp://example.com/|1|", false, {}, "", ""},
      {"mailto:someone@example.com", false, {}, "", ""},
      {"example.com/?q=|1|", false, {}, "", ""},
      {"https:///path", false, {}, "", ""},
      {"https://|1|.example.com/", false, {}, "", ""},
      {"https://example.com:|2|/", false, {}, "", ""},
      {"https://example.com:0/", false, {}, "", ""},
      {"https://example.com:65536/", false, {}, "", ""},
      {"https://example.com:/", false, {}, "", ""},
      {"https://[::1/", false, {}, "", ""},
      {"https://[::1]x/", false, {}, "", ""},
      {"https://[example.com]/", false, {}, "", ""},
      {"https://exa\\mple.com/", false, {}, "", ""},
      {"https://exa*mple.com/", false, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url_template);
    const auto origin = IconOriginOf(c.url_template);
    ASSERT_EQ(origin.has_value(), c.found);
    if (!origin) continue;
    EXPECT_EQ(*origin, c.origin);
    EXPECT_EQ(FaviconAddress(*origin), c.favicon);
    EXPECT_EQ(IconFileStem(*origin), c.stem);
  }
}

}  // namespace
}  // namespace querlo::icons
