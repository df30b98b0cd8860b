// Tables with one row for each value of their enum: a table given fewer or
// more rows than its enum has values does not compile.
#pragma once

#include <array>
#include <cstddef>

template <typename Row, std::size_t count, std::size_t given>
constexpr std::array<Row, count> one_row_each(const Row (&rows)[given])
{
    static_assert(given == count, "one row for each value of the table's enum");
    std::array<Row, count> table{};
    for (std::size_t i = 0; i < count; ++i) table[i] = rows[i];
    return table;
}
