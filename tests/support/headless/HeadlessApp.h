#pragma once

#include "platform/runtime/Application.h"
#include "platform/runtime/TestDriver.h"

#include <filesystem>
#include <memory>
#include <string>

namespace headless {

/// A directory under the system's temporary directory, removed with everything in it when the
/// object goes away.
class TempDir {
public:
    /// Makes a fresh, empty directory whose name starts with `prefix`.
    explicit TempDir(const std::string& prefix = "talvoro-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory.
    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

/// A headless application on its own temporary data directory, with the test driver attached:
/// what the unit and end-to-end tests start the runtime (or the whole game) with.
class HeadlessApp {
public:
    /// Default options: headless, 540 x 960 pixels, desktop profile; `configure` may change them.
    static runtime::ApplicationOptions defaultOptions();
    /// Starts the application with these options (the data directory is always the temporary
    /// one, whatever `options.dataDir` says).
    explicit HeadlessApp(runtime::ApplicationOptions options = defaultOptions());
    /// A headless application acting as the device `device`.
    static std::unique_ptr<HeadlessApp> asDevice(const std::string& device);

    /// The application.
    runtime::Application& app() { return *mApp; }
    /// Its test driver.
    runtime::TestDriver& driver() { return *mDriver; }
    /// Its data directory.
    const std::filesystem::path& dataDir() const { return mDir.path(); }

private:
    TempDir mDir;
    std::unique_ptr<runtime::Application> mApp;
    std::unique_ptr<runtime::TestDriver> mDriver;
};

} // namespace headless
