#include "backends/sim/SimProcessLauncher.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "backends/sim/SimLog.h"
#include "backends/sim/SimProcess.h"
#include "base/ConcurrentQueue.h"

namespace tavlo {

namespace {

constexpr const char* kRanFormat = "ran %{public}s";
constexpr const char* kNoProgramFormat = "cannot run %{public}s: no such program";

// The command line as the transcript shows it: an argument of several lines
// (a whole script) by its first line, so a scan stays readable. launches()
// keeps the full text.
std::string commandLine(const LaunchRequest& request) {
    std::string line = request.executable;
    for (const auto& argument : request.arguments) {
        line += ' ';
        std::size_t end = argument.find('\n');
        if (end == std::string::npos) {
            line += argument;
        } else {
            line.append(argument, 0, end);
            line += " \u2026";
        }
    }
    return line;
}

}  // namespace

SimProcessLauncher::SimProcessLauncher()
    : queue_(std::make_unique<ConcurrentQueue>("sim.processes", QualityOfService::utility)) {}

SimProcessLauncher::~SimProcessLauncher() {
    std::vector<std::shared_ptr<SimProcess>> processes;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        processes.swap(processes_);
    }
    for (const auto& process : processes) {
        process->kill(SIGKILL);
    }
    // The queue lets the programs, whose waits have just ended, return.
    queue_.reset();
}

void SimProcessLauncher::registerProgram(const std::string& executable, Program program) {
    std::lock_guard<std::mutex> guard(mutex_);
    programs_[executable] = std::move(program);
}

void SimProcessLauncher::unregisterProgram(const std::string& executable) {
    std::lock_guard<std::mutex> guard(mutex_);
    programs_.erase(executable);
}

std::vector<SimProcessLauncher::LaunchRecord> SimProcessLauncher::launches(
    const std::string& executable) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<LaunchRecord> out;
    for (const auto& record : launches_) {
        if (executable.empty() || record.executable == executable) {
            out.push_back(record);
        }
    }
    return out;
}

std::vector<std::shared_ptr<SimProcess>> SimProcessLauncher::runningProcesses() const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::shared_ptr<SimProcess>> out;
    for (const auto& process : processes_) {
        if (process->isRunning()) {
            out.push_back(process);
        }
    }
    return out;
}

std::shared_ptr<ChildProcess> SimProcessLauncher::launch(const LaunchRequest& request,
                                                         std::string& error) {
    Program program;
    std::shared_ptr<SimProcess> process;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = programs_.find(request.executable);
        if (it != programs_.end()) {
            program = it->second;
            process = std::make_shared<SimProcess>(nextPid_++, request);
            launches_.push_back(LaunchRecord{request.executable, request.arguments});
            std::erase_if(processes_, [](const auto& p) { return !p->isRunning(); });
            processes_.push_back(process);
        }
    }
    if (!process) {
        simLog().info(kNoProgramFormat, request.executable);
        error = launchFailureDescription(request.executable, ENOENT);
        return nullptr;
    }
    simLog().info(kRanFormat, commandLine(request));
    queue_->async([program = std::move(program), process] {
        program(process);
        process->exit(0);
    });
    return process;
}

}  // namespace tavlo
