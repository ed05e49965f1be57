#pragma once

#include <memory>

#include "catalogue/TargetApp.h"
#include "platform/Image.h"

namespace tavlo {

// The players' application icons, asked of the workspace once per bundle
// identifier and kept for the life of the process (rows are rebuilt on every
// change the panel sees). Main thread only; no lock.
namespace AppIconCache {

// The icon of the player's application; none when the application cannot be
// located, in which case nothing is stored and the next call asks again.
std::shared_ptr<const Image> icon(const TargetApp& app);

}  // namespace AppIconCache

}  // namespace tavlo
