#pragma once

#include "look/overlay/SingleLayer.h"

#include <QImage>

/// The pictures of one overlay.
struct TextureImages {
    QImage color;
    QImage alpha; ///< Null for a texture that covers everything.
    QImage thumbnailSource;
};

/// One built-in overlay.
struct TextureRecipe {
    const char* baseName; ///< Presets refer to it: never rename one.
    const char* name;
    const char* category;
    std::function<TextureImages()> make;
    float opacity = 1;
    AutoRotateMode autoRotateMode = AutoRotateMode::Automatic;
};

std::vector<TextureRecipe> BorderRecipes();
std::vector<TextureRecipe> DustRecipes();
std::vector<TextureRecipe> LightLeakRecipes();
