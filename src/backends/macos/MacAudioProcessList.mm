#include "backends/macos/MacAudioProcessList.h"

#include <CoreAudio/CoreAudio.h>
#include <dlfcn.h>

#include "backends/macos/CFHandle.h"
#include "backends/macos/MacConversions.h"
#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

AudioObjectPropertyAddress toAddress(const AudioPropertyAddress& address) {
    return AudioObjectPropertyAddress{address.selector, address.scope, address.element};
}

// Reads a fixed-size property; the out value is set only on success.
template <class T>
std::int32_t readScalar(AudioObjectID object, const AudioPropertyAddress& address, T& value) {
    AudioObjectPropertyAddress property = toAddress(address);
    T read{};
    UInt32 size = sizeof(read);
    OSStatus status = AudioObjectGetPropertyData(object, &property, 0, nullptr, &size, &read);
    if (status == noErr && size == sizeof(read)) {
        value = read;
    }
    return status == noErr && size != sizeof(read) ? kAudioHardwareBadPropertySizeError : status;
}

}  // namespace

bool MacAudioProcessList::hasProperty(AudioObjectID object, const AudioPropertyAddress& address) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacAudioProcessList::hasProperty");
    AudioObjectPropertyAddress property = toAddress(address);
    return AudioObjectHasProperty(object, &property);
}

std::int32_t MacAudioProcessList::getPropertyDataSize(AudioObjectID object,
                                                      const AudioPropertyAddress& address,
                                                      std::uint32_t& size) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacAudioProcessList::getPropertyDataSize");
    AudioObjectPropertyAddress property = toAddress(address);
    UInt32 read = 0;
    OSStatus status = AudioObjectGetPropertyDataSize(object, &property, 0, nullptr, &read);
    if (status == noErr) {
        size = read;
    }
    return status;
}

std::int32_t MacAudioProcessList::getObjectList(AudioObjectID object,
                                                const AudioPropertyAddress& address,
                                                std::uint32_t size,
                                                std::vector<AudioObjectID>& objects) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacAudioProcessList::getObjectList");
    AudioObjectPropertyAddress property = toAddress(address);
    std::vector<AudioObjectID> read(size / sizeof(AudioObjectID));
    UInt32 filled = static_cast<UInt32>(read.size() * sizeof(AudioObjectID));
    OSStatus status =
        AudioObjectGetPropertyData(object, &property, 0, nullptr, &filled, read.data());
    if (status == noErr) {
        read.resize(filled / sizeof(AudioObjectID));
        objects = std::move(read);
    }
    return status;
}

std::int32_t MacAudioProcessList::getUInt32(AudioObjectID object,
                                            const AudioPropertyAddress& address,
                                            std::uint32_t& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacAudioProcessList::getUInt32");
    return readScalar(object, address, value);
}

std::int32_t MacAudioProcessList::getInt32(AudioObjectID object,
                                           const AudioPropertyAddress& address,
                                           std::int32_t& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacAudioProcessList::getInt32");
    return readScalar(object, address, value);
}

std::int32_t MacAudioProcessList::getString(AudioObjectID object,
                                            const AudioPropertyAddress& address,
                                            std::optional<std::string>& value) {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacAudioProcessList::getString");
    CFStringRef string = nullptr;
    std::int32_t status = readScalar(object, address, string);
    if (status == noErr) {
        CFHandle<CFStringRef> owned(string);
        value = owned ? std::optional<std::string>(mac::toString(owned.get())) : std::nullopt;
    }
    return status;
}

AudioProcessList::ResponsibilityFunction MacAudioProcessList::lookUpResponsibilityFunction() {
    TAVLO_CHECK_OFF_MAIN_THREAD("MacAudioProcessList::lookUpResponsibilityFunction");
    using Function = pid_t (*)(pid_t);
    auto function = reinterpret_cast<Function>(
        dlsym(RTLD_DEFAULT, "responsibility_get_pid_responsible_for_pid"));
    if (function == nullptr) {
        return {};
    }
    return [function](std::int32_t pid) {
        return static_cast<std::int32_t>(function(static_cast<pid_t>(pid)));
    };
}

}  // namespace tavlo
