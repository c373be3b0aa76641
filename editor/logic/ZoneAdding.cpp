/*
 * Turns picker entries into links: the text is parsed to two numbers, these are looked up in the
 * form, and the zone found is linked to the node.
 */
#include "ZoneAdding.h"

#include "Classecs.h"
#include "Classzone.h"
#include "TForm1.h"

#include <QRegularExpression>

std::optional<ZoneAdding::ZoneRef> ZoneAdding::Parse(const QString &entry)
{
    // The anchors refuse extra text around the entry, and the digit limits keep both numbers well
    // within an int.
    static const QRegularExpression pattern(QStringLiteral("^ECS ([0-9]{1,2}) Zone ([0-9]{1,3})$"));
    const QRegularExpressionMatch match = pattern.match(entry);
    if (!match.hasMatch())
        return std::nullopt;
    return ZoneRef{match.captured(1).toInt(), match.captured(2).toInt()};
}

TZone *ZoneAdding::ZoneOf(const TForm1 &form, const QString &entry)
{
    const auto ref = Parse(entry);
    if (!ref)
        return nullptr;
    const TECS *ecs = form.GetEcs(ref->Ecs);
    return ecs ? ecs->GetZone(ref->Zone) : nullptr;
}

int ZoneAdding::Add(TForm1 &form, TAdresse &function, const QStringList &picked)
{
    if (function.GetType() != NodeType::Fonction && function.GetType() != NodeType::UGA)
        return 0;
    int linked = 0;
    for (const QString &entry : picked) {
        TZone *zone = ZoneOf(form, entry);
        // Only a link that was really made counts, so the result can be below the number picked.
        if (zone && TAdresse::Link(function, zone, kInputSide))
            ++linked;
    }
    return linked;
}
