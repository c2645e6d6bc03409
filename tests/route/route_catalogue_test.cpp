#include "route/route_catalogue.h"
#include "route/route_tables.h"
#include "text/user_error.h"

#include "support/app_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace quarvane {
namespace {

using test::AppDir;
using test::gbk;
using Result = RouteCatalogue::AddResult;

const char* kExts[] = {".pin", ".shu", ".cho", ".lbp", ".dl"};
const char* kTemplates[] = {"temp/ooo.dat", "temp/sss.dat", "temp/ccc.dat", "temp/kkk.dat", "temp/ddd.dat"};

int routeFileCount(const AppDir& dir)
{
    return int(QDir(dir.file("线路参数")).entryList(QDir::Files).size());
}

TEST(RouteCatalogue, AddingCopiesTheTemplatesAndAppendsTheName)
{
    AppDir dir;
    RouteCatalogue catalogue(dir.path());
    catalogue.read();                                       // no XL.dat yet: empty
    EXPECT_TRUE(catalogue.entries().isEmpty());
    EXPECT_EQ(catalogue.add(QStringLiteral("  A1  ")), Result::Added);
    EXPECT_EQ(dir.read("temp/XL.dat"), QByteArray("A1\r\n"));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(dir.read(QStringLiteral("线路参数/A1") + kExts[k]), dir.read(kTemplates[k])) << kExts[k];

    EXPECT_EQ(catalogue.add(QStringLiteral("a1")), Result::Added);        // letter case counts
    EXPECT_EQ(catalogue.add(QStringLiteral("沪昆高速")), Result::Added);
    const QByteArray before = dir.read("temp/XL.dat");
    EXPECT_EQ(catalogue.add(QStringLiteral(" A1")), Result::Duplicate);
    EXPECT_EQ(catalogue.add(QStringLiteral("   ")), Result::Empty);
    EXPECT_EQ(dir.read("temp/XL.dat"), before);
    EXPECT_EQ(before, gbk(QStringLiteral("A1\r\na1\r\n沪昆高速\r\n")));
    EXPECT_EQ(routeFileCount(dir), 15);

    RouteCatalogue again(dir.path());
    again.read();
    EXPECT_EQ(again.entries(), (QStringList{"A1", "a1", "沪昆高速"}));
}

TEST(RouteCatalogue, BadNamesAndMissingInstallationDataCreateNothing)
{
    struct Case { QString name; const char* says; };
    const Case cases[] = {
        {QStringLiteral("a/b"), "不能含有字符"},       {QStringLiteral("a:b"), "不能含有字符"},
        {QStringLiteral("a?"), "不能含有字符"},        {QStringLiteral("tab\there"), "不能含有字符"},
        {QStringLiteral("名称😀"), "GBK"},             {QString(61, u'x'), "60"},
        {QStringLiteral(".."), "结尾"},
    };
    AppDir dir;
    RouteCatalogue catalogue(dir.path());
    for (const Case& c : cases) {
        try {
            catalogue.add(c.name);
            ADD_FAILURE() << c.name.toStdString();
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.what();
        }
    }
    EXPECT_EQ(catalogue.add(QString(60, u'x')), Result::Added);   // 60 characters fit

    for (const char* missing : {"temp/ddd.dat", "temp/kkk.dat"}) {
        QFile::remove(dir.file(missing));
        EXPECT_THROW(catalogue.add(QStringLiteral("B")), UserError) << missing;
        EXPECT_EQ(routeFileCount(dir), 5) << missing;
    }
    EXPECT_EQ(catalogue.entries().size(), 1);

    AppDir noRouteDir;
    QDir(noRouteDir.file("线路参数")).removeRecursively();
    RouteCatalogue other(noRouteDir.path());
    EXPECT_THROW(other.add(QStringLiteral("B")), UserError);
    EXPECT_FALSE(noRouteDir.exists("temp/XL.dat"));
}

// A table file already in 线路参数 under the new name (a route taken out of
// the catalogue by hand, a link, a folder) is never replaced by a template:
// the route is refused and nothing changes.
TEST(RouteCatalogue, AddingNeverReplacesAFileAlreadyThere)
{
    AppDir dir;
    RouteCatalogue catalogue(dir.path());
    catalogue.add(QStringLiteral("A"));
    struct Case { const char* what; std::function<void()> place; QString says; };
    const Case cases[] = {
        {"a route taken out by hand", [&] { dir.write("线路参数/旧线.cho", "my own work"); },
         QStringLiteral("线路参数文件夹中已有文件“线路参数/旧线.cho”，新建线路不会覆盖。"
                        "线路未建立：请换一个名称，或先把已有的文件移走。")},
        {"a link leading nowhere", [&] { QFile::link(dir.file("别处/旧线.lbp"), dir.file("线路参数/旧线.lbp")); },
         QStringLiteral("线路参数文件夹中已有文件“线路参数/旧线.lbp”，新建线路不会覆盖。"
                        "线路未建立：请换一个名称，或先把已有的文件移走。")},
        {"an equations table left behind", [&] { dir.write("线路参数/旧线.dl", "my own work"); },
         QStringLiteral("线路参数文件夹中已有文件“线路参数/旧线.dl”，新建线路不会覆盖。"
                        "线路未建立：请换一个名称，或先把已有的文件移走。")},
        {"a folder", [&] { QDir().mkpath(dir.file("线路参数/旧线.pin")); },
         QStringLiteral("线路参数文件夹中已有文件“线路参数/旧线.pin”，新建线路不会覆盖。"
                        "线路未建立：请换一个名称，或先把已有的文件移走。")},
    };
    const QByteArray catalogueBefore = dir.read("temp/XL.dat");
    for (const Case& c : cases) {
        for (const char* ext : kExts) {
            const QString file = dir.file(QStringLiteral("线路参数/旧线") + ext);
            QDir(file).removeRecursively();
            QFile::remove(file);
        }
        c.place();
        const QStringList before = QDir(dir.file("线路参数")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
        const QByteArray work = dir.read("线路参数/旧线.cho");
        try {
            catalogue.add(QStringLiteral("旧线"));
            ADD_FAILURE() << c.what;
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), c.says) << c.what;
        }
        EXPECT_EQ(QDir(dir.file("线路参数")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before) << c.what;
        EXPECT_EQ(dir.read("temp/XL.dat"), catalogueBefore) << c.what;
        EXPECT_EQ(catalogue.entries(), QStringList{QStringLiteral("A")}) << c.what;
        EXPECT_EQ(dir.read("线路参数/旧线.cho"), work) << c.what;
    }
}

TEST(RouteCatalogue, AFailedCatalogueWriteTakesTheFilesBack)
{
    AppDir dir;
    RouteCatalogue catalogue(dir.path());
    // A directory where the catalogue file should be makes its write fail.
    QDir().mkpath(dir.file("temp/XL.dat"));
    EXPECT_THROW(catalogue.add(QStringLiteral("B")), UserError);
    EXPECT_EQ(routeFileCount(dir), 0);
    EXPECT_TRUE(catalogue.entries().isEmpty());
}

TEST(RouteCatalogue, DeletingClosesUpAndRemovesTheFiles)
{
    AppDir dir;
    RouteCatalogue catalogue(dir.path());
    for (const char* name : {"A", "B", "C"})
        catalogue.add(QString::fromLatin1(name));
    QFile::remove(dir.file("线路参数/B.cho"));               // already gone: not an error
    catalogue.remove(1);
    EXPECT_EQ(catalogue.entries(), (QStringList{"A", "C", ""}));
    EXPECT_EQ(dir.read("temp/XL.dat"), QByteArray("A\r\nC\r\n"));
    for (const char* ext : kExts)
        EXPECT_FALSE(dir.exists(QStringLiteral("线路参数/B") + ext));
    EXPECT_EQ(routeFileCount(dir), 10);

    EXPECT_EQ(catalogue.add(QStringLiteral("D")), Result::Added);  // takes the empty entry
    EXPECT_EQ(catalogue.entries(), (QStringList{"A", "C", "D"}));

    catalogue.remove(0);
    catalogue.remove(0);
    catalogue.remove(0);
    EXPECT_TRUE(dir.exists("temp/XL.dat"));
    EXPECT_EQ(dir.read("temp/XL.dat"), QByteArray());        // 0 bytes, no blank line
    EXPECT_EQ(routeFileCount(dir), 0);
    RouteCatalogue again(dir.path());
    again.read();
    EXPECT_TRUE(again.entries().isEmpty());
}

TEST(RouteCatalogue, DeletingALineThatCannotBeARouteTouchesNoFile)
{
    // A catalogue edited by hand: its second line would lead the deletion
    // out of 线路参数 to files beside the application directory.
    AppDir dir;
    RouteCatalogue catalogue(dir.path());
    catalogue.add(QStringLiteral("A"));
    dir.write("temp/XL.dat", gbk(QStringLiteral("A\r\n../资料\r\n")));
    for (const char* ext : kExts)
        dir.write(QStringLiteral("资料") + ext, "keep");
    catalogue.read();
    try {
        catalogue.remove(1);
        FAIL() << "the user is told that no file was deleted";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("线路“../资料”已从线路列表中删除。"
                                              "线路名称不能含有字符 \\ / : * ? \" < > | 或控制字符。"
                                              "因此没有删除任何文件。"));
    }
    EXPECT_EQ(catalogue.entries(), (QStringList{"A", ""}));
    EXPECT_EQ(dir.read("temp/XL.dat"), QByteArray("A\r\n"));
    for (const char* ext : kExts)
        EXPECT_EQ(dir.read(QStringLiteral("资料") + ext), QByteArray("keep")) << ext;
    EXPECT_EQ(routeFileCount(dir), 5);
}

} // namespace
} // namespace quarvane
