#include "text/fields.h"

namespace quarvane {

QString padField(const QString& text, int width)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= width)
        return trimmed;
    return trimmed + QString(width - trimmed.size(), u' ');
}

QString shownText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.size() <= kShownTextLength)
        return trimmed.toString();
    qsizetype cut = kShownTextLength - 1;
    if (trimmed[cut - 1].isHighSurrogate())
        --cut;
    return trimmed.left(cut).toString() + QStringLiteral("…");
}

bool fitsField(const QString& text, int width)
{
    return text.trimmed().size() <= width;
}

QString recordField(QStringView line, int field)
{
    const qsizetype start = qsizetype(field - 1) * kFieldWidth;
    if (start >= line.size())
        return QString();
    QStringView cell = line.mid(start, kFieldWidth);
    qsizetype end = cell.size();
    while (end > 0 && cell[end - 1] == u' ')
        --end;
    return cell.left(end).toString();
}

QStringList recordFields(QStringView line, int fieldCount)
{
    QStringList fields;
    fields.reserve(fieldCount);
    for (int j = 1; j <= fieldCount; ++j)
        fields.append(recordField(line, j));
    return fields;
}

QString recordLine(const QStringList& fields)
{
    QString line;
    line.reserve(fields.size() * kFieldWidth);
    for (const QString& f : fields)
        line += padField(f);
    return line;
}

int displayWidth(QStringView text)
{
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    if (QtPrivate::isAscii(text))   // a column a character
        return int(n);
    int columns = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(c[i]) && i + 1 < n && QChar::isLowSurrogate(c[i + 1])) {
            columns += 2;
            ++i;
            continue;
        }
        columns += c[i] < 0x80 ? 1 : 2;
    }
    return columns;
}

QString padDisplay(const QString& text, int columns)
{
    const int width = displayWidth(text);
    if (width >= columns)
        return text;
    return text + QString(columns - width, u' ');
}

} // namespace quarvane
