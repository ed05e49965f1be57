#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "platform/Platform.h"

namespace tavlo {

// A fresh context on virtual time with the simulated Mac installed.
class SimFixture : public ::testing::Test {
  protected:
    SimFixture() { mac->installInto(platform()); }
    ~SimFixture() override = default;

    Runtime& rt() { return context->runtime(); }
    MemoryLogSink& logs() { return context->log().memory(); }
    // The lines of one category with their levels, in the order written.
    std::vector<std::pair<LogLevel, std::string>> levelledLines(const std::string& category) {
        std::vector<std::pair<LogLevel, std::string>> lines;
        for (const auto& record : logs().records()) {
            if (record.category == category) {
                lines.emplace_back(record.level, record.message);
            }
        }
        return lines;
    }
    double elapsed() const { return toSeconds(now() - start); }

    ScopedContext context{Runtime::Mode::virtualTime};
    std::shared_ptr<SimulatedMac> mac = std::make_shared<SimulatedMac>();
    TimePoint start = context->runtime().now();
};

}  // namespace tavlo
