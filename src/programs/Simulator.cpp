// tavlo-sim: runs the application against the simulated Mac from a scenario
// file, or the built-in tour, and prints the transcript.

#include <cstring>
#include <iostream>

#include "BuiltinTour.h"
#include "ScenarioRunner.h"
#include "StepRegistry.h"
#if TAVLO_SIM_PICTURES
#include "ui/PanelPictureWords.h"
#endif

namespace {

void printHelp() {
    using tavlo::sim::StepRegistry;
    std::cout
        << "usage: tavlo-sim [scenario.json]\n"
           "Runs a scenario against the simulated Mac (the built-in tour without one).\n"
           "Exit status: 0 every step held, 1 an expectation failed, 2 unreadable scenario.\n";
    const auto& words = StepRegistry::builtin();
    auto section = [](const char* title, const std::vector<const StepRegistry::Word*>& list) {
        std::cout << '\n' << title << ":\n";
        for (const auto* word : list) {
            std::cout << "  " << word->name << ": " << word->summary << '\n';
        }
    };
    section("world keys", words.worldKeys());
    section("steps", words.steps());
    section("expectations", words.expectations());
}

}  // namespace

int main(int argc, char** argv) {
#if TAVLO_SIM_PICTURES
    tavlo::sim::StepRegistry::extend(tavlo::sim::registerPanelPictureWords);
#endif
    if (argc > 2) {
        std::cerr << "usage: tavlo-sim [scenario.json]\n";
        return tavlo::sim::kScenarioUnreadable;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printHelp();
        return 0;
    }
    if (argc == 2) {
        return tavlo::sim::runScenarioFile(argv[1], std::cout, std::cerr);
    }
    return tavlo::sim::runScenarioText(std::string(tavlo::sim::builtinTour()), std::cout,
                                       std::cerr);
}
