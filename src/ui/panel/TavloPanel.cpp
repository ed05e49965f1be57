#include "ui/panel/TavloPanel.h"

#include "platform/ApplicationShell.h"
#include "platform/InputEvent.h"
#include "platform/PanelWindow.h"
#include "platform/WindowFactory.h"

namespace tavlo {

namespace {
constexpr char kQuitCharacter[] = "q";
}

TavloPanel::TavloPanel(const Rect& contentRect, const WindowContent& content,
                       WindowFactory& windows, ApplicationShell& shell)
    : window_(windows.makePanel(contentRect, WindowFactory::kPopUpMenuWindowLevel, content)) {
    // The panel outlives neither handler's owner: the window is this object's.
    window_->setOnCancel([this] { cancelled_.emit(); });
    window_->setKeyEquivalentHandler([shell = &shell](const InputEvent& event) {
        std::uint64_t modifiers = event.modifierFlags & ModifierFlags::kDeviceIndependentMask;
        if (modifiers == ModifierFlags::kCommand &&
            event.charactersIgnoringModifiers == kQuitCharacter) {
            shell->terminate();
            return true;
        }
        return false;
    });
}

}  // namespace tavlo
