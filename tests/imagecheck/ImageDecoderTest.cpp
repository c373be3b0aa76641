/*
 * Builds a hand-made image, often overwrites or cuts some of its bytes, decodes it, and compares
 * the lists and the Problem text with values worked out by hand. Images pass through decode() and
 * decodeFirst() to DecodeImage(), while setLong() changes directory or head words beforehand. Each
 * decoder test builds its own image, so the tests share only constant strings and can run in any
 * order. A change to HandImage() moves the offsets expected here. The last test checks the Cp437
 * conversion alone, without an image.
 */
#include "Cp437.h"
#include "HandImage.h"
#include "ImageDecoder.h"
#include "ListingPrefix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Decodes a copy of the first count bytes held in a block of exactly that size, so that the
// address sanitizer sees any read past them.
ImageListing decodeFirst(const std::vector<std::uint8_t> &image, std::size_t count)
{
    // count must not exceed image.size(), because the copy below reads that many bytes from the
    // vector.
    auto block = std::make_unique<std::uint8_t[]>(count);
    // With count 0 the copy is skipped, so memcpy is not handed the data() of an empty vector,
    // which may be null.
    if (count > 0)
        std::memcpy(block.get(), image.data(), count);
    return DecodeImage(block.get(), count);
}

ImageListing decode(const std::vector<std::uint8_t> &image)
{
    return decodeFirst(image, image.size());
}

