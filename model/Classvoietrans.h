#pragma once

#include "Classadresse.h"

#include <vector>

class TRTX4;

// Direction of a channel.
namespace VoieDirection {
inline constexpr int Entree = 0;
inline constexpr int Sortie = 1;
inline constexpr int NotConfigured = 2;
inline constexpr int Commande = 3;
inline constexpr int Systeme = 4;
} // namespace VoieDirection

// Output mode of an output or system channel.
namespace VoieMode {
inline constexpr int Rupture = 0;
inline constexpr int Emission = 1;
inline constexpr int Impulsionnel = 2;
} // namespace VoieMode

// Kind of a channel, from the id of its modedas row.
namespace VoieKind {
inline constexpr int Das = 0;
inline constexpr int Sirene = 1;
inline constexpr int Relais = 2;
inline constexpr int ContactAux = 3;
inline constexpr int DM = 4;
inline constexpr int CP = 5;
inline constexpr int EntreeNS = 6;
inline constexpr int AlarmeTech = 7;
inline constexpr int Alimentation = 8;
inline constexpr int Other = 9;
} // namespace VoieKind

// A channel of a remote module. Its line devices live only as database rows.
class TVoieTrans : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::Voie;

    TVoieTrans(int number, TRTX4 &module);
    ~TVoieTrans() override;

    TRTX4 *GetModule() const;

    int GetDirection() const { return Direction; }
    void SetDirection(int direction) { Direction = direction; }
    int GetMode() const { return Mode; }
    void SetMode(int mode) { Mode = mode; }
    int GetKind() const { return Kind; }
    void SetKind(int kind) { Kind = kind; }
    bool GetOption() const { return Option; }
    void SetOption(bool option) { Option = option; }
    bool IsKindCP() const { return Kind == VoieKind::CP; }
    bool IsInput() const { return Direction == VoieDirection::Entree; }
    bool IsOutput() const { return Direction == VoieDirection::Sortie; }

    QString GetModeText() const;
    QString GetTypeText() const;
    // Tree image by direction.
    int TreeImage() const;
    // Chooses the picture's bitmap and caption from direction, kind and mode; a combination
    // without a picture leaves both unchanged.
    void LoadImage();
    const QString &GetBitmapName() const { return BitmapName; }
    const QString &GetCaption() const { return Caption; }

    // Every function and UGA linked to the channel, either way, in the order they were linked.
    const std::vector<TAdresse *> &GetLinks() const { return Links; }

    // The label a line device has until the user names it: "Equipement <device> - voie <channel>".
    // The channel editor gives it to new devices and the compile to a device that has no row.
    static QString DefaultDeviceLabel(int device, int channelNumber);

    static bool CanAccept(const TVoieTrans &channel, const TAdresse &dragged);
    static bool AcceptDrop(TVoieTrans &channel, TAdresse &dragged);

private:
    friend class LinkBook;

    bool Option = false;
    int Direction = VoieDirection::NotConfigured;
    int Mode = VoieMode::Impulsionnel;
    int Kind = VoieKind::Das;
    QString BitmapName;
    QString Caption;
    std::vector<TAdresse *> Links;
};
