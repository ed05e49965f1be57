#include "ScenarioNumbers.h"

#include <cmath>

namespace tavlo::sim::number {

namespace {

std::string quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// The figure as the documentation writes it: 1000000, not 1e+06.
std::string figure(double value) {
    return std::to_string(static_cast<std::int64_t>(value));
}

}  // namespace

std::optional<std::string> checkWhole(const Json& value, const std::string& key, WholeRange range) {
    std::string error = quoted(key) + " must be a whole number, at least " +
                        std::to_string(range.least) + " and at most " + std::to_string(range.most);
    if (value.is_number_unsigned()) {
        // Beyond the signed range the library keeps it unsigned; compare it so.
        auto n = value.get<std::uint64_t>();
        if (range.most < 0 || n > static_cast<std::uint64_t>(range.most) ||
            (range.least > 0 && n < static_cast<std::uint64_t>(range.least))) {
            return error;
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        if (n < range.least || n > range.most) {
            return error;
        }
        return std::nullopt;
    }
    return error;
}

std::optional<std::string> checkSeconds(const Json& value, const std::string& key) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
        value.get<double>() > kLongestSeconds) {
        return quoted(key) + " takes a number of seconds, at least 0 and at most " +
               figure(kLongestSeconds);
    }
    return std::nullopt;
}

std::int64_t whole(const Json& value) {
    return value.is_number_unsigned() ? static_cast<std::int64_t>(value.get<std::uint64_t>())
                                      : value.get<std::int64_t>();
}

double secondsOf(const Json& value) {
    return value.get<double>();
}

Duration durationOf(const Json& value) {
    return seconds(secondsOf(value));
}

}  // namespace tavlo::sim::number
