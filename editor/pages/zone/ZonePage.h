#pragma once

#include <QObject>

class EditorHost;
class LinkListView;
class QLabel;
class QTreeWidget;
class TAdresse;
class TZone;

// The zone page (the main window's third page box): the label naming the zone shown and whether
// its alarm is delayed, and the list of the functions and UGA it triggers, under its title. It
// builds, captions, shows and empties its controls (LabelZone, Label9, ListViewZone), shows one
// zone at a time and tells the window which one (EditorHost::SetShownZone); the zones' pages call
// it, and an ECS's page shows it without a zone. A Qt child of the page's content; made once by
// the page's registration.
class ZonePage : public QObject {
    Q_OBJECT
public:
    explicit ZonePage(EditorHost &host);

    EditorHost &Host() const { return Window; }
    LinkListView &Links() const { return *LinkView; }
    bool Shows(const TAdresse &zone) const;

    // The zone's caption and partners, the page in front.
    void Show(TZone &zone);
    // The page in front without a zone: no caption, no list (an ECS selected).
    void ShowEmpty();
    // The caption again, after an edit of the zone.
    void RefreshCaption(TZone &zone);
    // Takes the zone off the page.
    void Hide(const TAdresse &zone);
    // The same for a zone that dies: the widgets only, since the window forgets the zone by itself
    // and may be going too.
    void Release(const TAdresse &zone);
    // A configuration is being loaded: the list emptied, the label back to its start caption.
    void Reset();

private:
    // The zone's caption, the list and its title, shown or hidden together.
    void SetVisible(bool visible);

    EditorHost &Window;
    QLabel *LabelZone = nullptr;
    QLabel *Label9 = nullptr;
    QTreeWidget *ListViewZone = nullptr;
    LinkListView *LinkView = nullptr;
};
