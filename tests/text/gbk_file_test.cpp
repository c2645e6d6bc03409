#include "text/gbk_file.h"
#include "text/user_error.h"

#include "support/app_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quarvane {
namespace {

using test::AppDir;
using test::gbk;

TEST(GbkFile, WritesGbkWithCrLfAfterEveryLine)
{
    AppDir dir(AppDir::Content::Empty);
    writeGbkLines(dir.file("a.txt"), {QStringLiteral("线路"), QStringLiteral(""), QStringLiteral("A1")});
    EXPECT_EQ(dir.read("a.txt"), gbk(QStringLiteral("线路\r\n\r\nA1\r\n")));
    EXPECT_EQ(readGbkLines(dir.file("a.txt")), (QStringList{"线路", "", "A1"}));
    writeGbkLines(dir.file("empty.txt"), {});
    EXPECT_EQ(dir.read("empty.txt"), QByteArray());
    EXPECT_TRUE(readGbkLines(dir.file("empty.txt")).isEmpty());
}

TEST(GbkFile, ReadsLinesEndedEitherWayAndALastLineWithoutEnd)
{
    AppDir dir(AppDir::Content::Empty);
    dir.write("b.txt", gbk(QStringLiteral("一\r\n二\n三")));
    EXPECT_EQ(readGbkLines(dir.file("b.txt")), (QStringList{"一", "二", "三"}));
}

// A file saved by an old editor on another system may end its lines with a
// carriage return alone; its records are lines all the same.
TEST(GbkFile, ACarriageReturnAloneEndsALineToo)
{
    struct Case { const char* bytes; QStringList lines; };
    const Case cases[] = {
        {"a\rb\rc\r", {"a", "b", "c"}},
        {"a\rb\r\nc", {"a", "b", "c"}},
        {"a\r\rb\r", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeGbkLines(QByteArray(c.bytes), QStringLiteral("a.txt")), c.lines) << c.bytes;
}

// Messages name a file of the application directory by its path from
// there, as the surveyor knows it.
TEST(GbkFile, PathsInTheApplicationDirectoryAreShownFromThere)
{
    AppDir dir;
    EXPECT_EQ(shownPath(dir.file("线路参数/A.pin")), QDir::toNativeSeparators(QStringLiteral("线路参数/A.pin")));
    EXPECT_EQ(shownPath(dir.file("temp/XL.dat")), QDir::toNativeSeparators(QStringLiteral("temp/XL.dat")));
    EXPECT_EQ(shownPath(dir.file("结果.txt")), QStringLiteral("结果.txt"));
    AppDir elsewhere(AppDir::Content::Empty);
    EXPECT_EQ(shownPath(elsewhere.file("结果.txt")), QDir::toNativeSeparators(elsewhere.file("结果.txt")));
}

// A save replaces a regular file only: a folder, a device or a pipe in the
// target's place is refused and stays what it was.
TEST(GbkFile, ASaveTargetThatIsNotARegularFileIsRefusedAndKept)
{
    AppDir dir;
    QDir().mkpath(dir.file("结果.txt"));
    dir.write("源.txt", "source");
    struct Case { QString target; QString says; };
    std::vector<Case> cases = {
        {QStringLiteral("结果.txt"), QStringLiteral("无法写入文件“结果.txt”：那是一个文件夹，不是文件。")},
    };
#ifdef Q_OS_UNIX
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("管道.txt")).constData(), 0600), 0);
    cases.push_back({QStringLiteral("管道.txt"),
                     QStringLiteral("无法写入文件“管道.txt”：那是设备或管道，不是普通文件，保存不能替换它。")});
    ASSERT_TRUE(QFile::link(dir.file("管道.txt"), dir.file("链接.txt")));
    cases.push_back({QStringLiteral("链接.txt"),
                     QStringLiteral("无法写入文件“链接.txt”：那是设备或管道，不是普通文件，保存不能替换它。")});
#endif
    for (const Case& c : cases) {
        const QFileInfo before(dir.file(c.target));
        for (int copy = 0; copy < 2; ++copy) {
            try {
                if (copy)
                    copyFileWhole(dir.file("源.txt"), dir.file(c.target));
                else
                    writeGbkLines(dir.file(c.target), {QStringLiteral("x")});
                ADD_FAILURE() << c.target.toStdString();
            } catch (const UserError& e) {
                EXPECT_EQ(e.message(), c.says);
            }
            const QFileInfo after(dir.file(c.target));
            EXPECT_FALSE(after.isFile()) << c.target.toStdString();
            EXPECT_EQ(after.isDir(), before.isDir());
            EXPECT_EQ(after.isSymLink(), before.isSymLink());
        }
    }
}

