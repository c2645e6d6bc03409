#include "text/gbk_file.h"

#include "text/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace quarvane {

bool encodableInGbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(text);
    return encoder.isValid() && !encoder.hasError();
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

namespace {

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
        fail(QStringLiteral("那是一个文件夹，不是文件。"));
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

QStringList decodeGbkLines(const QByteArray& bytes, const QString& shownName)
{
    const QString text = decodeGbkText(bytes, shownName);
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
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
    QSaveFile file(path);
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        throw UserError(QStringLiteral("无法写入文件“%1”：%2").arg(shownPath(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(QStringLiteral("磁盘已满或文件大小超出限制（%1）").arg(file.errorString()));
    if (file.size() != bytes.size())
        fail(QStringLiteral("只写入了%1字节中的%2字节，磁盘可能已满").arg(bytes.size()).arg(file.size()));
    if (!file.commit())
        throw UserError(QStringLiteral("无法写入文件“%1”：%2").arg(shownPath(path), file.errorString()));
}

void copyFileWhole(const QString& source, const QString& target)
{
    writeFileWhole(target, readFileWhole(source));
}

} // namespace quarvane
