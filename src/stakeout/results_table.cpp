#include "stakeout/results_table.h"

#include <algorithm>
#include <cassert>

namespace quarvane {

// The rows of one block: each cell is a span of the block's characters.
// A text no longer than the one it replaces takes its place; a longer one
// goes after the last, and the block is packed again once more than half
// its characters belong to texts replaced since.
struct ResultsTable::Block {
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    std::array<Span, std::size_t(kBlockRows) * (kResultColumns + 1)> spans{};
    std::vector<char16_t> text;
    std::size_t replaced = 0;   // characters no span refers to

    static std::size_t at(int row, int column)
    {
        return std::size_t(row % kBlockRows) * (kResultColumns + 1) + std::size_t(column);
    }
    Span& span(int row, int column) { return spans[at(row, column)]; }
    const Span& span(int row, int column) const { return spans[at(row, column)]; }

    void pack()
    {
        std::vector<char16_t> packed;
        packed.reserve(text.size() - replaced);
        for (Span& s : spans) {
            const std::uint32_t offset = std::uint32_t(packed.size());
            packed.insert(packed.end(), text.begin() + s.offset, text.begin() + s.offset + s.size);
            s.offset = s.size == 0 ? 0 : offset;
        }
        text = std::move(packed);
        replaced = 0;
    }
};

ResultsTable::ResultsTable() = default;
ResultsTable::~ResultsTable() = default;
ResultsTable::ResultsTable(ResultsTable&&) noexcept = default;
ResultsTable& ResultsTable::operator=(ResultsTable&&) noexcept = default;

ResultsTable::ResultsTable(const ResultsTable& other) : usedRows_(other.usedRows_)
{
    for (int b = 0; b < kBlocks; ++b)
        if (other.blocks_[std::size_t(b)])
            blocks_[std::size_t(b)] = std::make_unique<Block>(*other.blocks_[std::size_t(b)]);
}

ResultsTable& ResultsTable::operator=(const ResultsTable& other)
{
    if (this != &other)
        *this = ResultsTable(other);
    return *this;
}

QStringView ResultsTable::view(int row, int column) const
{
    assert(row >= 0 && row <= kResultRows && column >= 0 && column <= kResultColumns);
    const Block* block = blocks_[std::size_t(row / kBlockRows)].get();
    if (!block)
        return {};
    const Block::Span& s = block->span(row, column);
    return QStringView(block->text.data() + s.offset, qsizetype(s.size));
}

void ResultsTable::put(int row, int column, QStringView text)
{
    assert(row >= 0 && row <= kResultRows && column >= 0 && column <= kResultColumns);
    usedRows_ = std::max(usedRows_, row);
    std::unique_ptr<Block>& slot = blocks_[std::size_t(row / kBlockRows)];
    if (!slot) {
        if (text.isEmpty())
            return;
        slot = std::make_unique<Block>();
        // Rows are mostly written in order and alike: the block before this
        // one tells how many characters this one will take, so they are
        // held in one allocation rather than grown into.
        const int b = row / kBlockRows;
        if (b > 0 && blocks_[std::size_t(b - 1)])
            slot->text.reserve(blocks_[std::size_t(b - 1)]->text.size());
    }
    Block& block = *slot;
    Block::Span& s = block.span(row, column);
    const auto size = std::uint32_t(text.size());
    const char16_t* from = text.utf16();
    // A text read from this very block is copied out before the block moves.
    std::vector<char16_t> own;
    if (!block.text.empty() && from >= block.text.data() && from < block.text.data() + block.text.size()) {
        own.assign(from, from + size);
        from = own.data();
    }
    if (size <= s.size) {
        std::copy(from, from + size, block.text.begin() + s.offset);
        block.replaced += s.size - size;
        s.size = size;
        if (size == 0)
            s.offset = 0;
        return;
    }
    block.replaced += s.size;
    if (block.replaced > 4096 && block.replaced > block.text.size() / 2)
        block.pack();
    s.offset = std::uint32_t(block.text.size());
    s.size = size;
    block.text.insert(block.text.end(), from, from + size);
}

void ResultsTable::clear(int lastColumn)
{
    // Column 0 goes too: a screen may keep a point's name there. Row 0 is
    // left as it is. Columns beyond lastColumn keep their text, so their
    // rows stay in use.
    bool rest = false;
    for (int b = 0; b < kBlocks; ++b) {
        std::unique_ptr<Block>& block = blocks_[std::size_t(b)];
        if (!block)
            continue;
        bool kept = false;
        for (std::size_t k = 0; k < block->spans.size(); ++k) {
            Block::Span& s = block->spans[k];
            const bool rowZero = b == 0 && k <= std::size_t(kResultColumns);
            if (!rowZero && int(k % (kResultColumns + 1)) <= lastColumn) {
                block->replaced += s.size;
                s = Block::Span{};
            } else if (s.size > 0) {
                kept = true;
                rest = rest || !rowZero;
            }
        }
        if (!kept)
            block.reset();
        else if (block->replaced > block->text.size() / 2)
            block->pack();
    }
    if (!rest)
        usedRows_ = 0;
}

} // namespace quarvane
