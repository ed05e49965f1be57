#include "catalogue/BundleOwnership.h"

namespace tavlo {

bool belongsTo(std::string_view identifier, std::string_view bundleID) {
    if (bundleID.empty()) {
        return false;
    }
    if (identifier == bundleID) {
        return true;
    }
    return identifier.size() > bundleID.size() && identifier.starts_with(bundleID) &&
           identifier[bundleID.size()] == '.';
}

}  // namespace tavlo
