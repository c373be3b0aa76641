#pragma once

#include "ScenarioTree.h"

#include <QDialog>

class PictureFactory;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TAdresse;

// The scenario viewer: for a channel, function, UGA or zone, what it drives (upper tree, down to
// the output channels) and what drives it (lower tree), as the model's links make them when it
// opens; a tree whose paths multiply is cut with a marker line. It reads the model only while it
// is built, so it is shown modally. One owner: whoever opens it makes it, runs it and frees it.
class TVScenario : public QDialog {
    Q_OBJECT
public:
    TVScenario(QWidget *owner, const TAdresse &start, const PictureFactory &pictures);
    ~TVScenario() override;

    QLabel *Title() const { return TitreScenario; }
    QTreeWidget *Effects() const { return TreeScenario; }
    QTreeWidget *Causes() const { return TreeEntree; }
    const ScenarioTree &Trees() const { return Scenario; }

private:
    void Fill(QTreeWidget *tree, const std::vector<ScenarioRow> &rows, const PictureFactory &pictures);

    ScenarioTree Scenario;
    QLabel *TitreScenario = nullptr;
    QTreeWidget *TreeScenario = nullptr;
    QTreeWidget *TreeEntree = nullptr;
};
