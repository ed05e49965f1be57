#include "adapter/AdapterStreamParser.h"

#include <string>
#include <vector>

#include "backends/sim/SimImageDecoder.h"
#include "base/Base64.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Reading = std::optional<AdapterNowPlayingSnapshot>;

class AdapterStreamParserTest : public SimFixture {
  protected:
    // Feeds bytes and returns the readings they published.
    std::vector<Reading> feed(std::string_view bytes) {
        std::vector<Reading> out;
        parser.consume(bytes, [&](Reading r) { out.push_back(std::move(r)); });
        return out;
    }
    static std::string line(const Json& message) { return message.dump() + "\n"; }
    static Json message(Json payload, Json diff = nullptr) {
        Json m{{"payload", std::move(payload)}};
        if (!diff.is_null()) {
            m["diff"] = std::move(diff);
        }
        return m;
    }
    static Json track(std::string title) {
        return Json{{"bundleIdentifier", "com.google.Chrome"},
                    {"title", std::move(title)},
                    {"artist", "New Order"},
                    {"playing", true}};
    }

    SimImageDecoder* decoder = &mac->imageDecoder();
    AdapterStreamParser parser;
    const std::string artwork = encodeBase64(SimImageDecoder::pngBytes(300, 300, 64));
};

TEST_F(AdapterStreamParserTest, LineSplitAcrossReadsIsHandledOnceWhenItsNewlineArrives) {
    std::string text = line(message(track("Blue Monday")));
    EXPECT_TRUE(feed(text.substr(0, 10)).empty());
    EXPECT_TRUE(feed(text.substr(10, text.size() - 11)).empty());
    EXPECT_EQ(parser.bufferedBytes(), text.size() - 1);
    auto readings = feed("\n");
    ASSERT_EQ(readings.size(), 1u);
    ASSERT_TRUE(readings[0]);
    EXPECT_EQ(readings[0]->title, "Blue Monday");
    EXPECT_EQ(parser.bufferedBytes(), 0u);
}

TEST_F(AdapterStreamParserTest, TwoLinesInOneReadAreHandledInOrderAndAPartialOneWaits) {
    std::string third = line(message(track("Third")));
    auto readings =
        feed(line(message(track("First"))) + line(message(track("Second"))) + third.substr(0, 5));
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0]->title, "First");
    EXPECT_EQ(readings[1]->title, "Second");
    EXPECT_EQ(parser.bufferedBytes(), 5u);
    readings = feed(third.substr(5));
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0]->title, "Third");
}

TEST_F(AdapterStreamParserTest, UnparsableLinesAreSkippedWithoutPublishing) {
    auto readings = feed(
        "\n"
        "not json\n"
        "[1,2]\n"
        "\"text\"\n"
        "{}\n"
        "{\"diff\":true}\n"
        "{\"payload\":[]}\n"
        "{\"payload\":\"x\"}\n"
        "{\"payload\":null}\n"
        "{\"payload\":{\"title\":\"x\"\n");
    EXPECT_TRUE(readings.empty());
    EXPECT_TRUE(parser.state().empty());
    EXPECT_TRUE(logs().messages("adapter").empty());
}

TEST_F(AdapterStreamParserTest, ALineOverTheLimitIsSkippedWithOneLogLineAndHoldsNoMemory) {
    // A message whose artwork text runs on for more than the limit, read by
    // read as a pipe gives it, then an ordinary message.
    Json huge = track("Too long");
    huge["artworkData"] = std::string(LineSplitter::kMaxLineBytes, 'Q');
    const std::string text = line(message(huge)) + line(message(track("Next")));
    std::vector<Reading> readings;
    for (std::size_t at = 0; at < text.size(); at += 64 * 1024) {
        auto some = feed(std::string_view(text).substr(at, 64 * 1024));
        readings.insert(readings.end(), some.begin(), some.end());
        EXPECT_LE(parser.bufferedBytes(), LineSplitter::kMaxLineBytes);
    }
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0]->title, "Next");
    EXPECT_EQ(logs().messages("adapter"),
              std::vector<std::string>{"adapter stream line longer than 4194304 bytes skipped"});
}

