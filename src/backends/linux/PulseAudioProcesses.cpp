#include "backends/linux/PulseAudioProcesses.h"

#include <pulse/pulseaudio.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "base/Logger.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

const Logger& log() {
    static const Logger logger("audio-activity");
    return logger;
}

struct Reading {
    pa_mainloop* loop = nullptr;
    std::vector<PulseAudioProcesses::Stream> streams;
    bool done = false;
    bool failed = false;
};

std::int32_t parsePid(const char* text) {
    std::int32_t pid = 0;
    if (text) {
        std::from_chars(text, text + std::char_traits<char>::length(text), pid);
    }
    return pid;
}

void onSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
    auto* reading = static_cast<Reading*>(data);
    if (eol != 0) {
        reading->done = true;
        reading->failed = eol < 0;
        return;
    }
    PulseAudioProcesses::Stream stream;
    stream.corked = info->corked != 0;
    stream.processID = parsePid(pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID));
    reading->streams.push_back(stream);
}

void onState(pa_context* context, void* data) {
    auto* reading = static_cast<Reading*>(data);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            pa_operation* op = pa_context_get_sink_input_info_list(context, onSinkInput, reading);
            if (op) {
                pa_operation_unref(op);
            } else {
                reading->failed = reading->done = true;
            }
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            reading->failed = reading->done = true;
            break;
        default:
            break;
    }
}

// The parent of process `pid` as /proc tells it; 0 when unknown.
std::int32_t parentOf(std::int32_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses: the fields after it
    // start after the last ')'.
    auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    std::int32_t parent = 0;
    rest >> state >> parent;
    return parent;
}

}  // namespace

PulseAudioProcesses::PulseAudioProcesses(std::shared_ptr<MediaPlayerService> players,
                                         std::string server, std::chrono::milliseconds limit)
    : players_(std::move(players)), server_(std::move(server)), limit_(limit) {}

std::optional<std::vector<PulseAudioProcesses::Stream>> PulseAudioProcesses::readStreams(
    const std::string& server, std::chrono::milliseconds limit) {
    Reading reading;
    reading.loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(reading.loop), "Tavlo");
    pa_context_set_state_callback(context, onState, &reading);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (pa_context_connect(context, server.empty() ? nullptr : server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        reading.failed = reading.done = true;
    }
    while (!reading.done) {
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            reading.failed = true;
            break;
        }
        if (pa_mainloop_prepare(reading.loop, static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(reading.loop) < 0 || pa_mainloop_dispatch(reading.loop) < 0) {
            reading.failed = true;
            break;
        }
    }
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(reading.loop);
    if (reading.failed) {
        return std::nullopt;
    }
    return std::move(reading.streams);
}

namespace {

// The application identifier of the media player whose process is `pid`;
// empty when none is.
std::string applicationID(const std::vector<MediaPlayerInfo>& players, std::int32_t pid) {
    if (pid <= 0) {
        return {};
    }
    for (const MediaPlayerInfo& player : players) {
        if (player.processIdentifier == pid) {
            return player.applicationID;
        }
    }
    return {};
}

// The first parent of `pid` that is a media player's process; 0 when none is.
std::int32_t playerParent(const std::vector<MediaPlayerInfo>& players, std::int32_t pid) {
    // At most a few dozen steps up: a process tree is shallow.
    for (std::int32_t at = parentOf(pid), steps = 0; at > 1 && steps < 64;
         at = parentOf(at), ++steps) {
        if (!applicationID(players, at).empty()) {
            return at;
        }
    }
    return 0;
}

}  // namespace

std::vector<AudioProcess> PulseAudioProcesses::producingSound() {
    TAVLO_CHECK_OFF_MAIN_THREAD("PulseAudioProcesses::producingSound");
    auto streams = readStreams(server_, limit_);
    if (!streams) {
        if (!saidUnreadable_.exchange(true)) {
            log().error(kUnreadable);
        }
        return {};
    }
    saidUnreadable_ = false;
    std::vector<MediaPlayerInfo> players = players_->players();
    std::vector<AudioProcess> processes;
    for (const Stream& stream : *streams) {
        if (stream.corked) {
            continue;
        }
        AudioProcess process;
        process.processIdentifier = stream.processID;
        if (std::string id = applicationID(players, stream.processID); !id.empty()) {
            process.bundleID = std::move(id);
        }
        if (stream.processID > 0) {
            process.responsibleProcessIdentifier = playerParent(players, stream.processID);
        }
        processes.push_back(std::move(process));
    }
    return processes;
}

}  // namespace tavlo
