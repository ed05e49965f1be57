#include "backends/linux/PulseAudioProcesses.h"

#include <pulse/pulseaudio.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

// Object identifiers: the first stream is this one; the system object (1) is
// never a stream.
constexpr AudioObjectID kFirstStream = 0x1000;
constexpr std::int32_t kFailed = -1;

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

const PulseAudioProcesses::Stream* PulseAudioProcesses::stream(AudioObjectID object) const {
    if (object < kFirstStream || object - kFirstStream >= streams_.size()) {
        return nullptr;
    }
    return &streams_[object - kFirstStream];
}

std::string PulseAudioProcesses::applicationID(std::int32_t pid) const {
    if (pid <= 0) {
        return {};
    }
    for (const MediaPlayerInfo& player : players_->players()) {
        if (player.processIdentifier == pid) {
            return player.applicationID;
        }
    }
    return {};
}

bool PulseAudioProcesses::hasProperty(AudioObjectID object, const AudioPropertyAddress& address) {
    TAVLO_CHECK_OFF_MAIN_THREAD("PulseAudioProcesses::hasProperty");
    std::lock_guard<std::mutex> guard(mutex_);
    if (object == AudioConstants::kSystemObject) {
        return address.selector == AudioConstants::kProcessObjectList;
    }
    const Stream* found = stream(object);
    if (!found) {
        return false;
    }
    switch (address.selector) {
        case AudioConstants::kProcessIsRunningOutput:
            return true;
        case AudioConstants::kProcessPID:
            return found->processID > 0;
        case AudioConstants::kProcessBundleID:
            return !applicationID(found->processID).empty();
        default:
            return false;
    }
}

std::int32_t PulseAudioProcesses::getPropertyDataSize(AudioObjectID object,
                                                      const AudioPropertyAddress& address,
                                                      std::uint32_t& size) {
    TAVLO_CHECK_OFF_MAIN_THREAD("PulseAudioProcesses::getPropertyDataSize");
    if (object != AudioConstants::kSystemObject ||
        address.selector != AudioConstants::kProcessObjectList) {
        return kFailed;
    }
    auto streams = readStreams(server_, limit_);
    if (!streams) {
        return kFailed;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    streams_ = std::move(*streams);
    size = static_cast<std::uint32_t>(streams_.size() * sizeof(AudioObjectID));
    return 0;
}

std::int32_t PulseAudioProcesses::getObjectList(AudioObjectID object,
                                                const AudioPropertyAddress& address,
                                                std::uint32_t size,
                                                std::vector<AudioObjectID>& objects) {
    TAVLO_CHECK_OFF_MAIN_THREAD("PulseAudioProcesses::getObjectList");
    if (object != AudioConstants::kSystemObject ||
        address.selector != AudioConstants::kProcessObjectList) {
        return kFailed;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    objects.clear();
    for (std::size_t i = 0; i < streams_.size() && (i + 1) * sizeof(AudioObjectID) <= size; ++i) {
        objects.push_back(kFirstStream + static_cast<AudioObjectID>(i));
    }
    return 0;
}

std::int32_t PulseAudioProcesses::getUInt32(AudioObjectID object,
                                            const AudioPropertyAddress& address,
                                            std::uint32_t& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("PulseAudioProcesses::getUInt32");
    std::lock_guard<std::mutex> guard(mutex_);
    const Stream* found = stream(object);
    if (!found || address.selector != AudioConstants::kProcessIsRunningOutput) {
        return kFailed;
    }
    value = found->corked ? 0 : 1;
    return 0;
}

std::int32_t PulseAudioProcesses::getInt32(AudioObjectID object,
                                           const AudioPropertyAddress& address,
                                           std::int32_t& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("PulseAudioProcesses::getInt32");
    std::lock_guard<std::mutex> guard(mutex_);
    const Stream* found = stream(object);
    if (!found || address.selector != AudioConstants::kProcessPID || found->processID <= 0) {
        return kFailed;
    }
    value = found->processID;
    return 0;
}

std::int32_t PulseAudioProcesses::getString(AudioObjectID object,
                                            const AudioPropertyAddress& address,
                                            std::optional<std::string>& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("PulseAudioProcesses::getString");
    std::lock_guard<std::mutex> guard(mutex_);
    const Stream* found = stream(object);
    if (!found || address.selector != AudioConstants::kProcessBundleID) {
        return kFailed;
    }
    std::string id = applicationID(found->processID);
    value = id.empty() ? std::nullopt : std::optional<std::string>(id);
    return 0;
}

AudioProcessList::ResponsibilityFunction PulseAudioProcesses::lookUpResponsibilityFunction() {
    TAVLO_CHECK_OFF_MAIN_THREAD("PulseAudioProcesses::lookUpResponsibilityFunction");
    std::weak_ptr<MediaPlayerService> weak = players_;
    return [weak](std::int32_t pid) {
        auto players = weak.lock();
        if (!players) {
            return pid;
        }
        std::vector<MediaPlayerInfo> list = players->players();
        // At most a few dozen steps up: a process tree is shallow.
        for (std::int32_t at = parentOf(pid), steps = 0; at > 1 && steps < 64;
             at = parentOf(at), ++steps) {
            for (const MediaPlayerInfo& player : list) {
                if (player.processIdentifier == at) {
                    return at;
                }
            }
        }
        return pid;
    };
}

}  // namespace tavlo
