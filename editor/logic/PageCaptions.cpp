/*
 * Builds page captions by joining numbers to fixed words or to numbered texts from TexteMulti, and
 * keeps nothing between calls.
 */
#include "PageCaptions.h"

#include "Classzone.h"
#include "TexteMulti.h"

QString PageCaptions::BusGroup(int busNumber)
{
    // No blank is added between text and number, so the text itself must end with one if it is
    // wanted.
    return TexteMulti(51) + QString::number(busNumber);
}

QString PageCaptions::ChannelPanel(int moduleNumber, int channelNumber)
{
    return TexteMulti(52) + QString::number(moduleNumber) + TexteMulti(53) + QString::number(channelNumber);
}

QString PageCaptions::ModuleNumber(int moduleNumber)
{
    return QString::number(moduleNumber);
}

QString PageCaptions::RackNumber(int rackNumber)
{
    return QStringLiteral("Rack n° ") + QString::number(rackNumber);
}

QString PageCaptions::FunctionPicture(int rackNumber, int position)
{
    return QStringLiteral("Fonction%1-%2 ").arg(rackNumber).arg(position);
}

QString PageCaptions::UgaPicture(int rackNumber, int position)
{
    return QStringLiteral("UGA %1-%2 ").arg(rackNumber).arg(position);
}

QString PageCaptions::ZoneLabel(const TZone &zone)
{
    // Text 176 goes with a delayed zone, 177 with any other.
    return zone.TreeText() + TexteMulti(zone.IsTempo() ? 176 : 177);
}
