#include "base/Identity.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

TEST(QueueLabel, LowerCasesTheIdentifierAndKeepsTheSuffix) {
    EXPECT_EQ(queueLabel(".commands"), "app.tavlo.tavlo.commands");
    EXPECT_EQ(queueLabel(".system-now-playing"), "app.tavlo.tavlo.system-now-playing");
    EXPECT_EQ(queueLabel(".Mixed"), "app.tavlo.tavlo.Mixed");
    EXPECT_EQ(queueLabel(""), "app.tavlo.tavlo");
}

}  // namespace
}  // namespace tavlo
