// The game's list of embedded files: exactly the pack's names, each holding its baked bytes.

#include "EmbeddedAssets.h"
#include "PackFiles.h"

#include <gtest/gtest.h>

#include <set>

using namespace packtest;

TEST(EmbeddedAssets, ListsExactlyThePacksNamesWithTheirBakedBytes)
{
    // A set merges equal names, so a smaller size than the list's reveals a name listed twice.
    std::set<std::string_view> expected(EmbeddedAssets::NAMES.begin(), EmbeddedAssets::NAMES.end());
    ASSERT_EQ(expected.size(), EmbeddedAssets::NAMES.size()) << "a name is listed twice";
    std::set<std::string_view> listed;
    // Checks files() towards the name list: insert reports a repeated file, count a file whose
    // name is not expected.
    for (const auto& file : EmbeddedAssets::files()) {
        EXPECT_TRUE(listed.insert(file.name).second) << file.name << " twice";
        EXPECT_TRUE(expected.count(file.name)) << file.name << " is not an embedded asset";
    }
    // The loop cannot notice a name that has no file; comparing the whole sets does.
    EXPECT_EQ(listed, expected);

    for (std::string_view name : EmbeddedAssets::NAMES) {
        const assets::EmbeddedFile* file = EmbeddedAssets::find(name);
        ASSERT_NE(file, nullptr) << name;
        // The next statement copies eight bytes, so a shorter file has to stop the test here.
        ASSERT_GT(file->bytes.size(), 8u) << name;
        std::string head(file->bytes.begin(), file->bytes.begin() + 8);
        // The embedded name has no extension, so the leading bytes decide which baked file to
        // compare with. rfind with position 0 tests for a prefix without searching further on.
        std::string extension = head.rfind("\x89PNG", 0) == 0 ? ".png"
                                : head.rfind("OggS", 0) == 0  ? ".ogg"
                                : head.rfind("<?xml", 0) == 0 ? ".xml"
                                                              : "";
        ASSERT_FALSE(extension.empty()) << name << " is neither PNG, OGG nor XML";
        std::vector<unsigned char> onDisk = readBytes(bakedPath(std::string(name) + extension));
        // Given both ends of both ranges, std::equal also returns false when the lengths differ,
        // so a truncated copy is caught.
        EXPECT_TRUE(std::equal(onDisk.begin(), onDisk.end(), file->bytes.begin(), file->bytes.end()))
            << name << " differs from the baked file";
    }
    // An unknown name yields a null pointer, which the checks further down rely on to show that a
    // picture has no file.
    EXPECT_EQ(EmbeddedAssets::find("NoSuchAsset"), nullptr);
}

TEST(EmbeddedAssets, KindsMatchWhatTheAssetManagerExpects)
{
    struct Case {
        std::string_view name;
        const char* magic;
    };
    // Pairs a sample of names with the signature of the kind each must hold: a picture, a
    // descriptor or a sound. A name bound to the wrong kind of file fails here even if its bytes
    // match that file.
    const Case cases[] = {
        {EmbeddedAssets::UI_Layer, "\x89PNG"},     {EmbeddedAssets::Game_AtlasXML, "<?xml"},
        {EmbeddedAssets::Splash_Layer, "\x89PNG"}, {EmbeddedAssets::Panel_AtlasXML, "<?xml"},
        {EmbeddedAssets::Panel_Layer, "\x89PNG"},  {EmbeddedAssets::Background_Layer2_14, "\x89PNG"},
        {EmbeddedAssets::FontXml, "<?xml"},        {EmbeddedAssets::Music_Set2, "OggS"},
        {EmbeddedAssets::SFX_Incorrect, "OggS"},   {EmbeddedAssets::CollisionEffectConfig, "<?xml"},
    };
    for (const auto& c : cases) {
        const assets::EmbeddedFile* file = EmbeddedAssets::find(c.name);
        ASSERT_NE(file, nullptr) << c.name;
        std::string_view magic(c.magic);
        // The view below spans as many bytes as the signature has, so the file must hold at least
        // that many.
        ASSERT_GE(file->bytes.size(), magic.size());
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(file->bytes.data()), magic.size()), magic) << c.name;
    }
    // The atlas descriptors name their pictures, which the asset manager pairs them with.
    // The pictures drawn together are regions of the splash and panel pages, no files of their own.
    std::set<std::string> onPages;
    // Each descriptor's imagePath must be its picture's name plus .png, for example UI_Layer.png
    // for UI_Layer.
    for (auto [descriptor, picture] : {std::pair{EmbeddedAssets::UI_AtlasXML, EmbeddedAssets::UI_Layer},
                                       std::pair{EmbeddedAssets::Game_AtlasXML, EmbeddedAssets::Game_Layer},
                                       std::pair{EmbeddedAssets::Splash_AtlasXML, EmbeddedAssets::Splash_Layer},
                                       std::pair{EmbeddedAssets::Panel_AtlasXML, EmbeddedAssets::Panel_Layer}}) {
        const assets::EmbeddedFile* file = EmbeddedAssets::find(descriptor);
        ASSERT_NE(file, nullptr);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(file->bytes.data(), file->bytes.size()));
        EXPECT_EQ(doc.child("TextureAtlas").attribute("imagePath").as_string(), std::string(picture) + ".png");
        // Region names are gathered from the splash and panel pages alone, since PAGE_PICTURES is
        // checked against those two.
        if (picture == EmbeddedAssets::Splash_Layer || picture == EmbeddedAssets::Panel_Layer)
            for (pugi::xml_node region : doc.child("TextureAtlas").children("SubTexture"))
                onPages.insert(region.attribute("name").as_string());
    }
    // Both halves matter: the picture must be a region of one of the two pages, and it must not be
    // embedded a second time under its own name.
    for (std::string_view name : EmbeddedAssets::PAGE_PICTURES) {
        EXPECT_EQ(onPages.count(std::string(name)), 1u) << name;
        EXPECT_EQ(EmbeddedAssets::find(name), nullptr) << name << " is a file of its own";
    }
}
