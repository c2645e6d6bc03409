// 工具 → 导入LandXML and 导出LandXML in the main window, driven through its
// menu actions with the dialogs answered by the test.
#include "interchange/landxml_import.h"
#include "route/route_catalogue.h"
#include "route/route_tables.h"
#include "shell/form1.h"
#include "widgets/line_list_view.h"

#include "support/app_dir.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace quarvane {
namespace {

using test::AppDir;

struct Window {
    explicit Window(const AppDir& dir) : form(dir.path())
    {
        form.showMessage = [this](const QString& m) { messages.append(m); };
        form.showInformation = [this](const QString& m) { information.append(m); };
        form.chooseLandXmlFile = [this] { return file; };
        form.chooseAlignment = [this](const QStringList& names) {
            offered = names;
            return alignment;
        };
        form.confirmRouteName = [this](const QString& suggested) {
            suggestedName = suggested;
            return name;
        };
        form.chooseLandXmlSaveFile = [this](const QString&) { return saveAs; };
        form.confirmDiscard = [] { return true; };
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    Form1 form;
    QStringList messages, information, offered;
    QString file, alignment, name, suggestedName, saveAs;
};

QString fixture(const char* name)
{
    return QStringLiteral(QUARVANE_FIXTURES_DIR "/landxml/") + QString::fromUtf8(name);
}

TEST(LandXmlMenu, ToolsMenuImportsAndExports)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    // 工具 holds 线路检查 and the two drawings, then the two LandXML items.
    QMenu* tools = w.form.menuBar()->findChild<QMenu*>(QStringLiteral("toolsMenu"));
    ASSERT_NE(tools, nullptr);
    QStringList captions;
    for (QAction* a : tools->actions())
        captions.append(a->text());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("线路检查"), QStringLiteral("平面图"), QStringLiteral("纵断面图"),
                                     QStringLiteral("导入LandXML"), QStringLiteral("导出LandXML")}));

    // A cancelled name dialog adds nothing.
    w.file = fixture("j_landxml_sample.xml");
    w.form.drxml->trigger();
    EXPECT_EQ(w.suggestedName, QStringLiteral("○○路線"));
    EXPECT_EQ(w.form.List1->count(), 1);

    w.name = QStringLiteral("日本样例");
    w.form.drxml->trigger();
    ASSERT_TRUE(w.messages.isEmpty()) << w.messages.join(u'\n').toStdString();
    ASSERT_EQ(w.information.size(), 1);
    EXPECT_TRUE(w.information[0].startsWith(QStringLiteral("已导入线路“日本样例”：5 个交点，4 个变坡点，2 处断链。")));
    // The route list shows the new route at its end.
    ASSERT_EQ(w.form.List1->count(), 2);
    EXPECT_EQ(w.form.List1->text(1), QStringLiteral("日本样例"));

    // The same name again: refused, nothing replaced.
    w.form.drxml->trigger();
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].contains(QStringLiteral("已经存在")));

    // Export needs a confirmed route; then it writes the file.
    w.saveAs = dir.file(QStringLiteral("出.xml"));
    w.form.dcxml->trigger();
    EXPECT_EQ(w.messages.size(), 2);
    EXPECT_FALSE(dir.exists(QStringLiteral("出.xml")));
    w.form.List1->setCurrentRow(0);
    QTest::mouseClick(w.form.xlok, Qt::LeftButton);
    w.form.dcxml->trigger();
    ASSERT_TRUE(dir.exists(QStringLiteral("出.xml"))) << w.messages.join(u'\n').toStdString();
    const ImportedRoute back = readLandXmlFile(dir.file(QStringLiteral("出.xml")), QString());
    EXPECT_EQ(back.alignment, QStringLiteral("演示线路"));
    EXPECT_EQ(back.pin.size(), 6);
    EXPECT_EQ(back.shu.size(), 7);
}

// A file of several alignments asks which one.
TEST(LandXmlMenu, SeveralAlignmentsAreOffered)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    QFile in(fixture("clothoid_cl_sample.xml"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray two = in.readAll();
    const qsizetype a = two.indexOf("<Alignment "), b = two.indexOf("</Alignment>") + 12;
    QByteArray second = two.mid(a, b - a);
    second.replace("Main Road CL", "Ramp A");
    two.insert(b, second);
    dir.write(QStringLiteral("two.xml"), two);
    Window w(dir);
    w.file = dir.file(QStringLiteral("two.xml"));
    w.alignment = QStringLiteral("Ramp A");
    w.name = QStringLiteral("匝道A");
    w.form.drxml->trigger();
    EXPECT_EQ(w.offered, (QStringList{QStringLiteral("Main Road CL"), QStringLiteral("Ramp A")}));
    ASSERT_TRUE(w.messages.isEmpty()) << w.messages.join(u'\n').toStdString();
    EXPECT_EQ(w.suggestedName, QStringLiteral("Ramp A"));
    EXPECT_EQ(loadRouteTables(dir.path(), QStringLiteral("匝道A")).yaosup.records(), 1);
}

} // namespace
} // namespace quarvane
