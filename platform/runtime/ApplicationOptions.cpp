/*
 * Builds the runtime's options from the command-line words and words the help text. Parsing starts
 * from the defaults and walks the words left to right, so a repeated option keeps its last value,
 * while the plain flags can only be switched on. Sizes are judged by ScreenFit and device names by
 * DeviceProfile, and a refused value ends parsing at once with std::invalid_argument. The one rule
 * that ties two options together is checked after the walk.
 */
#include "platform/runtime/ApplicationOptions.h"

#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/ScreenFit.h"

#include <charconv>
#include <stdexcept>

namespace runtime {

namespace {

// Accepts the text only when the whole of it is one decimal number: "12px" stops at "p", so ptr is
// not the end and the result is false, although value already holds 12. Spaces and a leading plus
// are refused too, and a number too large for long long comes back as an error. A minus sign
// passes, so callers check the range themselves.
bool parseInt(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

void parseSize(const std::string& text, ApplicationOptions& options)
{
    // Splits at the first lower-case x: "540x960" gives "540" and "960", while "540x960x2" leaves
    // "960x2" as the height, which parseInt refuses. The npos test must come first, since x + 1
    // would otherwise wrap round to 0.
    const auto x = text.find('x');
    long long w = 0;
    long long h = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h) || w < 1 ||
        h < 1 || w > 16384 || h > 16384)
        throw std::invalid_argument("--size wants WIDTHxHEIGHT in pixels (e.g. 540x960), not \"" + text + "\"");
    // The 16384 limit above has already bounded both sides, so the casts to int cannot lose
    // anything.
    if (!ScreenFit::fits(static_cast<int>(w), static_cast<int>(h))) {
        const ScreenFit::Size screen = ScreenFit::screenOf(static_cast<int>(w), static_cast<int>(h));
        throw std::invalid_argument("--size " + text + " is too small to show the game: it leaves a screen of " +
                                    std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                                    " pixels; the game needs " + ScreenFit::describe());
    }
    if (w > ScreenFit::MAX_SIDE || h > ScreenFit::MAX_SIDE)
        throw std::invalid_argument("--size " + text + " is too large: the game lays out screens of at most " +
                                    std::to_string(ScreenFit::MAX_SIDE) + " pixels either way");
    // Stored only after every check, so a refused size leaves both fields as they were.
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
}

} // namespace

ApplicationOptions ApplicationOptions::parse(const std::vector<std::string>& arguments)
{
    ApplicationOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Moves i on to the option's value, so the loop does not read that word as an option as
        // well. The next word is taken whatever it looks like: "--script --trace" makes "--trace"
        // the script's name. With no word left it throws before moving.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw std::invalid_argument(arg + " needs a value");
            return arguments[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--size") {
            parseSize(value(), options);
        } else if (arg == "--device") {
            options.device = value();
            DeviceProfile::named(options.device); // rejects unknown names now, with the list
        } else if (arg == "--data-dir") {
            options.dataDir = value();
            if (options.dataDir.empty())
                throw std::invalid_argument("--data-dir needs a directory");
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--services") {
            options.services = value();
            if (options.services != SERVICES_PLATFORM && options.services != SERVICES_FAKE)
                throw std::invalid_argument("--services wants \"platform\" or \"fake\", not \"" + options.services +
                                            "\"");
        } else if (arg == "--services-file") {
            options.servicesFile = value();
            if (options.servicesFile.empty())
                throw std::invalid_argument("--services-file needs a file");
        } else if (arg == "--frames") {
            const std::string& text = value();
            long long frames = 0;
            // Zero is refused because a stored 0 means no limit.
            if (!parseInt(text, frames) || frames < 1)
                throw std::invalid_argument("--frames wants a positive whole number, not \"" + text + "\"");
            options.frames = static_cast<std::uint64_t>(frames);
        } else {
            throw std::invalid_argument("Unknown option: " + arg + " (see --help)");
        }
    }
    // Waits until all words are read, so the two options may come in either order.
    if (!options.servicesFile.empty() && options.services != SERVICES_FAKE)
        throw std::invalid_argument("--services-file needs --services fake");
    return options;
}

std::string ApplicationOptions::usage()
{
    return "Usage: talvoro [options]\n"
           "  --size WxH         window size in pixels (default: the largest 2:3 window that fits).\n"
           "                     The game is laid out for portrait screens from 4:5 (e.g. 640x800)\n"
           "                     to 9:16 (e.g. 540x960), at least " +
           std::to_string(ScreenFit::MIN_WIDTH) +
           " pixels wide; a window of\n"
           "                     another shape shows the screen whole, with bars beside it\n"
           "  --device NAME      device to act as: desktop, android, ios, kindle, nook\n"
           "  --data-dir DIR     keep the game's data in DIR\n"
           "  --headless         run without a window or sound card (virtual clock)\n"
           "  --script FILE      play timed actions from FILE (tap, drag, key, shake, suspend,\n"
           "                     resume, screenshot, quit, service)\n"
           "  --services NAME    for developers: \"fake\" installs recording service fakes that\n"
           "                     every device supports (default \"platform\")\n"
           "  --services-file F  for developers: the fakes' outcomes, one per line\n"
           "  --frames N         stop after N frames\n"
           "  --trace            print the debug trace (also TALVORO_TRACE=1)\n"
           "  --help             this text\n";
}

} // namespace runtime
