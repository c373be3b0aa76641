/*
 * Generates the SQL of a large configuration as text, and splits an existing project file into its
 * statements. The kept reference rows come first; then one Writer appends each address under the
 * next id, and the caller uses the returned id as parent or key of the rows that follow. Links are
 * gathered apart and appended last. The ids depend only on the order of the calls, so the same
 * input gives the same lines.
 */
#include "FullSizeProject.h"

namespace {

// Holds the list by reference, so the list must outlive it; lines already there stay in front.
class Writer {
public:
    explicit Writer(QByteArrayList &lines) : Lines(lines) {}

    int Address(int type, int parent, int number, const QByteArray &label)
    {
        const int id = NextId++;
        Lines.append("INSERT INTO adresse (IDAdresse, IdType, Parent, Adresse, Libelle) VALUES (" + n(id) + ", " +
                     n(type) + ", " + n(parent) + ", " + n(number) + ", '" + label + "');");
        return id;
    }
    void Row(const QByteArray &table, const QByteArray &columns, const QByteArray &values)
    {
        Lines.append("INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ");");
    }
    static QByteArray n(int value) { return QByteArray::number(value); }

private:
    QByteArrayList &Lines;
    // One counter serves every type of address. Each CMSI takes 1 + 30 + 240 + 4 + 128 + 640 +
    // 5120 = 6163 ids, so the first CMSI is 1 and the second 6164.
    int NextId = 1;
};

QByteArray numbered(const char *kind, int number)
{
    // The degree sign as one Latin-1 byte; in UTF-8 it would take two.
    return QByteArray(kind) + "-n\xB0" + QByteArray::number(number);
}

} // namespace

QByteArrayList FullSizeProjectLines(const QByteArrayList &referenceLines)
{
    QByteArrayList lines;
    for (const QByteArray &line : referenceLines) {
        // The reference's own addresses and links are dropped, since the ids generated here start
        // at 1.
        if (!line.contains("INTO adresse") && !line.contains("INTO matricage"))
            lines.append(line);
    }
    Writer w(lines);
    const QByteArray logo = QByteArray("0-").repeated(48);
    QByteArrayList links;
    for (int c = 1; c <= 5; ++c) {
        const int cmsi = w.Address(2, 0, c, numbered("CMSI", c));
        w.Row("cmsi", "IdCMSI, Sortie12, BlocETEhiver, CodNiv2, CodNiv3, OptionLogo, ImageLogo, MaskDgt, MaskAno, "
                      "OPT1, OPT2, OPT3, OPT4, OPT5",
              w.n(cmsi) + ", 0, 0, 'DCAD', 'ADAB', 0, '" + logo + "', 0, 0, 0, 0, 0, 0, 0");
        std::vector<int> functions;
        // Rack 1 has only 4 positions: the 30 racks of 8 are rack 0 and racks 2 to 30.
        for (int r = 0; r <= 30; ++r) {
            if (r == 1)
                continue;
            const int rack = w.Address(4, cmsi, r, numbered("Rack", r));
            for (int f = 1; f <= 8; ++f) {
                const int fonction = w.Address(8, rack, f, "Fonction");
                functions.push_back(fonction);
                w.Row("fonction", "IDFonction, IDTypeFonction, NumInterdiction, Synthese, Mirroir, Duree, "
                                  "Temporisation, ComUGA, FDO, OPT1, OPT2, OPT3, OPT4, OPT5",
                      w.n(fonction) + (r == 0 ? ", 10" : ", 4") + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
            }
        }
        std::size_t nextFunction = 0;
        for (int b = 1; b <= 4; ++b) {
            const int bus = w.Address(5, cmsi, b, numbered("BUS", b));
            for (int m = 1; m <= 32; ++m) {
                const int module = w.Address(6, bus, m, "RTX4-n\xB0" + w.n(bus) + "-" + w.n(m));
                for (int v = 1; v <= 5; ++v) {
                    const int channel = w.Address(7, module, v, numbered("Voie", v));
                    w.Row("voietrans", "IDVoieTrans, IdMode, TypeAdr, EntreeNO, Duree, Temporisation, Reboucle, "
                                       "ModeSortie, Filtrage, NbKveb, OPT1, OPT2, OPT3, OPT4, OPT5",
                          w.n(channel) + ", 9, 'dm', 0, 0, 0, 0, 'entree', 0, 8, 0, 0, 0, 0, 0"); // addressable manual call points
                    // Eight points, matching the NbKveb value 8 in the channel's row.
                    for (int d = 1; d <= 8; ++d)
                        w.Address(10, channel, d, "Point " + w.n(d));
                    // The 640 channels of a CMSI share its 240 functions in turn: channel 241
                    // returns to the first function, so the first 160 functions get three links
                    // and the other 80 get two.
                    links.append("INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES (" + w.n(channel) +
                                 ", " + w.n(functions[nextFunction++ % functions.size()]) + ");");
                }
            }
        }
    }
    for (int e = 1; e <= 10; ++e) {
        const int ecs = w.Address(3, 0, e, numbered("ECS", e));
        w.Row("ecs", "IdECS, NumPort", w.n(ecs) + ", " + w.n((e - 1) % 2)); // ports 1 and 2 in turn
        for (int z = 1; z <= 512; ++z) {
            const int zone = w.Address(9, ecs, z, numbered("Zone", z));
            w.Row("zone", "IdZone, Tempo, NoBlocage", w.n(zone) + ", 0, 0");
        }
    }
    // By now every address that a link names has its row earlier in the list.
    lines.append(links);
    return lines;
}

QByteArrayList ProjectStatementLines(const QByteArray &fileContent)
{
    QByteArrayList lines;
    for (QByteArray line : fileContent.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The first line starting with '|' ends the statements; it and what follows are left out.
        if (line.startsWith('|'))
            break;
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}