// Overwrites four bytes, high byte first, without changing the image's size: 999 (0x3E7) at offset
// 4 gives 00 00 03 E7. The offset must leave four bytes inside the image, as nothing checks it.
void setLong(std::vector<std::uint8_t> &image, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

const std::string kRule(26, '_');
const std::string kDashes(16, '-');

TEST(ImageDecoder, ListsEveryTableOfAnImage)
{
    const ImageListing listing = decode(HandImage());
    EXPECT_EQ(listing[ImageList::Pointeurs],
              (Lines{"Table Systeme  = 100", "Table Config   = 182", "Table Fonction = 278", "Table RTX4     = 390",
                     "Table ECS      = 454", "Table Zone     = 478", "Table Libellé  = 522", "Table Fct->Das = 657",
                     "Table Scenario = 671"}));
    // The date bytes come out in stored order, 25 3 11 as "25/3/11/", and the last word, 0xFFC8,
    // as the unsigned number 65480.
    EXPECT_EQ(listing[ImageList::InfoConfig],
              (Lines{"Hôpital Nord", "Ets Martin", "25/3/11/", "25/4/2/", "1.1.", "65480"}));
    // A record takes 28 bytes, and the table runs from 278 to the next one at 390: 112 / 28 = 4
    // records. The fourth is the shared channel, listed like a function.
    EXPECT_EQ(listing[ImageList::Fonctions],
              (Lines{kRule, "Fonction 1", "Position = 1", "3.0.2.6.1.", "Pointeur 1  657", "Pointeur 2  671",
                     "Pointeur 3  675", "Pointeur 4  537", "Position 1.1.",
                     kRule, "Fonction 2", "Position = 5", "9.0.3.0.2.", "Pointeur 1  663", "Pointeur 2  679",
                     "Pointeur 3  0", "Pointeur 4  546", "Position 2.1.",
                     kRule, "Fonction 3", "Position = 0", "11.2.0.0.0.", "Pointeur 1  0", "Pointeur 2  0",
                     "Pointeur 3  0", "Pointeur 4  555", "Position 0.1.",
                     kRule, "Fonction 4", "Position = 0", "10.0.0.0.0.", "Pointeur 1  667", "Pointeur 2  0",
                     "Pointeur 3  689", "Pointeur 4  0", "Position 0.0."}));
    // Channels 1 to 4 take 8 bytes each, four single bytes and two 16-bit words, so 0x81 0x0C
    // shows as 129.12. Channel 5 has only 6 bytes and shows four numbers.
    EXPECT_EQ(listing[ImageList::Rtx4],
              (Lines{"Nb RTX4/BUS 1.0.0.0.", kDashes, "RTX 4 n°1", kDashes, "Config voie 1 4.3.129.12.0.4.",
                     "Config voie 2 97.0.0.0.1.0.", "Config voie 3 0.0.0.0.0.0.", "Config voie 4 0.0.0.0.0.0.",
                     "Config voie 5 0.0.0.0.", "Crc : 205.1.", "Pointeur Libellé 1  566", "Pointeur Libellé 2  581",
                     "Pointeur Libellé 3  0", "Pointeur Libellé 4  0", "Pointeur Libellé 5  0"}));
    EXPECT_EQ(listing[ImageList::Ecs],
              (Lines{kDashes, "ECS n° 1", "Port n° 0", "Pointeur 1  594", "Pointeur 2  478", "NbZone 3",
                     kDashes, "ECS n° 3", "Port n° 1", "Pointeur 1  634", "Pointeur 2  511", "NbZone 1"}));
    // Slots take 11 bytes, so 478 to 522 holds four. The zeroed second slot is still listed, as
    // zone 0, which keeps the lines in step with the slots counted by the ECS.
    EXPECT_EQ(listing[ImageList::Zones],
              (Lines{kDashes, "Zone 1", "Temporisée =1", "Pointeur 1  640", "Pointeur 2  697",
                     kDashes, "Zone 0", "Temporisée =0", "Pointeur 1  0", "Pointeur 2  0",
                     kDashes, "Zone 3", "Temporisée =2", "Pointeur 1  647", "Pointeur 2  0",
                     kDashes, "Zone 1", "Temporisée =3", "Pointeur 1  654", "Pointeur 2  701"}));
    // The 40-character label has no NUL: it ends at its 40th byte, where the next one starts.
    EXPECT_EQ(listing[ImageList::Labels],
              (Lines{"522 = CMSI principal", "537 = Côté est", "546 = UGA hall", "555 = Fct rack 0",
                     "566 = Sirène hall", "578 = D1", "581 = Entrée porte", "594 = " + kLongEcsLabel,
                     "634 = ECS 3", "640 = Zone 1", "647 = Zone 3", "654 = Z1"}));
    // Here 0 is a value, as in the list at 667, and a list ends at 0xFFFF or, like the one at 663,
    // at 0xFF00.
    EXPECT_EQ(listing[ImageList::FctDas], (Lines{"657 = 5.7.", "663 = 1.", "667 = 0."}));
    // In this table 0 ends a list instead: the words 1, 3, 0 at 679 give "1.3.", and the next list
    // starts six bytes on, at 685.
    EXPECT_EQ(listing[ImageList::Scenarios],
              (Lines{"671 = 2.", "675 = 4.", "679 = 1.3.", "685 = 1.", "689 = 1.2.3.", "697 = 1.", "701 = 3."}));
    EXPECT_EQ(listing.Problem, "");
}

TEST(ImageDecoder, ImageOfAnEmptyCmsi)
{
    const ImageListing listing = decode(EmptyCmsiImage());
    // Equal neighbouring offsets mean an empty table: functions and RTX4 both start at 278, so
    // there are no function records. RTX4 still has four bytes, 278 to 281, for the bus counts,
    // hence its single line below.
    EXPECT_EQ(listing[ImageList::Pointeurs],
              (Lines{"Table Systeme  = 100", "Table Config   = 182", "Table Fonction = 278", "Table RTX4     = 278",
                     "Table ECS      = 282", "Table Zone     = 282", "Table Libellé  = 282", "Table Fct->Das = 283",
                     "Table Scenario = 283"}));
    EXPECT_EQ(listing[ImageList::InfoConfig], (Lines{"", "", "0/0/0/", "0/0/0/", "0.0.", "0"}));
    EXPECT_EQ(listing[ImageList::Fonctions], Lines{});
    EXPECT_EQ(listing[ImageList::Rtx4], Lines{"Nb RTX4/BUS 0.0.0.0."});
    EXPECT_EQ(listing[ImageList::Ecs], Lines{});
    EXPECT_EQ(listing[ImageList::Zones], Lines{});
    // The label table is one NUL byte at 282, which counts as a label with no text rather than as
    // no label.
    EXPECT_EQ(listing[ImageList::Labels], Lines{"282 = "});
    EXPECT_EQ(listing[ImageList::FctDas], Lines{});
    EXPECT_EQ(listing[ImageList::Scenarios], Lines{});
    EXPECT_EQ(listing.Problem, "");
}

TEST(ImageDecoder, EveryTruncationListsAStartOfTheWholeAndSaysSo)
{
    const std::vector<std::uint8_t> image = HandImage();
    const ImageListing whole = decode(image);
    // Cuts run from 0 to 704 bytes. The full size is left out because a whole image has no problem
    // to report, while losing even the last byte must be reported.
    for (std::size_t count = 0; count < image.size(); ++count) {
        const ImageListing part = decodeFirst(image, count);
        ASSERT_TRUE(IsListingPrefix(part, whole)) << "cut at " << count;
        ASSERT_FALSE(part.Problem.empty()) << "cut at " << count;
    }
}

TEST(ImageDecoder, CutInsideTheLastListIsReported)
{
    const std::vector<std::uint8_t> image = HandImage();
    // The last list is the words 3 and 0 at 701 and 703. Keeping 703 bytes leaves the 3 without
    // its ending 0, so the list is not shown at all and the one at 697 comes last.
    const ImageListing part = decodeFirst(image, image.size() - 2); // the last list keeps 3, loses its end
    EXPECT_EQ(part[ImageList::Scenarios].back(), "697 = 1.");
    EXPECT_NE(part.Problem.find("Scenario"), std::string::npos) << part.Problem;
}

TEST(ImageDecoder, SizeOtherThanTheHeadSaysIsReported)
{
    std::vector<std::uint8_t> image = HandImage();
    // The head now claims 999 bytes while 705 are given. The tables are all present, so the seven
    // scenario lists must still appear beside the message.
    setLong(image, 4, 999);
    const ImageListing listing = decode(image);
    EXPECT_EQ(listing[ImageList::Scenarios].size(), 7u);
    EXPECT_NE(listing.Problem.find("999"), std::string::npos) << listing.Problem;
}

// Offsets of 0x80000000 and above are shown as unsigned numbers; counts taken from them never
// wrap, and reads stop at the end of the bytes.
TEST(ImageDecoder, DirectoryValuesFromTwoToThe31Up)
{
    struct Case {
        int Entry; // -1: the directory offset in the head
        std::uint32_t Value;
        ImageList Last;         // the last list that holds lines
        std::size_t LastLines;  // 0: some lines, whatever their number
    };
    // An entry also ends the table before it. With entry 3 out of reach, the function table has no
    // near end and may list more than its four records, so only the presence of lines is checked;
    // the RTX4 list and those after it must be empty.
    const Case cases[] = {
        {-1, 0x80000000u, ImageList::Pointeurs, 0},
        {1, 0x80000000u, ImageList::Pointeurs, 9},
        {2, 0xFFFFFFFFu, ImageList::InfoConfig, 6},
        {3, 0x80000000u, ImageList::Fonctions, 0},
        {3, 0xFFFFFFFFu, ImageList::Fonctions, 0},
        {4, 0xFFFFFFFFu, ImageList::Rtx4, 0},
        {5, 0x80000000u, ImageList::Ecs, 0},
        {6, 0xFFFFFFFFu, ImageList::Zones, 0},
        {7, 0x80000001u, ImageList::Labels, 0},
        {8, 0xFFFFFFFFu, ImageList::FctDas, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.Entry) + " = " + std::to_string(c.Value));
        std::vector<std::uint8_t> image = HandImage();
        // The head's directory offset is at 0 and the directory at 64, four bytes an entry, so
        // entry 3 is written at 76.
        setLong(image, c.Entry < 0 ? 0 : 64 + 4 * static_cast<std::size_t>(c.Entry), c.Value);
        const ImageListing listing = decode(image);
        if (c.Entry >= 0) {
            // A fatal check, since the next line indexes the list by entry.
            ASSERT_EQ(listing[ImageList::Pointeurs].size(), 9u);
            const std::string &line = listing[ImageList::Pointeurs][static_cast<std::size_t>(c.Entry)];
            // Compares only the end of the line, which spares repeating the table's name and
            // padding: 0xFFFFFFFF must end it as 4294967295.
            EXPECT_EQ(line.substr(line.size() - std::to_string(c.Value).size()), std::to_string(c.Value));
        } else {
            // Without a reachable directory not even the pointers can be listed. This case is
            // settled here, so neither branch below applies to it.
            EXPECT_TRUE(listing[ImageList::Pointeurs].empty());
        }
        const auto last = static_cast<std::size_t>(c.Last);
        if (c.LastLines > 0) {
            EXPECT_EQ(listing.Lists[last].size(), c.LastLines);
        } else if (c.Entry >= 0) {
            EXPECT_FALSE(listing.Lists[last].empty());
        }
        // Relies on the ImageList values following the order in which the tables are decoded.
        for (std::size_t i = last + 1; i < kImageListCount; ++i)
            EXPECT_TRUE(listing.Lists[i].empty()) << "list " << i;
        EXPECT_FALSE(listing.Problem.empty());
    }
}

