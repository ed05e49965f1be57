#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavlo {

using AudioObjectID = std::uint32_t;

// A property of an audio object: selector, scope and element, as the
// platform's four-character codes.
struct AudioPropertyAddress {
    std::uint32_t selector = 0;
    std::uint32_t scope = 0;
    std::uint32_t element = 0;
    bool operator==(const AudioPropertyAddress&) const = default;
};

// The platform's audio object values used to read the process objects.
namespace AudioConstants {
inline constexpr AudioObjectID kSystemObject = 1;
inline constexpr std::uint32_t kScopeGlobal = 0x676C6F62;  // 'glob'
inline constexpr std::uint32_t kElementMain = 0;
inline constexpr std::uint32_t kProcessObjectList = 0x70727323;       // 'prs#'
inline constexpr std::uint32_t kProcessIsRunningOutput = 0x7069726F;  // 'piro'
inline constexpr std::uint32_t kProcessBundleID = 0x70626964;         // 'pbid'
inline constexpr std::uint32_t kProcessPID = 0x70706964;              // 'ppid'
}  // namespace AudioConstants

// The system's audio process objects (one per client process of the audio
// system) and the private responsibility lookup. Any thread; every call
// blocks while the system answers. Statuses are the platform's: 0 for
// success, anything else a failure, in which case the out value is untouched.
class AudioProcessList {
  public:
    // The responsible process identifier for a process identifier.
    using ResponsibilityFunction = std::function<std::int32_t(std::int32_t pid)>;
    virtual ~AudioProcessList() = default;

    // Whether `object` has the property.
    virtual bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) = 0;
    // The size in bytes of the property's data.
    virtual std::int32_t getPropertyDataSize(AudioObjectID object,
                                             const AudioPropertyAddress& address,
                                             std::uint32_t& size) = 0;
    // The property's data read as `size` bytes of object identifiers (the
    // process object list); `objects` gets what the system filled in.
    virtual std::int32_t getObjectList(AudioObjectID object, const AudioPropertyAddress& address,
                                       std::uint32_t size, std::vector<AudioObjectID>& objects) = 0;
    // The property read as an unsigned 32-bit value.
    virtual std::int32_t getUInt32(AudioObjectID object, const AudioPropertyAddress& address,
                                   std::uint32_t& value) = 0;
    // The property read as a signed 32-bit value (a process identifier).
    virtual std::int32_t getInt32(AudioObjectID object, const AudioPropertyAddress& address,
                                  std::int32_t& value) = 0;
    // The property read as a text object; `value` is none when the system
    // answers with no text at all.
    virtual std::int32_t getString(AudioObjectID object, const AudioPropertyAddress& address,
                                   std::optional<std::string>& value) = 0;

    // Looks the private responsibility function up by name in the images
    // already loaded; an empty function when it is missing.
    virtual ResponsibilityFunction lookUpResponsibilityFunction() = 0;
};

}  // namespace tavlo
