#include "EnvironmentVariable.h"
#include "HandImage.h"
#include "QtTranslation.h"
#include "TempDir.h"
#include "mainForm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The one application of the test program, made before the first window.
struct Application {
    Application()
    {
        static int argc = 1;
        static char name[] = "imagecheck_window_tests";
        static char *argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
};

QByteArray bytesOf(const std::vector<std::uint8_t> &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), static_cast<qsizetype>(image.size()));
}

QString rowOf(const QListView *view, int row)
{
    return view->model()->data(view->model()->index(row, 0)).toString();
}

// What a list shows, one line a row.
QString textOf(const QListView *view)
{
    QStringList lines;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        lines.append(rowOf(view, row));
    return lines.join(QLatin1Char('\n'));
}

// An image whose label table runs from 282 to the end of a file of `size` bytes, filled with `fill`;
// the two lists after it are empty.
std::vector<std::uint8_t> labelsThrough(std::size_t size, std::uint8_t fill)
{
    std::vector<std::uint8_t> image = EmptyCmsiImage();
    image.resize(282); // without its one empty label
    image.resize(size, fill);
    const auto end = static_cast<std::uint32_t>(size);
    for (const std::size_t at : {std::size_t{4}, std::size_t{64 + 4 * 7}, std::size_t{64 + 4 * 8}})
        for (int i = 0; i < 4; ++i)
            image[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(end >> (24 - 8 * i));
    return image;
}

// Keeps a picture of the window in the test output folder, to be looked at.
void savePicture(QWidget &window, const QString &name)
{
    QDir().mkpath(QStringLiteral("pictures"));
    window.grab().save(QStringLiteral("pictures/%1.png").arg(name));
}

class ImageWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeFile(ImagePath, bytesOf(HandImage())));
    }

    // The whole window's content, memo after memo.
    QStringList shown() const
    {
        QStringList texts;
        for (std::size_t i = 0; i < kImageListCount; ++i)
            texts.append(textOf(Form.List(static_cast<ImageList>(i))));
        return texts;
    }
    QString memo(ImageList list) const { return textOf(Form.List(list)); }

    Application App;
    TempDir Dir;
    const QString ImagePath = Dir.file(QStringLiteral("Config.hex"));
    imagecheck::TForm1 Form;
};

TEST_F(ImageWindow, ChosenFileIsListed)
{
    Form.SetFileChooser([this](QWidget *) { return ImagePath; });
    Form.ChargerClick();
    EXPECT_TRUE(memo(ImageList::Pointeurs).startsWith(QStringLiteral("Table Systeme  = 100\n")));
    EXPECT_TRUE(memo(ImageList::Labels).contains(QStringLiteral("537 = Côté est")));
    EXPECT_EQ(Form.StatusText(), QString());
    Form.show();
    savePicture(Form, QStringLiteral("imagecheck_listed"));
}

TEST_F(ImageWindow, TheDialogOpensWhereTheEditorWritesItsImage)
{
    struct Case {
        const char *what;
        QString variable; // SOLVANE_DATA_DIR; empty: not set
        QString folder;   // where the dialog opens
    };
    const Case cases[] = {
        {"the data folder the variable names", Dir.path(), QDir(Dir.path()).absolutePath()},
        // The test programs' folder is writable, as a build's: the editor beside it works there.
        {"the programs' own folder", QString(), QCoreApplication::applicationDirPath()},
        {"a data folder not made yet", Dir.file(QStringLiteral("absent")), QDir::homePath()},
    };
    // As the program shows it, in French; Qt's dialog keeps its columns in the test's own settings.
    ASSERT_TRUE(InstallFrenchQtTexts(*qApp));
    TempDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Form.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const EnvironmentVariable variable("SOLVANE_DATA_DIR", c.variable);
        QString shown;
        bool own = false;
        // Nothing waits for a person: a dialog that the step below misses is closed all the same.
        QObject guard;
        QTimer::singleShot(10000, &guard, [] {
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        });
        QTimer::singleShot(0, &guard, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->directory().absolutePath();
            own = dialog->testOption(QFileDialog::DontUseNativeDialog);
            QApplication::processEvents();
            savePicture(*dialog, QStringLiteral("imagecheck_open_dialog"));
            dialog->reject();
        });
        Form.ChargerClick();
        EXPECT_EQ(shown, c.folder);
        EXPECT_TRUE(own);
    }
}

