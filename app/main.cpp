/*
 * Turns the command line into options and passes them to the headless or the windowed runner,
 * whose result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/StopSignal.h"
#include "app/WindowedRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::Options::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "brickloop: %s\n\n%s", error.c_str(), app::Options::Usage());
        return 2;
    }
    // Requested help is a success on standard output; a parse error prints the usage to standard
    // error.
    if (options->help) {
        std::fputs(app::Options::Usage(), stdout);
        return 0;
    }
    app::CatchStopSignals();
    if (options->headless) return app::RunHeadless(*options);
    return app::RunWindowed(*options);
}
