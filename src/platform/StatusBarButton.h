#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/InputEvent.h"
#include "platform/WindowID.h"

namespace tavlo {

// The picture a status item shows: an image of the application's resources
// or a system symbol, by name.
struct StatusItemImage {
    enum class Source { asset, systemSymbol };
    Source source = Source::asset;
    std::string name;
    // Drawn in the menu bar's own colour, whatever the image's colours.
    bool isTemplate = false;
    std::string accessibilityDescription;
    bool operator==(const StatusItemImage&) const = default;
};

// The button of a status item in the menu bar. Main thread.
class StatusBarButton {
  public:
    // Receives the application's current event when the action is sent; none
    // when there is no current event.
    using Action = std::function<void(const std::optional<InputEvent>& currentEvent)>;
    virtual ~StatusBarButton() = default;

    // Shows `image`; a name that names no image leaves the button empty.
    virtual void setImage(const StatusItemImage& image) = 0;
    // The button's opacity, 0 to 1.
    virtual void setAlphaValue(double alpha) = 0;
    // Draws the button pressed, as while its panel or menu is open.
    virtual void setHighlighted(bool highlighted) = 0;
    // Sends `action` on each event of `sendOn` over the button.
    virtual void setAction(const std::vector<InputEventType>& sendOn, Action action) = 0;
    // Clicks the button as the user would: an attached menu opens.
    virtual void performClick() = 0;
    // The status item's own window; none while the button is in no window.
    virtual std::optional<WindowID> window() = 0;
    // That window's frame in screen coordinates; none without a window.
    virtual std::optional<Rect> windowFrame() = 0;
};

}  // namespace tavlo
