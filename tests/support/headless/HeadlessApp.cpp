/*
 * Gives each test application a data directory of its own and ties the directory's life to the
 * application's.
 */
#include "HeadlessApp.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace headless {

TempDir::TempDir(const std::string& prefix)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        mPath = base / (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                        std::to_string(random() % 100000));
        // False means the directory already exists, so the loop tries another name; other failures
        // throw.
        if (std::filesystem::create_directory(mPath))
            return;
    }
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

runtime::ApplicationOptions HeadlessApp::defaultOptions()
{
    runtime::ApplicationOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    return options;
}

HeadlessApp::HeadlessApp(runtime::ApplicationOptions options)
{
    // Replaces any directory the caller set. As members are destroyed in reverse order, the driver
    // goes first, then the application, and the directory is removed last.
    options.dataDir = mDir.path();
    mApp = std::make_unique<runtime::Application>(options);
    mDriver = std::make_unique<runtime::TestDriver>(*mApp);
}

std::unique_ptr<HeadlessApp> HeadlessApp::asDevice(const std::string& device)
{
    runtime::ApplicationOptions options = defaultOptions();
    options.device = device;
    return std::make_unique<HeadlessApp>(options);
}

} // namespace headless
