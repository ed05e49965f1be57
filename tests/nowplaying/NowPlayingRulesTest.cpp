#include <gtest/gtest.h>

#include "nowplaying/NowPlaying.h"

namespace tavlo {
namespace {

std::string caseName(const auto& param) {
    return std::string(param.param.name);
}

std::shared_ptr<const Image> picture() {
    return std::make_shared<const Image>(Image{1, 1, "png"});
}

TEST(NowPlayingState, EqualityLeavesThePictureOut) {
    auto withArt = NowPlayingState::track("Song", "Band", picture(), true);
    auto withoutArt = NowPlayingState::track("Song", "Band", nullptr, true);
    EXPECT_EQ(withArt, withoutArt);
    EXPECT_NE(withArt, NowPlayingState::track("Song", "Band", nullptr, false));
    EXPECT_NE(withArt, NowPlayingState::track("Song", "Other", nullptr, true));
    EXPECT_NE(withArt, NowPlayingState::track("Other", "Band", nullptr, true));
    EXPECT_EQ(NowPlayingState::runningNoInfo("TIDAL"), NowPlayingState::runningNoInfo("TIDAL"));
    EXPECT_NE(NowPlayingState::runningNoInfo("TIDAL"), NowPlayingState::runningNoInfo("VLC"));
    EXPECT_EQ(NowPlayingState::idle(), NowPlayingState());
    // Different cases never match, even with the same text.
    EXPECT_NE(NowPlayingState::runningNoInfo(""), NowPlayingState::idle());
    EXPECT_NE(NowPlayingState::track("", "", nullptr, false), NowPlayingState::idle());
}

TEST(NowPlayingState, DescriptionNamesTheCase) {
    EXPECT_EQ(NowPlayingState::idle().description(), "idle");
    EXPECT_EQ(NowPlayingState::runningNoInfo("VLC").description(), "runningNoInfo(VLC)");
    EXPECT_EQ(NowPlayingState::track("Song", "Band", picture(), false).description(),
              "track(Song, Band, art: true, playing: false)");
}

TEST(NowPlayingRules, WarmupBlocksOnlyADowngradeFromATrack) {
    auto track = NowPlayingState::track("Song", "Band", nullptr, true);
    auto other = NowPlayingState::track("Other", "Band", nullptr, false);
    auto idle = NowPlayingState::idle();
    auto noInfo = NowPlayingState::runningNoInfo("Spotify");
    EXPECT_TRUE(NowPlaying::warmupBlocksDowngrade(track, idle, true));
    EXPECT_TRUE(NowPlaying::warmupBlocksDowngrade(track, noInfo, true));
    EXPECT_FALSE(NowPlaying::warmupBlocksDowngrade(track, other, true));
    EXPECT_FALSE(NowPlaying::warmupBlocksDowngrade(noInfo, idle, true));
    EXPECT_FALSE(NowPlaying::warmupBlocksDowngrade(idle, noInfo, true));
    EXPECT_FALSE(NowPlaying::warmupBlocksDowngrade(track, idle, false));
}

struct StripCase {
    const char* name;
    const char* track;
    const char* cleaned;
};
class StrippingFeatureSuffix : public ::testing::TestWithParam<StripCase> {};
TEST_P(StrippingFeatureSuffix, CutsAtTheMarker) {
    EXPECT_EQ(NowPlaying::strippingFeatureSuffix(GetParam().track), GetParam().cleaned);
}
INSTANTIATE_TEST_SUITE_P(
    NowPlayingRules, StrippingFeatureSuffix,
    ::testing::Values(StripCase{"NoMarker", "  Song  ", "Song"},
                      StripCase{"RoundFeat", "Song (feat. Someone)", "Song"},
                      StripCase{"RoundFt", "Song (ft. Someone)", "Song"},
                      StripCase{"SquareFeat", "Song [feat. Someone]", "Song"},
                      StripCase{"SquareFt", "Song [ft. Someone]", "Song"},
                      StripCase{"CapitalFeat", "Song (FEAT. Someone)", "Song"},
                      StripCase{"CapitalFt", "Song [Ft. Someone]", "Song"},
                      StripCase{"FirstOccurrence", "A (feat. B) (feat. C)", "A"},
                      StripCase{"MarkerWithoutDotStays", "Song (feat Someone)",
                                "Song (feat Someone)"},
                      StripCase{"OnlyAMarker", "(feat. X)", ""},
                      StripCase{"NonAsciiKept", "Ça plane (Feat. Ö)", "Ça plane"}),
    [](const auto& p) { return caseName(p); });

struct CandidateCase {
    const char* name;
    Json result;
    const char* track;
    const char* artist;
    bool matches;
};
class CandidateMatches : public ::testing::TestWithParam<CandidateCase> {};
TEST_P(CandidateMatches, NeedsTrackAndArtistToFit) {
    const auto& c = GetParam();
    EXPECT_EQ(NowPlaying::candidateMatches(c.result, c.track, c.artist), c.matches);
}
Json result(const char* track, const char* artist) {
    return Json{{"trackName", track}, {"artistName", artist}};
}
INSTANTIATE_TEST_SUITE_P(
    NowPlayingRules, CandidateMatches,
    ::testing::Values(
        CandidateCase{"Exact", result("Song", "Band"), "Song", "Band", true},
        CandidateCase{"ResultLonger", result("Song Remastered 2011", "Band"), "Song", "Band", true},
        CandidateCase{"SearchedLonger", result("Song", "Band"), "Song Live", "Band", true},
        CandidateCase{"ResultFeatureCut", result("Song (feat. X)", "Band"), "Song", "Band", true},
        CandidateCase{"ArtistOtherCase", result("Song", "THE BAND & Friends"), "song", "the band",
                      true},
        CandidateCase{"WantedArtistContainsResult", result("Song", "Band"), "Song",
                      "Band and Orchestra", true},
        CandidateCase{"OtherTrack", result("Other", "Band"), "Song", "Band", false},
        CandidateCase{"OtherArtist", result("Song", "Someone"), "Song", "Band", false},
        CandidateCase{"EmptyArtistNeverFits", result("Song", "Band"), "Song", "", false},
        CandidateCase{"TrackNameNotText", Json{{"trackName", 1}, {"artistName", "Band"}}, "Song",
                      "Band", false},
        CandidateCase{"ArtistNameMissing", Json{{"trackName", "Song"}}, "Song", "Band", false}),
    [](const auto& p) { return caseName(p); });

TEST(NowPlayingRules, SearchRequestUsesPrimaryArtistAndCleanedTrack) {
    auto url = NowPlaying::lookupRequestURL("Song (feat. C)", "Band A, Band B");
    ASSERT_TRUE(url);
    EXPECT_EQ(
        *url,
        "https://itunes.apple.com/search?term=Band%20A%20Song&media=music&entity=song&limit=5");
    // Characters that would end a query item are encoded.
    auto amp = NowPlaying::lookupRequestURL("Rock & Roll", "AC/DC");
    ASSERT_TRUE(amp);
    EXPECT_NE(amp->find("term=AC/DC%20Rock%20%26%20Roll&media"), std::string::npos) << *amp;
}

struct AnswerCase {
    const char* name;
    std::string answer;
    std::optional<std::string> cover;
};
class LookupArtworkURL : public ::testing::TestWithParam<AnswerCase> {};
TEST_P(LookupArtworkURL, TakesTheFirstFittingResult) {
    EXPECT_EQ(NowPlaying::lookupArtworkURL(GetParam().answer, "Song", "Band"), GetParam().cover);
}
std::string answerWith(const std::vector<Json>& results) {
    return Json{{"resultCount", results.size()}, {"results", Json(results)}}.dump();
}
Json hit(const char* track, const char* artist, Json cover) {
    return Json{{"trackName", track}, {"artistName", artist}, {"artworkUrl100", std::move(cover)}};
}
INSTANTIATE_TEST_SUITE_P(
    NowPlayingRules, LookupArtworkURL,
    ::testing::Values(
        AnswerCase{"FirstFitWins",
                   answerWith({hit("Other", "Band", "https://a/1/100x100bb.jpg"),
                               hit("Song", "Band", "https://a/2/100x100bb.jpg"),
                               hit("Song", "Band", "https://a/3/100x100bb.jpg")}),
                   "https://a/2/300x300bb.jpg"},
        AnswerCase{"EverySizeReplaced",
                   answerWith({hit("Song", "Band", "https://a/100x100/100x100bb.jpg")}),
                   "https://a/300x300/300x300bb.jpg"},
        AnswerCase{"SizeIsCaseSensitive",
                   answerWith({hit("Song", "Band", "https://a/100X100.jpg")}),
                   "https://a/100X100.jpg"},
        AnswerCase{"NoFit", answerWith({hit("Other", "Band", "https://a/1.jpg")}), std::nullopt},
        AnswerCase{"FitWithoutCoverEndsTheWalk",
                   answerWith({hit("Song", "Band", 5), hit("Song", "Band", "https://a/1.jpg")}),
                   std::nullopt},
        AnswerCase{"CoverNoAddress", answerWith({hit("Song", "Band", "not an address")}),
                   std::nullopt},
        AnswerCase{"NotJson", "<html>busy</html>", std::nullopt},
        AnswerCase{"NotAnObject", "[1, 2]", std::nullopt},
        AnswerCase{"NoResults", "{\"resultCount\": 0}", std::nullopt},
        AnswerCase{"ResultsNotAList", "{\"results\": {\"trackName\": \"Song\"}}", std::nullopt},
        AnswerCase{"ResultNotAnObject",
                   answerWith({hit("Song", "Band", "https://a/1.jpg"), Json("x")}), std::nullopt}),
    [](const auto& p) { return caseName(p); });

struct TidalCase {
    const char* name;
    const char* windowTitle;
    std::optional<NowPlaying::TitleAndArtist> parsed;
};
class ParseTidalTitle : public ::testing::TestWithParam<TidalCase> {};
TEST_P(ParseTidalTitle, SplitsTrackAndArtist) {
    EXPECT_EQ(NowPlaying::parseTidalTitle(GetParam().windowTitle), GetParam().parsed);
}
using Pair = NowPlaying::TitleAndArtist;
INSTANTIATE_TEST_SUITE_P(
    NowPlayingRules, ParseTidalTitle,
    ::testing::Values(
        TidalCase{"HyphenWithEnding", "Song - Band - TIDAL", Pair{"Song", "Band"}},
        TidalCase{"EnDash", "Song \u2013 Band", Pair{"Song", "Band"}},
        TidalCase{"EnDashWithEnding", "Song \u2013 Band \u2013 TIDAL", Pair{"Song", "Band"}},
        TidalCase{"TidalAlone", "TIDAL", std::nullopt},
        TidalCase{"TidalAnyCase", "tIdAl", std::nullopt},
        TidalCase{"TidalWithEnding", "TIDAL - TIDAL", std::nullopt},
        TidalCase{"EmptyLeftTakesWholeText", " - Band", Pair{"- Band", ""}},
        TidalCase{"EmptyLeftThenEnDash", " - A \u2013 B", Pair{"- A", "B"}},
        TidalCase{"FirstSeparatorSplits", "A - B - C", Pair{"A", "B - C"}},
        TidalCase{"NoSeparator", "Just a Title", Pair{"Just a Title", ""}},
        TidalCase{"TrimsSpacesAndTabs", "\t Song \t-  Band\t", Pair{"Song \t-  Band", ""}},
        TidalCase{"TrimsParts", " Song  -  Band  ", Pair{"Song", "Band"}},
        TidalCase{"HyphenWithoutSpacesIsNoSeparator", "Song-Band", Pair{"Song-Band", ""}}),
    [](const auto& p) { return caseName(p); });

}  // namespace
}  // namespace tavlo
