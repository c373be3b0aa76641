#pragma once

#include <QImage>
#include <QObject>

#include <array>

class ChannelPanel;
class EditorHost;
class QGroupBox;
class TBus;

// The bus page (the first of the main window's page boxes): the module group, where the modules of
// the shown bus have their pictures, and the five channel panels of the selected module. It puts
// one bus at a time on the page, tells the window which one (EditorHost::SetShownBus) and keeps the
// buses' shown flags; the pages of the buses, modules and channels fill it. A Qt child of the page;
// made once by the window's page registration.
class BusPage : public QObject {
    Q_OBJECT
public:
    explicit BusPage(EditorHost &host);

    EditorHost &Host() const { return Window; }
    QGroupBox &ModuleGroup() const { return *GroupBus; }
    // Channel panel n, 1 to 5.
    ChannelPanel &Panel(int n) const;
    // The bitmap every module picture shows.
    const QImage &ModuleBitmap() const { return ModuleImage; }

    // The bus's module pictures on the page (made once while the bus stays shown), its caption,
    // and the page in front.
    void ShowBus(TBus &bus);
    // Frees the bus's module pictures.
    void HideBus(TBus &bus);
    // Takes the shown bus down when it is another one, then shows this one.
    void SwitchTo(TBus &bus);

private:
    EditorHost &Window;
    QGroupBox *GroupBus = nullptr;
    std::array<ChannelPanel *, 5> Panels{};
    QImage ModuleImage;
};
