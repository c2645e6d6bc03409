#include "support/app_dir.h"
#include "support/chained_route.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace quarvane {
namespace {

TEST(Programs, TheCommandLineExplainsItself)
{
    QProcess cli;
    cli.start(QStringLiteral(QUARVANE_CLI_EXE), {QStringLiteral("--help")});
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardOutput()).contains(QStringLiteral("用法")));

    for (const QStringList& bad : {QStringList{}, QStringList{"frobnicate"}, QStringList{"--app-dir"}}) {
        cli.start(QStringLiteral(QUARVANE_CLI_EXE), bad);
        ASSERT_TRUE(cli.waitForFinished(10000));
        EXPECT_EQ(cli.exitCode(), 2) << bad.join(' ').toStdString();
    }
}

TEST(Programs, TheCommandLineListsTheRoutesOfAnApplicationDirectory)
{
    QProcess cli;
    cli.start(QStringLiteral(QUARVANE_CLI_EXE), {QStringLiteral("--app-dir"), QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("routes")});
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()), QStringLiteral("演示线路\n演示线路断链\n"));
}

struct CliRun {
    int status;
    QByteArray out;
    QString err;
};

CliRun cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QUARVANE_CLI_EXE), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

const QString kData = QStringLiteral(QUARVANE_DATA_DIR);

TEST(CommandLine, PointAndStakeWriteTheSavedText)
{
    const CliRun point = cli({"--app-dir", kData, "point", "演示线路", "1234.5", "--left", "12.5", "--right", "12.5"});
    EXPECT_EQ(point.status, 0) << point.err.toStdString();
    const QList<QByteArray> lines = point.out.split('\n');
    ASSERT_EQ(lines.size(), 4);   // three lines, each ended by CR LF
    EXPECT_TRUE(lines[0].startsWith(" 1 ,"));
    EXPECT_TRUE(lines[0].endsWith(",K01+234.500\r"));
    EXPECT_TRUE(lines[1].endsWith(",K01+234.500  Z12.500\r"));
    EXPECT_TRUE(lines[2].startsWith(" 3 ,"));

    // Station 99999 lies far past the demo route's last VIP: computed along
    // the last grade, and named on standard error.
    const CliRun far = cli({"--app-dir", kData, "point", "演示线路", "99999"});
    EXPECT_EQ(far.status, 0);
    EXPECT_TRUE(far.out.contains(",K99+999.000\r\n"));
    EXPECT_TRUE(far.err.contains(QStringLiteral("K99+999.000在线路范围K00+000.000～K06+830.000以外"))) << far.err.toStdString();
    EXPECT_TRUE(point.err.isEmpty()) << point.err.toStdString();

    const CliRun stake = cli({"--app-dir", kData, "stake", QString(QUARVANE_DATA_DIR) + "/线路参数/演示线路", "0", "100", "20", "--right", "5"});
    EXPECT_EQ(stake.status, 0) << stake.err.toStdString();
    EXPECT_EQ(stake.out.count('\n'), 10);   // five centres, five right stakes numbered 11..15
    EXPECT_TRUE(stake.out.contains("\n 11 ,"));
    EXPECT_TRUE(stake.out.contains(",K00+080.000  Y5.000\r\n"));
}

