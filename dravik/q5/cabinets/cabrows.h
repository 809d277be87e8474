// A cabinet family's classes made from one table of rows (each with its class name, and for the
// families that list a plain article, its lookup name, size text and key kind). A class slot
// takes a plain function, so the function that needs its row is made once for each row.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "dravik/q5/cabinets/cabarticle.h"

typedef void (*DravikQ5RefPartsFn)(Snapper* part, Snapper* owner, ItemList* list);

template <const auto& Rows, size_t... I> constexpr auto DravikQ5RowNames(std::index_sequence<I...>)
{
    return std::array<const char*, sizeof...(I)> {Rows[I].name...};
}
// The rows' class names in their order.
template <const auto& Rows> constexpr auto DravikQ5RowNames()
{
    return DravikQ5RowNames<Rows>(std::make_index_sequence<std::size(Rows)>());
}

// The row's article, looked up by its lookup name with its key kind.
template <const auto& Rows, size_t I>
void DravikQ5RowArticle(Snapper* part, Snapper* owner, ItemList* list)
{
    DravikQ5AddCabinetArticle(part, owner, list, Rows[I].lookupName, Rows[I].sizeText,
                              Rows[I].keyKind);
}
template <const auto& Rows, size_t... I>
constexpr auto DravikQ5RowArticles(std::index_sequence<I...>)
{
    return std::array<DravikQ5RefPartsFn, sizeof...(I)> {&DravikQ5RowArticle<Rows, I>...};
}
// Each row's parts function: its article.
template <const auto& Rows> constexpr auto DravikQ5RowArticles()
{
    return DravikQ5RowArticles<Rows>(std::make_index_sequence<std::size(Rows)>());
}
