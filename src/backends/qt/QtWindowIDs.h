#pragma once

#include <QWindow>

#include "platform/WindowID.h"

namespace tavlo {

// The WindowID of a Qt window: given once, kept in the window's properties.
namespace QtWindowIDs {
WindowID idOf(QWindow& window);
// The status item's own window (the tray has no QWindow of ours).
inline constexpr WindowID kStatusItemWindow = 1;
}  // namespace QtWindowIDs

}  // namespace tavlo