// On a route with equations every command takes and prints the stations
// of the design documents; --continuous takes and prints continuous
// distance, and then gives, byte for byte, what the same road typed
// without equations gives.
TEST(CommandLine, StationsAreThoseOfTheDocumentsOrContinuousOnRequest)
{
    test::AppDir dir(test::AppDir::Content::WithDemoRoute);
    test::writeChainedDemoRoute(dir);
    const QStringList app{"--app-dir", dir.path()};
    const QString demo = QString(QUARVANE_DATA_DIR) + "/线路参数/演示线路";

    const CliRun point = cli(app + QStringList{"point", "演示线路", "K3+120'", "--right", "10"});
    EXPECT_EQ(point.status, 0) << point.err.toStdString();
    EXPECT_TRUE(point.err.isEmpty()) << point.err.toStdString();
    EXPECT_TRUE(point.out.contains(",K03+120.000'")) << point.out.toStdString();
    QByteArray same = cli({"point", demo, "3170", "--right", "10"}).out;
    EXPECT_EQ(point.out, same.replace("K03+170.000", "K03+120.000'"));

    const CliRun stake = cli(app + QStringList{"stake", "演示线路", "K5+000", "K5+200", "50"});
    EXPECT_EQ(stake.status, 0) << stake.err.toStdString();
    EXPECT_TRUE(stake.out.contains(",K05+020.000\r\n 3 ,") && stake.out.contains(",K05+100.000\r\n"))
        << stake.out.toStdString();

    const CliRun structure = cli(app + QStringList{"structure", "演示线路", "K5+150", "75.3", "12", "12", "3", "3"});
    EXPECT_TRUE(structure.out.contains("K05+150.000")) << structure.out.toStdString();
    const CliRun locate = cli(app + QStringList{"locate", "演示线路", "--point", "3427000,512000,250"});
    EXPECT_EQ(locate.status, 0) << locate.err.toStdString();

    for (const QStringList& args : {QStringList{"stake", "演示线路", "3000", "5200", "20", "--right", "10"},
                                    QStringList{"point", "演示线路", "5090.5"},
                                    QStringList{"structure", "演示线路", "3170", "75.3", "12", "12", "3", "3"},
                                    QStringList{"locate", "演示线路", "--point", "3427000,512000,250"}}) {
        const CliRun continuous = cli(app + QStringList{"--continuous"} + args);
        QStringList onDemo = args;
        onDemo[1] = demo;
        EXPECT_EQ(continuous.status, 0) << continuous.err.toStdString();
        EXPECT_EQ(continuous.out, cli(onDemo).out) << args.join(' ').toStdString();
    }

    const CliRun gap = cli(app + QStringList{"point", "演示线路", "K5+060"});
    EXPECT_EQ(gap.status, 1);
    EXPECT_TRUE(gap.err.contains(QStringLiteral("STATION")) && gap.err.contains(QStringLiteral("K05+020.000=K05+100.000")))
        << gap.err.toStdString();
}

