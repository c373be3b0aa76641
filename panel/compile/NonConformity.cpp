/*
 * Turns link counts, kinds and a stored delay into remark lines for the compile's list. The three
 * builders work apart from each other, keep no state of their own and return an empty list when
 * there is nothing to say. Most wording is fetched by number through TexteMulti, while the prefix
 * that IsNonConformLine looks for is put on here only by the delay remark.
 */
#include "NonConformity.h"

#include "Classuga.h"
#include "Classvoietrans.h"
#include "TexteMulti.h"

namespace {

constexpr int kNoInput = 155;
constexpr int kNoOutput = 156;
constexpr int kSeveralOutputs = 157;
constexpr int kCpInput = 158;
constexpr int kChannelOutput = 159;
constexpr int kUnlinkedChannel = 175;
constexpr int kChannelTypeLabel = 44;

// Kinds the rules name.
constexpr int kSCp = 1;
constexpr int kCatB = 2;
constexpr int kSBtn = 4;
constexpr int kUgaIgh = 5;
constexpr int kMask = 7;

} // namespace

QStringList FonctionRemarks(const QString &name, const FonctionLinkFacts &facts)
{
    QStringList lines;
    const auto add = [&](int text) { lines.append(name + TexteMulti(text)); };
    const int k = facts.Kind;
    const bool noInput = facts.Inputs == 0;
    const bool noOutput = facts.Outputs == 0;

    // A mask is remarked on only when one side alone is linked: 2 inputs and 0 outputs give text
    // 156, while 0 and 0 give nothing.
    if (k == kMask && !noInput && noOutput)
        add(kNoOutput);
    else if (k == kMask && !noOutput && noInput)
        add(kNoInput);
    if (k != kMask && noInput)
        add(kNoInput);

    // One chain, so at most one of these three is added: a function of kind 1 without outputs gets
    // text 156 even if it also has a CP input.
    if (noOutput && k != kSBtn && k != kMask)
        add(kNoOutput);
    else if (k == kSBtn && facts.Outputs > 1)
        add(kSeveralOutputs);
    else if ((k == kSCp || k == kUgaIgh) && facts.CpChannelInput)
        add(kCpInput);

    if (k == kCatB && facts.ChannelOutput)
        add(kChannelOutput);
    return lines;
}

QStringList UgaRemarks(const QString &name, std::size_t inputs, std::size_t outputs, int storedDelay)
{
    QStringList lines;
    if (inputs == 0)
        lines.append(name + TexteMulti(kNoInput));
    if (outputs == 0)
        lines.append(name + TexteMulti(kNoOutput));
    // From the stored delay itself, whatever the editor did since loading.
    if (storedDelay > TUGA::kMaxConformDelay)
        lines.append(QLatin1String(kNonConformPrefix) + QLatin1Char(' ') + name +
                     QStringLiteral(" TEMPO ALARME RESTREINTE"));
    return lines;
}

QStringList ChannelRemarks(int direction, std::size_t links, int channel, int bus, int module)
{
    // Any other direction stays silent whatever its link count.
    if ((direction != VoieDirection::Entree && direction != VoieDirection::Sortie) || links > 0)
        return {};
    return {TexteMulti(kChannelTypeLabel) + QString::number(channel) + TexteMulti(kUnlinkedChannel) +
           QStringLiteral(" (BUS ") + QString::number(bus) + QStringLiteral("  RTX4 ") + QString::number(module) +
            QLatin1Char(')')};
}

bool IsNonConformLine(const QString &line)
{
    return line.startsWith(QLatin1String(kNonConformPrefix));
}
