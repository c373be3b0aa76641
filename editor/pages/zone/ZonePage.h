#pragma once

#include <QObject>

class LinkListView;
class MainForm;
class QLabel;
class TAdresse;
class TZone;

// The zone page (page 3 of the main window): the label naming the zone shown and whether its
// alarm is delayed, and the list of the functions and UGA it triggers. It shows one zone at a time
// and keeps the window state's ShownZone; the zones' pages call it. A Qt child of the page; made
// once by the window's page registration on the labels and list the window made.
class ZonePage : public QObject {
    Q_OBJECT
public:
    explicit ZonePage(MainForm &window);

    MainForm &Window() const { return Form; }
    LinkListView &Links() const { return *LinkView; }
    bool Shows(const TAdresse &zone) const;

    // The zone's caption and partners, the page in front.
    void Show(TZone &zone);
    // The caption again, after an edit of the zone.
    void RefreshCaption(TZone &zone);
    // Takes the zone off the page.
    void Hide(const TAdresse &zone);
    // The same for a zone that dies: the widgets only, since the window state forgets the zone by
    // itself and may be going too.
    void Release(const TAdresse &zone);

private:
    MainForm &Form;
    QLabel *LabelZone = nullptr;
    QLabel *Label9 = nullptr;
    LinkListView *LinkView = nullptr;
};
