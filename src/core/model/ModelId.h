// The five models. Every layer that keeps facts about a model keeps them in one constant table
// indexed by this id and checks at compile time that each model has its row, in this order.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace quillet {

enum class ModelId { hp10c, hp11c, hp12c, hp15c, hp16c };

inline constexpr std::size_t modelCount = 5;

// The model shown when nothing, or an unknown id, is stored.
inline constexpr ModelId defaultModel = ModelId::hp11c;

constexpr std::size_t indexOf(ModelId model) {
    return static_cast<std::size_t>(model);
}

// Whether row i of a table belongs to model i, for every row: the tables' compile-time check.
template <typename Row, std::size_t Count>
constexpr bool hasOneRowPerModel(const std::array<Row, Count>& table) {
    if (Count != modelCount) {
        return false;
    }
    for (std::size_t i = 0; i < Count; ++i) {
        if (indexOf(table[i].model) != i) {
            return false;
        }
    }
    return true;
}

// One value per model in table order, each made by make(model): how a table of rows becomes
// the values the rows describe.
template <typename Make>
auto perModel(Make make) {
    return [&]<std::size_t... index>(std::index_sequence<index...>) {
        return std::array{make(static_cast<ModelId>(index))...};
    }
    (std::make_index_sequence<modelCount>{});
}

} // namespace quillet
