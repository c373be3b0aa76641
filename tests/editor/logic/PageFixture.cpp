/*
 * Puts nodes and links on CMSI 1 for the page tests by passing each request to the model fixture.
 * Nodes come back as references into that model, so a test can wire, name and count them in later
 * calls. Wiring and naming change both the database and the loaded tree, and throw when a step
 * fails, so a test never goes on with half a setup.
 */
#include "PageFixture.h"

#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "Cp1252.h"

#include <stdexcept>

// Form and Cmsi are references taken from F, which works because the class declares F before them.
PageFixture::PageFixture() : Form(F.Form()), Cmsi(F.Cmsi(1)) {}

TFonction &PageFixture::Function(int kind)
{
    return F.NextFunction(Cmsi, kind);
}

TUGA &PageFixture::Uga()
{
    return F.NextUga(Cmsi);
}

TVoieTrans &PageFixture::Channel(int direction, int kind, int n)
{
    TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(n);
    F.Configure(channel, direction, kind);
    return channel;
}

TZone &PageFixture::Zone()
{
    // Zones are numbered from 1, so an ECS with two children gets zone 3 next.
    TECS &ecs = F.Ecs(1);
    return F.Zone(ecs, ecs.GetChildCount() + 1);
}

void PageFixture::Wire(TAdresse &master, TAdresse &slave)
{
    // The row is written first, then the slave is entered on the master's output side and the
    // master on the slave's input side; the first failure skips the rest.
    if (!F.Db().AddLink(master.GetId(), slave.GetId()) || !TAdresse::AddLinkEntry(master, slave, kOutputSide) ||
        !TAdresse::AddLinkEntry(slave, master, kInputSide))
        throw std::runtime_error("link not wired");
}

int PageFixture::Rows(const TAdresse &master, const TAdresse &slave)
{
    return F.Rows("SELECT COUNT(*) FROM matricage WHERE AdresseMaitre = " + QByteArray::number(master.GetId()) +
                  " AND AdresseEsclave = " + QByteArray::number(slave.GetId()))
        .value(0)
        .toInt();
}

int PageFixture::AllRows()
{
    return F.Rows("SELECT COUNT(*) FROM matricage").value(0).toInt();
}

void PageFixture::Name(TAdresse &node, const QString &label)
{
    // The stored label is converted to code page 1252, while the tree keeps the QString, so both
    // must be set here to agree.
    if (!F.Db().UpdateAddressLabel(node.GetId(), toCp1252(label)))
        throw std::runtime_error("label not written");
    node.SetNameSuffix(QStringLiteral(" : ") + label);
    node.RefreshTreeText();
}
