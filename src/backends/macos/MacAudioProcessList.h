#pragma once

#include "platform/AudioProcessList.h"

namespace tavlo {

// Core Audio's property interface (AudioObjectHasProperty,
// AudioObjectGetPropertyDataSize, AudioObjectGetPropertyData) on the system
// object and the process objects; texts are read as the system's string
// objects and released here. The private responsibility function
// ("responsibility_get_pid_responsible_for_pid") is looked up with dlsym in
// the images already loaded. Any thread; calls block while the audio system
// answers.
class MacAudioProcessList final : public AudioProcessList {
  public:
    bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) override;
    std::int32_t getPropertyDataSize(AudioObjectID object, const AudioPropertyAddress& address,
                                     std::uint32_t& size) override;
    std::int32_t getObjectList(AudioObjectID object, const AudioPropertyAddress& address,
                               std::uint32_t size, std::vector<AudioObjectID>& objects) override;
    std::int32_t getUInt32(AudioObjectID object, const AudioPropertyAddress& address,
                           std::uint32_t& value) override;
    std::int32_t getInt32(AudioObjectID object, const AudioPropertyAddress& address,
                          std::int32_t& value) override;
    std::int32_t getString(AudioObjectID object, const AudioPropertyAddress& address,
                           std::optional<std::string>& value) override;
    ResponsibilityFunction lookUpResponsibilityFunction() override;
};

}  // namespace tavlo
