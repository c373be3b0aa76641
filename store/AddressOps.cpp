// Rows of adresse (one per node) and of matricage (one per link).
#include "Classebd.h"

#include "DbAdresseType.h"

#include <cctype>

namespace {

// Column names are the program's own, but they go into the statement text: only plain names pass.
bool isPlainName(const QByteArray &name)
{
    // The loop below would let an empty name through, and UpdateAddress would then write " = ?"
    // with no column before it.
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can
        // be. A dot fails too, so "Libelle" passes and "adresse.Libelle" does not.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    }
    return true;
}

} // namespace

int FireBEmbed::GetAddressType(int id)
{
    return SelectInteger("SELECT adresse.IdType FROM adresse WHERE adresse.IDAdresse =" + SqlInteger(id) + ";");
}

int FireBEmbed::GetAddressNumber(int id)
{
    return SelectInteger("SELECT adresse.Adresse FROM adresse WHERE adresse.IDAdresse =" + SqlInteger(id) + ";");
}

QByteArray FireBEmbed::GetAddressLabel(int id)
{
    return SelectText("SELECT adresse.Libelle FROM adresse WHERE adresse.IDAdresse =" + SqlInteger(id) + ";");
}

// On an empty table MAX still gives one row, holding null, so the result then rests on how
// SelectInteger reads a null.
int FireBEmbed::GetMaxAddressId()
{
    return SelectInteger("SELECT MAX(adresse.IDAdresse) FROM adresse;");
}

int FireBEmbed::CountChildren(int id)
{
    return SelectInteger("SELECT COUNT(*) FROM adresse WHERE adresse.Parent =" + SqlInteger(id) + ";");
}

// Without an ORDER BY the database may give the ids in any order; SelectChildrenByNumber is the
// one to use where order counts.
void FireBEmbed::SelectChildren(int id, TListe &list)
{
    SelectIntegerList("SELECT adresse.IDAdresse FROM adresse WHERE adresse.Parent = " + SqlInteger(id) + ";", {}, list);
}

void FireBEmbed::SelectChildrenByNumber(int id, TListe &list)
{
    // The sort key is the column Adresse, not the table: unquoted SQL names ignore case.
    SelectIntegerList("SELECT adresse.IdAdresse, adresse.Adresse FROM adresse WHERE adresse.Parent = " + SqlInteger(id) +
                          " ORDER BY adresse;",
                      {}, list);
}

// Sorted by the same key as SelectChildrenByNumber, so the two lists match index by index while
// the numbers under the parent are distinct.
void FireBEmbed::SelectChildLabels(int id, QByteArrayList &list)
{
    SelectTextList("SELECT adresse.Libelle,adresse.Adresse FROM adresse WHERE adresse.Parent = " + SqlInteger(id) +
                       " ORDER BY adresse.Adresse;",
                   {}, list);
}

// Lists two levels and lets SQL count the third. With 2 children, 3 nodes under each and 4 under
// each of those, it returns 24 after 9 queries; the 2 and the 6 are not counted.
int FireBEmbed::CountThirdLevel(int id)
{
    TListe children;
    TListe grandchildren;
    int total = 0;
    SelectIntegerList("SELECT adresse.IDAdresse FROM adresse WHERE adresse.Parent =" + SqlInteger(id) + ";", {}, children);
    const int childCount = children.Count;
    for (int c = 0; c < childCount; ++c) {
        // One list serves every child and is read from 0 below, so each call has to replace the
        // previous child's ids.
        SelectIntegerList("SELECT adresse.IDAdresse FROM adresse WHERE adresse.Parent =" + SqlInteger(children.Get(c)) + ";",
                          {}, grandchildren);
        for (int g = 0; g < grandchildren.Count; ++g)
            total += CountChildren(grandchildren.Get(g));
    }
    return total;
}

// Parent and number change in one statement, so no row is left with only one of them new. The
// node's own children follow it, since they refer to its id.
bool FireBEmbed::MoveAddress(int id, int parent, int number)
{
    return ExecuteSql("UPDATE adresse SET Parent = " + SqlInteger(parent) + ", Adresse= " + SqlInteger(number) +
                      " WHERE adresse.IDAdresse = " + SqlInteger(id) + ";");
}

