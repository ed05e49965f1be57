#include "backends/qt/QtInputEvents.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <map>

#include "backends/qt/QtWindowIDs.h"

namespace tavlo {

namespace {

// The platform's virtual key codes.
const std::map<int, std::uint16_t>& keyCodes() {
    static const std::map<int, std::uint16_t> codes = {
        {Qt::Key_Tab, 48},    {Qt::Key_Backtab, 48}, {Qt::Key_Return, 36}, {Qt::Key_Space, 49},
        {Qt::Key_Enter, 76},  {Qt::Key_Up, 126},     {Qt::Key_Down, 125},  {Qt::Key_Left, 123},
        {Qt::Key_Right, 124}, {Qt::Key_Escape, 53},  {Qt::Key_A, 0},       {Qt::Key_S, 1},
        {Qt::Key_D, 2},       {Qt::Key_F, 3},        {Qt::Key_H, 4},       {Qt::Key_G, 5},
        {Qt::Key_Z, 6},       {Qt::Key_X, 7},        {Qt::Key_C, 8},       {Qt::Key_V, 9},
        {Qt::Key_B, 11},      {Qt::Key_Q, 12},       {Qt::Key_W, 13},      {Qt::Key_E, 14},
        {Qt::Key_R, 15},      {Qt::Key_Y, 16},       {Qt::Key_T, 17},      {Qt::Key_O, 31},
        {Qt::Key_U, 32},      {Qt::Key_I, 34},       {Qt::Key_P, 35},      {Qt::Key_L, 37},
        {Qt::Key_J, 38},      {Qt::Key_K, 40},       {Qt::Key_N, 45},      {Qt::Key_M, 46}};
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
            out.keyCode = code != keyCodes().end() ? code->second : 0xFFFF;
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
