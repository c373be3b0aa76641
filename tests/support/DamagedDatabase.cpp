#include "DamagedDatabase.h"

#include "TempDir.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The database's layout (on-disk structure 12): every page starts with its kind; the header page
// gives the page size at byte 16 and the next transaction at byte 36; a data page gives its
// relation at byte 20. Numbers are little-endian.
constexpr int kPageSizeAt = 16;
constexpr int kNextTransactionAt = 36;
constexpr int kRelationAt = 20;
constexpr int kPageHeaderSize = 32;
constexpr char kDataPage = 5;
constexpr char kIndexPage = 7;
constexpr quint16 kRelationFields = 5; // RDB$RELATION_FIELDS
constexpr quint16 kRelations = 6;      // RDB$RELATIONS
// The rows of a data page start after its header and its first slots.
constexpr int kRowsFrom = 64;
constexpr int kScrambledBytes = 40;

// A fixed generator: the same noise on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : State(seed) {}
    std::uint32_t Next()
    {
        State = State * 1103515245u + 12345u;
        return State >> 16;
    }

private:
    std::uint32_t State;
};

bool isDataPageOf(const char *page, quint16 relation)
{
    return page[0] == kDataPage && qFromLittleEndian<quint16>(page + kRelationAt) == relation;
}

} // namespace

bool DamageDatabase(const QString &file, Damage damage)
{
    QByteArray bytes = readFile(file);
    if (bytes.size() < 1024)
        return false;
    const int pageSize = qFromLittleEndian<quint16>(bytes.constData() + kPageSizeAt);
    if (pageSize < 1024 || bytes.size() % pageSize != 0)
        return false;
    const qsizetype pages = bytes.size() / pageSize;
    int damaged = 0;
    if (damage == Damage::RelationsScrambled) {
        std::vector<char *> rows;
        for (qsizetype p = 0; p < pages; ++p) {
            if (isDataPageOf(bytes.data() + p * pageSize, kRelations))
                rows.push_back(bytes.data() + p * pageSize);
        }
        if (rows.empty())
            return false;
        Noise noise(1);
        for (; damaged < kScrambledBytes; ++damaged) {
            char *page = rows[noise.Next() % rows.size()];
            const std::uint32_t at = kRowsFrom + noise.Next() % std::uint32_t(pageSize - kRowsFrom);
            page[at] = static_cast<char>(noise.Next() & 0xFF);
        }
        return writeFile(file, bytes);
    }
    Noise noise(12345);
    for (qsizetype p = 0; p < pages; ++p) {
        char *page = bytes.data() + p * pageSize;
        switch (damage) {
        case Damage::HeaderErased:
            if (p == 0) {
                std::memset(page, 0, pageSize);
                ++damaged;
            }
            break;
        case Damage::SchemaPagesErased:
            if (isDataPageOf(page, kRelationFields)) {
                std::memset(page, 0, pageSize);
                ++damaged;
            }
            break;
        case Damage::IndexPagesScrambled:
            if (page[0] == kIndexPage) {
                for (int i = kPageHeaderSize; i < pageSize; ++i)
                    page[i] = static_cast<char>(noise.Next());
                ++damaged;
            }
            break;
        case Damage::NextTransactionZero:
            if (p == 0) {
                qToLittleEndian<quint32>(0, page + kNextTransactionAt);
                ++damaged;
            }
            break;
        case Damage::RelationsScrambled:
            break;
        }
    }
    return damaged > 0 && writeFile(file, bytes);
}
