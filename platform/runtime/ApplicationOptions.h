#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

/// How the application runs; read from the command line or filled in by a test.
struct ApplicationOptions {
    /// `--headless`: dummy video and audio drivers, the software renderer, the virtual clock.
    bool headless = false;
    /// `--size WxH`: the window's size in pixels; 0 x 0 picks the largest 2:3 window that fits
    /// 90 % of the display's usable height.
    int width = 0;
    int height = 0;
    /// `--device NAME`: the device profile.
    std::string device = "desktop";
    /// `--data-dir DIR`: documents and app-storage directory; empty = the XDG data directory.
    std::filesystem::path dataDir;
    /// The application id, the name of the app-storage folder.
    std::string applicationId = "talvoro";
    /// The window's title.
    std::string title = "Talvoro";
    /// `--trace` or TALVORO_TRACE=1: debug trace on.
    bool trace = false;
    /// `--script FILE`: timed actions for the test driver.
    std::filesystem::path script;
    /// `--frames N`: end the run after N frames (0 = no limit).
    std::uint64_t frames = 0;
    /// `--services NAME`: the platform's service clients ("platform") or the recording fakes of
    /// a developer's script run ("fake").
    std::string services = SERVICES_PLATFORM;
    /// `--services-file FILE`: outcomes for the fakes, one a line (only with the fakes).
    std::filesystem::path servicesFile;
    static constexpr const char* SERVICES_PLATFORM = "platform";
    static constexpr const char* SERVICES_FAKE = "fake";
    /// `--help` was asked for.
    bool help = false;

    /// Reads the command line (argv[0] excluded). Throws std::invalid_argument with a message
    /// that names the bad option.
    static ApplicationOptions parse(const std::vector<std::string>& arguments);
    /// The usage text printed by `--help`.
    static std::string usage();
};

} // namespace runtime
