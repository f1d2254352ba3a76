/*
 * Lays out text tables in two passes: first each column's width is measured over the header and
 * every row, then each line is padded to those widths. All cells must therefore be in memory
 * before the first line is written. Lengths count bytes, not displayed characters.
 */
#include "app/lab/text_table.hpp"

#include <algorithm>

namespace orrery::lab {

std::vector<std::size_t> ColumnWidths(const std::vector<TextColumn>& columns,
                                      const std::vector<TextRow>& rows) {
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::size_t longest = columns[c].header.size();
        for (const TextRow& row : rows) {
            if (c < row.size()) longest = std::max(longest, row[c].size());
        }
        // The extra one is the space kept before a right-aligned column's longest cell: with a
        // least width of 6 and a longest cell of 8, it gets 9, a left-aligned one 8.
        widths.push_back(std::max(columns[c].width, longest + (columns[c].left ? 0 : 1)));
    }
    return widths;
}

void WriteTextRow(std::ostream& out, const std::vector<TextColumn>& columns,
                  const std::vector<std::size_t>& widths, const TextRow& cells) {
    for (std::size_t c = 0; c < columns.size() && c < cells.size(); ++c) {
        const std::string& cell = cells[c];
        // Sizes are unsigned, so without the test a cell longer than its width would wrap to a
        // huge padding; it is written whole instead.
        std::string padding(widths[c] > cell.size() ? widths[c] - cell.size() : 0, ' ');
        bool last = c + 1 == columns.size();
        out << columns[c].gap;
        if (columns[c].left) {
            out << cell << (last ? "" : padding);
        } else {
            out << padding << cell;
        }
    }
    out << '\n';
}

void WriteTextTable(std::ostream& out, const std::vector<TextColumn>& columns,
                    const std::vector<TextRow>& rows) {
    std::vector<std::size_t> widths = ColumnWidths(columns, rows);
    TextRow header;
    for (const TextColumn& column : columns)
        header.push_back(column.header);
    WriteTextRow(out, columns, widths, header);
    for (const TextRow& row : rows)
        WriteTextRow(out, columns, widths, row);
}

}  // namespace orrery::lab
