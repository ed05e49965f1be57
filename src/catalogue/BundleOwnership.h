#pragma once

#include <string_view>

namespace tavlo {

// The one rule of which application an identifier belongs to. An identifier
// belongs to the application with bundle identifier A when A is not empty and
// the identifier equals A or begins with A and a full stop: a helper process
// whose identifier extends the application's belongs to the application, so
// "com.google.Chrome.helper" belongs to "com.google.Chrome" but
// "com.google.Chromeium" does not. Exact and case-sensitive; pure.
bool belongsTo(std::string_view identifier, std::string_view bundleID);

}  // namespace tavlo
