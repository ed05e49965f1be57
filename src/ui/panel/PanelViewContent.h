#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/TargetApp.h"
#include "platform/Image.h"
#include "ui/ThemeColor.h"
#include "ui/panel/PanelRowContent.h"
#include "ui/panel/PanelViewInputs.h"

namespace tavlo {

// The panel's texts, rows and switches, derived from its inputs by the rules
// of the panel's views; the views bind to it and decide nothing. Pure.
struct PanelViewContent {
    struct Card {
        std::string title;
        std::string subtitle;                  // empty: not shown
        std::shared_ptr<const Image> artwork;  // none: the template placeholder
        bool showsEqualizer = false;
        bool equalizerAnimates = false;
        bool operator==(const Card&) const = default;
    };
    // What the Accessibility row's click does.
    enum class PermissionAction { openSystemSettings, relaunch };
    struct PermissionRow {
        std::string text;
        PermissionAction action = PermissionAction::openSystemSettings;
        bool operator==(const PermissionRow&) const = default;
    };
    struct AutomationRow {
        std::string title;
        std::string explanation;
        std::string helpText;
        bool operator==(const AutomationRow&) const = default;
    };
    struct PrimerRow {
        std::string bundleID;
        std::string question;
        std::string body;
        std::string allowTitle;
        std::string dismissTitle;
        bool operator==(const PrimerRow&) const = default;
    };
    // The fixed texts of the player list and the footer.
    struct Labels {
        std::string playersHeader;
        // The chip of a row whose player plays.
        std::string playingChip;
        std::string quitTitle;
        std::string quitHelp;
        // The gear's accessibility description.
        std::string optionsName;
        // The footer's line on the way the media keys come in; empty where
        // there is only one.
        std::string keyCaptureLine;
        bool operator==(const Labels&) const = default;
    };

    Card card;
    std::optional<PermissionRow> permissionRow;
    std::optional<AutomationRow> automationRow;
    std::optional<PrimerRow> primerRow;
    std::vector<PanelRowContent> rows;
    Labels labels;
    RgbColor tavlo = ThemeColor::kTavloLight;
    bool reduceMotion = false;
    bool operator==(const PanelViewContent&) const = default;

    // The application icon of a native player; none when it cannot be found.
    using IconLookup = std::function<std::shared_ptr<const Image>(const TargetApp&)>;
    static PanelViewContent make(const PanelViewInputs& inputs, const IconLookup& icons);
};

}  // namespace tavlo
