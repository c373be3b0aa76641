#include "VisuScenario.h"

#include "PictureFactory.h"
#include "ScreenPlace.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kIndent = 19;
constexpr int kTitlePixels = 19;
constexpr int kTreePixels = 11;

// A long label would run past the window and lose its end: the title's font shrinks until the
// title fits, down to the trees' size; a title still too wide is cut with an ellipsis and read
// whole from its tip.
void fitTitle(QLabel &label, const QString &title)
{
    QFont font = label.font();
    const int room = label.contentsRect().width();
    for (int size = kTitlePixels; size > kTreePixels && QFontMetrics(font).horizontalAdvance(title) > room; --size)
        font.setPixelSize(size - 1);
    label.setFont(font);
    const QString shown = label.fontMetrics().elidedText(title, Qt::ElideRight, room);
    label.setText(shown);
    label.setToolTip(shown == title ? QString() : title);
}

QTreeWidget *scenarioTree(QWidget *parent, const char *name, const QRect &place)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setGeometry(place);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setIndentation(kIndent);
    tree->setIconSize(QSize(16, 16));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setUniformRowHeights(true);
    // Long chains scroll sideways instead of being cut.
    tree->header()->setStretchLastSection(false);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font = tree->font();
    font.setPixelSize(kTreePixels);
    tree->setFont(font);
    return tree;
}

} // namespace

TVScenario::TVScenario(QWidget *owner, const TAdresse &start, const PictureFactory &pictures)
    : QDialog(owner), Scenario(start)
{
    setObjectName(QStringLiteral("VScenario"));
    setWindowTitle(QStringLiteral("Scenario"));
    setFixedSize(514, 536);
    QFont font = this->font();
    font.setPixelSize(16);
    font.setBold(true);
    setFont(font);

    TitreScenario = new QLabel(Scenario.Title(), this);
    TitreScenario->setObjectName(QStringLiteral("TitreScenario"));
    QFont titleFont = font;
    titleFont.setPixelSize(kTitlePixels);
    TitreScenario->setFont(titleFont);
    TitreScenario->move(8, 8);
    // A long name stays within the window.
    TitreScenario->setFixedWidth(width() - 16);
    fitTitle(*TitreScenario, Scenario.Title());

    TreeScenario = scenarioTree(this, "TreeScenario", QRect(0, 40, 511, 225));
    TreeEntree = scenarioTree(this, "TreeEntree", QRect(0, 272, 513, 259));
    Fill(TreeScenario, Scenario.Effects(), pictures);
    Fill(TreeEntree, Scenario.Causes(), pictures);
    CentreOnScreen(*this);
}

TVScenario::~TVScenario() = default;

void TVScenario::Fill(QTreeWidget *tree, const std::vector<ScenarioRow> &rows, const PictureFactory &pictures)
{
    auto add = [&](auto &self, QTreeWidgetItem *parent, const std::vector<ScenarioRow> &level) -> void {
        for (const ScenarioRow &row : level) {
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            item->setText(0, row.Prefix + row.Caption);
            if (row.Icon != 0)
                item->setIcon(0, pictures.TreeIcon(row.Icon));
            self(self, item, row.Children);
        }
    };
    add(add, nullptr, rows);
    // Every line's parent is opened, so the whole chain shows.
    tree->expandAll();
    tree->resizeColumnToContents(0);
    tree->setColumnWidth(0, std::max(tree->columnWidth(0), tree->viewport()->width()));
}
