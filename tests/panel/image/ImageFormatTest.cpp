/*
 * Checks how a panel image is laid out and written, from the offset of each table down to the
 * bytes of its records. TableDirectory::For turns record counts and byte sizes into offsets, or
 * gives nothing when they cannot be held; the records and list writers append their bytes to a
 * TFichier in memory. The small tests pin sizes, conversions and list endings one at a time, and
 * the last test uses them together. Its order matters: labels, DasLists and scenario lists are
 * built first, because their lengths and positions go into the directory and records that stand
 * before them in the image.
 */
#include "Classfile.h"
#include "HandImage.h"
#include "ImageLayout.h"
#include "ImageRecords.h"
#include "ImageTables.h"
#include "Records.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives the offsets in the order of the ImageTable values, so that a whole directory is compared
// with one vector and a table that moves shows up with all those after it.
std::vector<std::uint32_t> offsetsOf(const TableDirectory &directory)
{
    std::vector<std::uint32_t> offsets;
    for (int i = 0; i < ImageFormat::DirectoryEntries; ++i)
        offsets.push_back(directory.Offset(static_cast<ImageTable>(i)));
    return offsets;
}

TEST(TableDirectory, OffsetsFollowTheTableSizes)
{
    struct Case {
        const char *Name;
        // In order: function records, modules, ECSs, zone slots, label bytes, FctDas bytes. A
        // shared channel takes a function record of its own, so five functions and one such
        // channel count as 6.
        ImageCounts Counts;
        std::vector<std::uint32_t> Offsets;
    };
    // The last case adds up as 278 + 4 functions of 28 bytes = 390, + 4 count bytes and a module
    // of 60 = 454, + 2 ECSs of 12 = 478, + 4 zone slots of 11 = 522, + 135 = 657, + 14 = 671. The
    // 4 count bytes are there even without a module, hence the step from 278 to 282 in the first
    // case.
    const Case cases[] = {
        {"empty CMSI", {0, 0, 0, 0, 1, 0}, {100, 182, 278, 278, 282, 282, 282, 283, 283}},
        {"five functions, a shared channel, two modules", {6, 2, 0, 0, 0, 0}, {100, 182, 278, 446, 570, 570, 570, 570, 570}},
        {"every table", {4, 1, 2, 4, 135, 14}, {100, 182, 278, 390, 454, 478, 522, 657, 671}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto directory = TableDirectory::For(c.Counts);
        ASSERT_TRUE(directory);
        EXPECT_EQ(offsetsOf(*directory), c.Offsets);
    }
    // The scenario table comes last, so its length moves no offset and is given only here: 283 +
    // 0, then 671 + 34 = 705.
    EXPECT_EQ(TableDirectory::For(cases[0].Counts)->ImageSize(0), 283u);
    EXPECT_EQ(TableDirectory::For(cases[2].Counts)->ImageSize(34), 705u);
}

TEST(TableDirectory, RefusesWhatNoOffsetCanHold)
{
    EXPECT_FALSE(TableDirectory::For({-1, 0, 0, 0, 0, 0}));
    // The label size alone still fits 32 bits; it is the offset of the table after the labels, 282
    // + 0xFFFFFFFF, that does not.
    EXPECT_FALSE(TableDirectory::For({0, 0, 0, 0, 0xFFFFFFFFll, 0}));
    EXPECT_FALSE(TableDirectory::For({0, 0, 0, 0, 0, 1ll << 40}));
    // Zero counts are valid, so the two refusals below come from the scenario length alone.
    const auto directory = TableDirectory::For({0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(directory);
    EXPECT_FALSE(directory->ImageSize(0xFFFFFFFFll));
    EXPECT_FALSE(directory->ImageSize(-1));
}

TEST(TableDirectory, ZoneRecordsOfAnEcsFollowTheSlotsOfThoseBefore)
{
    // An ECS with zones 1, 2 and 5 has five slots: the next ECS's zones start 55 bytes further.
    const auto directory = TableDirectory::For({0, 0, 2, 6, 0, 0});
    ASSERT_TRUE(directory);
    // Five slots of 11 bytes. Taking the difference leaves out where the zone table itself begins.
    EXPECT_EQ(directory->ZoneRecordOffset(5) - directory->ZoneRecordOffset(0), 55u);
}

TEST(ImageFields, ConfigurationVersionIsASignedByteWidened)
{
    // The number is cut to its low byte, then widened with its sign: 200 is 0xC8, which is -56 as
    // a signed byte, hence 0xFFC8, while 127 keeps a zero high byte. 256 leaves a low byte of 0,
    // and text that is no number gives 0 as well.
    const std::pair<const char *, std::uint16_t> cases[] = {
        {"5", 0x0005},   {"200", 0xFFC8}, {"127", 0x007F}, {"128", 0xFF80}, {"255", 0xFFFF},
        {"256", 0x0000}, {"-1", 0xFFFF},  {"abc", 0},      {"", 0},
    };
    for (const auto &[text, word] : cases)
        EXPECT_EQ(ConfigVersionWord(QString::fromLatin1(text)), word) << text;
}

TEST(ImageFields, VersionBytesAroundThePoint)
{
    using Bytes = std::pair<std::uint8_t, std::uint8_t>;
    // Each side of the point is read as a whole number, not as decimals: "1.01" gives 1 and "2.10"
    // gives 10. A side that is missing or not a number gives 0 without spoiling the other.
    const std::pair<const char *, Bytes> cases[] = {
        {"1.01", {1, 1}}, {"2.10", {2, 10}}, {"x.3", {0, 3}}, {"1.a", {1, 0}}, {"3", {3, 0}}, {"", {0, 0}},
    };
    for (const auto &[text, bytes] : cases)
        EXPECT_EQ(VersionBytes(QString::fromLatin1(text)), bytes) << text;
}

// Puts a dash after each number, the last one included, since the stored form ends with a dash.
QString logoText(int count, const QString &number = QStringLiteral("7"))
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += number + QLatin1Char('-');
    return text;
}

TEST(ImageFields, StoredLogoIsExactly48Bytes)
{
    QString valid;
    // The values differ from one another and reach 47 * 5 = 235, so they fit a byte and a swapped
    // position would be seen.
    for (int i = 0; i < 48; ++i)
        valid += QString::number(i * 5) + QLatin1Char('-');
    const auto logo = ParseStoredLogo(valid);
    ASSERT_TRUE(logo);
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ((*logo)[static_cast<std::size_t>(i)], i * 5);
    EXPECT_TRUE(ParseStoredLogo(logoText(48) + QStringLiteral("   "))); // a padded column

    // Apart from the wrong counts and the empty text, each entry would make 48 numbers but for one
    // defect in its last places, so a refusal can only come from that defect.
    const std::pair<const char *, QString> refused[] = {
        {"47 numbers", logoText(47)},
        {"49 numbers", logoText(49)},
        {"empty", QString()},
        {"above a byte", logoText(47) + QStringLiteral("256-")},
        {"not a number", logoText(47) + QStringLiteral("a-")},
        {"signed", logoText(47) + QStringLiteral("+5-")},
        {"an empty number", logoText(46) + QStringLiteral("--")},
        {"no final dash", logoText(47) + QStringLiteral("7")},
    };
    for (const auto &[name, text] : refused)
        EXPECT_FALSE(ParseStoredLogo(text)) << name;
}

TEST(ImageFields, ConfigInfoFromTheInfobaseRow)
{
    TInfoBase info;
    info.NomConfig = QStringLiteral("Hôpital");
    info.CreationYear = 2025;
    info.CreationMonth = 3;
    info.CreationDay = 11;
    info.ModificationYear = 1999;
    info.Version = QStringLiteral("1.01");
    info.VersionConfig = QStringLiteral("200");
    const ConfigInfoTable table = ConfigInfoTable::From(info);
    EXPECT_EQ(table.NomConfig, info.NomConfig);
    // Years are stored as their distance from 2000 in one byte: 2025 gives 25, and 1999 gives -1,
    // which reads 0xFF.
    EXPECT_EQ(table.Created, (std::array<std::uint8_t, 3>{25, 3, 11}));
    EXPECT_EQ(table.Modified[0], 0xFF);
    EXPECT_EQ(table.MajorVersion, 1);
    EXPECT_EQ(table.MinorVersion, 1);
    EXPECT_EQ(table.ConfigVersion, 0xFFC8);
}

TEST(ImageRecords, FunctionTypeCodes)
{
    for (int kind = 1; kind <= 8; ++kind)
        EXPECT_EQ(FonctionTypeCode(kind), kind);
    // The codes leave a gap after 8, so the kind cannot be written to the image as it stands.
    EXPECT_EQ(FonctionTypeCode(9), 11);
    EXPECT_EQ(FonctionTypeCode(10), 12);
}

// Each table writes exactly the size the directory counts for it, whatever its texts.
TEST(ImageRecords, EachWritesItsSize)
{
    // Longer than the fields it goes into: a writer that let the text run on would shift whatever
    // follows it in the image.
    const QString longText(70, QLatin1Char('z'));
    SystemTable system;
    system.AccessCode2 = longText;
    ConfigInfoTable info;
    info.NomConfig = longText;
    const std::pair<int, std::function<void(TFichier &)>> cases[] = {
        {SystemTable::Size, [&](TFichier &f) { system.Write(f); }},
        {ConfigInfoTable::Size, [&](TFichier &f) { info.Write(f); }},
        {FonctionRecord::Size, [](TFichier &f) { FonctionRecord{}.Write(f); }},
        {FonctionRecord::Size, [](TFichier &f) { FonctionRecord::SharedChannel(1, 2, 3).Write(f); }},
        {Rtx4Record::Size, [](TFichier &f) { Rtx4Record{}.Write(f); }},
        {EcsRecord::Size, [](TFichier &f) { EcsRecord{}.Write(f); }},
        {ZoneRecord::Size, [](TFichier &f) { ZoneRecord{}.Write(f); }},
        {ImageFormat::HeaderSize, [](TFichier &f) { WriteImageHeader(f, 1); }},
        {ImageFormat::Rtx4CountsSize, [](TFichier &f) { WriteRtx4Counts(f, {}); }},
    };
    for (const auto &[size, write] : cases) {
        TFichier memory;
        write(memory);
        EXPECT_EQ(memory.GetSize(), size);
    }
}

TEST(ImageRecords, ListsAndTheirTerminators)
{
    struct Case {
        const char *Name;
        std::function<int(TFichier &)> Write;
        QByteArray Bytes;
    };
    // Numbers are 16-bit words, high byte first: 300 is 012c. An index list ends with a zero word;
    // a DasList ends with ffff when complete and ff00 when partial. The empty lists here write no
    // terminator either. The returned length has to match the bytes written, because callers add
    // it up to find where the next list starts.
    const Case cases[] = {
        {"index list", [](TFichier &f) { return WriteIndexList(f, {5, 300}); }, QByteArray::fromHex("0005012c0000")},
        {"empty index list", [](TFichier &f) { return WriteIndexList(f, {}); }, QByteArray()},
        {"complete DasList", [](TFichier &f) { return WriteDasList(f, {5, 7}, true); }, QByteArray::fromHex("00050007ffff")},
        {"partial DasList", [](TFichier &f) { return WriteDasList(f, {173}, false); }, QByteArray::fromHex("00adff00")},
        {"no DasList", [](TFichier &f) { return WriteDasList(f, {}, false); }, QByteArray()},
    };
    for (const Case &c : cases) {
        TFichier memory;
        EXPECT_EQ(c.Write(memory), c.Bytes.size()) << c.Name;
        EXPECT_EQ(memory.Bytes(), c.Bytes) << c.Name;
    }
}

TEST(ImageRecords, LabelOffsetsAreWhereEachLabelWasWritten)
{
    LabelTable labels;
    EXPECT_EQ(labels.Add(QString(39, QLatin1Char('a'))), 0u);
    // A label keeps at most 39 characters and its end byte, so the 45 letters take 40 bytes and
    // the next label starts at 80. "Côté" takes 5 bytes, one for each letter plus the end, and an
    // empty label still takes 1.
    EXPECT_EQ(labels.Add(QString(45, QLatin1Char('b'))), 40u);
    EXPECT_EQ(labels.Add(QStringLiteral("Côté")), 80u);
    EXPECT_EQ(labels.Add(QString()), 85u);
    EXPECT_EQ(labels.Size(), 86);
    EXPECT_EQ(TFichier::LabelSize(QString(39, QLatin1Char('a'))), 40);
    EXPECT_EQ(TFichier::LabelSize(QString(45, QLatin1Char('a'))), 40);
    EXPECT_EQ(TFichier::LabelSize(QString()), 1);
}

// The image of the viewer's tests, put together through the format's writers the way a compile
// does: labels, DasLists and scenario lists first, then the directory from their sizes.
TEST(ImageRecords, WritersGiveTheImageMadeByHand)
{
    LabelTable labels;
    const std::uint32_t cmsiLabel = labels.Add(QStringLiteral("CMSI principal"));
    // Elements of a braced list are evaluated from left to right, so the labels are added in the
    // order they are written here. That order fixes their offsets.
    const std::uint32_t fonctionLabels[] = {labels.Add(QStringLiteral("Côté est")), labels.Add(QStringLiteral("UGA hall")),
                                            labels.Add(QStringLiteral("Fct rack 0"))};
    const std::uint32_t channelLabels[] = {labels.Add(QStringLiteral("Sirène hall")),
                                           (labels.Add(QStringLiteral("D1")), labels.Add(QStringLiteral("Entrée porte")))};
    const std::uint32_t ecsLabels[] = {labels.Add(QString::fromStdString(kLongEcsLabel)), labels.Add(QStringLiteral("ECS 3"))};
    const std::uint32_t zoneLabels[] = {labels.Add(QStringLiteral("Zone 1")), labels.Add(QStringLiteral("Zone 3")),
                                        labels.Add(QStringLiteral("Z1"))};
    EXPECT_EQ(cmsiLabel, 0u);

    TFichier fctDas;
    // The results are byte lengths, not offsets: 6 here and 4 for the next list, so the second
    // starts at 6 and the third at 10.
    const int das1 = WriteDasList(fctDas, {5, 7}, true);
    const int das2 = WriteDasList(fctDas, {1}, false);
    WriteDasList(fctDas, {0}, true); // the shared channel's entry

    TFichier scenario;
    // The lists take 4, 4, 6, 4, 8, 4 and 4 bytes, 34 in all. Records find theirs by adding up the
    // lengths before it, so a list added or moved here changes the sums below.
    const int out1 = WriteIndexList(scenario, {2});
    const int in1 = WriteIndexList(scenario, {4});
    const int out2 = WriteIndexList(scenario, {1, 3});
    const int in2 = WriteIndexList(scenario, {1});
    const int shared = WriteIndexList(scenario, {1, 2, 3});
    const int zone1 = WriteIndexList(scenario, {1});
    WriteIndexList(scenario, {3});

    const auto directory = TableDirectory::For({4, 1, 2, 4, labels.Size(), fctDas.GetSize()});
    ASSERT_TRUE(directory);
    const std::uint32_t labelAt = directory->Offset(ImageTable::Label);
    const std::uint32_t dasAt = directory->Offset(ImageTable::FctDas);
    const std::uint32_t scenarioAt = directory->Offset(ImageTable::Scenario);
    const auto imageSize = directory->ImageSize(scenario.GetSize());
    ASSERT_TRUE(imageSize);

    TFichier image;
    // The header holds the size of the whole image, which is why the lists are complete before the
    // first byte is written.
    WriteImageHeader(image, *imageSize);
    directory->Write(image);

    SystemTable system;
    system.EcsCount = 2;
    system.RecordCount = 4;
    system.UsedCards = 1;
    system.OptionBits = 5;
    system.AccessCode2 = QStringLiteral("DCAD");
    system.AccessCode3 = QStringLiteral("ADAB");
    system.UgaCount = 1;
    system.ZoneCount = 3;
    system.CatBCount = 1;
    system.LogoKind = 2;
    QString logo;
    for (int i = 0; i < 48; ++i)
        logo += QString::number(i) + QLatin1Char('-');
    system.Logo = ParseStoredLogo(logo).value();
    system.FonctionCount = 1;
    system.Write(image);

    TInfoBase info;
    info.NomConfig = QStringLiteral("Hôpital Nord");
    info.NomInstallateur = QStringLiteral("Ets Martin");
    info.CreationYear = 2025, info.CreationMonth = 3, info.CreationDay = 11;
    info.ModificationYear = 2025, info.ModificationMonth = 4, info.ModificationDay = 2;
    info.Version = QStringLiteral("1.01");
    info.VersionConfig = QStringLiteral("200");
    ConfigInfoTable::From(info).Write(image);

    // LabelTable gives offsets from the start of the labels, while a record holds offsets from the
    // start of the image, hence labelAt added to each one.
    FonctionRecord f1{1, 1, FonctionTypeCode(3), 0, 2, 6, 1, dasAt, scenarioAt, scenarioAt + static_cast<std::uint32_t>(out1),
                      labelAt + fonctionLabels[0], 1, 1};
    const std::uint32_t uga = scenarioAt + static_cast<std::uint32_t>(out1 + in1);
    FonctionRecord f2{2, 5, kUgaTypeCode, 0, 3, 0, 2, dasAt + static_cast<std::uint32_t>(das1), uga, 0,
                      labelAt + fonctionLabels[1], 2, 1};
    FonctionRecord f3{3, 0, FonctionTypeCode(9), 2, 0, 0, 0, 0, 0, 0, labelAt + fonctionLabels[2], 0, 1};
    // The list of in2 is skipped by its length although f2 holds 0 in place of its offset. The
    // shared list then starts 4 + 4 + 6 + 4 = 18 bytes into the scenario table.
    const std::uint32_t sharedAt = uga + static_cast<std::uint32_t>(out2 + in2);
    for (const FonctionRecord &record :
         {f1, f2, f3, FonctionRecord::SharedChannel(4, dasAt + static_cast<std::uint32_t>(das1 + das2), sharedAt)})
        record.Write(image);

    WriteRtx4Counts(image, {1, 0, 0, 0});
    Rtx4Record module;
    module.Channels[0] = {4, 3, 0x81, 0x0C, 0, 4};
    module.Channels[1] = {97, 0, 0, 0, 1, 0};
    module.LabelOffsets = {labelAt + channelLabels[0], labelAt + channelLabels[1], 0, 0, 0};
    module.Write(image);

    EcsRecord{1, 0, labelAt + ecsLabels[0], directory->ZoneRecordOffset(0), 3}.Write(image);
    // The first ECS has zones 1 and 3 and so takes three slots, the middle one an empty record;
    // the zones of this one start at slot 3.
    EcsRecord{3, 1, labelAt + ecsLabels[1], directory->ZoneRecordOffset(3), 1}.Write(image);

    const std::uint32_t zonesAt = sharedAt + static_cast<std::uint32_t>(shared);
    ZoneRecord{1, 1, labelAt + zoneLabels[0], zonesAt}.Write(image);
    ZoneRecord{}.Write(image);
    ZoneRecord{3, 2, labelAt + zoneLabels[1], 0}.Write(image);
    ZoneRecord{1, 3, labelAt + zoneLabels[2], zonesAt + static_cast<std::uint32_t>(zone1)}.Write(image);

    // The offsets already written assume that the labels start exactly here, so this catches a
    // table that was left out or written twice.
    EXPECT_EQ(image.GetSize(), labelAt);
    EXPECT_TRUE(image.AppendBytes(labels.Bytes()));
    EXPECT_TRUE(image.AppendBytes(fctDas.Bytes()));
    EXPECT_TRUE(image.AppendBytes(scenario.Bytes()));

    const std::vector<std::uint8_t> hand = HandImage();
    const QByteArray expected(reinterpret_cast<const char *>(hand.data()), static_cast<qsizetype>(hand.size()));
    // Sizes must agree before the loop indexes both arrays; the loop then stops at the first byte
    // that differs and names its position.
    ASSERT_EQ(image.Bytes().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(image.Bytes()[i], expected[i]) << "byte " << i;
}

} // namespace
