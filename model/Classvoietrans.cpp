/*
 * Turns a channel's direction, kind and mode into what is shown of it: its texts, its tree image,
 * and the bitmap name and caption of its picture. The three settings are plain integers set one by
 * one, so the lookups have a way out for values they do not know. A setter refreshes nothing, so
 * LoadImage has to run again after a change. Drops are passed to the link classes.
 */
#include "Classvoietrans.h"

#include "Classrtx4.h"
#include "LinkBook.h"
#include "LinkRules.h"
#include "TForm1.h"
#include "TexteMulti.h"

TVoieTrans::TVoieTrans(int number, TRTX4 &module) : TAdresse(module.Form(), number, kType, &module)
{
    GetTreeNode()->SetImage(5);
}

TVoieTrans::~TVoieTrans() = default;

TRTX4 *TVoieTrans::GetModule() const
{
    return nodeAs<TRTX4>(GetParent());
}

QString TVoieTrans::GetModeText() const
{
    switch (Mode) {
    case VoieMode::Rupture:
        return QLatin1Char(' ') + TexteMulti(122);
    case VoieMode::Emission:
        return QLatin1Char(' ') + TexteMulti(120);
    // The two texts above bring their own leading blank, because LoadImage appends the result
    // straight to a caption; this one is used as it stands.
    case VoieMode::Impulsionnel:
        return TexteMulti(138);
    default:
        return {};
    }
}

QString TVoieTrans::DefaultDeviceLabel(int device, int channelNumber)
{
    return TexteMulti(101) + QString::number(device) + TexteMulti(102) + QString::number(channelNumber);
}

QString TVoieTrans::GetTypeText() const
{
    // The texts follow the order of the VoieKind values, from 163 for Das to 172 for Other, so
    // renumbering a kind would change its text.
    if (Kind < VoieKind::Das || Kind > VoieKind::Other)
        return {};
    return TexteMulti(163 + Kind);
}

int TVoieTrans::TreeImage() const
{
    switch (Direction) {
    case VoieDirection::Entree:
    case VoieDirection::Systeme:
        return 6;
    case VoieDirection::Sortie:
    case VoieDirection::Commande:
        return 7;
    // An unconfigured channel ends here and gets the image the constructor also sets.
    default:
        return 5;
    }
}

void TVoieTrans::LoadImage()
{
    auto set = [this](const char *bitmap, const QString &caption) {
        BitmapName = QString::fromLatin1(bitmap);
        Caption = caption;
    };
    switch (Direction) {
    case VoieDirection::Entree:
        switch (Kind) {
        case VoieKind::DM:
            set("ImageDM", TexteMulti(134));
            break;
        case VoieKind::CP:
            set("ImageCP", TexteMulti(135));
            break;
        case VoieKind::EntreeNS:
            set("ImageEntreeNS", TexteMulti(136));
            break;
        case VoieKind::AlarmeTech:
            set("ImageAlarmTech", TexteMulti(137));
            break;
        default:
            break;
        }
        break;
    case VoieDirection::Sortie:
        switch (Kind) {
        case VoieKind::Das:
            set("ImageDas", TexteMulti(131) + GetModeText());
            break;
        case VoieKind::Sirene:
            set("ImageSirene", TexteMulti(132));
            break;
        case VoieKind::Relais:
            set("ImageRelais", TexteMulti(133) + GetModeText());
            break;
        // Shares the bitmap of Relais; only the caption tells the two apart.
        case VoieKind::ContactAux:
            set("ImageRelais", QStringLiteral("Cont.Aux.") + GetModeText());
            break;
        default:
            break;
        }
        break;
    case VoieDirection::NotConfigured:
        set("ImageNonUtil", TexteMulti(130));
        break;
    case VoieDirection::Commande:
        if (Kind == VoieKind::Alimentation)
            set("ImageAlim", TexteMulti(127));
        else
            set("ImageEntreeSys", TexteMulti(128));
        break;
    case VoieDirection::Systeme:
        set("ImageSortieSys", TexteMulti(129));
        break;
    default:
        break;
    }
}

bool TVoieTrans::CanAccept(const TVoieTrans &channel, const TAdresse &dragged)
{
    return LinkRules::Accepts(channel, dragged, false, false);
}

bool TVoieTrans::AcceptDrop(TVoieTrans &channel, TAdresse &dragged)
{
    return LinkBook::Link(channel, dragged, kOutputSide);
}
