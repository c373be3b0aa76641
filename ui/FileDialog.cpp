#include "FileDialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace {

enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };

const QLocale &french()
{
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

QString sizeText(qint64 bytes)
{
    // French counts 0 and 1 in the singular; Qt's own size text says "1 octets".
    if (bytes < 2)
        return QStringLiteral("%1 octet").arg(bytes);
    return french().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

QString fileType(const QString &suffix)
{
    return suffix.isEmpty() ? QStringLiteral("Fichier") : QStringLiteral("Fichier ") + suffix;
}

QString typeText(const QFileInfo &info)
{
    if (info.isDir())
        return QStringLiteral("Dossier");
    return info.isFile() ? fileType(info.suffix()) : QStringLiteral("Inconnu");
}

QString dateText(const QDateTime &when)
{
    return french().toString(when, QLocale::ShortFormat);
}

// The file list's size, type and date columns in French. Qt's file model writes them in the
// system's language (C on a machine set to no language: "17 Dec 2026", "2.93 KiB", "Folder", and
// the desktop's file type names); the names, the icons and the order stay the model's.
class FrenchColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case Size:
            return files->isDir(source) ? QString() : sizeText(files->size(source));
        case Type:
            return typeText(files->fileInfo(source));
        case Modified:
            return dateText(files->lastModified(source));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

} // namespace

QString FileDialog::OpenFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter)
{
    FileDialog dialog(owner, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

FileDialog::FileDialog(QWidget *owner, const QString &caption, const QString &folder, const QString &filter)
    : QFileDialog(owner, caption, folder, filter)
{
    setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the proxy.
    setProxyModel(new FrenchColumns(this));
    FitColumns();
}

void FileDialog::FitColumns()
{
    auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView *header = view->header();
    const QFontMetrics metrics = view->fontMetrics();
    // The widest texts the columns usually hold, besides their headers.
    const QString samples[] = {QString(), sizeText(1023LL * 1024 * 1024), fileType(QStringLiteral("xxxx")),
                               dateText(QDateTime(QDate(2028, 12, 28), QTime(23, 58)))};
    const int padding = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 8;
    for (int column = Size; column <= Modified; ++column) {
        const int wanted = std::max(header->sectionSizeHint(column), metrics.horizontalAdvance(samples[column]) + padding);
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
    }
}

void FileDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    if (std::exchange(Widened, true))
        return;
    // Laid out now: the list must show its columns whole, the dialog grows by what it lacks.
    auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    auto *places = findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!places || !splitter || splitter->count() != 2)
        return;
    // The places' names whole beside the list.
    QList<int> sizes = splitter->sizes();
    const int placesWidth = std::max(sizes[0], places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                                                   places->verticalScrollBar()->sizeHint().width());
    const int listWidth = std::max(sizes[1], view->header()->length() + view->verticalScrollBar()->sizeHint().width() +
                                                 2 * view->frameWidth());
    const int lacking = placesWidth + listWidth - sizes[0] - sizes[1];
    if (lacking <= 0)
        return;
    int width = this->width() + lacking;
    if (const QScreen *shown = screen())
        width = std::min(width, shown->availableGeometry().width());
    resize(width, height());
    splitter->setSizes({placesWidth, splitter->width() - splitter->handleWidth() - placesWidth});
}
