#include "base/UrlComponents.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace tavlo {
namespace {

struct ParseCase {
    const char* name;
    std::string text;
    std::optional<UrlComponents> expected;
};

UrlComponents components(std::optional<std::string> scheme, std::optional<std::string> host,
                         std::optional<int> port, std::string path,
                         std::optional<std::string> query = std::nullopt,
                         std::optional<std::string> fragment = std::nullopt) {
    return UrlComponents{std::move(scheme), std::move(host),  port,
                         std::move(path),   std::move(query), std::move(fragment)};
}

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class UrlParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(UrlParse, SplitsAsRfc3986Does) {
    EXPECT_EQ(UrlComponents::parse(GetParam().text), GetParam().expected);
}

TEST_P(UrlParse, HostAndPathAgreeWithTheWholeParse) {
    const auto& expected = GetParam().expected;
    auto hostAndPath = UrlComponents::parseHostAndPath(GetParam().text);
    if (!expected || !expected->host || expected->host->empty()) {
        EXPECT_EQ(hostAndPath.has_value(), false);
        return;
    }
    ASSERT_TRUE(hostAndPath);
    EXPECT_EQ(hostAndPath->host, *expected->host);
    EXPECT_EQ(hostAndPath->path, expected->path);
}

// Read into the buffers of an earlier, longer address, as a tab list is.
TEST_P(UrlParse, HostAndPathReadIntoUsedBuffersAgree) {
    UrlComponents::HostAndPath reused{"left-from-an-earlier-and-longer-address.example.com",
                                      "/left/from/an/earlier/and/longer/address"};
    bool read = UrlComponents::parseHostAndPath(GetParam().text, reused);
    auto hostAndPath = UrlComponents::parseHostAndPath(GetParam().text);
    ASSERT_EQ(read, hostAndPath.has_value());
    if (read) {
        EXPECT_EQ(reused.host, hostAndPath->host);
        EXPECT_EQ(reused.path, hostAndPath->path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlParse,
    ::testing::Values(
        ParseCase{"Full", "https://www.example.com/watch?v=abc&t=1#start%20here",
                  components("https", "www.example.com", std::nullopt, "/watch", "v=abc&t=1",
                             "start here")},
        ParseCase{"UpperCaseHostKeptAsGiven", "https://Music.Example.COM/Path",
                  components("https", "Music.Example.COM", std::nullopt, "/Path")},
        ParseCase{"Port", "http://localhost:8080/x", components("http", "localhost", 8080, "/x")},
        ParseCase{"EmptyPortIsNoPort",
                  "https://example.com:", components("https", "example.com", std::nullopt, "")},
        ParseCase{"NoPath", "https://example.com",
                  components("https", "example.com", std::nullopt, "")},
        ParseCase{"UserInfoIsNotTheHost", "https://user@example.com/",
                  components("https", "example.com", std::nullopt, "/")},
        ParseCase{"PercentEncodedPathIsDecoded", "https://example.com/caf%C3%A9%20bar",
                  components("https", "example.com", std::nullopt, "/caf\xC3\xA9 bar")},
        ParseCase{"QueryStaysEncoded", "https://example.com/search?term=a%20b%26c",
                  components("https", "example.com", std::nullopt, "/search", "term=a%20b%26c")},
        ParseCase{"EmptyQueryIsPresent", "https://example.com/p?",
                  components("https", "example.com", std::nullopt, "/p", "")},
        ParseCase{"AboutBlankHasNoHost", "about:blank",
                  components("about", std::nullopt, std::nullopt, "blank")},
        ParseCase{"PathOnly", "/path/only",
                  components(std::nullopt, std::nullopt, std::nullopt, "/path/only")},
        ParseCase{"EmptyText", "", components(std::nullopt, std::nullopt, std::nullopt, "")},
        ParseCase{"SpaceInHost", "http://exa mple.com", std::nullopt},
        ParseCase{"SpaceInScheme", "ht tp://x", std::nullopt},
        ParseCase{"BadPercentEncoding", "https://example.com/%zz", std::nullopt},
        ParseCase{"TwoFragments", "http://a/b?c#d#e", std::nullopt},
        ParseCase{"UnclosedIpLiteral", "https://[::1/", std::nullopt},
        // The edges of the plain shape that is read without the full parser.
        ParseCase{"EveryCharacterAPathAndQueryTakeAsTheyAre",
                  "https://a-b.example.com/!$&'()*+,;=_~:@/x?q=/?!$&'()*+,;=:@#f/?:@",
                  components("https", "a-b.example.com", std::nullopt, "/!$&'()*+,;=_~:@/x",
                             "q=/?!$&'()*+,;=:@", "f/?:@")},
        ParseCase{"HostEndsAtTheQuery", "https://example.com?x=1",
                  components("https", "example.com", std::nullopt, "", "x=1")},
        ParseCase{"HostEndsAtTheFragment", "http://example.com#top",
                  components("http", "example.com", std::nullopt, "", std::nullopt, "top")},
        ParseCase{"EmptyHost", "https:///path", components("https", "", std::nullopt, "/path")},
        ParseCase{"UnderscoreInTheHost", "https://my_host.example.com/a",
                  components("https", "my_host.example.com", std::nullopt, "/a")},
        ParseCase{"Ipv4Host", "http://127.0.0.1/a",
                  components("http", "127.0.0.1", std::nullopt, "/a")},
        ParseCase{"UpperCaseScheme", "HTTPS://Example.com/a",
                  components("HTTPS", "Example.com", std::nullopt, "/a")},
        ParseCase{"PercentInTheQuery", "https://example.com/a?b=%41",
                  components("https", "example.com", std::nullopt, "/a", "b=%41")},
        ParseCase{"SpaceInTheQuery", "https://example.com/a?b c", std::nullopt},
        ParseCase{"SecondFragmentAfterAPath", "https://example.com/a#b#c", std::nullopt},
        ParseCase{"TrailingSpace", "https://example.com/a ", std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST(UrlBuild, EncodesQueryItemsInOrder) {
    EXPECT_EQ(UrlComponents::build("https", "search.example.com", "/search",
                                   {{"term", "Daft Punk One More Time"},
                                    {"media", "music"},
                                    {"entity", "song"},
                                    {"limit", "5"}}),
              "https://search.example.com/search"
              "?term=Daft%20Punk%20One%20More%20Time&media=music&entity=song&limit=5");
}

TEST(UrlBuild, ItemsThatWouldChangeTheQueryAreEncoded) {
    std::string url =
        UrlComponents::build("https", "search.example.com", "/search",
                             {{"term", "AC/DC & Friends #1 100% caf\xC3\xA9"}, {"a b", ""}});
    EXPECT_EQ(url,
              "https://search.example.com/search"
              "?term=AC/DC%20%26%20Friends%20%231%20100%25%20caf%C3%A9&a%20b=");
    auto parsed = UrlComponents::parse(url);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->host, "search.example.com");
    EXPECT_EQ(parsed->path, "/search");
    EXPECT_EQ(parsed->fragment, std::nullopt);
}

TEST(UrlBuild, NoItemsMeansNoQuery) {
    EXPECT_EQ(UrlComponents::build("https", "example.com", "/a b", {}),
              "https://example.com/a%20b");
}

}  // namespace
}  // namespace tavlo