TEST_F(ImageWindow, CancelledDialogLoadsNothing)
{
    Form.LoadImageFile(ImagePath);
    const QStringList before = shown();
    Form.SetFileChooser([](QWidget *) { return QString(); });
    Form.ChargerClick();
    EXPECT_EQ(shown(), before);
}

TEST_F(ImageWindow, EachLoadReplacesTheLists)
{
    Form.LoadImageFile(ImagePath);
    const QStringList once = shown();
    Form.LoadImageFile(ImagePath);
    EXPECT_EQ(shown(), once);
}

TEST_F(ImageWindow, FileThatCannotBeOpenedSaysSoAndListsNothing)
{
    Form.LoadImageFile(ImagePath);
    const QString missing = Dir.file(QStringLiteral("absent.hex"));
    Form.LoadImageFile(missing);
    EXPECT_TRUE(Form.StatusText().contains(missing)) << Form.StatusText().toStdString();
    for (const QString &text : shown())
        EXPECT_TRUE(text.isEmpty());
}

TEST_F(ImageWindow, RefusedFilesSayWhyAndListNothing)
{
    const QString zero = Dir.file(QStringLiteral("zero.hex"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString big = Dir.file(QStringLiteral("big.hex"));
    ASSERT_TRUE(writeFile(big, bytesOf(labelsThrough(1048577, 0))));
    for (const QString &path : {zero, big}) {
        Form.LoadImageFile(ImagePath);
        Form.LoadImageFile(path);
        EXPECT_TRUE(Form.StatusText().contains(path)) << Form.StatusText().toStdString();
        for (const QString &text : shown())
            EXPECT_TRUE(text.isEmpty());
    }
    Form.show();
    savePicture(Form, QStringLiteral("imagecheck_refused"));
}

// A crafted image of the largest size whose labels run through zeros lists an empty label a byte,
// and one whose labels never end lists them 40 letters a line.
TEST_F(ImageWindow, LabelTablesOfTheLargestImageAreListedWhole)
{
    struct Case {
        const char *what;
        std::size_t size;
        std::uint8_t fill;
        int rows;
        QString lastRow;
    };
    const Case cases[] = {
        {"zeros", 1048576, 0, 1048576 - 282, QStringLiteral("1048575 = ")},
        {"letters without NUL", 282 + 40 * 26207, 'A', 26207,
         QStringLiteral("1048522 = ") + QString(40, QLatin1Char('A'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(ImagePath, bytesOf(labelsThrough(c.size, c.fill))));
        Form.LoadImageFile(ImagePath);
        const QListView *labels = Form.List(ImageList::Labels);
        ASSERT_EQ(labels->model()->rowCount(), c.rows);
        EXPECT_EQ(rowOf(labels, c.rows - 1), c.lastRow);
        EXPECT_EQ(Form.StatusText(), QString());
    }
    Form.show();
    savePicture(Form, QStringLiteral("imagecheck_largest_labels"));
}

TEST_F(ImageWindow, TruncatedImageShowsWhatItHoldsAndSaysSo)
{
    const QByteArray whole = bytesOf(HandImage());
    ASSERT_TRUE(writeFile(ImagePath, whole.left(300)));
    Form.LoadImageFile(ImagePath);
    EXPECT_EQ(memo(ImageList::InfoConfig).split(QLatin1Char('\n')).size(), 6);
    EXPECT_FALSE(Form.StatusText().isEmpty());
}

} // namespace
