#include "xls/biff_writer.h"

namespace quarvane {

// The shared string table: SST followed by Continue records as it grows
// past a record. A string's 3-byte header (length and option flags) never
// splits; when its characters do, the Continue record begins with the
// option flags byte again. A UTF-16 surrogate pair is kept in one record,
// since readers decode each part on its own. Also writes ExtSST, which
// marks where every dsst-th string begins.
void writeSharedStrings(BiffWriter& w, const std::vector<const QString*>& strings, quint32 references)
{
    const quint32 unique = quint32(strings.size());
    const quint32 perBucket = std::max<quint32>(unique / 128 + 1, 8);
    std::vector<std::pair<quint32, quint16>> buckets; // stream position, offset in its record
    buckets.reserve(unique / perBucket + 1);

    w.begin(kXlsSst);
    w.u32(references);
    w.u32(unique);
    for (quint32 index = 0; index < unique; ++index) {
        const QString& text = *strings[index];
        const bool wide = !xlsFitsInOneByte(text);
        const qsizetype charSize = wide ? 2 : 1;
        // The header and at least a first character (two units for a pair).
        if (w.room() < 3 + 2 * charSize) {
            w.end();
            w.begin(kXlsContinue);
        }
        if (index % perBucket == 0)
            buckets.emplace_back(quint32(w.position()), quint16(w.offsetInRecord()));
        w.u16(quint16(text.size()));
        w.u8(wide ? 1 : 0);
        qsizetype done = 0;
        for (;;) {
            qsizetype take = std::min(w.room() / charSize, text.size() - done);
            if (done + take < text.size() && take > 1 && text.at(done + take - 1).isHighSurrogate())
                --take;
            w.chars(text.constData() + done, take, wide);
            done += take;
            if (done == text.size())
                break;
            w.end();
            w.begin(kXlsContinue);
            w.u8(wide ? 1 : 0);
        }
    }
    w.end();

    w.begin(kXlsExtSst);
    w.u16(quint16(perBucket));
    for (const auto& [position, offset] : buckets) {
        w.u32(position);
        w.u16(offset);
        w.u16(0);
    }
    w.end();
}

} // namespace quarvane
