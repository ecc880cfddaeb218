#include "Baker.h"

#include "AtlasPacker.h"
#include "Audio.h"
#include "ContactSheet.h"
#include "FontBaker.h"
#include "PackWriter.h"
#include "Paint.h"
#include "Parallel.h"
#include "PictureEntry.h"
#include "Recipes.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace baker {

namespace {

// The two pictures that live in both atlases; the game always looks them up by atlas.
const std::set<std::string> SHARED_NAMES = {"MenuHintIcon", "MenuBackArrow"};
constexpr int ATLAS_SIZE = 2048;
constexpr int BLEED = 2;
// Every shared page holds a small opaque white square under this name, so that plain colour
// quads can be drawn from the page and stay in its batch. Its centre stays white under bilinear
// filtering at any scale down to a quarter.
const std::string WHITE_SQUARE = "WhiteSquare";
constexpr int WHITE_SQUARE_SIZE = 8;

Picture whiteSquare()
{
    Picture square(WHITE_SQUARE_SIZE, WHITE_SQUARE_SIZE);
    cairo_t* cr = cairo_create(square.surface());
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    square.flush();
    return square;
}

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

void checkNames(const std::vector<PictureEntry>& entries)
{
    std::map<std::string, int> count;
    for (const auto& entry : entries) {
        if (entry.destination != Destination::Background)
            ++count[entry.name];
        // Single pictures are looked up before the atlases, so even a shared name may not be one.
        if (SHARED_NAMES.count(entry.name) && entry.destination != Destination::UiAtlas &&
            entry.destination != Destination::GameAtlas) {
            throw std::runtime_error(entry.name + " may only be an atlas region");
        }
    }
    if (count.count(WHITE_SQUARE))
        throw std::runtime_error(WHITE_SQUARE + " is the baker's own region of every page; pick another name");
    for (const auto& [name, n] : count) {
        if (n > 1 && !SHARED_NAMES.count(name)) {
            throw std::runtime_error(name + " is in the picture table " + std::to_string(n) +
                                     " times; only MenuHintIcon and MenuBackArrow may be in both atlases");
        }
    }
}

bool samePixels(const Picture& a, const Picture& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

std::string backgroundDescriptor(int tile)
{
    std::string t = std::to_string(tile);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas>\n"
           "  <SubTexture name=\"Background_Layer1\" x=\"0\" y=\"0\" width=\"" +
           t + "\" height=\"" + t +
           "\"/>\n"
           "  <SubTexture name=\"Background_Layer2\" x=\"" +
           t + "\" y=\"0\" width=\"" + t + "\" height=\"" + t +
           "\"/>\n"
           "</TextureAtlas>\n";
}

// A small burst of sparks that fade from white to warm yellow.
const char* COLLISION_EFFECT = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<particleEffect texture=\"collisionTexture\" maxParticles=\"24\" emissionRate=\"80\">\n"
                               "  <lifespan value=\"0.35\" variance=\"0.1\"/>\n"
                               "  <speed value=\"140\" variance=\"60\"/>\n"
                               "  <angle value=\"0\" variance=\"180\"/>\n"
                               "  <scale start=\"0.6\" end=\"0.1\"/>\n"
                               "  <color start=\"FFFFFF\" startAlpha=\"1\" end=\"FFE870\" endAlpha=\"0\"/>\n"
                               "</particleEffect>\n";

uint32_t serialOf(const std::string& name)
{
    uint32_t h = 2166136261u; // FNV-1a: a stable stream serial per track
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

} // namespace

void bake(const BakeSettings& settings)
{
    std::vector<PictureEntry> entries = readPictureTable(settings.pictureTable);
    checkNames(entries);
    Typeface::open(settings.fontPath);
    struct CloseTypeface {
        ~CloseTypeface() { Typeface::close(); }
    } closeTypeface;

    // Stage 1: every picture, the font and every sound, each on its own.
    std::vector<std::optional<Picture>> pictures(entries.size());
    std::optional<BakedFont> font;
    std::vector<std::string> soundNames = musicNames();
    for (const auto& n : effectNames())
        soundNames.push_back(n);
    std::vector<std::vector<unsigned char>> sounds(soundNames.size());
    std::vector<std::function<void()>> tasks;
    for (size_t i = 0; i < soundNames.size(); ++i) {
        // Music first: the longest tasks start earliest.
        tasks.push_back([&, i] {
            bool music = i < musicNames().size();
            Clip clip = music ? composeMusic(soundNames[i]) : synthesiseEffect(soundNames[i]);
            sounds[i] = encodeOggVorbis(clip, music ? 0.25f : 0.4f, serialOf(soundNames[i]));
        });
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].recipe == "font") {
            tasks.push_back([&, i] {
                FontSettings fs;
                fs.fontPath = settings.fontPath;
                fs.region = entries[i].name;
                font.emplace(bakeFont(fs, entries[i].width, entries[i].height));
            });
        } else {
            tasks.push_back([&, i] { pictures[i].emplace(drawPicture(entries[i])); });
        }
    }
    runParallel(tasks, settings.jobs);

