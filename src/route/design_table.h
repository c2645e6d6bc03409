#pragma once

// The four design tables of a route. Each is a fixed table of text cells,
// rows 0 to 600 by columns 0 to N; row r holds the r-th record of the
// route's file and column j its field j; row 0 and column 0 are never used.
// A cell keeps its text as typed; its number is taken where it is read.

#include <QString>
#include <QStringList>
#include <array>
#include <cassert>
#include <memory>
#include <vector>

namespace quarvane {

class StationEquations;

inline constexpr int kMaxRecords = 600;

// The four design tables, and the station equations (Dl), a fifth table of
// the same file format that the editors and the table list treat like the
// others but that is no DesignTable: it is read into StationEquations.
enum class TableKind { Pin, Shu, Cho, Lbp, Dl };

struct TableKindInfo {
    TableKind kind;
    int fieldCount;        // N: 16, 8, 9, 47
    QString extension;     // ".pin", ".shu", ".cho", ".lbp"
    QString templateName;  // "ooo.dat", "sss.dat", "ccc.dat", "kkk.dat" in temp/
    QString title;         // "平曲线参数", ... as the table list and messages name it
    QStringList captions;  // field captions 1..N (index 0 is field 1)
};

const TableKindInfo& tableInfo(TableKind kind);
// The four design tables.
inline constexpr TableKind kAllKinds[] = {TableKind::Pin, TableKind::Shu, TableKind::Cho, TableKind::Lbp};
// The tables of the table list and the editors, in the list's order.
inline constexpr TableKind kListedKinds[] = {TableKind::Pin, TableKind::Shu, TableKind::Cho, TableKind::Lbp,
                                             TableKind::Dl};

class DesignTable {
public:
    // What a reader works out from the cells once and keeps with the table
    // (the engine's rows of numbers): dropped whenever a cell may change,
    // so it always belongs to the texts the table holds now.
    class Derived {
    public:
        virtual ~Derived() = default;
    };

    explicit DesignTable(TableKind kind);

    TableKind kind() const { return kind_; }
    const TableKindInfo& info() const { return tableInfo(kind_); }
    int fieldCount() const { return columns_ - 1; }

    // Cell (row, column), row 0..600, column 0..N. Writing access drops
    // what was derived from the cells.
    QString& operator()(int row, int column);
    const QString& operator()(int row, int column) const;

    // Rows after this one have not been written since the table was made
    // or emptied, so they are empty: scans over all 600 rows stop here.
    int usedRows() const { return usedRows_; }

    // Number of record rows the table was filled with.
    int records() const { return records_; }
    void setRecords(int records) { records_ = records; }

    // Empties every cell.
    void clear();

    // Writes `text` into the empty cells of columns 1 to N of a row. The
    // cells read as 0 before and after, so what was derived stays.
    void fillEmptyCells(int row, const QString& text);

    // What the reader `key` derived from the cells as they are, or nothing.
    // A few readers keep their data at a time (ZCX and the foot search that
    // calls it); `key` is any address of the reader's own.
    Derived* derived(const void* key) const
    {
        for (const DerivedSlot::Entry& e : derived_.entries)
            if (e.key == key)
                return e.data.get();
        return nullptr;
    }
    // Keeps `data` until a cell may change.
    void keepDerived(const void* key, std::unique_ptr<Derived> data) const
    {
        DerivedSlot::Entry* slot = &derived_.entries[0];
        for (DerivedSlot::Entry& e : derived_.entries)
            if (e.key == key || e.key == nullptr) {
                slot = &e;
                break;
            }
        slot->data = std::move(data);
        slot->key = key;
    }

    // The value of a cell of the horizontal, vertical or superelevation
    // table: empty reads as 0; any other text that is not a number throws a
    // UserError naming the table, the row and the field.
    double number(int row, int column) const
    {
        const std::size_t i = index(row, column);
        const Reading& r = readings_[i];
        if (r.number && fresh(r, i))
            return r.numberValue;
        return readNumber(row, column);
    }

    // The value of a subgrade-table cell: the number at the start of its
    // text, 0 when it does not begin with a number.
    double leadingNumber(int row, int column) const
    {
        const std::size_t i = index(row, column);
        const Reading& r = readings_[i];
        if (r.leading && fresh(r, i))
            return r.leadingValue;
        return readLeadingNumber(row, column);
    }

    // The degrees of a packed ddd.mmss angle cell (number() rules).
    double packedDegrees(int row, int column) const;

    // "平曲线参数第3行“第一缓和曲线长”" for messages.
    QString cellName(int row, int column) const;

    // The station equations of the table's route, set when its station
    // cells were read into continuous distance; none without equations.
    void setEquations(std::shared_ptr<const StationEquations> equations) { equations_ = std::move(equations); }
    // A station (continuous distance) as a message names it: as the design
    // documents print it when the route has equations, else plain decimal.
    QString stationText(double station) const;

private:
    // Numbers read from a cell are kept beside it and used again while the
    // cell still holds the same text: the engine reads the same cells many
    // thousand times for one batch or file.
    struct Reading {
        QString text;   // the cell text the values were read from (shared, not copied)
        bool number = false, leading = false, packed = false, valid = false;
        double numberValue = 0, leadingValue = 0, packedValue = 0;
    };
    Reading& reading(int row, int column) const;
    double readNumber(int row, int column) const;
    double readLeadingNumber(int row, int column) const;
    // The reading keeps a reference to the text it read, so while that text
    // lives its characters cannot move: the same address is the same text.
    bool fresh(const Reading& r, std::size_t i) const
    {
        return r.text.constData() == cells_[i].constData() && r.text.size() == cells_[i].size();
    }
    std::size_t index(int row, int column) const
    {
        assert(row >= 0 && row <= kMaxRecords && column >= 0 && column < columns_);
        return std::size_t(row) * std::size_t(columns_) + std::size_t(column);
    }

    TableKind kind_;
    int columns_;
    int records_ = 0;
    int usedRows_ = 0;
    std::vector<QString> cells_;
    mutable std::vector<Reading> readings_;

    // A copy of a table derives anew; a moved table keeps what it derived.
    struct DerivedSlot {
        struct Entry {
            std::unique_ptr<Derived> data;
            const void* key = nullptr;
        };
        std::array<Entry, 3> entries;
        DerivedSlot() = default;
        DerivedSlot(const DerivedSlot&) {}
        DerivedSlot(DerivedSlot&&) noexcept = default;
        DerivedSlot& operator=(const DerivedSlot&) { drop(); return *this; }
        DerivedSlot& operator=(DerivedSlot&&) noexcept = default;
        void drop()
        {
            for (Entry& e : entries) {
                e.data.reset();
                e.key = nullptr;
            }
        }
    };
    mutable DerivedSlot derived_;
    std::shared_ptr<const StationEquations> equations_;
};

// The number of records of a table file's lines (caption first): empty
// lines after the last record are no records. Throws UserError naming the
// file (`shownName`) when there is no caption line (`fileKind` says what
// the file should have been, "线路参数文件"), an empty line between records
// (it would cut `tableName`, "参数表", short where it stands) or more than
// kMaxRecords records.
int tableRecordCount(const QStringList& lines, const QString& shownName, const QString& fileKind,
                     const QString& tableName);

} // namespace quarvane
