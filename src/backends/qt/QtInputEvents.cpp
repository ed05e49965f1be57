#include "backends/qt/QtInputEvents.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <map>

#include "backends/qt/QtWindowIDs.h"
#include "platform/KeyCodes.h"

namespace tavlo {

namespace {

// Qt's keys as the platform's virtual key codes.
const std::map<int, std::uint16_t>& keyCodes() {
    using namespace KeyCode;
    static const std::map<int, std::uint16_t> codes = {{Qt::Key_Tab, kTab},
                                                       {Qt::Key_Backtab, kTab},
                                                       {Qt::Key_Return, kReturn},
                                                       {Qt::Key_Space, kSpace},
                                                       {Qt::Key_Enter, kKeypadEnter},
                                                       {Qt::Key_Up, kUpArrow},
                                                       {Qt::Key_Down, kDownArrow},
                                                       {Qt::Key_Left, kLeftArrow},
                                                       {Qt::Key_Right, kRightArrow},
                                                       {Qt::Key_Escape, kEscape},
                                                       {Qt::Key_A, kA},
                                                       {Qt::Key_S, kS},
                                                       {Qt::Key_D, kD},
                                                       {Qt::Key_F, kF},
                                                       {Qt::Key_H, kH},
                                                       {Qt::Key_G, kG},
                                                       {Qt::Key_Z, kZ},
                                                       {Qt::Key_X, kX},
                                                       {Qt::Key_C, kC},
                                                       {Qt::Key_V, kV},
                                                       {Qt::Key_B, kB},
                                                       {Qt::Key_Q, kQ},
                                                       {Qt::Key_W, kW},
                                                       {Qt::Key_E, kE},
                                                       {Qt::Key_R, kR},
                                                       {Qt::Key_Y, kY},
                                                       {Qt::Key_T, kT},
                                                       {Qt::Key_O, kO},
                                                       {Qt::Key_U, kU},
                                                       {Qt::Key_I, kI},
                                                       {Qt::Key_P, kP},
                                                       {Qt::Key_L, kL},
                                                       {Qt::Key_J, kJ},
                                                       {Qt::Key_K, kK},
                                                       {Qt::Key_N, kN},
                                                       {Qt::Key_M, kM}};
    return codes;
}

std::uint64_t modifierFlags(const QKeyEvent& key) {
    std::uint64_t flags = 0;
    Qt::KeyboardModifiers mods = key.modifiers();
    if (mods & Qt::ShiftModifier) {
        flags |= ModifierFlags::kShift;
    }
    // Qt swaps Control and Command on macOS; elsewhere Control is Control and
    // the Meta key stands for Command.
    if (mods & Qt::ControlModifier) {
        flags |= ModifierFlags::kControl;
    }
    if (mods & Qt::MetaModifier) {
        flags |= ModifierFlags::kCommand;
    }
    if (mods & Qt::AltModifier) {
        flags |= ModifierFlags::kOption;
    }
    if (mods & Qt::KeypadModifier) {
        flags |= ModifierFlags::kNumericPad;
    }
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            flags |= ModifierFlags::kNumericPad | ModifierFlags::kFunction;
            break;
        default:
            break;
    }
    return flags;
}

}  // namespace

std::optional<InputEvent> QtInputEvents::translate(const QEvent& event, QWindow* window) {
    InputEvent out;
    if (window != nullptr) {
        out.window = QtWindowIDs::idOf(*window);
    }
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            bool press = event.type() == QEvent::MouseButtonPress;
            if (mouse.button() == Qt::LeftButton) {
                out.type = press ? InputEventType::leftMouseDown : InputEventType::leftMouseUp;
            } else if (mouse.button() == Qt::RightButton) {
                out.type = press ? InputEventType::rightMouseDown : InputEventType::rightMouseUp;
            } else {
                return std::nullopt;
            }
            return out;
        }
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(event);
            auto code = keyCodes().find(key.key());
            out.type = InputEventType::keyDown;
            out.keyCode = code != keyCodes().end() ? code->second : KeyCode::kUnknown;
            out.modifierFlags = modifierFlags(key);
            out.charactersIgnoringModifiers =
                key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z
                    ? std::string(1, static_cast<char>('a' + (key.key() - Qt::Key_A)))
                    : key.text().toLower().toStdString();
            return out;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace tavlo
