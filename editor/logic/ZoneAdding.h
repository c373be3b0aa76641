#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TAdresse;
class TForm1;
class TZone;

// "Ajouter zones" of the input list: the zones picked in the zone picker, whose entries read
// "ECS e Zone z", become inputs of the current function or UGA through the model's one set of
// link rules. Stateless.
class ZoneAdding {
public:
    struct ZoneRef {
        int Ecs = 0;
        int Zone = 0;
        bool operator==(const ZoneRef &) const = default;
    };

    // The ECS and zone numbers of a picker entry; none for any other text.
    static std::optional<ZoneRef> Parse(const QString &entry);
    // The zone an entry names, when it exists.
    static TZone *ZoneOf(const TForm1 &form, const QString &entry);

    // Links each picked zone, in order, as an input of the function or UGA. A zone that the rules
    // refuse, or an entry that names no zone, is passed over. Returns the number of new links.
    static int Add(TForm1 &form, TAdresse &function, const QStringList &picked);
};
