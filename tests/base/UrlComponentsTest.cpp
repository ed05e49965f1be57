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
        ParseCase{"UnclosedIpLiteral", "https://[::1/", std::nullopt}),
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
