#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Image.h"
#include "ui/panel/RowIcon.h"

namespace tavlo {

// One player row as the views draw it.
struct PanelRowContent {
    std::string id;
    std::string title;
    RowIcon icon;
    // The application icon for an `app` icon; none draws the "app.dashed"
    // symbol instead.
    std::shared_ptr<const Image> appIcon;
    bool isSelected = false;
    bool isAudioActive = false;
    bool isKeyboardHighlighted = false;
    bool isKeyboardHighlightActive = false;
    std::string helpText;
    // What a click hands to onSelectTarget: none on the pinned row (back to
    // automatic routing), else the row's id.
    std::optional<std::string> selectionOnClick;
    // Web rows fade in and out.
    bool isWeb = false;
    bool operator==(const PanelRowContent&) const = default;
};

}  // namespace tavlo
