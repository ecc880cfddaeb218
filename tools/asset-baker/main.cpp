// asset-baker: draws every picture, packs the atlases, rasterises the bitmap font, synthesises the
// sounds and music, and writes them with an assembler file that embeds them in the game.

#include "Baker.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

namespace {

void usage()
{
    std::fprintf(stderr, "usage: asset-baker --table FILE --font FILE --out FOLDER [--jobs N]\n"
                         "  --table  the picture table (content/art/pictures.txt)\n"
                         "  --font   Quicksand Bold (.ttf)\n"
                         "  --out    folder for the baked files and embedded_assets.S\n");
}

} // namespace

// Exit codes tell a calling build step what went wrong: 2 for a bad command line, 1 when baking
// throws, 0 for success.
int main(int argc, char** argv)
{
    baker::BakeSettings settings;
    settings.jobs = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the word after the current option by advancing the loop's own `i`, so the loop
        // doesn't read that word as an option again. With "--out baked", `i` moves from "--out" to
        // "baked". A lambda can't return from main, hence the exit when no word is left.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "asset-baker: %s needs a value\n", arg.c_str());
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // The --jobs value goes through atoi, which gives 0 for text that is no number, and the
        // floor of 1 turns that into one job.
        if (arg == "--table")
            settings.pictureTable = value();
        else if (arg == "--font")
            settings.fontPath = value();
        else if (arg == "--out")
            settings.outFolder = value();
        else if (arg == "--jobs")
            settings.jobs = std::max(1, std::atoi(value().c_str()));
        else {
            std::fprintf(stderr, "asset-baker: unknown argument %s\n", arg.c_str());
            usage();
            return 2;
        }
    }
    if (settings.pictureTable.empty() || settings.fontPath.empty() || settings.outFolder.empty()) {
        usage();
        return 2;
    }
    try {
        baker::bake(settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset-baker: %s\n", e.what());
        return 1;
    }
    return 0;
}
