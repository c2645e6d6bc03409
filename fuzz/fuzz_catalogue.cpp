// The route catalogue temp/XL.dat: the input is the file; the catalogue is
// read, the route of each of its first lines loaded and its tables opened
// and saved in the editors, a route added and an entry deleted, as the
// route screens do, in a scratch application directory.
//
// No catalogue line may reach a table outside 线路参数/: beside the
// application directory, in it and in temp/ lie complete route tables
// named 哨兵 (sentinel), and 线路参数/链接 is a set of links to those
// outside. A route whose table file lies outside (by its name or by a link)
// is neither loaded nor saved, and the sentinels keep their bytes.
#include "fuzz_support.h"

#include "route/app_paths.h"
#include "editors/table_editor.h"
#include "route/route_catalogue.h"
#include "route/route_tables.h"
#include "text/gbk_file.h"
#include "text/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quarvane;

namespace {

const QStringList kExtensions = {".pin", ".shu", ".cho", ".lbp"};

QString appDir()
{
    static const QString dir = [] {
        const QString d = fuzz::scratchDir() + QStringLiteral("/app");
        fuzz::layInstallationData(d);
        return d;
    }();
    return dir;
}

// Files a catalogue line must never reach: beside the application
// directory and in temp/, outside the route directory.
QStringList sentinels()
{
    QStringList files;
    for (const QString& base : {fuzz::scratchDir() + QStringLiteral("/哨兵"), appDir() + QStringLiteral("/哨兵"),
                                appDir() + QStringLiteral("/temp/哨兵")})
        for (const QString& ext : kExtensions)
            files.append(base + ext);
    return files;
}

// The route linked from inside the route directory to the sentinels.
const QString kLinked = QStringLiteral("链接");

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The demo route's table of the file's kind: a sentinel a loader would take.
QByteArray sentinelBytes(const QString& file)
{
    const QString ext = file.mid(file.lastIndexOf(u'.'));
    return readBytes(fuzz::dataDir() + QStringLiteral("/线路参数/演示线路") + ext);
}

// True when the table file of `name` lies outside the route directory,
// through its path or through a link. A name that cannot make a path at
// all reaches nothing.
bool escapes(const QString& app, const QString& name, TableKind kind)
{
    const QString dir = QFileInfo(routeDir(app)).canonicalFilePath();
    QString path;
    try {
        path = tableFile(app, name, kind);
    } catch (const UserError&) {
        return false;
    }
    const QFileInfo file(path);
    const QString resolved = file.exists() ? file.canonicalFilePath()
                                           : QFileInfo(file.absolutePath()).canonicalFilePath() + u'/' + file.fileName();
    return resolved.isEmpty() || !resolved.startsWith(dir + u'/') || resolved.mid(dir.size() + 1).contains(u'/');
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fuzz::broken(QStringLiteral("cannot write ") + path);
}

QStringList nonEmpty(const QStringList& entries)
{
    QStringList names;
    for (const QString& e : entries)
        if (!e.isEmpty())
            names.append(e);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (const QString& file : sentinels())
        writeFile(file, sentinelBytes(file));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString app = appDir();
    // Deleting the linked route takes its links away: they are laid again.
    QStringList links;
    for (const QString& ext : kExtensions) {
        links.append(kLinked + ext);
        QFile::link(fuzz::scratchDir() + QStringLiteral("/哨兵") + ext, routeDir(app) + u'/' + links.last());
    }
    fuzz::removeAllBut(routeDir(app), links);
    const QByteArray bytes = fuzz::bytesOf(data, size);
    writeFile(catalogueFile(app), bytes);

    RouteCatalogue catalogue(app);
    try {
        catalogue.read();
    } catch (const UserError&) {
        return 0;
    }
    if (catalogue.entries() != decodeGbkLines(bytes, QString()))
        fuzz::broken(QStringLiteral("the entries are not the file's lines"));

    // Confirming a route, opening its editors and saving them: never
    // through a path that leads outside the route directory.
    for (qsizetype k = 0; k < catalogue.entries().size() && k < 4; ++k) {
        const QString name = catalogue.entries()[k];
        if (name.isEmpty())
            continue;
        bool outside = false;
        for (TableKind kind : kAllKinds)
            outside = outside || escapes(app, name, kind);
        try {
            loadRouteTables(app, name);
            if (outside)
                fuzz::broken(QStringLiteral("the catalogue line “%1” loaded tables outside 线路参数/").arg(name));
        } catch (const UserError&) {
        }
        for (TableKind kind : kAllKinds) {
            try {
                TableEditor::open(app, name, kind).bao(app, name);
                if (escapes(app, name, kind))
                    fuzz::broken(QStringLiteral("the catalogue line “%1” saved a table outside 线路参数/").arg(name));
            } catch (const UserError&) {
            }
        }
    }

    const QString added = QStringLiteral("新线路");
    const QStringList before = catalogue.entries();
    try {
        const auto result = catalogue.add(added);
        if (result == RouteCatalogue::AddResult::Added) {
            if (readGbkLines(catalogueFile(app)) != decodeGbkLines(bytes, QString()) + QStringList{added})
                fuzz::broken(QStringLiteral("adding did not append exactly one line"));
            for (const QString& ext : kExtensions)
                if (!QFile::exists(routeDir(app) + u'/' + added + ext))
                    fuzz::broken(QStringLiteral("an added route lacks its file ") + ext);
        } else if (catalogue.entries() != before) {
            fuzz::broken(QStringLiteral("a refused name changed the list"));
        }
    } catch (const UserError&) {
        if (catalogue.entries() != before)
            fuzz::broken(QStringLiteral("a failed addition changed the list"));
    }

    const QStringList kept = catalogue.entries();
    const int index = int(size % std::size_t(kept.size() + 1));
    try {
        catalogue.remove(index);
        if (index < kept.size() && !kept[index].isEmpty()
            && readGbkLines(catalogueFile(app)) != nonEmpty(catalogue.entries()))
            fuzz::broken(QStringLiteral("the rewritten catalogue is not the list"));
    } catch (const UserError&) {
    }
    for (const QString& file : sentinels()) {
        if (!QFile::exists(file))
            fuzz::broken(QStringLiteral("deleting a route removed ") + file);
        if (readBytes(file) != sentinelBytes(file))
            fuzz::broken(QStringLiteral("a catalogue line rewrote ") + file);
    }
    for (const QString& link : links) {
        const QString kind = fuzz::kindOf(routeDir(app) + u'/' + link);
        if (!kind.startsWith(QStringLiteral("link")) && kind != QStringLiteral("missing"))
            fuzz::broken(QStringLiteral("a save replaced the link 线路参数/%1 with a %2").arg(link, kind));
    }
    return 0;
}