TEST_F(AdapterStreamParserTest, DiffSetsAndRemovesKeysAndNonDiffReplacesTheState) {
    Json first = track("Blue Monday");
    first["album"] = "Power, Corruption & Lies";
    first["artworkData"] = artwork;
    first["processIdentifier"] = 4242;  // keys the adapter does not read
    first["artworkMimeType"] = "image/png";
    auto readings = feed(line(message(first)));
    ASSERT_TRUE(readings.at(0));
    EXPECT_TRUE(readings[0]->artwork);
    EXPECT_EQ(readings[0]->artwork->width, 300);

    readings = feed(line(message(Json{{"artworkData", nullptr}, {"elapsedTime", 12.5}}, true)));
    ASSERT_TRUE(readings.at(0));
    EXPECT_FALSE(readings[0]->artwork);
    EXPECT_EQ(readings[0]->title, "Blue Monday");
    EXPECT_EQ(readings[0]->album, "Power, Corruption & Lies");
    EXPECT_EQ(readings[0]->elapsedTime, 12.5);
    EXPECT_FALSE(parser.state().contains("artworkData"));
    EXPECT_EQ(parser.state()["processIdentifier"], 4242);

    // Not a diff: album, elapsed time and the rest are gone.
    readings = feed(line(message(track("Age of Consent"), false)));
    ASSERT_TRUE(readings.at(0));
    EXPECT_EQ(readings[0]->title, "Age of Consent");
    EXPECT_FALSE(readings[0]->album);
    EXPECT_FALSE(readings[0]->elapsedTime);
    EXPECT_FALSE(parser.state().contains("processIdentifier"));
}

TEST_F(AdapterStreamParserTest, DiffThatIsNotABooleanCountsAsNotADiff) {
    Json first = track("Blue Monday");
    first["album"] = "Album";
    feed(line(message(first)));
    auto readings = feed(line(message(track("Blue Monday"), "true")));
    ASSERT_TRUE(readings.at(0));
    EXPECT_FALSE(readings[0]->album);
}

TEST_F(AdapterStreamParserTest, IncompleteStatesPublishAbsentReadings) {
    feed(line(message(track("Blue Monday"))));
    // An empty title makes the state unusable; the absent reading is published.
    auto readings = feed(line(message(Json{{"title", ""}}, true)));
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_FALSE(readings[0]);
    // A non-diff empty payload empties the state.
    feed(line(message(track("Again"))));
    readings = feed(line(message(Json::object())));
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_FALSE(readings[0]);
    EXPECT_TRUE(parser.state().empty());
}

TEST_F(AdapterStreamParserTest, TheSameArtworkTextIsDecodedOnce) {
    Json first = track("Blue Monday");
    first["artworkData"] = artwork;
    auto a = feed(line(message(first)));
    auto b = feed(line(message(Json{{"elapsedTime", 1.0}}, true)));
    auto c = feed(line(message(first)));  // whole message, same text
    EXPECT_EQ(decoder->decodeCount(), 1);
    ASSERT_TRUE(a.at(0) && b.at(0) && c.at(0));
    EXPECT_EQ(a[0]->artwork, b[0]->artwork);
    EXPECT_EQ(a[0]->artwork, c[0]->artwork);

    // Other artwork is decoded; a failed decoding leaves the cache as it was.
    std::string other = encodeBase64(SimImageDecoder::pngBytes(64, 64));
    feed(line(message(Json{{"artworkData", other}}, true)));
    EXPECT_EQ(decoder->decodeCount(), 2);
    auto bad = feed(line(message(Json{{"artworkData", encodeBase64("not an image")}}, true)));
    ASSERT_TRUE(bad.at(0));
    EXPECT_FALSE(bad[0]->artwork);
    EXPECT_EQ(decoder->decodeCount(), 3);
    feed(line(message(Json{{"artworkData", other}}, true)));
    EXPECT_EQ(decoder->decodeCount(), 3);
    // Text that is not strict Base64 never reaches the image decoder.
    auto spaced = feed(line(message(Json{{"artworkData", "iVBO Rw0K"}}, true)));
    EXPECT_FALSE(spaced.at(0)->artwork);
    EXPECT_EQ(decoder->decodeCount(), 3);
}

TEST_F(AdapterStreamParserTest, ResetForgetsStateAndPartialLineButKeepsTheArtworkCache) {
    Json first = track("Blue Monday");
    first["artworkData"] = artwork;
    feed(line(message(first)) + "{\"payload\":");
    parser.reset();
    EXPECT_TRUE(parser.state().empty());
    EXPECT_EQ(parser.bufferedBytes(), 0u);
    // A diff after the reset starts from nothing.
    auto readings = feed(line(message(Json{{"title", "x"}}, true)));
    EXPECT_FALSE(readings.at(0));
    feed(line(message(first)));
    EXPECT_EQ(decoder->decodeCount(), 1);
}

}  // namespace
}  // namespace tavlo