// Entries out of order give no record rather than a count that wraps.
TEST(ImageDecoder, EntriesOutOfOrderGiveNoRecords)
{
    std::vector<std::uint8_t> image = HandImage();
    // The function table starts at 278, so its length would be 100 - 278, which wraps to a huge
    // count in unsigned arithmetic.
    setLong(image, 64 + 4 * 3, 100);         // RTX4 table before the function table
    // Two bytes cannot hold the four bus counts, let alone a module, so one line is expected.
    setLong(image, 64 + 4 * 4, 100 + 2);     // ECS table inside the module counts
    const ImageListing listing = decode(image);
    EXPECT_TRUE(listing[ImageList::Fonctions].empty());
    ASSERT_EQ(listing[ImageList::Rtx4].size(), 1u);
}

// Labels end at their NUL or at 40 bytes, so a label table of any content gives lines of bounded
// length: letters without a NUL give 40 letters a line, zeros an empty label a byte.
TEST(ImageDecoder, LabelEndsAtItsNulOrAtFortyBytes)
{
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    struct Case {
        const char *what;
        std::vector<std::uint8_t> table;
        Lines labels; // at 522, the label table of HandImage()
    };
    // Built from iterators, so a NUL added to the string with + '\0' reaches the table as a byte.
    const auto bytes = [](const std::string &text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    const Case cases[] = {
        {"39 letters and a NUL", bytes(forty.substr(0, 39) + '\0'), {"522 = " + forty.substr(0, 39)}},
        {"40 letters", bytes(forty), {"522 = " + forty}},
        {"41 letters and a NUL", bytes(forty + "e" + '\0'), {"522 = " + forty, "562 = e"}},
        {"100 letters and a NUL", bytes(forty + forty + forty.substr(0, 20) + '\0'),
         {"522 = " + forty, "562 = " + forty, "602 = " + forty.substr(0, 20)}},
        {"zeros", std::vector<std::uint8_t>(4, 0), {"522 = ", "523 = ", "524 = ", "525 = "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> image = HandImage();
        // Drops the label table and all that follows it. Earlier records keep their old pointers,
        // some now past the end, and Problem must stay empty all the same.
        image.resize(522);
        image.insert(image.end(), c.table.begin(), c.table.end());
        const auto end = static_cast<std::uint32_t>(image.size());
        for (const std::size_t entry : {7, 8}) // the lists after the labels are empty
            setLong(image, 64 + 4 * entry, end);
        // The head's size has to follow the new length, or the mismatch would be reported and the
        // Problem check below would fail.
        setLong(image, 4, end);
        const ImageListing listing = decode(image);
        EXPECT_EQ(listing[ImageList::Labels], c.labels);
        EXPECT_EQ(listing.Problem, "");
    }
}

TEST(ImageDecoder, NumbersAboveOneByteShowWhole)
{
    std::vector<std::uint8_t> image = HandImage();
    // The record number is a 16-bit word, high byte first: 0x012C is 300, where the low byte alone
    // would show 44. Its line has index 1 because the rule comes first.
    image[278] = 0x01; // record number 300
    image[279] = 0x2C;
    const ImageListing listing = decode(image);
    EXPECT_EQ(listing[ImageList::Fonctions][1], "Fonction 300");
}

TEST(Cp437, DecodesThePanelsLetters)
{
    struct Case {
        std::uint8_t Byte;
        const char *Utf8;
    };
    // Covers both ends of the upper half, 0x80 and 0xFF, and control codes: 0x0A and 0x0D must
    // become the code page's symbols, not line breaks.
    const Case cases[] = {{'A', "A"}, {0x82, "é"}, {0x93, "ô"}, {0x8A, "è"}, {0x80, "Ç"}, {0x9C, "£"},
                          {0xE1, "ß"}, {0xF8, "°"}, {0xFF, "\u00A0"}, {0x0A, "◙"}, {0x0D, "♪"}, {0x7F, "⌂"}};
    for (const Case &c : cases)
        EXPECT_EQ(Cp437ToUtf8(&c.Byte, 1), c.Utf8) << int(c.Byte);
}

} // namespace
