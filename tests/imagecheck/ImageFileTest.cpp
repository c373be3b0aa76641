/*
 * Runs ReadImageListing on real files in a temporary folder, from both sides of its limits.
 * Refused paths go through one table, and each must come back with a message that holds the reason
 * and the path, and with empty lists. The accepted side reads an image of exactly 1 MiB, directly
 * and through a link.
 */
#include "HandImage.h"
#include "ImageFile.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace {

QByteArray bytesOf(const std::vector<std::uint8_t> &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), static_cast<qsizetype>(image.size()));
}

bool listsNothing(const LoadedImage &loaded)
{
    for (const auto &list : loaded.Listing.Lists)
        if (!list.empty())
            return false;
    return true;
}

// Only a regular file of at most 1 MiB is read; anything else is refused at once with a message
// that names it.
TEST(ImageFile, RefusesWhatIsNoImageFile)
{
    TempDir dir;
    const QString zero = dir.file(QStringLiteral("zero.hex"));
    // The link's target is an endless device, so neither the .hex name nor reading to the end can
    // tell that it must be refused.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString fifo = dir.file(QStringLiteral("fifo.hex"));
    // Opening a pipe for reading normally blocks until a writer appears, which is why the reads
    // below run with a time limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.file(QStringLiteral("folder.hex"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString big = dir.file(QStringLiteral("big.hex"));
    ASSERT_TRUE(writeFile(big, QByteArray(1048577, '\0')));
    const QString missing = dir.file(QStringLiteral("missing.hex"));

    struct Case {
        const char *what;
        QString path;
        QString says;
    };
    const QString notAFile = QStringLiteral("n'est pas un fichier ordinaire");
    const Case cases[] = {
        {"link to /dev/zero", zero, notAFile},
        {"named pipe", fifo, notAFile},
        {"folder", folder, notAFile},
        {"one byte above 1 MiB", big, QStringLiteral("dépasse 1048576 octets")},
        {"missing file", missing, QStringLiteral("Impossible d'ouvrir")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Run aside, so that a read that blocks fails the test instead of holding it.
        auto reading = std::async(std::launch::async, [&c] { return ReadImageListing(c.path); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A non-fatal failure is needed here: leaving the test would destroy the future, and
            // its destructor waits for the blocked read.
            ADD_FAILURE() << "the read does not return";
            // A writer on the pipe lets a blocked open go on.
            const int writer = ::open(QFile::encodeName(c.path).constData(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of
            // blocking, hence the check.
            if (writer >= 0)
                ::close(writer);
        }
        const LoadedImage loaded = reading.get();
        EXPECT_TRUE(loaded.Error.contains(c.says)) << loaded.Error.toStdString();
        EXPECT_TRUE(loaded.Error.contains(c.path)) << loaded.Error.toStdString();
        EXPECT_TRUE(listsNothing(loaded));
    }
}

TEST(ImageFile, ReadsAnImageOfUpTo1MiBAndThroughALink)
{
    TempDir dir;
    const QString largest = dir.file(QStringLiteral("largest.hex"));
    std::vector<std::uint8_t> image = EmptyCmsiImage();
    // The zeros added after the image bring it to the limit, and its nine pointers must still be
    // listed.
    image.resize(1048576, 0);
    ASSERT_TRUE(writeFile(largest, bytesOf(image)));
    const QString link = dir.file(QStringLiteral("link.hex"));
    ASSERT_TRUE(QFile::link(largest, link));
    for (const QString &path : {largest, link}) {
        const LoadedImage loaded = ReadImageListing(path);
        EXPECT_TRUE(loaded.Error.isEmpty()) << loaded.Error.toStdString();
        EXPECT_EQ(loaded.Listing[ImageList::Pointeurs].size(), 9u);
    }
}

} // namespace
