#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runtime {

/// One timed action of the test driver. Coordinates are in the game's stage space, 640 units
/// wide (the height follows the screen's aspect ratio).
struct ScriptAction {
    /// What the action does.
    enum class Kind { Tap, Drag, KeyBack, Shake, Suspend, Resume, Screenshot, Quit, Service };

    Kind kind = Kind::Quit;
    /// When it happens, in seconds of the runtime clock.
    double time = 0;
    /// Tap: the point. Drag: where it starts.
    float x1 = 0;
    float y1 = 0;
    /// Drag: where it ends.
    float x2 = 0;
    float y2 = 0;
    /// Drag: how long the finger takes, in seconds.
    double seconds = 0;
    /// Screenshot: the PNG file to write.
    std::filesystem::path file;
    /// Service: the words after "service", for the installed service fakes.
    std::vector<std::string> words;
    /// The script line it came from (0 when made in code).
    int line = 0;
};

} // namespace runtime
