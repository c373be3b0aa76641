#pragma once

#include "ElementEdit.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The labels of a channel's line devices while its editor is open: 32 default labels, the texts
// the line-device labels editor accepted, and what that editor shows when it opens. Owned by the
// channel editor's logic for one edit.
class DeviceLabelList {
public:
    static constexpr int kMaxDevices = 32;
    static constexpr int kMaxLabelLength = 39;

    explicit DeviceLabelList(int channelNumber);

    // The texts the labels editor shows for `count` devices: a label typed earlier in this
    // channel editor, else the stored label of a device that has a row, else the default.
    QStringList Shown(int count, const QStringList &stored) const;
    // The labels editor closed with OK: its texts become the labels of their devices.
    void Accept(const QStringList &texts);
    bool Edited() const { return AnyAccepted; }
    QString Label(int index) const;

    // The devices a validation leaves on the channel: the label of each, and whether a device
    // that has a row takes it (only a label the user accepted overwrites a stored one).
    std::vector<DeviceRow> Rows(int count) const;

    // Geometry of the labels editor for `count` devices (device index from 0).
    static int WindowHeight(int count);
    static int ButtonsTop(int count);
    static int CaptionTop(int index) { return index * 24 + 48; }
    static int EditTop(int index) { return index * 24 + 40; }
    static QString Caption(int index);

private:
    std::array<QString, kMaxDevices> Labels;
    std::array<bool, kMaxDevices> Accepted{};
    bool AnyAccepted = false;
};
