#pragma once

// The results table `jieguo`: 60001 rows by 11 columns of text (row 0
// unused; column 0 holds only the name a points file gave a measured
// point, which no table or report shows), shared by every computing screen. Each screen lays out
// its own rows; an empty first column of a group's first row marks the end
// of the recorded data.
//
// A full table holds 660011 short texts. They are kept packed, not as a
// QString each: the rows are stored in blocks of 1024, each block one run
// of UTF-16 characters with the place and length of every cell, and a
// block exists only once one of its rows is written. A cell is read as a
// QString (a copy) or as a view into the block; `jieguo(r, c) = text`
// writes it as before.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarvane {

inline constexpr int kResultRows = 60000;
inline constexpr int kResultColumns = 10;

class ResultsTable {
public:
    // A cell of a table that may be written: assigning a text stores it;
    // reading gives the cell's text as a QString would.
    class Cell {
    public:
        Cell(const Cell&) = default;
        Cell& operator=(QStringView text)
        {
            table_->put(row_, column_, text);
            return *this;
        }
        Cell& operator=(const QString& text) { return *this = QStringView(text); }
        Cell& operator=(const Cell& other) { return *this = other.view(); }

        QStringView view() const { return table_->view(row_, column_); }
        QString toString() const { return view().toString(); }
        operator QString() const { return toString(); }

        bool isEmpty() const { return view().isEmpty(); }
        qsizetype size() const { return view().size(); }
        QString trimmed() const { return view().trimmed().toString(); }
        QString mid(qsizetype position, qsizetype n = -1) const { return toString().mid(position, n); }
        double toDouble(bool* ok = nullptr) const { return view().toDouble(ok); }
        QByteArray toLatin1() const { return view().toLatin1(); }
        QByteArray toUtf8() const { return view().toUtf8(); }
        std::string toStdString() const { return toString().toStdString(); }

        friend bool operator==(const Cell& a, const Cell& b) { return a.view() == b.view(); }
        friend bool operator==(const Cell& a, QStringView b) { return a.view() == b; }
        friend bool operator==(const Cell& a, const QString& b) { return a.view() == QStringView(b); }
        friend bool operator==(const Cell& a, const char* b) { return a.view() == QString::fromUtf8(b); }
        friend bool operator!=(const Cell& a, const QString& b) { return !(a == b); }
        friend bool operator==(const QString& a, const Cell& b) { return b == a; }

    private:
        friend class ResultsTable;
        Cell(ResultsTable* table, int row, int column) : table_(table), row_(row), column_(column) {}
        ResultsTable* table_;
        int row_, column_;
    };

    ResultsTable();
    ResultsTable(const ResultsTable& other);
    ResultsTable& operator=(const ResultsTable& other);
    ResultsTable(ResultsTable&&) noexcept;
    ResultsTable& operator=(ResultsTable&&) noexcept;
    ~ResultsTable();

    Cell operator()(int row, int column) { return Cell(this, row, column); }
    // A copy of the cell, const so that writing through a const table does not compile.
    const QString operator()(int row, int column) const { return view(row, column).toString(); }

    // The cell's text in place: valid until the table is next written.
    QStringView view(int row, int column) const;
    void put(int row, int column, QStringView text);

    // Empties columns 0..lastColumn of rows 1..60000.
    void clear(int lastColumn);

    // Rows after this one are empty.
    int usedRows() const { return usedRows_; }

private:
    struct Block;
    static constexpr int kBlockRows = 1024;
    static constexpr int kBlocks = (kResultRows + 1 + kBlockRows - 1) / kBlockRows;

    std::array<std::unique_ptr<Block>, kBlocks> blocks_;
    int usedRows_ = 0;   // rows after it were never written since the last clear
};

} // namespace quarvane
