/*
 * Turns a binary configuration image into lists of text lines, grouped by table. Decoder reads
 * nine table offsets, then walks the tables in file order with one Reader that only moves forward.
 * After ConfigInfo no table seeks its offset: each starts where the one before stopped reading, so
 * the order of calls in Run matters. Running out of bytes throws EndOfImage, which Run turns into
 * a problem text beside the lines decoded so far. DecodeImage checks the declared size last.
 */
#include "ImageDecoder.h"

#include "Cp437.h"

namespace {

constexpr std::size_t kTextWidth = 40;
// Must equal what Fonctions reads per record: 2 + 2 + 5 + 4 × 4 + 2 + 1 = 28.
constexpr std::int64_t kFonctionRecordSize = 28;
// Four channels of 4 + 2 × 2 bytes, a fifth of 2 + 2 × 2, 2 for the Crc and 5 × 4 of pointers: 32
// + 6 + 2 + 20 = 60.
constexpr std::int64_t kRtx4RecordSize = 60;
constexpr std::int64_t kRtx4CountsSize = 4;
// 1 + 1 + 2 × 4 + 2 bytes, as Ecs reads them.
constexpr std::int64_t kEcsRecordSize = 12;
// 2 + 1 + 2 × 4 bytes, as Zones reads them.
constexpr std::int64_t kZoneRecordSize = 11;

// Thrown by a read that meets the end of the bytes: the decoding stops there.
struct EndOfImage {};

// Big-endian cursor over bytes it does not own, which must outlive it. Pos never passes Size, so
// Size - Pos cannot wrap.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size) : Data(data), Size(size) {}

    std::uint64_t Position() const { return Pos; }
    bool AtEnd() const { return Pos >= Size; }

    std::uint32_t Byte()
    {
        if (Pos >= Size)
            throw EndOfImage{};
        return Data[Pos++];
    }
    std::uint32_t Word()
    {
        // Read in its own statement because C++ does not fix which operand of | is evaluated
        // first. The bytes 1 and 44 give 300.
        const std::uint32_t high = Byte();
        return (high << 8) | Byte();
    }
    std::uint32_t Long()
    {
        const std::uint32_t high = Word();
        return (high << 16) | Word();
    }
    // Moving back is never done: an offset behind the position is ignored.
    void SkipTo(std::uint64_t offset)
    {
        if (offset <= Pos)
            return;
        // An offset equal to Size is accepted and leaves the reader at the end; the next read then
        // throws.
        if (offset > Size) {
            Pos = Size;
            throw EndOfImage{};
        }
        Pos = offset;
    }
    std::string Text(std::size_t width)
    {
        if (Size - Pos < width) {
            Pos = Size;
            throw EndOfImage{};
        }
        const std::uint8_t *start = Data + Pos;
        // The whole field is consumed even when a NUL cuts the text short, so the next field
        // starts at its fixed place.
        Pos += width;
        std::size_t length = 0;
        while (length < width && start[length] != 0)
            ++length;
        return Cp437ToUtf8(start, length);
    }
    // Up to a NUL, which is consumed, or 40 bytes: a label of 40 characters is stored without
    // one, and a table of bytes that never end must still give lines of bounded length.
    std::string Label()
    {
        const std::uint64_t start = Pos;
        std::size_t length = 0;
        // The width is tested before the read, so a full label does not consume a 41st byte. The
        // NUL is consumed but not counted: "AB" and its NUL advance the position by 3 and give a
        // length of 2.
        while (length < kTextWidth && Byte() != 0)
            ++length;
        return Cp437ToUtf8(Data + start, length);
    }

private:
    const std::uint8_t *Data;
    std::uint64_t Size;
    std::uint64_t Pos = 0;
};

std::string dotted(Reader &in, int bytes)
{
    // Each value is followed by a dot, the last one too: bytes 1 and 2 give "1.2.".
    std::string line;
    for (int i = 0; i < bytes; ++i)
        line += std::to_string(in.Byte()) + '.';
    return line;
}

std::string dottedWords(Reader &in, int words)
{
    std::string line;
    for (int i = 0; i < words; ++i)
        line += std::to_string(in.Word()) + '.';
    return line;
}

