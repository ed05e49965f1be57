#include "backends/linux/CommandMode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Context.h"
#include "support/PrivateSessionBus.h"

namespace tavlo {
namespace {

// What the served name was asked.
struct Requests {
    std::mutex mutex;
    std::vector<MediaKey> keys;
    int panelOpenings = 0;

    CommandMode::Handlers handlers() {
        return {[this](MediaKey key) {
                    std::lock_guard<std::mutex> guard(mutex);
                    keys.push_back(key);
                },
                [this] {
                    std::lock_guard<std::mutex> guard(mutex);
                    ++panelOpenings;
                }};
    }
};

class CommandModeTest : public ::testing::Test {
  protected:
    // `tavlo WORD` against the private bus.
    std::optional<int> client(std::string word) {
        std::string program = "tavlo";
        char* argv[] = {program.data(), word.data(), nullptr};
        return CommandMode::runClient(2, argv, bus.address());
    }

    ScopedContext context{Runtime::Mode::real};
    PrivateSessionBus bus;
    Requests requests;
};

TEST_F(CommandModeTest, EachCommandHandsItsKeyToTheRunningInstance) {
    bool another = true;
    std::unique_ptr<CommandMode> served =
        CommandMode::serve(requests.handlers(), another, bus.address());
    ASSERT_TRUE(served);
    EXPECT_FALSE(another);
    // The handler has run when the call returns: the reply comes after it.
    EXPECT_EQ(client("play-pause"), 0);
    EXPECT_EQ(client("next"), 0);
    EXPECT_EQ(client("previous"), 0);
    std::lock_guard<std::mutex> guard(requests.mutex);
    EXPECT_EQ(requests.keys,
              (std::vector<MediaKey>{MediaKey::playPause, MediaKey::next, MediaKey::previous}));
}

TEST_F(CommandModeTest, WithNoInstanceACommandFails) {
    EXPECT_EQ(client("play-pause"), 1);
}

TEST_F(CommandModeTest, AnyOtherCommandLineIsNotACommand) {
    for (const char* word : {"--world", "play", "Next", ""}) {
        EXPECT_EQ(client(word), std::nullopt) << word;
        EXPECT_EQ(CommandMode::keyForCommand(word), std::nullopt) << word;
    }
    std::string program = "tavlo";
    char* alone[] = {program.data(), nullptr};
    EXPECT_EQ(CommandMode::runClient(1, alone, bus.address()), std::nullopt);
}

TEST_F(CommandModeTest, ASecondInstanceOpensTheFirstOnesPanelAndServesNothing) {
    bool another = true;
    std::unique_ptr<CommandMode> first =
        CommandMode::serve(requests.handlers(), another, bus.address());
    ASSERT_TRUE(first);
    Requests secondRequests;
    std::unique_ptr<CommandMode> second =
        CommandMode::serve(secondRequests.handlers(), another, bus.address());
    EXPECT_FALSE(second);
    EXPECT_TRUE(another);
    {
        std::lock_guard<std::mutex> guard(requests.mutex);
        EXPECT_EQ(requests.panelOpenings, 1);
    }
    // The first still holds the name.
    EXPECT_EQ(client("next"), 0);
    std::lock_guard<std::mutex> guard(requests.mutex);
    EXPECT_EQ(requests.keys, std::vector<MediaKey>{MediaKey::next});
}

TEST_F(CommandModeTest, TheNameIsFreeOnceTheInstanceEnds) {
    bool another = true;
    {
        auto first = CommandMode::serve(requests.handlers(), another, bus.address());
        ASSERT_TRUE(first);
    }
    Requests later;
    auto second = CommandMode::serve(later.handlers(), another, bus.address());
    EXPECT_TRUE(second);
    EXPECT_FALSE(another);
}

TEST(CommandModeBus, NoBusMeansNoCommands) {
    ScopedContext context{Runtime::Mode::real};
    bool another = true;
    EXPECT_FALSE(CommandMode::serve({}, another, "unix:path=/nonexistent/bus"));
    EXPECT_FALSE(another);
}

}  // namespace
}  // namespace tavlo
