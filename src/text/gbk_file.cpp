#include "text/gbk_file.h"

#include "text/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace quarvane {

bool encodableInGbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(text);
    return encoder.isValid() && !encoder.hasError();
}

QString shownPath(const QString& path)
{
    // The application directory is the nearest folder above the path that
    // holds both temp/ and 线路参数/, as every installation does.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString dir = QFileInfo(absolute).path();
    for (;;) {
        if (QFileInfo(dir + QStringLiteral("/temp")).isDir() && QFileInfo(dir + QStringLiteral("/线路参数")).isDir())
            return QDir::toNativeSeparators(QDir(dir).relativeFilePath(absolute));
        const QString up = QFileInfo(dir).path();
        if (up == dir)
            return QDir::toNativeSeparators(path);
        dir = up;
    }
}

namespace {

const QString kFolderNotFile = QStringLiteral("那是一个文件夹，不是文件。");

UserError tooLarge(const QString& shownName, qint64 size)
{
    return UserError(QStringLiteral("无法读取文件“%1”：它有%2 MB，超过了可读取的上限%3 MB。")
                         .arg(shownName, QString::number(double(size) / (1 << 20), 'f', 1))
                         .arg(kMaxReadBytes >> 20));
}

} // namespace

QByteArray readFileWhole(const QString& path)
{
    const QFileInfo info(path);
    auto fail = [&](const QString& reason) {
        throw UserError(QStringLiteral("无法读取文件“%1”：%2").arg(shownPath(path), reason));
    };
    if (!info.exists())
        throw UserError(QStringLiteral("文件“%1”不存在。").arg(shownPath(path)));
    if (info.isDir())
        fail(kFolderNotFile);
    // A device or a pipe may never end.
    if (!info.isFile())
        fail(QStringLiteral("那是设备或管道，不是普通文件。"));
    if (info.size() > kMaxReadBytes)
        throw tooLarge(shownPath(path), info.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(info.isReadable() ? QStringLiteral("系统拒绝打开它，它可能正被其他程序独占使用。")
                               : QStringLiteral("没有读取它的权限。"));
    // A file that grows while it is read is still cut off at the limit.
    const QByteArray bytes = file.read(kMaxReadBytes + 1);
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("读取中途出错，磁盘或网络连接可能有故障。"));
    if (bytes.size() > kMaxReadBytes)
        throw tooLarge(shownPath(path), bytes.size());
    return bytes;
}

namespace {

// Why a file could not be written, judged from the place itself first and
// from the kind of failure after.
QString writeFailureReason(const QString& path, QFileDevice::FileError error)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return QStringLiteral("文件夹“%1”不存在。").arg(shownPath(folder.absoluteFilePath()));
    if (!folder.isDir())
        return QStringLiteral("“%1”不是文件夹。").arg(shownPath(folder.absoluteFilePath()));
    if (info.exists() && !info.isWritable())
        return QStringLiteral("文件是只读的。");
    if (!folder.isWritable())
        return QStringLiteral("没有在文件夹“%1”中写入的权限。").arg(shownPath(folder.absoluteFilePath()));
    switch (error) {
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("磁盘已满或文件大小超出限制。");
    case QFileDevice::RenameError:
        return QStringLiteral("无法用新内容替换原文件，原文件可能正被其他程序使用。");
    default:
        return QStringLiteral("系统拒绝写入，文件或文件夹可能正被其他程序使用。");
    }
}

} // namespace

QStringList readGbkLines(const QString& path)
{
    return decodeGbkLines(readFileWhole(path), shownPath(path));
}

QString decodeGbkText(const QByteArray& bytes, const QString& shownName)
{
    if (bytes.size() > kMaxReadBytes)
        throw tooLarge(shownName, bytes.size());
    if (bytes.contains('\0'))
        throw UserError(QStringLiteral("文件“%1”不是文本文件。").arg(shownName));
    // Bytes below 0x80 are the same characters in GBK as in ASCII: a file
    // of numbers and Latin names needs no table look-up.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder("GBK");
    QString text = decoder.decode(bytes);
    // Qt's ICU-backed decoder gives an empty text without an error for an
    // input of 512 MiB or more (its output size overflows an int); the
    // limit above keeps inputs far below that, and this keeps an empty
    // result from passing as an empty file.
    if (decoder.hasError() || (text.isEmpty() && !bytes.isEmpty()))
        throw UserError(QStringLiteral("文件“%1”不是GBK编码的文本文件。").arg(shownName));
    return text;
}

