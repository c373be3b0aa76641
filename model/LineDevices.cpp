/*
 * Looks the trimmed word up in a short table and reads its factor or its maximum there; a word the
 * table lacks gets factor 1 and maximum 32.
 */
#include "LineDevices.h"

namespace {

struct WordRule {
    const char *Word;
    int Factor;
    int Maximum;
};

constexpr int kMaxLineDevices = 32;

constexpr WordRule kRules[] = {
    {"kveb", 1, 15},   {"kvebnocp", 1, 15}, {"dm", 1, kMaxLineDevices},
    {"gorn112", 8, 4}, {"gorn212", 2, 16},  {"gorn412", 4, 8},
};

constexpr WordRule kOtherWord = {"", 1, kMaxLineDevices};

const WordRule &ruleOf(const QString &typeAdr)
{
    const QString word = typeAdr.trimmed();
    for (const WordRule &rule : kRules) {
        if (word == QLatin1String(rule.Word))
            return rule;
    }
    return kOtherWord;
}

} // namespace

long long LineDeviceCount(long long count, const QString &typeAdr)
{
    // 3 units of "gorn112" give 8 * 3 = 24, multiplied as long long.
    return ruleOf(typeAdr).Factor * count;
}

int LineDeviceMaximum(const QString &typeAdr)
{
    return ruleOf(typeAdr).Maximum;
}
