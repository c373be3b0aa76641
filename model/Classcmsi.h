#pragma once

#include "Classadresse.h"

#include <array>
#include <optional>

class TBus;
class TRack;

// A CMSI: root of buses 1 to 4 (slots 1 to 4), rack 0 (slot 5) and racks 1 to 30 (slots 6 to 35).
class TCMSI : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::CMSI;
    static constexpr int kBusCount = 4;
    static constexpr int kRackZeroSlot = 5;
    static constexpr int kMaxRack = 30;
    // Function units of the numbered racks: a function counts one, a UGA four.
    static constexpr int kMaxFunctionUnits = 256;

    // Option bits.
    static constexpr unsigned char kSortie12 = 1;
    static constexpr unsigned char kBlocETEhiver = 2;
    static constexpr unsigned char kMaskAno = 4;
    static constexpr unsigned char kMaskDgt = 8;

    TCMSI(TForm1 &form, int number);
    ~TCMSI() override;

    // Adds bus n as the next slot; false when the CMSI has its four buses or the insert failed.
    bool AddBus(int n);
    // Adds the rack after the last one; false when racks 1 to 30 exist or the insert failed.
    bool AddRack();
    // Rack 0 with its 32 masked functions, in the empty slot 5.
    bool CreateRackZero();
    // The two halves of CreateRackZero, for an edit that creates rack 0 in a transaction of its
    // own: the rows, inside the caller's FireBEmbed::Batch (none when the slot is taken or an
    // insert failed), then, once that batch has committed, the nodes.
    struct RackZeroRows {
        int RackId = -1;
        std::array<int, 32> FunctionIds{};
    };
    std::optional<RackZeroRows> WriteRackZero();
    void BuildRackZero(const RackZeroRows &rows);

    TBus *GetBus(int n) const;
    TRack *GetRack(int r) const; // 0 to 30
    // Function units of racks 1 to 30, counted from the racks.
    int GetFunctionCount() const;

    unsigned char GetOptionBits() const { return OptionBits; }
    void SetOptionBits(unsigned char bits) { OptionBits = bits; }
    const QString &GetAccessCode2() const { return AccessCode2; }
    const QString &GetAccessCode3() const { return AccessCode3; }
    void SetAccessCodes(const QString &level2, const QString &level3);

    // The "CONFIGURATION CMSI" report, written whole or not at all; false (with a message)
    // when it could not be written.
    bool WriteReport(const QString &fileName);

private:
    friend class TForm1;

    unsigned char OptionBits = 0;
    QString AccessCode2;
    QString AccessCode3;
};

// Default access codes of a new CMSI, from the editor's settings (the factory code when a
// setting is not four letters A to D).
QString DefaultAccessCode2();
QString DefaultAccessCode3();
