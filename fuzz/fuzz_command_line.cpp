// The command line: the input split at NUL bytes into arguments, read as
// quarvane-cli reads them, and every request it accepts run.
//
// The run is kept inside a scratch directory: the application directory
// is a copy of data/ (a --app-dir names a directory inside it), the working
// directory is that copy, -o names a file in a directory of outputs that is
// emptied after each input, and --file a file inside the copy. Files a run
// leaves in temp/ are removed, so no input sees what an earlier one wrote.
//
// Beside the ordinary files both directories hold hostile ones a run may be
// pointed at (their names are in the dictionary): FIFOs, a directory, a
// 2 GiB file, links to /dev/zero and to places outside the directory, and,
// when the process may make them, device nodes. Each must be what it was
// after every run: a save never replaces a FIFO, a device or a link with a
// file, and a reader refuses them at once (a hang is a libFuzzer timeout).
// No run may print or save a number that is not finite.
#include "fuzz_support.h"

#include "cli/command_line.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <map>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace quarvane;

namespace {

struct Sandbox {
    QString app, outputs;
    QStringList tempFiles;
    std::map<QString, QString> hostile;   // path: its kind
    QStringList hostileOutputs;           // their names in the outputs
};

// Lays the hostile entries of `dir`; those it cannot make are skipped.
void layHostile(Sandbox& b, const QString& dir, bool outputs)
{
    const QString outside = fuzz::scratchDir() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QFile sentinel(outside + QStringLiteral("/sentinel.txt"));
    if (!sentinel.exists() && sentinel.open(QIODevice::WriteOnly))
        sentinel.write("A,3426599.27,509836.662,244.5\r\n");
    sentinel.close();
    if (!QFileInfo::exists(outside + QStringLiteral("/fifo")))
        ::mkfifo(QFile::encodeName(outside + QStringLiteral("/fifo")).constData(), 0600);
    auto path = [&](const char* name) { return dir + u'/' + QLatin1String(name); };
    ::mkfifo(QFile::encodeName(path("fifo.txt")).constData(), 0600);
    QDir().mkpath(path("dir.txt"));
    QFile::link(outside + QStringLiteral("/sentinel.txt"), path("link-out.txt"));
    QFile::link(outside + QStringLiteral("/fifo"), path("link-fifo.csv"));
    QFile::link(outside, path("link-dir.xls"));
    QFile::link(QStringLiteral("/dev/zero"), path("zero.txt"));
    // Device nodes of its own (null and full), so that replacing one
    // harms nothing outside the scratch directory.
    ::mknod(QFile::encodeName(path("null.txt")).constData(), S_IFCHR | 0600, makedev(1, 3));
    ::mknod(QFile::encodeName(path("full.csv")).constData(), S_IFCHR | 0600, makedev(1, 7));
    if (!outputs) {
        QFile big(path("big.txt"));
        if (big.open(QIODevice::WriteOnly))
            big.resize(qint64(2) << 30);   // sparse
    }
    for (const char* name : {"fifo.txt", "dir.txt", "link-out.txt", "link-fifo.csv", "link-dir.xls", "zero.txt",
                             "null.txt", "full.csv", "big.txt"}) {
        const QString kind = fuzz::kindOf(path(name));
        if (kind == QStringLiteral("missing"))
            continue;
        b.hostile[path(name)] = kind;
        if (outputs)
            b.hostileOutputs.append(QLatin1String(name));
    }
}

// Text files a run saved, and what it printed, show finite numbers only.
void expectFiniteOutputs(const QByteArray& out, const Sandbox& box)
{
    fuzz::expectFinite(QString::fromUtf8(out), QStringLiteral("standard output"));
    QDirIterator it(box.outputs, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (box.hostile.count(file) || QFileInfo(file).size() > (qint64(64) << 20))
            continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        if (bytes.startsWith("\xD0\xCF\x11\xE0"))
            continue;   // a workbook: its cells are the text export's
        QStringDecoder gbk("GBK");
        fuzz::expectFinite(gbk.decode(bytes), QStringLiteral("the saved file ") + file);
    }
}

const Sandbox& sandbox()
{
    static const Sandbox s = [] {
        Sandbox b;
        b.app = fuzz::scratchDir() + QStringLiteral("/app");
        b.outputs = fuzz::scratchDir() + QStringLiteral("/out");
        fuzz::layInstallationData(b.app);
        QDir().mkpath(b.outputs);
        b.tempFiles = QDir(b.app + QStringLiteral("/temp")).entryList(QDir::Files);
        layHostile(b, b.app, false);
        layHostile(b, b.outputs, true);
        QDir::setCurrent(b.app);
        return b;
    }();
    return s;
}

// The path inside `dir`: a relative path that does not climb stays as it
// is below `dir`, anything else keeps its file name only.
QString confined(const QString& path, const QString& dir)
{
    const QStringList parts = QDir::fromNativeSeparators(path).split(u'/');
    if (QDir::isRelativePath(path) && !parts.contains(QStringLiteral("..")))
        return dir + u'/' + path;
    QString name = parts.last();
    if (name.isEmpty() || name == QStringLiteral(".."))
        name = QStringLiteral("x");
    return dir + u'/' + name;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Sandbox& box = sandbox();
    QStringList args;
    if (size > 0)
        for (const QByteArray& arg : fuzz::bytesOf(data, size).split('\0'))
            args.append(QString::fromLocal8Bit(arg));

    CliUsageError usage;
    std::optional<CliRequest> request = parseCommandLine(args, &usage);
    if (!request) {
        if (usage.message.isEmpty())
            fuzz::broken(QStringLiteral("a usage error without a message"));
        return 0;
    }
    request->appDir = request->appDir.isEmpty() ? box.app : confined(request->appDir, box.app);
    if (!request->output.isEmpty())
        request->output = confined(request->output, box.outputs);
    if (!request->file.isEmpty())
        request->file = confined(request->file, box.app);

    const CliResult result = runCommandLine(*request, box.app);
    if (result.status != 0 && result.status != 1)
        fuzz::broken(QStringLiteral("exit status %1").arg(result.status));
    if (result.status == 1 && (result.err.isEmpty() || !result.out.isEmpty()))
        fuzz::broken(QStringLiteral("a failed run must say why and print nothing: ") + result.err);

    expectFiniteOutputs(result.out, box);
    for (const auto& [path, kind] : box.hostile)
        if (fuzz::kindOf(path) != kind)
            fuzz::broken(QStringLiteral("%1 was %2 and is now %3").arg(path, kind, fuzz::kindOf(path)));
    fuzz::removeAllBut(box.outputs, box.hostileOutputs);
    fuzz::removeAllBut(box.app + QStringLiteral("/temp"), box.tempFiles);
    return 0;
}
