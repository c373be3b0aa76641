#include "FileDialog.h"
#include "QtTranslation.h"
#include "TempDir.h"
#include "UiApplication.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QListView>
#include <QSettings>
#include <QTreeView>

#include <gtest/gtest.h>

#include <ostream>

#include <sys/time.h>

// Readable lists in failures.
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << "[\"" << texts.join(QStringLiteral("\", \"")).toStdString() << "\"]";
}

namespace {

// The file's or folder's modification time, to the minute the list shows.
bool setModified(const QString &path, const QDateTime &when)
{
    const timeval times[2] = {{static_cast<time_t>(when.toSecsSinceEpoch()), 0},
                              {static_cast<time_t>(when.toSecsSinceEpoch()), 0}};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

// The rows the list shows, each its four columns joined by '|', in the list's order.
QStringList rowsOf(const QTreeView &view)
{
    QStringList rows;
    const QAbstractItemModel *model = view.model();
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column)
            cells.append(model->index(row, column, view.rootIndex()).data().toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// A folder of projects as an installer has it, shown in the dialog of the editor and imagecheck:
// the list's sizes, types and dates read in French whatever the system's language (these tests run
// in the C locale), each header is whole and the dialog shows every column whole.
TEST(FileDialogTest, TheListReadsInFrenchAndEveryColumnShowsWhole)
{
    ASSERT_TRUE(InstallFrenchQtTexts(UiApplication()));
    // Qt's file dialog keeps its columns in the user's settings: these are the test's own.
    TempDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    TempDir folder;
    const QDateTime when(QDate(2026, 12, 17), QTime(14, 5));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("anciens")));
    ASSERT_TRUE(writeFile(folder.file(QStringLiteral("site.slv")), QByteArray(3000, 'x')));
    ASSERT_TRUE(writeFile(folder.file(QStringLiteral("un.slv")), QByteArray(1, 'x')));
    ASSERT_TRUE(writeFile(folder.file(QStringLiteral("grand.slv")), QByteArray(2500000, 'x')));
    for (const char *entry : {"anciens", "site.slv", "un.slv", "grand.slv"})
        ASSERT_TRUE(setModified(folder.file(QString::fromLatin1(entry)), when));

    FileDialog dialog(nullptr, QStringLiteral("Ouvrir"), folder.path(), QStringLiteral("Fichier de configuration (*.slv)"));
    dialog.show();
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(view);
    // The folder is read by Qt's own thread, then sorted: the folder first, then the files by name.
    const QStringList sorted = {
        QStringLiteral("anciens||Dossier|17/12/2026 14:05"),
        QStringLiteral("grand.slv|2,38 Mo|Fichier slv|17/12/2026 14:05"),
        QStringLiteral("site.slv|2,93 ko|Fichier slv|17/12/2026 14:05"),
        QStringLiteral("un.slv|1 octet|Fichier slv|17/12/2026 14:05"),
    };
    QElapsedTimer waited;
    waited.start();
    while (rowsOf(*view) != sorted && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // 2 500 000 bytes are 2,38 Mo, 3 000 are 2,93 ko (1 024 bytes to a ko).
    EXPECT_EQ(rowsOf(*view), sorted);

    const QHeaderView *header = view->header();
    const QFontMetrics metrics = view->fontMetrics();
    EXPECT_EQ(header->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Dernière modification"));
    for (int column = 1; column < header->count(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "the header is cut";
        for (const QString &row : rowsOf(*view))
            EXPECT_LT(metrics.horizontalAdvance(row.section(QLatin1Char('|'), column, column)), header->sectionSize(column))
                << "the text is cut: " << row.toStdString();
    }
    EXPECT_LE(header->length(), view->viewport()->width()) << "a column is out of sight";
    const auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    ASSERT_TRUE(places);
    EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0)) << "the places' names are cut";
    QDir().mkpath(QStringLiteral("pictures/ui"));
    dialog.grab().save(QStringLiteral("pictures/ui/file-dialog.png"));
}

} // namespace