// Records between two directory entries; none when the entries are out of order.
std::int64_t recordCount(std::uint32_t from, std::uint32_t to, std::int64_t reserved, std::int64_t recordSize)
{
    // Signed 64-bit arithmetic lets entries out of order give a negative span instead of a huge
    // unsigned one. From 100 to 228 with 4 reserved, the span is 124, which holds two records of
    // 60; the last 4 bytes count for none.
    const std::int64_t span = std::int64_t{to} - std::int64_t{from} - reserved;
    return span > 0 ? span / recordSize : 0;
}

class Decoder {
public:
    Decoder(const std::uint8_t *data, std::size_t size) : In(data, size) {}

    ImageListing Run()
    {
        try {
            Directory();
            ConfigInfo();
            Fonctions();
            Rtx4();
            Ecs();
            Zones();
            Labels();
            FctDas();
            Scenarios();
        } catch (const EndOfImage &) {
            // Every read that throws leaves the position at the end, so the number shown is the
            // file's size. A line still being built at that moment is lost.
            Out.Problem = "Lecture arrêtée à l'octet " + std::to_string(In.Position()) +
                          " : fin du fichier (image tronquée ou table hors du fichier).";
        }
        // Moves the result out, so a Decoder serves for one Run.
        return std::move(Out);
    }

    std::vector<std::string> &List(ImageList list) { return Out[list]; }

private:
    void Directory()
    {
        // The image's first four bytes hold the directory's offset. An offset of 4 or less moves
        // nothing, and the entries are then read from byte 4.
        In.SkipTo(In.Long());
        for (std::uint32_t &entry : D)
            entry = In.Long();
        // One label per entry of D, in the same order; the loop below is bounded by D alone, so
        // both must grow together.
        static const char *const names[] = {
            "Table Systeme  = ", "Table Config   = ", "Table Fonction = ", "Table RTX4     = ", "Table ECS      = ",
            "Table Zone     = ", "Table Libellé  = ", "Table Fct->Das = ", "Table Scenario = ",
        };
        for (std::size_t i = 0; i < D.size(); ++i)
            List(ImageList::Pointeurs).push_back(names[i] + std::to_string(D[i]));
    }

    void ConfigInfo()
    {
        auto &lines = List(ImageList::InfoConfig);
        In.SkipTo(D[1]); // the system table is not listed
        lines.push_back(In.Text(kTextWidth));
        lines.push_back(In.Text(kTextWidth));
        for (int date = 0; date < 2; ++date) {
            std::string line;
            for (int i = 0; i < 3; ++i)
                line += std::to_string(In.Byte()) + '/';
            lines.push_back(line);
        }
        lines.push_back(dotted(In, 2));
        lines.push_back(std::to_string(In.Word()));
        // Passes over whatever lies between the listed fields and the function table.
        In.SkipTo(D[2]);
    }

    void Pointers(std::vector<std::string> &lines, const std::string &prefix, int count)
    {
        for (int k = 1; k <= count; ++k)
            lines.push_back(prefix + std::to_string(k) + "  " + std::to_string(In.Long()));
    }

    void Fonctions()
    {
        auto &lines = List(ImageList::Fonctions);
        const std::int64_t records = recordCount(D[2], D[3], 0, kFonctionRecordSize);
        for (std::int64_t r = 0; r < records; ++r) {
            lines.push_back(std::string(26, '_'));
            lines.push_back("Fonction " + std::to_string(In.Word()));
            lines.push_back("Position = " + std::to_string(In.Word()));
            lines.push_back(dotted(In, 5));
            Pointers(lines, "Pointeur ", 4);
            lines.push_back("Position " + dotted(In, 2));
            // Not listed, but read to complete the 28 bytes of the record.
            In.Byte();
        }
    }

    void Rtx4()
    {
        auto &lines = List(ImageList::Rtx4);
        // These four bytes precede the modules and are read even when there are none;
        // kRtx4CountsSize keeps them out of the module count.
        lines.push_back("Nb RTX4/BUS " + dotted(In, 4));
        const std::int64_t modules = recordCount(D[3], D[4], kRtx4CountsSize, kRtx4RecordSize);
        const std::string dashes(16, '-');
        for (std::int64_t m = 1; m <= modules; ++m) {
            lines.push_back(dashes);
            lines.push_back("RTX 4 n°" + std::to_string(m));
            lines.push_back(dashes);
            for (int k = 1; k <= 4; ++k) {
                // The line is built in two statements because both parts read from In, and the
                // operands of one + could be evaluated in either order.
                std::string line = "Config voie " + std::to_string(k) + " " + dotted(In, 4);
                lines.push_back(line + dottedWords(In, 2));
            }
            std::string line = "Config voie 5 " + dotted(In, 2);
            lines.push_back(line + dottedWords(In, 2));
            lines.push_back("Crc : " + dotted(In, 2));
            Pointers(lines, "Pointeur Libellé ", 5);
        }
    }