bool FireBEmbed::UpdateAddressLabel(int id, const QByteArray &label)
{
    return ExecuteSql("UPDATE adresse SET Libelle = ? WHERE adresse.IDAdresse = " + SqlInteger(id) + ";", {label});
}

bool FireBEmbed::UpdateAddressLabelText(const QByteArray &id, const QByteArray &label)
{
    // Values are bound in the order of the question marks: label first, then id.
    return ExecuteSql("UPDATE adresse SET Libelle = ? WHERE adresse.IDAdresse = ?;", {label, id});
}

// Columns Libelle and Parent on node 7 give "UPDATE adresse SET Libelle = ?, Parent = ? WHERE
// adresse.IDAdresse = 7;". One refused name returns false before anything is executed, so no
// column is changed.
bool FireBEmbed::UpdateAddress(int id, const std::vector<AddressAssignment> &assignments)
{
    // With nothing to assign, the SET clause would be empty and the statement invalid.
    if (assignments.empty())
        return true;
    QByteArray sql = "UPDATE adresse SET ";
    SqlParams params;
    for (const AddressAssignment &a : assignments) {
        if (!isPlainName(a.Column))
            return false;
        // There is one parameter per column already written, so a comma is due from the second
        // column on.
        if (!params.empty())
            sql += ", ";
        sql += a.Column + " = ?";
        params.emplace_back(a.Value);
    }
    return ExecuteSql(sql + " WHERE adresse.IDAdresse = " + SqlInteger(id) + ";", params);
}

bool FireBEmbed::DeleteAddress(int id)
{
    return ExecuteSql("DELETE FROM adresse WHERE adresse.IDAdresse = " + SqlInteger(id) + ";");
}

bool FireBEmbed::DeleteAddressText(const QByteArray &id)
{
    return ExecuteSql("DELETE FROM adresse WHERE adresse.IDAdresse = ?;", {id});
}

// The type is taken from DbAdresseType::LineDevice, and only direct children go, not nodes further
// down.
bool FireBEmbed::DeleteChildrenOfType10(int id)
{
    return ExecuteSql("DELETE FROM adresse WHERE adresse.IDType = " + SqlInteger(DbAdresseType::LineDevice) +
                      " AND adresse.Parent =" + SqlInteger(id) + ";");
}

void FireBEmbed::SelectSlaves(int master, TListe &list)
{
    SelectIntegerList("SELECT matricage.AdresseEsclave FROM matricage WHERE matricage.AdresseMaitre = " + SqlInteger(master) +
                          ";",
                      {}, list);
}

void FireBEmbed::SelectMasters(int slave, TListe &list)
{
    SelectIntegerList("SELECT matricage.AdresseMaitre FROM matricage WHERE matricage.AdresseEsclave = " + SqlInteger(slave) +
                          ";",
                      {}, list);
}

bool FireBEmbed::AddLink(int master, int slave)
{
    // No columns are named, so the values go by position: matricage must hold exactly two, master
    // before slave.
    return ExecuteSql("INSERT INTO matricage VALUES ('" + SqlInteger(master) + "','" + SqlInteger(slave) + "');");
}

bool FireBEmbed::DeleteLink(int master, int slave)
{
    return ExecuteSql("DELETE FROM matricage WHERE matricage.AdresseMaitre=" + SqlInteger(master) +
                      " AND matricage.AdresseEsclave=" + SqlInteger(slave) + ";");
}

// Covers both directions; DeleteLinksFromMaster and DeleteLinksToSlave each remove one and leave
// the other.
bool FireBEmbed::DeleteLinks(int id)
{
    return ExecuteSql("DELETE FROM matricage WHERE matricage.AdresseMaitre=" + SqlInteger(id) +
                      " OR matricage.AdresseEsclave=" + SqlInteger(id) + ";");
}

bool FireBEmbed::DeleteLinksFromMaster(int id)
{
    return ExecuteSql("DELETE FROM matricage WHERE matricage.AdresseMaitre=" + SqlInteger(id) + ";");
}

bool FireBEmbed::DeleteLinksToSlave(int id)
{
    return ExecuteSql("DELETE FROM matricage WHERE matricage.AdresseEsclave=" + SqlInteger(id) + ";");
}
