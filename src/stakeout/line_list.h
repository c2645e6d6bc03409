#pragma once

// The lines of the list panel `List1`: the route list, the table list or a
// report of up to 60001 lines. A report line is 60 to 140 characters,
// nearly all of them digits and blanks, so the lines are kept packed, not
// as a QString each: a line whose characters all fit in one byte (Latin-1)
// takes a byte a character, any other line two. The lines are stored in
// chunks of 1024; a copy shares the chunks and a change copies only the
// chunk it touches, so the window's view holds the same lines as the
// screen's state at the cost of one chunk per change.
//
// It reads like a QStringList: a line is read as a QString (a copy).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quarvane {

class LineList {
public:
    LineList() = default;
    LineList(const QStringList& lines);   // NOLINT: a list of lines is one
    LineList(std::initializer_list<QString> lines);

    qsizetype size() const { return size_; }
    qsizetype count() const { return size_; }
    qsizetype length() const { return size_; }
    bool isEmpty() const { return size_ == 0; }

    // A copy of the line, const so that `List1[i] = text` does not compile
    // as a write that goes nowhere: replace() writes a line.
    const QString operator[](qsizetype i) const { return at(i); }
    const QString at(qsizetype i) const;
    const QString first() const { return at(0); }
    const QString last() const { return at(size_ - 1); }
    // Whether line i is empty, without reading it.
    bool lineEmpty(qsizetype i) const;

    void append(QStringView line);
    void append(const QString& line) { append(QStringView(line)); }
    void append(const QStringList& lines);
    // Replaces line i (0 <= i < size()).
    void replace(qsizetype i, QStringView line);
    void replace(qsizetype i, const QString& line) { replace(i, QStringView(line)); }
    void removeLast();
    void clear();
    // Kept for the callers of a list's reserve: chunks are made as lines come.
    void reserve(qsizetype) {}

    qsizetype indexOf(const QString& line, qsizetype from = 0) const;
    qsizetype lastIndexOf(const QString& line) const;
    bool contains(const QString& line) const { return indexOf(line) >= 0; }
    QStringList mid(qsizetype position, qsizetype n = -1) const;
    QStringList toStringList() const { return mid(0); }

    // Whether the first other.size() lines of this list are other's lines.
    bool startsWith(const LineList& other) const;

    friend bool operator==(const LineList& a, const LineList& b)
    {
        return a.size_ == b.size_ && a.startsWith(b);
    }
    friend bool operator!=(const LineList& a, const LineList& b) { return !(a == b); }
    friend bool operator==(const LineList& a, const QStringList& b) { return a == LineList(b); }
    friend bool operator==(const QStringList& a, const LineList& b) { return LineList(a) == b; }

    // Reading the lines in order: for (const QString& line : list).
    class const_iterator {
    public:
        using value_type = QString;
        using difference_type = qsizetype;
        const_iterator(const LineList* list, qsizetype i) : list_(list), i_(i) {}
        QString operator*() const { return list_->at(i_); }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }
        bool operator!=(const const_iterator& other) const { return i_ != other.i_; }

    private:
        const LineList* list_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    struct Chunk;
    static constexpr qsizetype kChunkLines = 1024;

    Chunk& writable(qsizetype chunk);

    std::vector<std::shared_ptr<Chunk>> chunks_;
    qsizetype size_ = 0;
};

} // namespace quarvane
