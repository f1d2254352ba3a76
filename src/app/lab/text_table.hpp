#pragma once
// Plain-text tables whose columns widen to their longest cell, so long numbers never run into
// their neighbours.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace orrery::lab {

struct TextColumn {
    std::string header;
    std::size_t width;     // the least width
    bool left = false;     // left-aligned; the others are right-aligned
    const char* gap = "";  // written before the column
};

using TextRow = std::vector<std::string>;

// Each column's width: its least, or its longest cell (header included). A right-aligned
// column keeps a space before its longest cell. Rows may have fewer cells than columns.
std::vector<std::size_t> ColumnWidths(const std::vector<TextColumn>& columns,
                                      const std::vector<TextRow>& rows);
// One row; a left-aligned last column is not padded.
void WriteTextRow(std::ostream& out, const std::vector<TextColumn>& columns,
                  const std::vector<std::size_t>& widths, const TextRow& cells);
// The header and every row.
void WriteTextTable(std::ostream& out, const std::vector<TextColumn>& columns,
                    const std::vector<TextRow>& rows);

}  // namespace orrery::lab
