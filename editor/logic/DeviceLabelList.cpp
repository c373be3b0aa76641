/*
 * Keeps a label and an accepted flag for each device slot, indexed from 0 while device numbers
 * start at 1. The constructor fills in the defaults, Accept overwrites the first slots and marks
 * them, Shown uses the flag to choose a text, and Rows passes it on.
 */
#include "DeviceLabelList.h"

#include "Classvoietrans.h"
#include "TexteMulti.h"

#include <algorithm>

DeviceLabelList::DeviceLabelList(int channelNumber)
{
    for (int n = 1; n <= kMaxDevices; ++n)
        Labels[static_cast<std::size_t>(n - 1)] = TVoieTrans::DefaultDeviceLabel(n, channelNumber);
}

QString DeviceLabelList::Label(int index) const
{
    return index >= 0 && index < kMaxDevices ? Labels[static_cast<std::size_t>(index)] : QString();
}

QStringList DeviceLabelList::Shown(int count, const QStringList &stored) const
{
    QStringList texts;
    for (int i = 0; i < std::clamp(count, 0, kMaxDevices); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // An accepted text wins even when it is empty. With nothing accepted and 2 stored labels,
        // a count of 3 shows both stored labels and then the third default.
        texts.append(!Accepted[at] && i < stored.size() ? stored[i] : Labels[at]);
    }
    return texts;
}

void DeviceLabelList::Accept(const QStringList &texts)
{
    for (int i = 0; i < std::min<int>(static_cast<int>(texts.size()), kMaxDevices); ++i) {
        const auto at = static_cast<std::size_t>(i);
        Labels[at] = texts[i].left(kMaxLabelLength);
        Accepted[at] = true;
    }
    AnyAccepted = true;
}

std::vector<DeviceRow> DeviceLabelList::Rows(int count) const
{
    std::vector<DeviceRow> rows;
    for (int i = 0; i < std::clamp(count, 0, kMaxDevices); ++i) {
        const auto at = static_cast<std::size_t>(i);
        rows.push_back({Labels[at], Accepted[at]});
    }
    return rows;
}

int DeviceLabelList::WindowHeight(int count)
{
    // The height stops growing at 10 devices, where 10 * 24 + 150 is already 390.
    return count > 10 ? 390 : count * 24 + 150;
}

int DeviceLabelList::ButtonsTop(int count)
{
    return count * 24 + 60;
}

QString DeviceLabelList::Caption(int index)
{
    return TexteMulti(79) + QString::number(index + 1);
}
