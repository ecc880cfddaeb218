/*
 * Turns one picture table entry into a painted Picture, choosing the drawing function by the
 * entry's recipe name. The lookup comes first, then the recipe paints through a temporary cairo
 * context on the new picture's surface, and cairo's status decides whether the picture is
 * returned. An unknown name, a std::exception from the recipe or a cairo error reaches the caller
 * as std::runtime_error.
 */
#include "Recipes.h"

#include "RecipeKit.h"

#include <map>
#include <stdexcept>
#include <string>

namespace baker {

namespace {

using RecipeFn = void (*)(cairo_t*, const PictureEntry&);

const std::map<std::string, RecipeFn>& recipes()
{
    // Built on the first call and shared afterwards, so the iterators that drawPicture compares
    // from two calls belong to the same map. Keys match exactly, including case.
    static const std::map<std::string, RecipeFn> table = {
        {"button", recipeButton},
        {"menubutton", recipeMenuButton},
        {"header", recipeHeader},
        {"hinticon", recipeHintIcon},
        {"pointer", recipePointer},
        {"dot", recipeDot},
        {"toggle", recipeToggle},
        {"dialogframe", recipeDialogFrame},
        {"ribbon", recipeRibbon},
        {"makerlogo", recipeMakerLogo},
        {"toast", recipeToast},
        {"share", recipeShare},
        {"backarrow", recipeBackArrow},
        {"panel", recipePanel},
        {"slot", recipeSlot},
        {"tilebase", recipeTileBase},
        {"tileoverlay", recipeTileOverlay},
        {"halo", recipeHalo},
        {"victorybanner", recipeVictoryBanner},
        {"statsplate", recipeStatsPlate},
        {"spark", recipeSpark},
        {"timer", recipeTimer},
        {"setrow", recipeSetRow},
        {"seticon", recipeSetIcon},
        {"star", recipeStar},
        {"frameglow", recipeFrameGlow},
        {"white", recipeWhite},
        {"moregames", recipeMoreGames},
        {"gameicon", recipeGameIcon},
        {"levelbutton", recipeLevelButton},
        {"biglock", recipeBigLock},
        {"logo", recipeLogo},
        {"inset", recipeInset},
        {"heading", recipeHeading},
        {"caption", recipeCaption},
        {"boardscene", recipeBoardScene},
        {"hand", recipeHand},
        {"background", recipeBackground},
    };
    return table;
}

} // namespace

Picture drawPicture(const PictureEntry& entry)
{
    auto it = recipes().find(entry.recipe);
    if (it == recipes().end()) {
        throw std::runtime_error("picture table line " + std::to_string(entry.line) + ": " + entry.name +
                                 " uses the unknown recipe '" + entry.recipe + "'");
    }
    Picture picture(entry.width, entry.height);
    cairo_t* cr = cairo_create(picture.surface());
    try {
        it->second(cr, entry);
    } catch (const std::exception& e) {
        // The context is a plain C handle with no destructor, so it must be released before the
        // throw leaves this function.
        cairo_destroy(cr);
        throw std::runtime_error("picture table line " + std::to_string(entry.line) + ": " + entry.name + ": " +
                                 e.what());
    }
    // Cairo's drawing calls return no error; the context remembers the first one, so a single
    // check after the recipe is enough. Read it before cairo_destroy, which may free the context.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(entry.name + ": drawing failed: " + cairo_status_to_string(status));
    }
    picture.flush();
    return picture;
}

} // namespace baker
