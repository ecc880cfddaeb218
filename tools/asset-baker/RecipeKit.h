#pragma once

// Shared pieces of the picture recipes: the palette, the raised plate every button is made of,
// and the small icons. Only the recipe files include this.

#include "Paint.h"
#include "PictureEntry.h"

#include <cairo.h>

#include <string>

namespace baker {

/// The face of a drawn plate, where labels and icons go.
struct Face {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

/// Named colours of the look; the table's color= option takes these names or #RRGGBB.
Rgba paletteColour(const std::string& name);
/// The entry's color option (or fallback) resolved through the palette.
Rgba entryColour(const PictureEntry& entry, const std::string& fallback);

/// Geometry of a raised plate: a rounded face over a darker lip, with a soft shadow below.
struct PlateStyle {
    double margin = 4; ///< transparent border left, right and top
    double lip = 8;    ///< height of the darker band under the face
    double bottom = 6; ///< room under the lip for the shadow
    double radius = 22;
    bool pressed = false; ///< pressed: the face sinks onto the lip and darkens
};

/// Draws a raised plate filling a w x h picture and returns its face.
Face raisedPlate(cairo_t* cr, int w, int h, Rgba colour, const PlateStyle& style);
/// Draws a flat rounded panel with a thin lighter rim (no lip) inset by margin.
Face flatPanel(cairo_t* cr, int w, int h, Rgba colour, double radius, double margin, double rim, bool shadow);

/// White label with a soft dark drop shadow, centred in the face, shrunk to fit.
void label(cairo_t* cr, const std::string& text, const Face& face, double size, Rgba colour);

/// Icons drawn in a box of the given size centred on (cx, cy), in one colour with details cut in
/// the `detail` colour.
enum class Icon {
    Bulb,
    Trophy,
    Gamepad,
    Envelope,
    Bubble,
    Chat,
    Podium,
    Clock,
    Padlock,
    Star,
    Check,
    ArrowLeft,
    Person,
    Door
};
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgba colour, Rgba detail);
/// The icon named by the table's icon= option; throws for an unknown name.
Icon iconByName(const std::string& name);

// Recipes: each draws a whole picture of entry.width x entry.height.
void recipeButton(cairo_t* cr, const PictureEntry& entry);
void recipeMenuButton(cairo_t* cr, const PictureEntry& entry);
void recipeHeader(cairo_t* cr, const PictureEntry& entry);
void recipeHintIcon(cairo_t* cr, const PictureEntry& entry);
void recipePointer(cairo_t* cr, const PictureEntry& entry);
void recipeDot(cairo_t* cr, const PictureEntry& entry);
void recipeToggle(cairo_t* cr, const PictureEntry& entry);
void recipeDialogFrame(cairo_t* cr, const PictureEntry& entry);
void recipeRibbon(cairo_t* cr, const PictureEntry& entry);
void recipeMakerLogo(cairo_t* cr, const PictureEntry& entry);
void recipeToast(cairo_t* cr, const PictureEntry& entry);
void recipeShare(cairo_t* cr, const PictureEntry& entry);
void recipeBackArrow(cairo_t* cr, const PictureEntry& entry);
void recipePanel(cairo_t* cr, const PictureEntry& entry);

void recipeSlot(cairo_t* cr, const PictureEntry& entry);
void recipeTileBase(cairo_t* cr, const PictureEntry& entry);
void recipeTileOverlay(cairo_t* cr, const PictureEntry& entry);
void recipeHalo(cairo_t* cr, const PictureEntry& entry);
void recipeVictoryBanner(cairo_t* cr, const PictureEntry& entry);
void recipeStatsPlate(cairo_t* cr, const PictureEntry& entry);
void recipeSpark(cairo_t* cr, const PictureEntry& entry);
void recipeTimer(cairo_t* cr, const PictureEntry& entry);
void recipeSetRow(cairo_t* cr, const PictureEntry& entry);
void recipeSetIcon(cairo_t* cr, const PictureEntry& entry);
void recipeStar(cairo_t* cr, const PictureEntry& entry);
void recipeFrameGlow(cairo_t* cr, const PictureEntry& entry);
void recipeWhite(cairo_t* cr, const PictureEntry& entry);
void recipeMoreGames(cairo_t* cr, const PictureEntry& entry);
void recipeGameIcon(cairo_t* cr, const PictureEntry& entry);
void recipeLevelButton(cairo_t* cr, const PictureEntry& entry);
void recipeBigLock(cairo_t* cr, const PictureEntry& entry);

void recipeLogo(cairo_t* cr, const PictureEntry& entry);
void recipeInset(cairo_t* cr, const PictureEntry& entry);
void recipeHeading(cairo_t* cr, const PictureEntry& entry);
void recipeCaption(cairo_t* cr, const PictureEntry& entry);
void recipeBoardScene(cairo_t* cr, const PictureEntry& entry);
void recipeHand(cairo_t* cr, const PictureEntry& entry);
void recipeBackground(cairo_t* cr, const PictureEntry& entry);

} // namespace baker
