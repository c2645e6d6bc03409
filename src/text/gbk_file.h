#pragma once

// Text files in the GBK code page with CR LF line ends, the form of every
// file the surveyor's routes are kept in. Encoding goes through Qt's
// ICU-backed converters.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quarvane {

// True when every character of the text has a GBK encoding.
bool encodableInGbk(const QString& text);

// The largest file the program reads: ten times the largest table file
// (600 lbp records, 400 KB) or file of 60000 measured points (about 6 MB).
inline constexpr qint64 kMaxReadBytes = qint64(64) << 20;

// The whole content of a file the program reads. Only a regular file (or a
// link to one) of at most kMaxReadBytes is read: a directory, a device, a
// FIFO or a larger file is refused at once, before it is opened, so a
// reader never waits on a pipe nor runs out of memory. Throws UserError
// naming the file.
QByteArray readFileWhole(const QString& path);

// The lines of a GBK text file, without their line ends. A CR LF, a lone
// LF or a lone CR ends a line; a last line without a line end is still a
// line, and the line end after the last line does not make an empty line.
// Throws UserError naming the file when it cannot be read (readFileWhole)
// or is not GBK text.
QStringList readGbkLines(const QString& path);

// The text of a file's bytes in GBK. Throws UserError naming the file when
// the bytes hold a NUL (not a text file), are not GBK, or are more than
// kMaxReadBytes.
QString decodeGbkText(const QByteArray& bytes, const QString& shownName);

// The lines of GBK text already in memory, by the rules of readGbkLines.
// `shownName` is the file name its messages give.
QStringList decodeGbkLines(const QByteArray& bytes, const QString& shownName);

// The lines of text in memory that is GBK unless it starts with the
// byte-order mark of a Unicode encoding (UTF-8, UTF-16, UTF-32), as editors
// on Windows write "UTF-8" and "Unicode" text; the mark is not part of the
// text. Lines as readGbkLines gives them. Throws UserError naming the file
// when the text is not in the encoding it claims or holds a NUL.
QStringList decodeMarkedOrGbkLines(const QByteArray& bytes, const QString& shownName);

// Writes the lines, each followed by CR LF, in GBK, through a temporary file
// renamed into place, so a failure leaves any earlier file whole. Throws
// UserError naming the file and the reason.
void writeGbkLines(const QString& path, const QStringList& lines);

// Writes the bytes as the whole content of the file, through a temporary
// file renamed into place. The written size is checked before the rename:
// a full disk or a file-size limit can cut a write short while the file
// device still reports success, and a cut file must never replace the
// earlier one. A target that exists and is no regular file (a folder, a
// device such as /dev/null, a pipe) is refused and left as it is. Throws
// UserError naming the file and the reason in the program's own words; the
// earlier file stays whole and no temporary file is left.
void writeFileWhole(const QString& path, const QByteArray& bytes);

// Copies a file the same way (the target replaced only when whole).
void copyFileWhole(const QString& source, const QString& target);

// The file name shown in messages: the path relative to the application
// directory when it lies under it, else the native path.
QString shownPath(const QString& path);

// Appends `line` to `out` in UTF-8 (standard output's encoding): an ASCII
// line, the usual results line, byte for byte without an encoded copy.
void appendUtf8(QByteArray& out, QStringView line);

} // namespace quarvane