    // The back arrow must look the same whichever atlas the level pages take it from.
    const Picture* arrowCopy = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name != "MenuBackArrow" || !pictures[i])
            continue;
        if (arrowCopy && !samePixels(*arrowCopy, *pictures[i])) {
            throw std::runtime_error("the two MenuBackArrow pictures differ");
        }
        arrowCopy = &*pictures[i];
    }

    // Stage 2: pack the atlases and encode every PNG.
    auto pictureOf = [&](size_t i) -> const Picture* {
        return entries[i].recipe == "font" ? &font->sheet : &*pictures[i];
    };
    const Picture white = whiteSquare();
    std::vector<AtlasEntry> ui, game, splash, panel;
    for (size_t i = 0; i < entries.size(); ++i) {
        switch (entries[i].destination) {
        case Destination::UiAtlas:
            ui.push_back({entries[i].name, pictureOf(i)});
            break;
        case Destination::GameAtlas:
            game.push_back({entries[i].name, pictureOf(i)});
            break;
        case Destination::SplashAtlas:
            splash.push_back({entries[i].name, pictureOf(i)});
            break;
        case Destination::PanelAtlas:
            panel.push_back({entries[i].name, pictureOf(i)});
            break;
        case Destination::Single:
        case Destination::Background:
            break;
        }
    }
    // Both atlases share one page: the header, the dialogs and the listings draw from the two
    // together, and one texture lets the renderer keep them in one batch. Each atlas keeps its own
    // picture file, byte for byte the shared page, which the asset manager loads once. The page's
    // white square is listed with the Game_Layer regions.
    std::optional<PackedAtlas> page;
    std::string uiDescriptor, gameDescriptor;
    std::vector<unsigned char> pagePng;
    std::vector<std::vector<unsigned char>> singlePngs(entries.size());
    std::optional<Picture> sheet;
    tasks.clear();
    tasks.push_back([&] {
        std::vector<AtlasEntry> both = ui;
        both.insert(both.end(), game.begin(), game.end());
        both.push_back({WHITE_SQUARE, &white});
        page.emplace(packAtlas("UI_Layer and Game_Layer", both, ATLAS_SIZE, BLEED));
        std::vector<Placement> uiRegions(page->placements.begin(), page->placements.begin() + ui.size());
        std::vector<Placement> gameRegions(page->placements.begin() + ui.size(), page->placements.end());
        uiDescriptor = atlasDescriptor("UI_Layer.png", uiRegions);
        gameDescriptor = atlasDescriptor("Game_Layer.png", gameRegions);
        pagePng = page->image.png();
    });
    // The splash pictures and the panel pictures are each drawn together, so each group is a page
    // of its own, no larger than it needs to be: the splash page is let go after the splash, the
    // panel page is uploaded only when a help, tutorial or hint picture is first shown.
    struct SmallPage {
        std::string name;
        const std::vector<AtlasEntry>* pictures;
        std::string descriptor;
        std::vector<unsigned char> png;
    };
    std::vector<SmallPage> smallPages = {{"Splash_Layer", &splash, {}, {}}, {"Panel_Layer", &panel, {}, {}}};
    for (SmallPage& small : smallPages) {
        if (small.pictures->empty())
            continue;
        tasks.push_back([&small, &white] {
            std::vector<AtlasEntry> pictures = *small.pictures;
            pictures.push_back({WHITE_SQUARE, &white});
            PackedAtlas packed = packSmallestAtlas(small.name, pictures, ATLAS_SIZE, BLEED);
            small.descriptor = packed.descriptor;
            small.png = packed.image.png();
        });
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        Destination d = entries[i].destination;
        if (d == Destination::Single || d == Destination::Background) {
            tasks.push_back([&, i] { singlePngs[i] = pictures[i]->png(); });
        }
    }
    std::vector<unsigned char> sheetPng;
    tasks.push_back([&] {
        std::vector<SheetItem> items;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Destination d = entries[i].destination;
            std::string where = d == Destination::UiAtlas       ? " (UI)"
                                : d == Destination::GameAtlas   ? " (Game)"
                                : d == Destination::SplashAtlas ? " (Splash)"
                                : d == Destination::PanelAtlas  ? " (Panel)"
                                                                : "";
            items.push_back({entries[i].name + where, pictureOf(i)});
        }
        sheetPng = drawContactSheet(items, 10, 240).png();
    });
    runParallel(tasks, settings.jobs);

    // Stage 3: write the pack in a fixed order.
    PackWriter writer(settings.outFolder);
    writer.add("UI_Layer", "UI_Layer.png", pagePng);
    writer.add("UI_AtlasXML", "UI_AtlasXML.xml", bytesOf(uiDescriptor));
    writer.add("Game_Layer", "Game_Layer.png", pagePng);
    writer.add("Game_AtlasXML", "Game_AtlasXML.xml", bytesOf(gameDescriptor));
    for (const SmallPage& small : smallPages) {
        if (small.png.empty())
            continue;
        const std::string stem = small.name.substr(0, small.name.find("_Layer"));
        writer.add(small.name, small.name + ".png", small.png);
        writer.add(stem + "_AtlasXML", stem + "_AtlasXML.xml", bytesOf(small.descriptor));
    }
    if (!font) {
        throw std::runtime_error("the picture table has no font region");
    }
    writer.add("FontXml", "FontXml.xml", bytesOf(font->descriptor));
    int tile = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].destination == Destination::Background) {
            if (tile != 0 && tile != entries[i].height) {
                throw std::runtime_error("every background picture must have the same tile size");
            }
            tile = entries[i].height;
            if (entries[i].width != 2 * tile) {
                throw std::runtime_error(entries[i].name + " must be twice as wide as high");
            }
        }
    }
    writer.add("Background2_AtlasXML", "Background2_AtlasXML.xml", bytesOf(backgroundDescriptor(tile)));
    writer.add("CollisionEffectConfig", "CollisionEffectConfig.xml", bytesOf(COLLISION_EFFECT));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!singlePngs[i].empty())
            writer.add(entries[i].name, entries[i].name + ".png", singlePngs[i]);
    }
    for (size_t i = 0; i < soundNames.size(); ++i) {
        writer.add(soundNames[i], soundNames[i] + ".ogg", sounds[i]);
    }
    writer.writeLoose("contact-sheet.png", sheetPng);
    writer.finish("embedded_assets.S");
}

} // namespace baker
