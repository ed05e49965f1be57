#include "backends/qt/QtWindowIDs.h"

#include <QVariant>

namespace tavlo {

namespace {
constexpr char kProperty[] = "tavloWindowID";
WindowID nextID = QtWindowIDs::kStatusItemWindow + 1;
}  // namespace

WindowID QtWindowIDs::idOf(QWindow& window) {
    QVariant stored = window.property(kProperty);
    if (stored.isValid()) {
        return stored.toULongLong();
    }
    WindowID id = nextID++;
    window.setProperty(kProperty, QVariant::fromValue<qulonglong>(id));
    return id;
}

}  // namespace tavlo
