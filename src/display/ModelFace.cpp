/*
 * Keeps one constant row per model and hands out references to the rows, which stay valid until
 * the program ends.
 */
#include "display/ModelFace.h"

namespace quillet {

namespace {

using Layer = ModelFace::Layer;

// The faces table holds only a span over this array, so it needs static storage.
constexpr std::array<ModelFace::Text, 5> hp10cTexts{{
    {KeyCode::g, Layer::primary, "P/R"},
    {KeyCode::g, Layer::f, "MEM"},
    {KeyCode{32}, Layer::f, "BST"},
    {KeyCode::rollDown, Layer::f, "CLEAR PRGM"},
    {KeyCode::back, Layer::f, "CLEAR PREFIX"},
}};

// Row order matters, because ModelFace::of indexes by indexOf without comparing the row's id.
constexpr std::array<ModelFace, modelCount> faces{{
    {ModelId::hp10c, FacePalette::family(), hp10cTexts, std::nullopt},
    {ModelId::hp11c, FacePalette::family(), {}, std::nullopt},
    {ModelId::hp12c, FacePalette::warm(), {}, Layer::f},
    {ModelId::hp15c, FacePalette::family(), {}, std::nullopt},
    {ModelId::hp16c, FacePalette::family(), {}, std::nullopt},
}};
static_assert(hasOneRowPerModel(faces));

} // namespace

const ModelFace& ModelFace::of(ModelId model) {
    return faces[indexOf(model)];
}

} // namespace quillet
