// Shows Quarvane's windows on the demo route and saves a PNG of each:
// the main window on its route list, the route selected, the new-route
// entry, the table list, the four table editors on the demo route's
// tables, the single-point and batch screens with results, the measured
// points of the demo route's sample file, and a structure. Run under a
// display (scripts/screenshot starts Xvfb for it):
//
//   quarvane-screenshots <application directory> <output directory>
//
// It only reads the application directory. Under a screen of 1366 x 768
// it also saves the whole screen with the subgrade editor on it
// (editor_lbp_1366.png), and the measured-point screen of a copy of the
// demo route whose Y coordinates carry the zone prefix 39
// (zone_coordinate.png). 工具 → 线路检查 is saved with the demo route's
// 直曲表 on show (route_check.png). 工具 → 平面图 and 纵断面图 are saved on
// the sample points (plan.png, profile.png), the plan zoomed to a curve
// (plan_curve.png) and to a recorded culvert (plan_structure.png). A batch
// run across the long chain of the second demo route (batch_chain.png).
#include "check/route_check_view.h"
#include "draw/plan_window.h"
#include "draw/profile_window.h"
#include "editors/table_editor.h"
#include "editors/table_editor_view.h"
#include "interchange/landxml_export.h"
#include "inverse/measured_point_view.h"
#include "route/route_tables.h"
#include "shell/form1.h"
#include "widgets/line_list_view.h"
#include "stakeout/stake_grids_view.h"
#include "structure/structure_view.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <array>
#include <cstdio>

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(30);
    }
}

// Types into a box over its text, as a user does after the box selected it.
void typeInto(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

bool save(QWidget* window, const QString& path)
{
    settle();
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(QDir::toNativeSeparators(path)));
    return ok;
}

// The whole screen, to show a window fits it.
bool saveScreen(QWidget* window, const QString& path)
{
    settle();
    const bool ok = window->screen()->grabWindow(0).save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(QDir::toNativeSeparators(path)));
    return ok;
}

