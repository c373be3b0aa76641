#pragma once

#include <QString>

// What the exchange and the transfers show: the transfer window's memo, its transfer progress and
// its wait cursor. The window implements it; tests record it.
class TransferView {
public:
    virtual ~TransferView() = default;
    virtual void AddLine(const QString &line) = 0;
    virtual void ClearMemo() = 0;
    virtual void SetTransferProgress(int position, int maximum) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};
