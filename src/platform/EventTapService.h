#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tavlo {

// Event types and tap constants with the platform's values.
namespace EventTapConstants {
inline constexpr std::uint32_t kSystemDefinedEventType = 14;
inline constexpr std::uint32_t kTapDisabledByTimeout = 0xFFFFFFFE;
inline constexpr std::uint32_t kTapDisabledByUserInput = 0xFFFFFFFF;
inline constexpr std::uint32_t kSessionEventTap = 1;
inline constexpr std::uint32_t kHeadInsertEventTap = 0;
inline constexpr std::uint32_t kTapOptionDefault = 0;
// The subtype of system-defined events that carry the special keys (media,
// volume, brightness), and the key states in bits 8 to 15 of their data word.
inline constexpr std::int16_t kAuxControlButtonsSubtype = 8;
inline constexpr std::uint32_t kSpecialKeyDownState = 0x0A;
inline constexpr std::uint32_t kSpecialKeyUpState = 0x0B;
}  // namespace EventTapConstants

// What a tap callback sees of one event.
struct TapEvent {
    std::uint32_t type = 0;
    // The event as an application-kit event: its subtype and first data word.
    // None when the conversion fails.
    struct Fields {
        std::int16_t subtype = 0;
        std::int64_t data1 = 0;
    };
    std::optional<Fields> fields;
};

// The callback's answer: let the event continue, or drop it.
enum class TapDisposition { pass, drop };

struct EventTapParameters {
    std::uint32_t location = EventTapConstants::kSessionEventTap;
    std::uint32_t placement = EventTapConstants::kHeadInsertEventTap;
    std::uint32_t options = EventTapConstants::kTapOptionDefault;
    std::uint64_t eventMask = 0;
};

// An installed tap (its port). Enabled as created.
class EventTapPort {
  public:
    virtual ~EventTapPort() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // Removes the tap for good; no callback follows.
    virtual void invalidate() = 0;
};

// Quartz event taps. The callback runs on the thread whose run loop the tap
// was attached to, one event at a time.
class EventTapService {
  public:
    using Callback = std::function<TapDisposition(const TapEvent&)>;
    virtual ~EventTapService() = default;

    // Installs a tap; none when the system refuses (no Accessibility trust).
    virtual std::shared_ptr<EventTapPort> createTap(const EventTapParameters& parameters,
                                                    Callback callback) = 0;
    // Delivers the tap's events on the calling thread's run loop from now on.
    virtual void attachToCurrentRunLoop(const std::shared_ptr<EventTapPort>& port) = 0;
};

}  // namespace tavlo
