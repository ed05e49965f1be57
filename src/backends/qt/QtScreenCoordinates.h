#pragma once

#include <QRect>

#include "platform/Geometry.h"

namespace tavlo {

// Between Qt's window coordinates (y grows downwards from the primary
// screen's top) and screen coordinates (y grows upwards from the primary
// screen's bottom). Main thread.
namespace QtScreenCoordinates {
Rect toScreen(const QRectF& qt);
QRectF toQt(const Rect& screen);
}  // namespace QtScreenCoordinates

}  // namespace tavlo