    void Ecs()
    {
        auto &lines = List(ImageList::Ecs);
        const std::int64_t records = recordCount(D[4], D[5], 0, kEcsRecordSize);
        for (std::int64_t r = 0; r < records; ++r) {
            lines.push_back(std::string(16, '-'));
            lines.push_back("ECS n° " + std::to_string(In.Byte()));
            lines.push_back("Port n° " + std::to_string(In.Byte()));
            Pointers(lines, "Pointeur ", 2);
            lines.push_back("NbZone " + std::to_string(In.Word()));
        }
    }

    void Zones()
    {
        auto &lines = List(ImageList::Zones);
        const std::int64_t records = recordCount(D[5], D[6], 0, kZoneRecordSize);
        for (std::int64_t r = 0; r < records; ++r) {
            lines.push_back(std::string(16, '-'));
            lines.push_back("Zone " + std::to_string(In.Word()));
            lines.push_back("Temporisée =" + std::to_string(In.Byte()));
            Pointers(lines, "Pointeur ", 2);
        }
    }

    void Labels()
    {
        auto &lines = List(ImageList::Labels);
        // Tested between labels only: a label that starts before D[7] is read to its own end, even
        // beyond that offset.
        while (In.Position() < D[7]) {
            // Saved first, since Label moves the position.
            const std::uint64_t start = In.Position();
            lines.push_back(std::to_string(start) + " = " + In.Label());
        }
    }

    // Lists of 16-bit values, each ended by one of the terminators; returns whether values were
    // left without a terminator.
    template <typename IsEnd, typename More>
    bool WordLists(std::vector<std::string> &lines, IsEnd isEnd, More more)
    {
        // With 0 as terminator, the words 5, 7, 0 read from offset 100 give "100 = 5.7.", and the
        // next list starts at 106. A terminator alone gives a line without values.
        std::uint64_t start = In.Position();
        std::string values;
        while (more()) {
            const std::uint32_t value = In.Word();
            if (isEnd(value)) {
                lines.push_back(std::to_string(start) + " = " + values);
                start = In.Position();
                values.clear();
            } else {
                values += std::to_string(value) + '.';
            }
        }
        return !values.empty();
    }

    void FctDas()
    {
        WordLists(
            List(ImageList::FctDas), [](std::uint32_t v) { return v == 0xFFFF || v == 0xFF00; },
            [this] { return In.Position() < D[8]; });
    }

    void Scenarios()
    {
        // The last table has no following entry to bound it, so it runs to the end of the bytes. A
        // single byte left over makes Word throw, and the problem is then the one Run reports.
        const bool unfinished = WordLists(
            List(ImageList::Scenarios), [](std::uint32_t v) { return v == 0; }, [this] { return !In.AtEnd(); });
        if (unfinished)
            Out.Problem = "La dernière liste de la table Scenario n'a pas de fin.";
    }

    Reader In;
    std::array<std::uint32_t, 9> D{};
    ImageListing Out;
};

// Needs at least 8 bytes, which the caller checks first.
std::uint32_t declaredSize(const std::uint8_t *data)
{
    // Each byte is widened to unsigned before the shift: as a plain int, a first byte of 128 or
    // more would overflow at << 24.
    return (std::uint32_t{data[4]} << 24) | (std::uint32_t{data[5]} << 16) | (std::uint32_t{data[6]} << 8) |
           std::uint32_t{data[7]};
}

} // namespace

ImageListing DecodeImage(const std::uint8_t *data, std::size_t size)
{
    ImageListing listing = Decoder(data, size).Run();
    // A problem met while decoding takes precedence over a size that differs.
    if (listing.Problem.empty() && size >= 8 && declaredSize(data) != size) {
        listing.Problem = "L'en-tête annonce " + std::to_string(declaredSize(data)) + " octets, le fichier en a " +
                          std::to_string(size) + ".";
    }
    return listing;
}
