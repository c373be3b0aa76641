#pragma once

#include "ChannelConfig.h"
#include "Classfile.h"
#include "CompileLists.h"
#include "CompileRows.h"
#include "ImageLayout.h"
#include "ImageRecords.h"
#include "ImageTables.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CompileView;
class TCMSI;
class TRTX4;
class TVoieTrans;

// One compile's walk of the tree: the label, FctDas and scenario parts are built in memory in
// the order of the image, each list's place noted; once their sizes fix the directory, the
// records are written with the image's offsets, and the parts joined behind them.
class ImageBuild {
public:
    ImageBuild(TCMSI &cmsi, CompileView *view);

    // The whole image; the remarks go to lines. Throws CompileError (or fb::Error from a read).
    TFichier Run(QStringList &lines);

private:
    // Where a list lies in its part, before the part's place in the image is known.
    struct PartOffset {
        std::optional<std::uint32_t> At;
        std::uint32_t In(std::uint32_t partStart) const { return At ? partStart + *At : 0; }
    };

    // The function table's records wait for the directory to turn their part offsets into image
    // offsets.
    struct PendingFonction {
        FonctionRecord Record;
        PartOffset Das;
        PartOffset Outputs;
        PartOffset Inputs;
        std::uint32_t Label = 0;
    };

    struct PendingShared {
        std::uint16_t Number = 0;
        std::uint32_t Das = 0;
        PartOffset Fonctions;
    };

    struct PendingModule {
        Rtx4Record Record;
        std::array<std::optional<std::uint32_t>, ImageFormat::ChannelsPerModule> Labels;
    };

    struct PendingEcs {
        EcsRecord Record;
        std::uint32_t Label = 0;
        std::int64_t SlotsBefore = 0;
    };

    struct PendingZone {
        ZoneRecord Record; // empty slot: all zeros
        bool Exists = false;
        std::uint32_t Label = 0;
        PartOffset Fonctions;
    };

    static PartOffset WriteIndexList(TFichier &part, const std::vector<std::uint16_t> &entries);
    void Advance(int step);
    std::vector<std::uint16_t> OutputEntries(const TAdresse &node);
    std::vector<std::uint16_t> InputEntries(const TAdresse &node);
    std::vector<std::uint16_t> FonctionEntries(const std::vector<TAdresse *> &links) const;
    PartOffset WriteDasList(const TAdresse &node);
    void AddFonction(TAdresse &node, QStringList &lines);
    void AddShared(TVoieTrans &channel, int number);
    void AddModule(const TRTX4 &module, QStringList &lines);
    void AddDeviceLabels(const TVoieTrans &channel, const TInfoVoie &row);
    ChannelFacts FactsOf(const TVoieTrans &channel, const TInfoVoie &row);
    SystemTable MakeSystemTable();
    TFichier WriteConf(const TableDirectory &directory, const SystemTable &system, const ConfigInfoTable &info) const;
    std::uint16_t Record(std::size_t number) const { return static_cast<std::uint16_t>(number); }

    TCMSI &Cmsi;
    CompileLists Lists;
    CompileRows Rows;
    CompileView *View;
    int Maximum = 0;
    int Position = 1;

    LabelTable Labels;
    TFichier FctDas;
    TFichier Scenario;
    std::vector<PendingFonction> Fonctions;
    std::vector<PendingShared> Shared;
    std::vector<PendingModule> Modules;
    std::vector<PendingEcs> Ecs;
    std::vector<PendingZone> Zones;
    int ZoneCount = 0;
};
