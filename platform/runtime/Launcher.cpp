/*
 * Turns a command line into a running application in two stages, so that a bad option or script is
 * reported before an Application exists and gets its own exit code.
 */
#include "platform/runtime/Launcher.h"

#include "platform/runtime/Script.h"
#include "platform/runtime/TestDriver.h"

#include <iostream>
#include <optional>

namespace runtime {

int Launcher::run(int argc, char** argv, const std::function<void(Application&)>& start)
{
    const std::string program = "talvoro";
    ApplicationOptions options;
    std::vector<ScriptAction> script;
    try {
        // With argc 0 the range is empty instead of starting past its end.
        options = ApplicationOptions::parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
        if (options.help) {
            std::cout << ApplicationOptions::usage();
            return 0;
        }
        if (!options.script.empty())
            script = Script::load(options.script);
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << "\n";
        return 2;
    }

    try {
        Application app(options);
        // Declared after `app`, so it is destroyed first, while the application it was given still
        // exists.
        std::optional<TestDriver> driver;
        if (!options.script.empty()) {
            driver.emplace(app);
            driver->add(script);
            driver->setEndWhenDone(true);
        }
        start(app);
        return app.run();
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << "\n";
        return 1;
    }
}

} // namespace runtime
