// Starts the game: reads the command line, starts the runtime (with the test driver when a
// script is given) and puts the game on it.
#include "EmbeddedAssets.h"
#include "GameSettings.h"
#include "Talvoro.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/ApplicationOptions.h"
#include "platform/runtime/Script.h"
#include "platform/runtime/TestDriver.h"
#include "platform/services/Services.h"
#include "platform/services/fake/ScriptedServices.h"

#include <iostream>
#include <optional>

// Runs in two stages, each with its own handlers. Options and script are checked in full before
// any runtime exists, and a failure there returns 2. After that, a data folder already in use also
// returns 2, other standard exceptions return 1, and a normal run returns what `app.run()` gave.
int main(int argc, char** argv)
{
    const std::string program = "talvoro";
    runtime::ApplicationOptions options;
    std::vector<runtime::ScriptAction> script;
    try {
        // Skips the program name. With `argc` 3 the range holds arguments 1 and 2; with `argc` 0
        // the `min` keeps the start from passing the end, so the list is empty.
        options = runtime::ApplicationOptions::parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
        if (options.help) {
            std::cout << runtime::ApplicationOptions::usage();
            return 0;
        }
        if (!options.script.empty())
            script = runtime::Script::load(options.script);
        // Service actions need the fakes, and a bad one stops the run before it starts.
        for (const runtime::ScriptAction& action : script) {
            if (action.kind != runtime::ScriptAction::Kind::Service)
                continue;
            const std::string where = options.script.string() + ":" + std::to_string(action.line) + ": ";
            if (options.services != runtime::ApplicationOptions::SERVICES_FAKE)
                throw std::invalid_argument(where + "a service action needs --services fake");
            // Caught and thrown again only to put the script position in front of the message; the
            // outer handler prints it.
            try {
                fakes::ScriptedServices::check(action.words);
            } catch (const std::invalid_argument& error) {
                throw std::invalid_argument(where + error.what());
            }
        }
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << "\n";
        return 2;
    }

    try {
        runtime::Application app(options);
        // Declared after `app`, so it is destroyed before the application it refers to.
        std::optional<runtime::TestDriver> driver;
        if (!options.script.empty()) {
            driver.emplace(app);
            driver->add(script);
            driver->setEndWhenDone(true);
        }
        // Lives outside the inner block so the code survives the game's destruction.
        int exitCode = 0;
        {
            // The game holds the display list and sounds of the application: it goes first.
            std::unique_ptr<services::Services> clients;
            // Exactly one of the two pointers is filled below. Both are declared before `game`,
            // which is handed a reference to the services and so must be destroyed first.
            std::unique_ptr<fakes::ScriptedServices> fakeClients;
            if (options.services == runtime::ApplicationOptions::SERVICES_FAKE) {
                fakeClients = std::make_unique<fakes::ScriptedServices>(app);
                if (!options.servicesFile.empty())
                    fakeClients->load(options.servicesFile);
                // The handler keeps a raw pointer while `driver` outlives `fakeClients`, so no
                // service action may run after the inner block ends.
                if (driver)
                    driver->setServiceHandler(
                        [raw = fakeClients.get()](const std::vector<std::string>& words) { raw->apply(words); });
            } else {
                clients = services::Services::forApplication(app);
            }
            Talvoro game(app, EmbeddedAssets::files(), fakeClients ? fakeClients->services() : *clients,
                         GameSettings::load());
            exitCode = app.run();
        }
        return exitCode;
    } catch (const runtime::DataFolderInUse& error) {
        // Handlers are tried in order, so this one must precede the general one to give 2 instead
        // of 1.
        std::cerr << program << ": " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << "\n";
        return 1;
    }
}