// The reasons are the program's own words, never the system's English.
TEST(GbkFile, FailuresAreToldInChinese)
{
    AppDir dir;
    struct Case { const char* what; std::function<void()> run; QString says; };
    const Case cases[] = {
        {"missing folder", [&] { writeGbkLines(dir.file("没有/x.txt"), {QStringLiteral("x")}); },
         QStringLiteral("无法写入文件“没有/x.txt”：文件夹“没有”不存在。")},
        {"missing file", [&] { readGbkLines(dir.file("线路参数/无.pin")); },
         QStringLiteral("文件“线路参数/无.pin”不存在。")},
        {"read a folder", [&] { readGbkLines(dir.file("线路参数")); },
         QStringLiteral("无法读取文件“线路参数”：那是一个文件夹，不是文件。")},
        {"copy from a folder", [&] { copyFileWhole(dir.file("temp"), dir.file("x.txt")); },
         QStringLiteral("无法读取文件“temp”：那是一个文件夹，不是文件。")},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what;
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), c.says) << c.what;
        }
    }
}

TEST(GbkFile, RefusesWhatItCannotReadOrWrite)
{
    AppDir dir(AppDir::Content::Empty);
    EXPECT_THROW(readGbkLines(dir.file("missing.txt")), UserError);
    dir.write("bin.dat", QByteArray("ab\0cd", 5));
    EXPECT_THROW(readGbkLines(dir.file("bin.dat")), UserError);
    dir.write("bad.txt", QByteArray("\x81\x20", 2));
    EXPECT_THROW(readGbkLines(dir.file("bad.txt")), UserError);

    writeGbkLines(dir.file("keep.txt"), {QStringLiteral("原有内容")});
    try {
        writeGbkLines(dir.file("keep.txt"), {QStringLiteral("emoji 😀")});
        FAIL() << "an emoji has no GBK encoding";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("GBK")));
    }
    EXPECT_EQ(dir.read("keep.txt"), gbk(QStringLiteral("原有内容\r\n")));
    EXPECT_THROW(writeGbkLines(dir.file("no/such/dir/x.txt"), {QStringLiteral("x")}), UserError);
    EXPECT_TRUE(encodableInGbk(QStringLiteral("线路€")));
    EXPECT_FALSE(encodableInGbk(QStringLiteral("😀")));
}

// Only a regular file the program can hold is read: a FIFO, a device, a
// directory or a file past the limit (64 MiB, ten times the largest table
// or points file) is refused at once, naming the file, instead of hanging
// or running out of memory.
TEST(GbkFile, ReadsOnlyRegularFilesItCanHold)
{
    AppDir dir(AppDir::Content::Empty);
    QStringList refused{dir.file("temp"), dir.file("huge.txt"), dir.file("over.txt")};
    {
        QFile huge(dir.file("huge.txt"));   // 2 GiB, sparse where the file system allows
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(2) << 30));
    }
    dir.write("over.txt", QByteArray((qint64(64) << 20) + 1, 'a'));
    dir.write("limit.txt", QByteArray(qint64(64) << 20, 'a'));
#ifdef Q_OS_UNIX
    ASSERT_EQ(::mkfifo(dir.file("fifo.txt").toLocal8Bit().constData(), 0600), 0);
    refused.append(dir.file("fifo.txt"));
    ASSERT_TRUE(QFile::link(dir.file("fifo.txt"), dir.file("to-fifo.txt")));
    refused.append(dir.file("to-fifo.txt"));
    for (const char* device : {"/dev/zero", "/dev/null"})
        if (QFile::exists(QString::fromLatin1(device)))
            refused.append(QString::fromLatin1(device));
#endif
    for (const QString& path : refused) {
        QElapsedTimer clock;
        clock.start();
        try {
            readGbkLines(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(shownPath(path))) << e.message().toStdString();
        }
        EXPECT_LT(clock.elapsed(), 5000) << path.toStdString();
    }
    EXPECT_EQ(readGbkLines(dir.file("limit.txt")).size(), 1);

    // Bytes in memory past the limit are refused as the file would be.
    EXPECT_THROW(decodeGbkLines(QByteArray((qint64(64) << 20) + 1, 'a'), QStringLiteral("a.txt")), UserError);
}

TEST(GbkFile, BytesInMemoryAreReadByTheSameRulesAndNameTheGivenFile)
{
    EXPECT_EQ(decodeGbkLines(gbk(QStringLiteral("一\r\n二\n三\r\n")), QStringLiteral("a.txt")),
              (QStringList{"一", "二", "三"}));
    EXPECT_TRUE(decodeGbkLines(QByteArray(), QStringLiteral("a.txt")).isEmpty());
    struct Case { QByteArray bytes; QString says; };
    const Case cases[] = {
        {QByteArray("ab\0cd", 5), QStringLiteral("文件“线路参数/A.pin”不是文本文件。")},
        {QByteArray("\x81\x20", 2), QStringLiteral("文件“线路参数/A.pin”不是GBK编码的文本文件。")},
    };
    for (const Case& c : cases) {
        try {
            decodeGbkLines(c.bytes, QStringLiteral("线路参数/A.pin"));
            ADD_FAILURE() << c.says.toStdString();
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), c.says);
        }
    }
}

} // namespace
} // namespace quarvane
