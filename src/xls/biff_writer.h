#pragma once

// Writing the records of a BIFF8 Workbook stream: a record is a 16-bit
// identifier, a 16-bit length and at most 8224 bytes of data, little-endian.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <vector>

namespace quarvane {

// The records the writer itself spells.
inline constexpr quint16 kXlsBof = 0x0809;
inline constexpr quint16 kXlsEof = 0x000A;
inline constexpr quint16 kXlsSst = 0x00FC;
inline constexpr quint16 kXlsContinue = 0x003C;
inline constexpr quint16 kXlsExtSst = 0x00FF;
inline constexpr quint16 kXlsNumber = 0x0203;

// The data of one record is at most this long; longer content goes on in
// Continue records.
inline constexpr qsizetype kXlsMaxRecordData = 8224;

// Whether a text goes in one byte a character (all below 0x100) rather
// than as UTF-16.
inline bool xlsFitsInOneByte(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

// A Workbook stream being written: records are opened, filled and closed,
// and the length in the header is patched on close.
//
// The buffer starts with `room` bytes left for whatever goes before the
// stream (the compound file's header); positions count from after them.
class BiffWriter {
public:
    // The buffer is `capacity` bytes from the start, and grows past that
    // only if the caller's estimate was short: the cell table is written a
    // few bytes at a time, and a plain append costs more than the copying.
    BiffWriter(qsizetype room, qsizetype capacity) : base_(room), size_(room)
    {
        data_.resize(std::max(capacity, room + 64));
    }

    qsizetype position() const { return size_ - base_; }
    // Room left in the open record.
    qsizetype room() const { return kXlsMaxRecordData - (size_ - recordStart_ - 4); }
    // Offset in the open record, counting its 4-byte header.
    qsizetype offsetInRecord() const { return size_ - recordStart_; }

    void begin(quint16 id)
    {
        recordStart_ = size_;
        u16(id);
        u16(0);
    }
    void end() { qToLittleEndian(quint16(size_ - recordStart_ - 4), data_.data() + recordStart_ + 2); }
    // A record of one 16-bit value, the commonest kind among the settings.
    void record16(quint16 id, quint16 value)
    {
        begin(id);
        u16(value);
        end();
    }

    void u8(quint8 value) { *take(1) = char(value); }
    void u16(quint16 value) { qToLittleEndian(value, take(2)); }
    void u32(quint32 value) { qToLittleEndian(value, take(4)); }
    void f64(double value) { u64(std::bit_cast<quint64>(value)); }
    void u64(quint64 value) { qToLittleEndian(value, take(8)); }
    void patchU32(qsizetype at, quint32 value) { qToLittleEndian(value, data_.data() + base_ + at); }

    // A whole cell record of 10 (LabelSst, RK) or 14 (Number) bytes of data.
    void cell(quint16 id, quint16 row, quint16 column, quint16 xf, quint32 value)
    {
        char* out = take(14);
        qToLittleEndian(id, out);
        qToLittleEndian(quint16(10), out + 2);
        qToLittleEndian(row, out + 4);
        qToLittleEndian(column, out + 6);
        qToLittleEndian(xf, out + 8);
        qToLittleEndian(value, out + 10);
    }
    void numberCell(quint16 row, quint16 column, quint16 xf, double value)
    {
        char* out = take(18);
        qToLittleEndian(kXlsNumber, out);
        qToLittleEndian(quint16(14), out + 2);
        qToLittleEndian(row, out + 4);
        qToLittleEndian(column, out + 6);
        qToLittleEndian(xf, out + 8);
        qToLittleEndian(std::bit_cast<quint64>(value), out + 10);
    }

    // Characters, one byte each (all below 0x100) or UTF-16LE.
    void chars(const QChar* text, qsizetype count, bool wide)
    {
        char* out = take(wide ? 2 * count : count);
        if (wide) {
            for (qsizetype i = 0; i < count; ++i)
                qToLittleEndian(text[i].unicode(), out + 2 * i);
        } else {
            for (qsizetype i = 0; i < count; ++i)
                out[i] = char(text[i].unicode());
        }
    }
    // A string with a one-byte length (sheet and font names).
    void shortString(const QString& text)
    {
        const bool wide = !xlsFitsInOneByte(text);
        u8(quint8(text.size()));
        u8(wide ? 1 : 0);
        chars(text.constData(), text.size(), wide);
    }
    // A string with a two-byte length (format strings, the writer's name).
    void longString(const QString& text)
    {
        const bool wide = !xlsFitsInOneByte(text);
        u16(quint16(text.size()));
        u8(wide ? 1 : 0);
        chars(text.constData(), text.size(), wide);
    }

    void bof(quint16 substreamType)
    {
        begin(kXlsBof);
        u16(0x0600); // BIFF8
        u16(substreamType);
        u16(0x0DBB); // build and year of the application that wrote the file
        u16(0x07CC);
        u32(0);      // file history flags
        u32(0x0006); // lowest BIFF version that can read the file
        end();
    }
    void eof()
    {
        begin(kXlsEof);
        end();
    }

    // The buffer, room included.
    QByteArray result()
    {
        data_.resize(size_);
        return std::move(data_);
    }

private:
    // `count` bytes to write at the end.
    char* take(qsizetype count)
    {
        if (size_ + count > data_.size())
            data_.resize(std::max(2 * data_.size(), size_ + count));
        char* out = data_.data() + size_;
        size_ += count;
        return out;
    }

    qsizetype base_;
    qsizetype size_;
    QByteArray data_;
    qsizetype recordStart_ = 0;
};

// The shared string table of the given strings, whose cells are
// `references` in all: SST with its Continue records, then ExtSST.
void writeSharedStrings(BiffWriter& w, const std::vector<const QString*>& strings, quint32 references);

} // namespace quarvane
