#pragma once

#include <QDialog>
#include <QList>
#include <QSet>
#include <QStringList>

class QListWidget;

// The address picker: a small list of free numbers (or, in zone mode, of the configuration's
// zones) under a title line. A plain click picks one entry and closes; Ctrl-clicks build a
// selection taken when Ctrl is released; two Shift-clicks pick the range between them; the title
// line or any other released key closes without a choice. Made, shown and freed for one question
// by the main window.
class TFormListe : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEntryHeight = 16;
    static constexpr int kWidth = 139;

    TFormListe(QWidget *owner, bool zoneMode, const QString &caption);

    // Entries after the title line, and the height that the given count of candidates asks.
    void AddEntry(const QString &text);
    void SetHeightFor(int candidates);

    QListWidget *List() const { return ListeAdresse; }
    bool ZoneMode() const { return Zones; }
    // The choice, in list order: numbers in number mode, entry texts in zone mode.
    const QList<int> &PickedNumbers() const { return Numbers; }
    const QStringList &PickedZones() const { return ZoneTexts; }

    void ListeAdresseMouseUp(Qt::KeyboardModifiers modifiers);
    void ListeAdresseKeyUp(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool TitleSelected() const;
    void CollectSelection();
    void Finish(int state);

    QListWidget *ListeAdresse;
    int ClickState = 0;
    bool Zones;
    QList<int> Numbers;
    QStringList ZoneTexts;
    QSet<int> PressedHere; // keys pressed while the picker is open
};
