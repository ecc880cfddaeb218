#pragma once

// Shared pieces of the picture recipes: the palette, the raised plate every button is made of,
// and the small icons. Only the recipe files include this.

#include "Paint.h"
#include "PictureSpec.h"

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
/// The spec's color option (or fallback) resolved through the palette.
Rgba specColour(const PictureSpec& spec, const std::string& fallback);

/// Geometry of a raised plate: a rounded face over a darker lip, with a soft shadow below.
struct PlateStyle {
    double margin = 4;     ///< transparent border left, right and top
    double lip = 8;        ///< height of the darker band under the face
    double bottom = 6;     ///< room under the lip for the shadow
    double radius = 22;
    bool pressed = false;  ///< pressed: the face sinks onto the lip and darkens
};

/// Draws a raised plate filling a w x h picture and returns its face.
Face raisedPlate(cairo_t* cr, int w, int h, Rgba colour, const PlateStyle& style);
/// Draws a flat rounded panel with a thin lighter rim (no lip) inset by margin.
Face flatPanel(cairo_t* cr, int w, int h, Rgba colour, double radius, double margin, double rim,
               bool shadow);

/// White label with a soft dark drop shadow, centred in the face, shrunk to fit.
void label(cairo_t* cr, const std::string& text, const Face& face, double size, Rgba colour);

/// Icons drawn in a box of the given size centred on (cx, cy), in one colour with details cut in
/// the `detail` colour.
enum class Icon { Bulb, Trophy, Gamepad, Envelope, Bubble, Chat, Podium, Clock, Padlock, Star,
                  Check, ArrowLeft, Person, Door };
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgba colour, Rgba detail);
/// The icon named by the table's icon= option; throws for an unknown name.
Icon iconByName(const std::string& name);

// Recipes: each draws a whole picture of spec.width x spec.height.
void recipeButton(cairo_t* cr, const PictureSpec& spec);
void recipeMenuButton(cairo_t* cr, const PictureSpec& spec);
void recipeHeader(cairo_t* cr, const PictureSpec& spec);
void recipeHintIcon(cairo_t* cr, const PictureSpec& spec);
void recipePointer(cairo_t* cr, const PictureSpec& spec);
void recipeDot(cairo_t* cr, const PictureSpec& spec);
void recipeToggle(cairo_t* cr, const PictureSpec& spec);
void recipeDialogFrame(cairo_t* cr, const PictureSpec& spec);
void recipeRibbon(cairo_t* cr, const PictureSpec& spec);
void recipeMakerLogo(cairo_t* cr, const PictureSpec& spec);
void recipeToast(cairo_t* cr, const PictureSpec& spec);
void recipeShare(cairo_t* cr, const PictureSpec& spec);
void recipeBackArrow(cairo_t* cr, const PictureSpec& spec);
void recipePanel(cairo_t* cr, const PictureSpec& spec);

void recipeSlot(cairo_t* cr, const PictureSpec& spec);
void recipeTileBase(cairo_t* cr, const PictureSpec& spec);
void recipeTileOverlay(cairo_t* cr, const PictureSpec& spec);
void recipeHalo(cairo_t* cr, const PictureSpec& spec);
void recipeVictoryBanner(cairo_t* cr, const PictureSpec& spec);
void recipeStatsPlate(cairo_t* cr, const PictureSpec& spec);
void recipeSpark(cairo_t* cr, const PictureSpec& spec);
void recipeTimer(cairo_t* cr, const PictureSpec& spec);
void recipeSetRow(cairo_t* cr, const PictureSpec& spec);
void recipeSetIcon(cairo_t* cr, const PictureSpec& spec);
void recipeStar(cairo_t* cr, const PictureSpec& spec);
void recipeFrameGlow(cairo_t* cr, const PictureSpec& spec);
void recipeWhite(cairo_t* cr, const PictureSpec& spec);
void recipeMoreGames(cairo_t* cr, const PictureSpec& spec);
void recipeGameIcon(cairo_t* cr, const PictureSpec& spec);
void recipeLevelButton(cairo_t* cr, const PictureSpec& spec);
void recipeBigLock(cairo_t* cr, const PictureSpec& spec);

void recipeLogo(cairo_t* cr, const PictureSpec& spec);
void recipeInset(cairo_t* cr, const PictureSpec& spec);
void recipeHeading(cairo_t* cr, const PictureSpec& spec);
void recipeCaption(cairo_t* cr, const PictureSpec& spec);
void recipeBoardScene(cairo_t* cr, const PictureSpec& spec);
void recipeHand(cairo_t* cr, const PictureSpec& spec);
void recipeBackground(cairo_t* cr, const PictureSpec& spec);

}  // namespace baker
