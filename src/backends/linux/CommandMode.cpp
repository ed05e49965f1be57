#include "backends/linux/CommandMode.h"

#include <sdbus-c++/sdbus-c++.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <utility>

#include "base/Logger.h"

namespace tavlo {

namespace {

constexpr const char* kOpenPanelMethod = "OpenPanel";
constexpr const char* kNotRunning =
    "tavlo: Tavlo is not running, so %s went nowhere; start tavlo first\n";
constexpr const char* kNoAnswer = "tavlo: the running Tavlo did not take %s: %s\n";
constexpr const char* kServing = "Command mode: serving %{public}s on the session bus";
constexpr const char* kNoSessionBus = "Command mode: no session bus (%{public}s); commands are off";
constexpr const char* kBusLost =
    "Command mode: the session bus went away (%{public}s); commands are off";
constexpr const char* kOpenPanelAsked = "Another Tavlo runs; asked it to open its panel";

struct Command {
    std::string_view word;
    const char* method;
    MediaKey key;
};

constexpr std::array<Command, 3> kCommands{{
    {"play-pause", "PlayPause", MediaKey::playPause},
    {"next", "Next", MediaKey::next},
    {"previous", "Previous", MediaKey::previous},
}};

std::unique_ptr<sdbus::IConnection> sessionBus(const std::string& address) {
    return address.empty() ? sdbus::createSessionBusConnection()
                           : sdbus::createSessionBusConnectionWithAddress(address);
}

// Calls one method of the running instance, within the call limit.
void callRunning(sdbus::IConnection& connection, const char* method) {
    auto proxy = sdbus::createProxy(connection, std::string(CommandMode::kBusName),
                                    std::string(CommandMode::kObjectPath));
    proxy->callMethod(method)
        .onInterface(std::string(CommandMode::kInterface))
        .withTimeout(std::chrono::milliseconds(CommandMode::kCallLimitMilliseconds));
}

bool isNoInstance(const sdbus::Error& error) {
    return error.getName() == "org.freedesktop.DBus.Error.ServiceUnknown" ||
           error.getName() == "org.freedesktop.DBus.Error.NameHasNoOwner";
}

}  // namespace

std::optional<MediaKey> CommandMode::keyForCommand(std::string_view word) {
    for (const Command& command : kCommands) {
        if (command.word == word) {
            return command.key;
        }
    }
    return std::nullopt;
}

std::optional<int> CommandMode::runClient(int argc, char** argv, const std::string& busAddress) {
    if (argc < 2) {
        return std::nullopt;
    }
    const std::string_view word = argv[1];
    const Command* command = nullptr;
    for (const Command& candidate : kCommands) {
        if (candidate.word == word) {
            command = &candidate;
        }
    }
    if (!command) {
        return std::nullopt;
    }
    std::unique_ptr<sdbus::IConnection> connection;
    try {
        connection = sessionBus(busAddress);
    } catch (const sdbus::Error&) {
        // No session bus, so no Tavlo on it.
        std::fprintf(stderr, kNotRunning, argv[1]);
        return 1;
    }
    try {
        callRunning(*connection, command->method);
        return 0;
    } catch (const sdbus::Error& error) {
        if (isNoInstance(error)) {
            std::fprintf(stderr, kNotRunning, argv[1]);
        } else {
            std::fprintf(stderr, kNoAnswer, argv[1], error.getMessage().c_str());
        }
        return 1;
    }
}

std::unique_ptr<CommandMode> CommandMode::serve(Handlers handlers, bool& anotherInstance,
                                                const std::string& busAddress) {
    anotherInstance = false;
    std::unique_ptr<sdbus::IConnection> connection;
    try {
        connection = sessionBus(busAddress);
    } catch (const sdbus::Error& error) {
        Logger("keys").error(kNoSessionBus, error.getMessage());
        return nullptr;
    }
    try {
        connection->requestName(std::string(kBusName));
    } catch (const sdbus::Error&) {
        // The name has an owner: that instance shows its panel instead.
        anotherInstance = true;
        try {
            callRunning(*connection, kOpenPanelMethod);
            Logger("keys").info(kOpenPanelAsked);
        } catch (const sdbus::Error& error) {
            Logger("keys").error(kNoSessionBus, error.getMessage());
        }
        return nullptr;
    }
    std::unique_ptr<CommandMode> mode(new CommandMode(std::move(connection), std::move(handlers)));
    Logger("keys").info(kServing, std::string(kBusName));
    return mode;
}

CommandMode::CommandMode(std::unique_ptr<sdbus::IConnection> connection, Handlers handlers)
    : connection_(std::move(connection)), handlers_(std::move(handlers)) {
    object_ = sdbus::createObject(*connection_, std::string(kObjectPath));
    const std::string interface(kInterface);
    for (const Command& command : kCommands) {
        object_->registerMethod(command.method)
            .onInterface(interface)
            .implementedAs([this, key = command.key] {
                if (handlers_.onKey) {
                    handlers_.onKey(key);
                }
            });
    }
    object_->registerMethod(kOpenPanelMethod).onInterface(interface).implementedAs([this] {
        if (handlers_.onOpenPanel) {
            handlers_.onOpenPanel();
        }
    });
    object_->finishRegistration();
    // The library's own loop thread would end the process when the bus goes
    // away; this one logs it and ends.
    loop_ = std::thread([connection = connection_.get()] {
        try {
            connection->enterEventLoop();
        } catch (const sdbus::Error& error) {
            Logger("keys").error(kBusLost, error.getMessage());
        }
    });
}

CommandMode::~CommandMode() {
    // The loop ends before the object it calls into goes.
    connection_->leaveEventLoop();
    if (loop_.joinable()) {
        loop_.join();
    }
    object_.reset();
}

}  // namespace tavlo
