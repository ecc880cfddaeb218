// What raises the display's change mark: a window run draws a frame only when it moved.

#include "platform/display/ChangeMark.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include "DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace display;

namespace {

// Runs a table of single edits against a fresh display tree and checks whether the change count
// moves for each one. Scene builds the tree: a stage, a layer in it, and a quad, an image and a
// text field in the layer, with a spare quad left outside. A Case pairs an edit with the expected
// answer and a label for the failure message. The count is read through a static call and shared
// between scenes, so the loop compares it before and after the edit and never expects a particular
// value.
struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
    std::shared_ptr<Quad> quad = std::make_shared<Quad>(10, 10, 0x123456);
    std::shared_ptr<Image> image = std::make_shared<Image>(displaytest::solidTexture(4, 4));
    std::shared_ptr<TextField> text = std::make_shared<TextField>(100, 20, "12", "", 20, 0xFFFFFF);
    std::shared_ptr<Quad> spare = std::make_shared<Quad>(5, 5);

    Scene()
    {
        stage->addChild(layer);
        // The order of adding fixes the indices that the table uses: the quad is child 0, the
        // image 1 and the text 2.
        layer->addChild(quad);
        layer->addChild(image);
        layer->addChild(text);
    }
};

struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool raises;
};

TEST(ChangeMark, EveryChangeToWhatIsDrawnRaisesItAndSettingTheSameValueDoesNot)
{
    // Rows that expect no change repeat a starting value: x 0, colour 0x123456, text "12", no
    // clip. Changing such a default in Scene turns the row into a real edit.
    const Case cases[] = {
        {"x", [](Scene& s) { s.quad->setX(3); }, true},
        {"same x", [](Scene& s) { s.quad->setX(0); }, false},
        {"position", [](Scene& s) { s.layer->setPosition(0, 7); }, true},
        {"same position", [](Scene& s) { s.layer->setPosition(0, 0); }, false},
        {"scale", [](Scene& s) { s.quad->setScale(2); }, true},
        {"rotation", [](Scene& s) { s.quad->setRotation(0.5f); }, true},
        {"pivot", [](Scene& s) { s.quad->setPivotY(1); }, true},
        {"alpha", [](Scene& s) { s.quad->setAlpha(0.5f); }, true},
        {"alpha held at 1", [](Scene& s) { s.quad->setAlpha(3); }, false},
        {"hidden", [](Scene& s) { s.quad->setVisible(false); }, true},
        {"still shown", [](Scene& s) { s.quad->setVisible(true); }, false},
        {"blend mode", [](Scene& s) { s.quad->setBlendMode(BlendMode::Add); }, true},
        {"glow", [](Scene& s) { s.quad->setFilter(GlowFilter{}); }, true},
        {"colour", [](Scene& s) { s.quad->setColor(0xFF0000); }, true},
        {"same colour", [](Scene& s) { s.quad->setColor(0x123456); }, false},
        {"corner",
         [](Scene& s) {
             // The quad spans 0 to 10 on both axes, so (12, 12) differs from wherever a corner
             // started.
             s.quad->setVertexPosition(3, {12, 12});
         },
         true},
        {"corner alpha", [](Scene& s) { s.quad->setVertexAlpha(0, 0.2f); }, true},
        {"child added", [](Scene& s) { s.layer->addChild(s.spare); }, true},
        {"child removed", [](Scene& s) { s.quad->removeFromParent(); }, true},
        {"children swapped", [](Scene& s) { s.layer->swapChildrenAt(0, 1); }, true},
        {"child moved to its own place", [](Scene& s) { s.layer->setChildIndex(s.quad.get(), 0); }, false},
        {"clip",
         [](Scene& s) {
             s.layer->setClipRect(Rectangle{0, 0, 5, 5});
         },
         true},
        {"no clip again", [](Scene& s) { s.layer->setClipRect(std::nullopt); }, false},
        {"flattened", [](Scene& s) { s.layer->flatten(); }, true},
        {"texture", [](Scene& s) { s.image->setTexture(displaytest::solidTexture(8, 8)); }, true},
        {"pixels uploaded", [](Scene& s) { s.image->texture()->upload(displaytest::solidPixels(4, 4, 0xFF00FF00)); },
         true},
        {"text", [](Scene& s) { s.text->setText("13"); }, true},
        {"same text", [](Scene& s) { s.text->setText("12"); }, false},
        {"text colour", [](Scene& s) { s.text->setColor(0x00FF00); }, true},
        {"touchability", [](Scene& s) { s.quad->setTouchable(false); }, false},
        {"name", [](Scene& s) { s.quad->setName("q"); }, false},
    };
    for (const Case& c : cases) {
        // A new scene per row keeps edits apart: after "x" the quad would stand at 3, and "same x"
        // would then really move it back to 0.
        Scene scene;
        // Taken after the scene is built, because adding children raises the count as well.
        const auto before = ChangeMark::count();
        c.change(scene);
        // Tests for a difference, not a step of one, so an edit may raise the count several times.
        EXPECT_EQ(ChangeMark::count() != before, c.raises) << c.what;
    }
}

} // namespace
