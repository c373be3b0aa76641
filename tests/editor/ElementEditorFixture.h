#pragma once

#include "EditorFixture.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

class QDialog;

// The main window on the editor fixture's configuration (CMSI 1 with a module on bus 1 and a
// function in rack 1, ECS 2 with zones 1 and 3), for driving the element editors.
class ElementEditorFixture : public EditorFixture {
protected:
    void SetUp() override;

    // A statement through the window's own database object; it must succeed.
    void Execute(const QByteArray &sql);
    // The first column of the first row, through a separate attachment ("" when there is none).
    QByteArray One(const QByteArray &sql);
    // Refuses every update of the table's rows from now on.
    void RefuseUpdates(const QByteArray &table);

    // The database and the tree before an edit that must change nothing.
    struct Snapshot {
        QByteArrayList Rows;
        QStringList Tree;
    };
    Snapshot Take();
    void ExpectUnchanged(const Snapshot &before);
};