namespace {

// The lines of a text: CR LF, LF and CR alone each end a line; the line end
// after the last line makes no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(all.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        lines.append(all.mid(start).toString());
    return lines;
}

} // namespace

QStringList decodeGbkLines(const QByteArray& bytes, const QString& shownName)
{
    // ASCII text without a NUL (a points file of numbers and Latin names)
    // is the same characters in GBK: its lines are taken from the bytes,
    // without the whole text as characters in between.
    const bool ascii = bytes.size() <= kMaxReadBytes
        && std::all_of(bytes.begin(), bytes.end(), [](char b) { return b != 0 && static_cast<unsigned char>(b) < 0x80; });
    if (!ascii)
        return splitLines(decodeGbkText(bytes, shownName));
    // Line ends as splitLines takes them.
    QStringList lines;
    const char* all = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = all[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(QString::fromLatin1(all + start, i - start));
        if (c == '\r' && i + 1 < n && all[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(QString::fromLatin1(all + start, n - start));
    return lines;
}

QStringList decodeMarkedOrGbkLines(const QByteArray& bytes, const QString& shownName)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (!marked || *marked == QStringConverter::Latin1 || *marked == QStringConverter::System)
        return decodeGbkLines(bytes, shownName);
    if (bytes.size() > kMaxReadBytes)
        return decodeGbkLines(bytes, shownName);   // refused for its size
    QStringDecoder decoder(*marked);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw UserError(QStringLiteral("文件“%1”以%2的标记开头，内容却不是%2编码的文本。")
                            .arg(shownName, QString::fromLatin1(QStringConverter::nameForEncoding(*marked))));
    if (text.contains(QChar(0)))
        throw UserError(QStringLiteral("文件“%1”不是文本文件。").arg(shownName));
    return splitLines(text);
}

void writeGbkLines(const QString& path, const QStringList& lines)
{
    QStringEncoder encoder("GBK");
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    if (encoder.hasError())
        throw UserError(QStringLiteral("文件“%1”未保存：内容含有GBK编码无法表示的字符。").arg(shownPath(path)));
    writeFileWhole(path, bytes);
}

void writeFileWhole(const QString& path, const QByteArray& bytes)
{
    auto refuse = [&](const QString& reason) {
        throw UserError(QStringLiteral("无法写入文件“%1”：%2").arg(shownPath(path), reason));
    };
    // A save replaces a regular file only. A folder, a device or a pipe in
    // its place (a link leading to one included) stays what it is.
    const QFileInfo target(path);
    if (target.isDir())
        refuse(kFolderNotFile);
    if (target.exists() && !target.isFile())
        refuse(QStringLiteral("那是设备或管道，不是普通文件，保存不能替换它。"));

    QSaveFile file(path);
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        refuse(reason);
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(writeFailureReason(path, file.error()));
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(QStringLiteral("磁盘已满或文件大小超出限制。"));
    if (file.size() != bytes.size())
        fail(QStringLiteral("只写入了%1字节中的%2字节，磁盘可能已满。").arg(bytes.size()).arg(file.size()));
    if (!file.commit())
        refuse(writeFailureReason(path, file.error()));
}

void copyFileWhole(const QString& source, const QString& target)
{
    writeFileWhole(target, readFileWhole(source));
}

void appendUtf8(QByteArray& out, QStringView line)
{
    const char16_t* from = line.utf16();
    const qsizetype at = out.size();
    out.resize(at + line.size());
    char* to = out.data() + at;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (from[i] >= 0x80) {   // not ASCII after all: encode the line
            out.truncate(at);
            out += line.toUtf8();
            return;
        }
        to[i] = char(from[i]);
    }
}

} // namespace quarvane
