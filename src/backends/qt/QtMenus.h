#pragma once

#include <QMenu>
#include <QPoint>

#include <memory>

#include "platform/Menu.h"

namespace tavlo {

// Platform menus as Qt menus. Main thread.
namespace QtMenus {

// A QMenu with the items in order; an item without an action is disabled;
// `onClose` runs when the menu hides.
std::unique_ptr<QMenu> make(const Menu& menu);
// Shows `menu` at `globalPosition` (its top-left corner), with no item
// pre-selected; the QMenu deletes itself once it has closed.
void popUp(const Menu& menu, const QPoint& globalPosition);

}  // namespace QtMenus

}  // namespace tavlo
