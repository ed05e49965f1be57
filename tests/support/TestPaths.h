#pragma once

#include <string>

namespace tavlo {

// Where the test programs find the inputs kept with the sources and the
// programs the build made, as absolute paths. Only TestPaths.cpp is compiled
// with these paths in its flags: every other test object is the same in any
// clone, so a new clone takes them from the compiler cache.

// tests/fixtures, without a closing slash.
std::string fixturesFolder();

// examples/, the scenarios that ship with the sources, without a closing slash.
std::string examplesFolder();

// The build's own folder (where `cmake --install` and cpack start).
std::string buildFolder();

// The tavlo program.
std::string appExecutable();

// The stand-in now-playing library with every function and constant, and the
// one with some of them missing (tests/fixtures/mediaremote).
std::string testMediaRemote();
std::string testMediaRemotePartial();

// Tavlo.app, in builds that make the bundle (macOS); empty in the others.
std::string appBundle();

}  // namespace tavlo
