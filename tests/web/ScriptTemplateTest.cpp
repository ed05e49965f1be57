#include "web/ScriptTemplate.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

TEST(ScriptTemplate, FillsEachPlaceInOnePassAndNeverRereadsAValue) {
    // A value that spells another place stays as it is.
    EXPECT_EQ(ScriptTemplate::fill("url \"{URL}\" then {JS}", {{"URL", "a{JS}b"}, {"JS", "run()"}}),
              "url \"a{JS}b\" then run()");
    EXPECT_EQ(ScriptTemplate::fill("{URL}{URL}", {{"URL", "{URL}"}}), "{URL}{URL}");
}

TEST(ScriptTemplate, LeavesBracesThatNameNoPlace) {
    EXPECT_EQ(ScriptTemplate::fill("if(b){b.click();} {JS {JSON} {", {{"JS", "x"}}),
              "if(b){b.click();} {JS {JSON} {");
}

}  // namespace
}  // namespace tavlo