TEST(CommandLine, SavesAsTheSaveButtonDoes)
{
    test::AppDir dir(test::AppDir::Content::WithDemoRoute);
    const QString target = dir.file("run.txt");
    const CliRun run = cli({"--app-dir", dir.path(), "stake", "演示线路", "100", "200", "50", "-o", target});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    const QByteArray saved = dir.read("run.txt");
    EXPECT_TRUE(saved.startsWith(" 1 ,"));
    EXPECT_EQ(saved, dir.read("temp/aaa.txt"));   // temp/ keeps the last export
    const CliRun xls = cli({"--app-dir", dir.path(), "point", "演示线路", "10", "-o", dir.file("p.bin"), "--type", "et"});
    EXPECT_EQ(xls.status, 0) << xls.err.toStdString();
    EXPECT_TRUE(dir.read("p.bin").startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_EQ(dir.read("p.bin"), dir.read("temp/aaa.xls"));
}

TEST(CommandLine, BadInputAndUsage)
{
    test::AppDir dir(test::AppDir::Content::WithDemoRoute);
    struct Case { QStringList args; int status; const char* says; };
    const Case cases[] = {
        {{"point", "演示线路", "12a"}, 1, "STATION"},
        {{"point", "演示线路", "10", "--left", "x"}, 1, "--left"},
        {{"point", "没有的线路", "10"}, 1, "找不到线路"},
        {{"stake", "演示线路", "0", "100", "0"}, 1, "间距"},
        {{"stake", "演示线路", "0", "100000", "1"}, 1, "100000个桩"},
        {{"stake", "演示线路", "0", "100", "10", "-o", dir.file("x.txt")}, 0, ""},
        {{"stake", "演示线路", "0", "100"}, 2, "需要 4 个参数"},
        {{"point", "演示线路", "10", "--median", "1"}, 2, "--median"},
        {{"point", "演示线路", "10", "-o", dir.file("y.doc")}, 2, "--type"},
        {{"point", "演示线路", "10", "--frob"}, 2, "--frob"},
        {{"routes", "--left", "1"}, 2, "routes"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(QStringList{"--app-dir", dir.path()} + c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        if (c.status != 0) {
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
    EXPECT_FALSE(dir.exists("y.doc"));
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"routes", "point 演示线路", "stake 演示线路"})
        EXPECT_TRUE(QString::fromUtf8(help.out).contains(QString::fromUtf8(command))) << command;
}

// A catalogue line edited by hand ("../外") names no route: the command
// line reads no table file outside 线路参数 for it.
TEST(CommandLine, ARouteNameLeadsToNoFileOutsideTheRouteFolder)
{
    test::AppDir dir(test::AppDir::Content::WithDemoRoute);
    dir.write("temp/XL.dat", test::gbk(QStringLiteral("演示线路\r\n../外\r\n")));
    for (const char* ext : {".pin", ".shu", ".cho", ".lbp"})
        QFile::copy(dir.file(QStringLiteral("线路参数/演示线路") + ext), dir.file(QStringLiteral("外") + ext));
    const CliRun run = cli({"--app-dir", dir.path(), "point", "../外", "100"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("不是有效的线路名称"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST(CommandLine, CheckAndKeyPoints)
{
    test::AppDir dir(test::AppDir::Content::WithDemoRoute);
    const CliRun clean = cli({"--app-dir", dir.path(), "check", "演示线路"});
    EXPECT_EQ(clean.status, 0) << clean.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(clean.out), QStringLiteral("线路检查未发现问题：各参数表前后一致。\n"));

    // IP 2's first tangent typed 1 cm long.
    QByteArray pin = dir.read("线路参数/演示线路.pin");
    pin.replace("425.112373    ", "425.122373    ");
    dir.write("线路参数/演示线路.pin", pin);
    const CliRun spoiled = cli({"--app-dir", dir.path(), "check", "演示线路"});
    EXPECT_EQ(spoiled.status, 1);
    const QString says = QString::fromUtf8(spoiled.out);
    EXPECT_TRUE(says.startsWith(QStringLiteral("1. 平曲线参数第2行“第一切线长”：填写 425.122373，与其余数据相符的值为 425.1123")))
        << says.toStdString();
    EXPECT_TRUE(says.endsWith(QStringLiteral("由转角、半径和缓和曲线推算（相差 10.0 mm）。\n"))) << says.toStdString();
    EXPECT_EQ(says.count(u'\n'), 1);
    EXPECT_EQ(cli({"--app-dir", dir.path(), "check"}).status, 2);
    EXPECT_EQ(cli({"--app-dir", dir.path(), "check", "演示线路", "-o", dir.file("x.txt")}).status, 2);
    EXPECT_EQ(cli({"--app-dir", dir.path(), "check", "没有的线路"}).status, 1);

    const CliRun keyed = cli({"--app-dir", dir.path(), "stake", "演示线路", "500", "1000", "100", "--keypoints"});
    EXPECT_EQ(keyed.status, 0) << keyed.err.toStdString();
    EXPECT_EQ(keyed.out.count('\n'), 9);
    EXPECT_TRUE(keyed.out.contains(",K00+580.945\r\n 3 ,"));
    EXPECT_TRUE(keyed.out.endsWith(",K01+000.000\r\n"));
    EXPECT_EQ(cli({"--app-dir", dir.path(), "point", "演示线路", "10", "--keypoints"}).status, 2);

    const CliRun table = cli({"--app-dir", dir.path(), "keypoints", "演示线路"});
    EXPECT_EQ(table.status, 0) << table.err.toStdString();
    EXPECT_TRUE(table.out.startsWith("交点号,X,Y,交点桩号,转角,R,Ls1,Ls2,T1,T2,L,E,ZH,HY,QZ,YH,HZ,直线长,方位角\r\n"));
    EXPECT_TRUE(table.out.contains("\r\n3,ZY,K03+258.232,"));
    const CliRun saved = cli({"--app-dir", dir.path(), "keypoints", "演示线路", "-o", dir.file("直曲表.xls")});
    EXPECT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_TRUE(dir.read("直曲表.xls").startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
}

TEST(CommandLine, LocateAndStructure)
{
    const CliRun file = cli({"--app-dir", kData, "locate", "演示线路", "--file", kData + "/演示线路测点.txt"});
    EXPECT_EQ(file.status, 0) << file.err.toStdString();
    const QList<QByteArray> lines = file.out.split('\n');
    EXPECT_TRUE(lines[0].startsWith("\xe5\xba\x8f\xe5\x8f\xb7,"));   // 序号, in UTF-8
    EXPECT_TRUE(lines[1].startsWith(" 1 ,"));
    EXPECT_TRUE(file.err.contains(QStringLiteral("读入")));

    test::AppDir dir(test::AppDir::Content::WithDemoRoute);
    dir.write("pts.txt", "A,3426599.27,509836.662,244.5\r\nB,1\r\n");
    const CliRun some = cli({"--app-dir", dir.path(), "locate", "演示线路", "--file", dir.file("pts.txt"), "-o", dir.file("out.csv")});
    EXPECT_EQ(some.status, 0);
    EXPECT_TRUE(some.err.contains(QStringLiteral("第2行"))) << some.err.toStdString();
    EXPECT_TRUE(dir.read("out.csv").contains(",K01+234.500,0.000,244.029,-0.471,0.000,0.000\r\n"));
    EXPECT_EQ(dir.read("out.csv"), dir.read("temp/aaa.txt"));

    // A point far from the route is located on the route's extension, and named.
    const CliRun far = cli({"--app-dir", dir.path(), "locate", "演示线路", "--point", "3426000,508000"});
    EXPECT_EQ(far.status, 0);
    EXPECT_TRUE(far.err.contains(QStringLiteral("1个点的垂足在线路范围K00+000.000～K06+830.000以外：第1点")))
        << far.err.toStdString();

    const CliRun none = cli({"--app-dir", dir.path(), "locate", "演示线路", "--point", "1,x"});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
    const CliRun both = cli({"--app-dir", dir.path(), "locate", "演示线路", "--point", "1,2", "--file", "f"});
    EXPECT_EQ(both.status, 2);

    const CliRun culvert = cli({"--app-dir", kData, "structure", "演示线路", "2300", "75.3", "12", "12", "3", "3"});
    EXPECT_EQ(culvert.status, 0) << culvert.err.toStdString();
    EXPECT_EQ(culvert.out.count("\r\n"), 7);
    EXPECT_TRUE(culvert.out.contains("B=75.3 K02+300.000\r\n"));
    const CliRun bad = cli({"--app-dir", kData, "structure", "演示线路", "2300", "7x", "12", "12", "3", "3"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("右夹角"))) << bad.err.toStdString();
}

// CASS points: -o x.dat or --type dat saves them, locate reads a .dat by
// its extension or --format cass, and names a file whose X and Y were
// swapped.
TEST(CommandLine, CassPoints)
{
    test::AppDir dir(test::AppDir::Content::WithDemoRoute);
    const CliRun stake = cli({"--app-dir", dir.path(), "stake", "演示线路", "100", "300", "100", "--left", "12.5", "-o", dir.file("放样.dat")});
    EXPECT_EQ(stake.status, 0) << stake.err.toStdString();
    const QList<QByteArray> saved = dir.read("放样.dat").split('\n');
    ASSERT_EQ(saved.size(), 5);   // two centres and their left stakes
    EXPECT_TRUE(saved[1].startsWith(test::gbk(QStringLiteral("K0+100.000Z12.5,左桩,")))) << saved[1].toStdString();
    const CliRun typed = cli({"--app-dir", dir.path(), "point", "演示线路", "1234.5", "-o", dir.file("p.txt"), "--type", "dat"});
    EXPECT_EQ(typed.status, 0) << typed.err.toStdString();
    EXPECT_TRUE(dir.read("p.txt").startsWith(test::gbk(QStringLiteral("K1+234.500,中桩,"))));

    struct Case { QString file; QStringList extra; const char* says; };
    dir.write("对调.txt", "A,509836.662,3426599.27\r\n");
    const Case cases[] = {
        {dir.file("放样.dat"), {}, "读入4个点"},
        {dir.file("p.txt"), {"--format", "cass"}, "读入1个点"},
        {dir.file("放样.dat"), {"--format", "xy"}, "跳过4行"},   // read as name,X,Y the code is no X
        {dir.file("对调.txt"), {}, "坐标顺序可能弄反了"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(QStringList{"--app-dir", dir.path(), "locate", "演示线路", "--file", c.file} + c.extra);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << c.file.toStdString() << run.err.toStdString();
    }
    const CliRun back = cli({"--app-dir", dir.path(), "locate", "演示线路", "--file", dir.file("放样.dat")});
    EXPECT_EQ(back.out.count("\r\n"), 5);   // the caption line and the four points
    EXPECT_EQ(cli({"--app-dir", dir.path(), "locate", "演示线路", "--point", "1,2", "--format", "cass"}).status, 2);
    EXPECT_EQ(cli({"--app-dir", dir.path(), "locate", "演示线路", "--file", "f", "--format", "dat"}).status, 2);
    EXPECT_TRUE(QString::fromUtf8(cli({"--help"}).out).contains(QStringLiteral("--format cass")));
}

// What the command line cannot hold or cannot write is a message and exit
// status 1, at once: a FIFO, a device, a file far past the size of any
// points file (512 MiB of real text: Qt's decoder once read it as no
// points at all), a standard output on a full disk.
TEST(CommandLine, RefusesFilesItCannotHoldAndReportsAFailedOutput)
{
    test::AppDir dir(test::AppDir::Content::WithDemoRoute);
    QStringList refused;
#ifdef Q_OS_UNIX
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {dir.file("fifo.txt")}), 0);
    refused.append(dir.file("fifo.txt"));
    if (QFile::exists(QStringLiteral("/dev/zero")))
        refused.append(QStringLiteral("/dev/zero"));
#endif
    {
        QFile big(dir.file("big.txt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        QByteArray block;
        while (block.size() < (1 << 20))
            block += "P,3426599.27,509836.662,244.5\r\n";
        block.truncate(1 << 20);
        for (int k = 0; k < 512; ++k)
            ASSERT_EQ(big.write(block), block.size());
    }
    refused.append(dir.file("big.txt"));
    for (const QString& file : refused) {
        QElapsedTimer clock;
        clock.start();
        const CliRun run = cli({"--app-dir", dir.path(), "locate", "演示线路", "--file", file});
        EXPECT_LT(clock.elapsed(), 10000) << file.toStdString();
        EXPECT_EQ(run.status, 1) << file.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QFileInfo(file).fileName())) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("读入0个点"))) << run.err.toStdString();
    }
    QFile::remove(dir.file("big.txt"));

#ifdef Q_OS_LINUX
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(QUARVANE_CLI_EXE), {"--app-dir", kData, "stake", "演示线路", "0", "1000", "20"});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("标准输出")));
    }
#endif
}

TEST(Programs, TheWindowProgramStartsAndKeepsRunning)
{
    QProcess gui;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    gui.setProcessEnvironment(env);
    gui.start(QStringLiteral(QUARVANE_GUI_EXE), {});
    ASSERT_TRUE(gui.waitForStarted(10000));
    EXPECT_FALSE(gui.waitForFinished(1500)) << gui.readAllStandardError().toStdString();
    gui.kill();
    gui.waitForFinished(5000);
}

} // namespace
} // namespace quarvane
