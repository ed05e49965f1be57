#pragma once

namespace tavlo {

// The appearance a view is drawn in.
enum class Appearance { light, dark };

}  // namespace tavlo
