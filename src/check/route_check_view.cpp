#include "check/route_check_view.h"

#include "text/user_error.h"
#include "widgets/fonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quarvane {
namespace {

QTableWidget* tableOf(const QStringList& captions, const QList<QStringList>& rows, QWidget* parent)
{
    auto* t = new QTableWidget(int(rows.size()), int(captions.size()), parent);
    t->setHorizontalHeaderLabels(captions);
    t->verticalHeader()->setVisible(false);
    t->setFont(songFont(9));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, item);
        }
    t->resizeColumnsToContents();
    return t;
}

} // namespace

RouteCheckView::RouteCheckView(const RouteTables& tables, const QString& route, std::function<SaveChoice()> chooseSave,
                               std::function<void(const QString&)> showMessage, QWidget* parent)
    : QDialog(parent), chooseSave_(std::move(chooseSave)), showMessage_(std::move(showMessage))
{
    setObjectName(QStringLiteral("routeCheck"));
    setWindowTitle(QStringLiteral("线路检查 — %1").arg(route));
    setFont(songFont(10.5));
    findings_ = checkRoute(tables);
    try {
        keyPoints_ = keyPointTable(tables.yaosup, tables.dl);
    } catch (const UserError& e) {
        keyPointError_ = e.message();
    }

    const int errors = errorCount(findings_);
    const int notes = int(findings_.size()) - errors;
    summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("summary"));
    summary->setWordWrap(true);
    if (findings_.empty())
        summary->setText(QStringLiteral("线路“%1”：未发现问题，各参数表前后一致。请将直曲表与设计文件逐行核对。").arg(route));
    else
        summary->setText(QStringLiteral("线路“%1”：发现 %2 处不一致%3。每条写明表、行、字段、填写值和与其余数据相符的值"
                                        "（长度、桩号容差 1 mm，角度 1″）。")
                             .arg(route)
                             .arg(errors)
                             .arg(notes > 0 ? QStringLiteral("，%1 条提示").arg(notes) : QString()));

    tabs = new QTabWidget(this);
    findingList = new QListWidget(tabs);
    findingList->setObjectName(QStringLiteral("findingList"));
    findingList->setWordWrap(true);
    findingList->addItems(findingLines(findings_));
    tabs->addTab(findingList, QStringLiteral("检查结果"));
    keyTable = tableOf(keyPointCaptions(), keyPointRows(keyPoints_), tabs);
    keyTable->setObjectName(QStringLiteral("keyTable"));
    tabs->addTab(keyTable, QStringLiteral("直曲表"));
    coordinateTable = tableOf(keyCoordinateCaptions(), keyCoordinateRows(keyPoints_), tabs);
    coordinateTable->setObjectName(QStringLiteral("coordinateTable"));
    tabs->addTab(coordinateTable, QStringLiteral("主点坐标"));
    if (!keyPointError_.isEmpty())
        findingList->addItem(QStringLiteral("直曲表无法计算：") + keyPointError_);

    save = new QPushButton(QStringLiteral("保 存"), this);
    save->setObjectName(QStringLiteral("save"));
    close = new QPushButton(QStringLiteral("关 闭"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(save, &QPushButton::clicked, this, &RouteCheckView::saveClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    // Wide enough for the whole 直曲表 on a screen of 1366 x 768.
    resize(1340, 640);
}

void RouteCheckView::saveClicked()
{
    const SaveChoice choice = chooseSave_();
    try {
        saveKeyPoints(keyPoints_, choice, findingLines(findings_));
    } catch (const UserError& e) {
        showMessage_(e.message());
    }
}

} // namespace quarvane