// A copy of the application directory in which the demo route and its
// measured points lie in zone 39: every Y has 39 000 000 m added.
// A copy of the application directory's files.
bool copyAppDir(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

bool copyInZone39(const QString& from, const QString& to, const QString& route)
{
    if (!copyAppDir(from, to))
        return false;
    quarvane::TableEditor pin = quarvane::TableEditor::open(to, route, quarvane::TableKind::Pin);
    for (int k = 1; k < pin.List1.size(); ++k) {
        if (pin.List1[k].isEmpty())
            continue;
        pin.selected = k;
        pin.xiu();
        pin.Text1[15] = QString::number(pin.Text1[15].toDouble() + 39000000, 'f', 3);
        pin.ok();
    }
    pin.bao(to, route);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: quarvane-screenshots <application directory> <output directory>\n", stderr);
        return 2;
    }
    const QString appDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    const QString route = QStringLiteral("演示线路");
    bool ok = true;

    quarvane::Form1 form1(appDir);
    // Moving on from a screen with recorded results asks first; the tour
    // goes on without saving.
    form1.confirmDiscard = [] { return true; };
    form1.move(0, 0);
    form1.show();
    ok &= save(&form1, out.filePath(QStringLiteral("main.png")));

    const int row = int(form1.state().List1.indexOf(route));
    form1.List1->setCurrentRow(row);
    ok &= save(&form1, out.filePath(QStringLiteral("routes.png")));

    form1.xladd->click();
    form1.Text2->setText(QStringLiteral("G15沈海高速"));
    ok &= save(&form1, out.filePath(QStringLiteral("new_route.png")));
    form1.addcan->click();

    form1.List1->setCurrentRow(row);
    form1.xledi->click();
    form1.List1->setCurrentRow(0);
    ok &= save(&form1, out.filePath(QStringLiteral("tables.png")));

    const std::pair<quarvane::TableKind, const char*> kinds[] = {
        {quarvane::TableKind::Pin, "editor_pin.png"},
        {quarvane::TableKind::Shu, "editor_shu.png"},
        {quarvane::TableKind::Cho, "editor_cho.png"},
        {quarvane::TableKind::Lbp, "editor_lbp.png"}};
    for (const auto& [kind, file] : kinds) {
        quarvane::TableEditorView view(quarvane::TableEditor::open(appDir, route, kind), appDir, route, &form1);
        view.List1()->setCurrentRow(1);
        view.show();
        ok &= save(&view, out.filePath(QLatin1String(file)));
    }

    // The computing screens work on the route loaded with 确定.
    form1.choose->trigger();
    form1.List1->setCurrentRow(row);
    form1.xlok->click();
    quarvane::StakeGridsView& grids = *form1.stakeGrids;

    // One station recorded, the next computed and not yet recorded.
    form1.point->trigger();
    typeInto(grids.Text1[6], QStringLiteral("1000"));
    typeInto(grids.Text1[14], QStringLiteral("12"));
    typeInto(grids.Text1[20], QStringLiteral("12"));
    grids.comp1->click();
    grids.ok11->click();
    typeInto(grids.Text1[6], QStringLiteral("1020"));
    typeInto(grids.Text1[14], QStringLiteral("12"));
    typeInto(grids.Text1[20], QStringLiteral("12"));
    grids.comp1->click();
    ok &= save(&form1, out.filePath(QStringLiteral("single_point.png")));

    form1.batch->trigger();
    const char* range[] = {"500", "1000", "50", "12.5", "12.5"};
    for (int k = 0; k < 5; ++k)
        typeInto(grids.Text4[std::size_t(5 + k)], QLatin1String(range[k]));
    grids.comp2->click();
    ok &= save(&form1, out.filePath(QStringLiteral("batch.png")));

    // The sample file of measured points read, then one point typed and
    // computed, not yet recorded.
    form1.chooseOpenFile = [&appDir] { return appDir + QStringLiteral("/演示线路测点.txt"); };
    form1.showInformation = [](const QString& text) { std::printf("%s\n", qPrintable(text)); };
    form1.xyread->trigger();
    quarvane::MeasuredPointView& measured = *form1.measuredView;
    typeInto(measured.Text10[4], QStringLiteral("3426599.27"));
    typeInto(measured.Text10[5], QStringLiteral("509836.662"));
    typeInto(measured.Text10[12], QStringLiteral("244.5"));
    measured.zhuangcomp->click();
    ok &= save(&form1, out.filePath(QStringLiteral("measured_point.png")));

    // 工具 → 平面图 and 纵断面图 on the sample points: the cursor over the
    // route, a point clicked.
    auto showDrawing = [&](quarvane::DrawingWindow* window, QPointF clickAt, QPoint cursorAt, const char* file) {
        window->move(0, 0);
        window->resize(1366, 740);
        settle();
        window->fitRoute->trigger();
        settle();
        if (!file)
            return;
        QTest::mouseClick(window->view()->viewport(), Qt::LeftButton, {}, clickAt.toPoint());
        QTest::mouseMove(window->view()->viewport(), cursorAt);
        ok &= save(window, out.filePath(QLatin1String(file)));
    };
    auto firstPoint = [](const auto& window, auto toDevice) {
        for (const quarvane::ResultPoint& p : window.drawing().results.points)
            if (p.row == 20)
                return toDevice(p);
        return QPointF();
    };
    form1.pmt->trigger();
    quarvane::PlanWindow& plan = *form1.planWindow;
    showDrawing(&plan, QPointF(), QPoint(), nullptr);
    const QPointF planPoint = firstPoint(plan, [&](const quarvane::ResultPoint& p) { return plan.frame().toDevice(p.X, p.Y); });
    showDrawing(&plan, planPoint, (planPoint + QPointF(40, 60)).toPoint(), "plan.png");
    {
        // Zoomed to the curve at JD5, 400 m across.
        const quarvane::PlanPoint centre = plan.drawing().ips[4].at;
        const QPointF at = plan.toScene(centre.X, centre.Y);
        plan.view()->fit(QRectF(at - QPointF(200, 130), at + QPointF(200, 130)));
        const QPointF point = plan.frame().toDevice(centre.X, centre.Y);
        QTest::mouseMove(plan.view()->viewport(), (point + QPointF(-120, 80)).toPoint());
        ok &= save(&plan, out.filePath(QStringLiteral("plan_curve.png")));
    }
    form1.zdmt->trigger();
    quarvane::ProfileWindow& profile = *form1.profileWindow;
    showDrawing(&profile, QPointF(), QPoint(), nullptr);
    const QPointF profilePoint = firstPoint(profile, [&](const quarvane::ResultPoint& p) {
        return profile.frame().toDevice(p.station, p.elevation);
    });
    showDrawing(&profile, profilePoint, (profilePoint + QPointF(30, -40)).toPoint(), "profile.png");
    plan.hide();
    profile.hide();

    // A culvert computed and recorded, then typed again: the grid shows
    // the points the report lists.
    form1.jgw->trigger();
    quarvane::StructureView& structure = *form1.structureView;
    const char* culvert[] = {"2300", "75.3", "12", "12", "3", "3"};
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 6; ++k)
            typeInto(structure.Text11[std::size_t(6 + k)], QLatin1String(culvert[k]));
        structure.jiegoucomp->click();
        if (pass == 0)
            structure.jiegouok->click();
    }
    ok &= save(&form1, out.filePath(QStringLiteral("structure.png")));

    // The plan follows: the recorded culvert, zoomed to.
    plan.show();
    plan.move(0, 0);
    plan.resize(1000, 700);
    settle();
    plan.fitResults->trigger();
    ok &= save(&plan, out.filePath(QStringLiteral("plan_structure.png")));
    plan.hide();

    // 工具 → 线路检查: the demo route's key-point table (直曲表).
    form1.showDialog = [&](QDialog* dialog) {
        auto* view = qobject_cast<quarvane::RouteCheckView*>(dialog);
        view->tabs->setCurrentIndex(1);
        view->move(0, 0);
        view->show();
        ok &= save(view, out.filePath(QStringLiteral("route_check.png")));
    };
    form1.xljc->trigger();

    // 工具 → 导入LandXML, in a copy of the application directory: the demo
    // route written as LandXML and read back as a new route; the route list
    // shows it and the message says what was read (landxml_import.png).
    {
        QTemporaryDir copy;
        for (const char* folder : {"/temp", "/线路参数", "/Picture"})
            ok &= copyAppDir(appDir + QString::fromUtf8(folder), copy.path() + QString::fromUtf8(folder));
        const QString xml = copy.filePath(QStringLiteral("演示线路.xml"));
        quarvane::writeLandXmlFile(xml, quarvane::loadRouteTables(appDir, route), route);
        quarvane::Form1 imported(copy.path());
        imported.move(0, 0);
        imported.show();
        QString told;
        imported.chooseLandXmlFile = [&] { return xml; };
        imported.confirmRouteName = [](const QString&) { return QStringLiteral("演示线路LandXML"); };
        imported.showInformation = [&](const QString& text) { told = text; };
        imported.drxml->trigger();
        QMessageBox box(QMessageBox::Information, QStringLiteral("Quarvane"), told, QMessageBox::Ok, &imported);
        box.show();
        box.move(imported.List1->mapToGlobal(QPoint(40, 60)));
        settle();
        // The screen under the window: the message box is a window of its own.
        const QString path = out.filePath(QStringLiteral("landxml_import.png"));
        const bool saved = imported.screen()->grabWindow(0, 0, 0, imported.width(), imported.height()).save(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(QDir::toNativeSeparators(path)));
        ok &= saved;
    }

    // The second demo route, with a long chain at K2+900 = K2+850: a batch
    // run across it stakes K2+850 ... K2+900 twice, primed the second time
    // (batch_chain.png).
    {
        const QString chained = QStringLiteral("演示线路断链");
        form1.choose->trigger();
        const int chainedRow = int(form1.state().List1.indexOf(chained));
        if (chainedRow >= 0) {
            form1.List1->setCurrentRow(chainedRow);
            form1.xlok->click();
            form1.batch->trigger();
            const char* across[] = {"2820", "2960", "20", "12.5", "12.5"};
            for (int k = 0; k < 5; ++k)
                typeInto(grids.Text4[std::size_t(5 + k)], QLatin1String(across[k]));
            grids.comp2->click();
            ok &= save(&form1, out.filePath(QStringLiteral("batch_chain.png")));
        }
    }

    // On a screen of 1366 x 768: the subgrade editor whole on it.
    const QSize screen = form1.screen()->size();
    if (screen.width() <= 1366 && screen.height() <= 768) {
        form1.hide();
        {
            quarvane::TableEditorView view(quarvane::TableEditor::open(appDir, route, quarvane::TableKind::Lbp), appDir,
                                           route);
            view.List1()->setCurrentRow(1);
            view.move(0, 0);
            view.show();
            ok &= saveScreen(&view, out.filePath(QStringLiteral("editor_lbp_1366.png")));
        }

        // 坐标读取 on the demo route moved into zone 39: its measured points
        // read, then one typed with its zone-prefixed Y and computed.
        QTemporaryDir zone;
        ok &= copyInZone39(appDir, zone.path(), route);
        quarvane::Form1 zoned(zone.path());
        zoned.confirmDiscard = [] { return true; };
        zoned.move(0, 0);
        zoned.show();
        zoned.List1->setCurrentRow(int(zoned.state().List1.indexOf(route)));
        zoned.xlok->click();
        zoned.chooseOpenFile = [] { return QString(); };
        zoned.xyin->trigger();
        quarvane::MeasuredPointView& m = *zoned.measuredView;
        const char* points[][3] = {{"3426599.27", "39509836.662", "244.5"}, {"3426519.58", "39509336.467", "245.276"}};
        for (const auto& point : points) {
            for (int k = 0; k < 3; ++k)
                typeInto(m.Text10[std::size_t(std::array{4, 5, 12}[std::size_t(k)])], QLatin1String(point[k]));
            m.zhuangcomp->click();
            m.zhuangok->click();
        }
        typeInto(m.Text10[4], QStringLiteral("3426599.27"));
        typeInto(m.Text10[5], QStringLiteral("39509836.662"));
        typeInto(m.Text10[12], QStringLiteral("244.5"));
        m.zhuangcomp->click();
        ok &= save(&zoned, out.filePath(QStringLiteral("zone_coordinate.png")));
    }
    return ok ? 0 : 1;
}
