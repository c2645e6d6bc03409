#include "stakeout/line_list.h"

#include <QStringAlgorithms>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quarvane {

// Up to 1024 lines: their characters one after another, and where each
// line lies. A replaced line's old characters stay until more than half
// the characters are such leftovers; then the chunk is packed.
struct LineList::Chunk {
    struct Line {
        std::uint32_t offset = 0;   // in bytes
        std::uint32_t size = 0;     // in characters
        bool wide = false;          // two bytes a character (UTF-16), else Latin-1
    };
    std::vector<Line> lines;
    std::vector<char> bytes;
    std::size_t leftover = 0;       // bytes no line refers to

    static std::size_t byteSize(const Line& l) { return std::size_t(l.size) * (l.wide ? 2 : 1); }

    QString text(const Line& l) const
    {
        const char* at = bytes.data() + l.offset;
        if (!l.wide)
            return QString::fromLatin1(at, qsizetype(l.size));
        QString out(qsizetype(l.size), Qt::Uninitialized);
        std::memcpy(out.data(), at, byteSize(l));
        return out;
    }

    bool equals(const Line& l, QStringView s) const
    {
        if (qsizetype(l.size) != s.size())
            return false;
        const char* at = bytes.data() + l.offset;
        if (l.wide)
            return std::memcmp(at, s.utf16(), byteSize(l)) == 0;
        return QLatin1StringView(at, qsizetype(l.size)) == s;
    }

    Line store(QStringView s)
    {
        Line l;
        const char16_t* from = s.utf16();
        const std::size_t n = std::size_t(s.size());
        l.size = std::uint32_t(n);
        l.wide = !QtPrivate::isLatin1(s);
        l.offset = std::uint32_t(bytes.size());
        if (bytes.capacity() == 0)   // a chunk of lines like this one, in one allocation
            bytes.reserve(std::min<std::size_t>(std::size_t(kChunkLines) * (byteSize(l) + 1), 1 << 18));
        bytes.resize(bytes.size() + byteSize(l));
        char* to = bytes.data() + l.offset;
        if (l.wide)
            std::memcpy(to, from, byteSize(l));
        else
            for (std::size_t i = 0; i < n; ++i)
                to[i] = char(from[i]);
        return l;
    }

    void replace(std::size_t k, QStringView s)
    {
        if (equals(lines[k], s))   // the header written again with every point
            return;
        leftover += byteSize(lines[k]);
        lines[k] = Line{};
        if (leftover > 4096 && leftover > bytes.size() / 2)
            pack();
        lines[k] = store(s);
    }

    void pack()
    {
        std::vector<char> packed;
        packed.reserve(bytes.size() - leftover);
        for (Line& l : lines) {
            const std::uint32_t offset = std::uint32_t(packed.size());
            packed.insert(packed.end(), bytes.begin() + l.offset, bytes.begin() + l.offset + byteSize(l));
            l.offset = offset;
        }
        bytes = std::move(packed);
        leftover = 0;
    }
};

LineList::LineList(const QStringList& lines)
{
    append(lines);
}

LineList::LineList(std::initializer_list<QString> lines)
{
    for (const QString& line : lines)
        append(line);
}

const QString LineList::at(qsizetype i) const
{
    assert(i >= 0 && i < size_);
    const Chunk& c = *chunks_[std::size_t(i / kChunkLines)];
    return c.text(c.lines[std::size_t(i % kChunkLines)]);
}

bool LineList::lineEmpty(qsizetype i) const
{
    assert(i >= 0 && i < size_);
    return chunks_[std::size_t(i / kChunkLines)]->lines[std::size_t(i % kChunkLines)].size == 0;
}

LineList::Chunk& LineList::writable(qsizetype chunk)
{
    std::shared_ptr<Chunk>& c = chunks_[std::size_t(chunk)];
    if (c.use_count() > 1)
        c = std::make_shared<Chunk>(*c);
    return *c;
}

void LineList::append(QStringView line)
{
    if (size_ % kChunkLines == 0) {
        chunks_.push_back(std::make_shared<Chunk>());
        chunks_.back()->lines.reserve(std::size_t(kChunkLines));
    }
    Chunk& c = writable(qsizetype(chunks_.size()) - 1);
    c.lines.push_back(c.store(line));
    ++size_;
}

void LineList::append(const QStringList& lines)
{
    for (const QString& line : lines)
        append(line);
}

void LineList::replace(qsizetype i, QStringView line)
{
    assert(i >= 0 && i < size_);
    writable(i / kChunkLines).replace(std::size_t(i % kChunkLines), line);
}

void LineList::removeLast()
{
    assert(size_ > 0);
    --size_;
    if (size_ % kChunkLines == 0) {
        chunks_.pop_back();
        return;
    }
    Chunk& c = writable(size_ / kChunkLines);
    c.leftover += Chunk::byteSize(c.lines.back());
    c.lines.pop_back();
}

void LineList::clear()
{
    chunks_.clear();
    size_ = 0;
}

qsizetype LineList::indexOf(const QString& line, qsizetype from) const
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < size_; ++i) {
        const Chunk& c = *chunks_[std::size_t(i / kChunkLines)];
        if (c.equals(c.lines[std::size_t(i % kChunkLines)], line))
            return i;
    }
    return -1;
}

qsizetype LineList::lastIndexOf(const QString& line) const
{
    for (qsizetype i = size_ - 1; i >= 0; --i) {
        const Chunk& c = *chunks_[std::size_t(i / kChunkLines)];
        if (c.equals(c.lines[std::size_t(i % kChunkLines)], line))
            return i;
    }
    return -1;
}

QStringList LineList::mid(qsizetype position, qsizetype n) const
{
    QStringList out;
    const qsizetype from = std::clamp<qsizetype>(position, 0, size_);
    const qsizetype to = n < 0 ? size_ : std::clamp<qsizetype>(position + n, from, size_);
    out.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        out.append(at(i));
    return out;
}

bool LineList::startsWith(const LineList& other) const
{
    if (other.size_ > size_)
        return false;
    for (qsizetype i = 0; i < other.size_; ++i) {
        const std::size_t chunk = std::size_t(i / kChunkLines);
        // A chunk both lists share holds the same lines: skip what is left of it.
        if (chunks_[chunk] == other.chunks_[chunk]) {
            i = std::min<qsizetype>(other.size_, qsizetype(chunk + 1) * kChunkLines) - 1;
            continue;
        }
        const Chunk& a = *chunks_[chunk];
        const Chunk& b = *other.chunks_[chunk];
        const Chunk::Line& la = a.lines[std::size_t(i % kChunkLines)];
        const Chunk::Line& lb = b.lines[std::size_t(i % kChunkLines)];
        if (la.size != lb.size)
            return false;
        if (la.wide == lb.wide) {
            if (std::memcmp(a.bytes.data() + la.offset, b.bytes.data() + lb.offset, Chunk::byteSize(la)) != 0)
                return false;
        } else if (a.text(la) != b.text(lb)) {
            return false;
        }
    }
    return true;
}

} // namespace quarvane
