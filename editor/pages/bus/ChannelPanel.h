#pragma once

#include <QGroupBox>

class ChannelPicture;
class LinkListView;
class EditorHost;
class QLabel;
class QTreeWidget;
class TAdresse;
class TVoieTrans;

// One of the five channel panels of the bus page: the caption naming the module and the channel,
// the channel's picture and the list of the functions and UGA linked to it. It shows the channel
// of its number of the selected module, or nothing (hidden). A Qt child of the bus page; the
// channels' pages fill it.
class ChannelPanel : public QGroupBox {
    Q_OBJECT
public:
    ChannelPanel(QWidget *page, int number, EditorHost &host);

    int Number() const { return ChannelNumber; }
    // The channel shown, or none.
    TAdresse *Channel() const;
    bool Shows(const TAdresse &channel) const { return Channel() == &channel; }

    // Shows the channel: caption, picture with the channel's caption and label, its links.
    void Show(TVoieTrans &channel);
    // The caption and picture again after the channel or its module changed.
    void Refresh(TVoieTrans &channel);
    // Hidden and emptied; reads nothing of the channel it showed, which may be dying.
    void Hide();

    ChannelPicture &Picture() const { return *Image; }
    LinkListView &Links() const { return *LinkView; }
    QTreeWidget &List() const { return *ListWidget; }

private:
    EditorHost &Host;
    int ChannelNumber;
    QLabel *Label = nullptr;
    ChannelPicture *Image = nullptr;
    QTreeWidget *ListWidget = nullptr;
    LinkListView *LinkView = nullptr;
};
