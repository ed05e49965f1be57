#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ToneFile.h"
#include "support/ChildProgram.h"
#include "support/TemporaryFolder.h"

namespace tavlo {

// A real mpv with its MPRIS plugin on a test's bus, playing a two-track
// playlist of generated tones ("tone-a.wav", "tone-b.wav", each looping, so
// neither ends on its own). Audio goes nowhere unless `audioOutput` names a
// sound server's output. Ended by its process id.
class RealMpv {
  public:
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.mpv";
    static constexpr const char* kPlugin = "/usr/lib/mpv-mpris/mpris.so";

    explicit RealMpv(const std::string& busAddress,
                     std::vector<std::string> audioOutput = {"--ao=null"},
                     std::map<std::string, std::string> environment = {}) {
        const std::string a = folder.path("tone-a.wav");
        const std::string b = folder.path("tone-b.wav");
        writeTone(a, 440, 500);
        writeTone(b, 660, 500);
        std::vector<std::string> argv = {
            "mpv",       "--no-config",     "--no-terminal",
            "--vo=null", "--loop-file=inf", "--script=" + std::string(kPlugin)};
        argv.insert(argv.end(), audioOutput.begin(), audioOutput.end());
        argv.push_back(a);
        argv.push_back(b);
        environment["DBUS_SESSION_BUS_ADDRESS"] = busAddress;
        std::vector<std::string> entries;
        for (const auto& [name, value] : environment) {
            entries.push_back(name + "=" + value);
        }
        process = std::make_unique<ChildProgram>(argv, entries);
    }
    pid_t pid() const { return process->pid(); }

    TemporaryFolder folder;
    std::unique_ptr<ChildProgram> process;
};

}  // namespace tavlo
