#include "HandImage.h"
#include "TempDir.h"
#include "mainForm.h"

#include <QApplication>
#include <QPlainTextEdit>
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
            texts.append(Form.Memo(static_cast<ImageList>(i))->toPlainText());
        return texts;
    }
    QString memo(ImageList list) const { return Form.Memo(list)->toPlainText(); }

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

TEST_F(ImageWindow, TruncatedImageShowsWhatItHoldsAndSaysSo)
{
    const QByteArray whole = bytesOf(HandImage());
    ASSERT_TRUE(writeFile(ImagePath, whole.left(300)));
    Form.LoadImageFile(ImagePath);
    EXPECT_EQ(memo(ImageList::InfoConfig).split(QLatin1Char('\n')).size(), 6);
    EXPECT_FALSE(Form.StatusText().isEmpty());
}

} // namespace
