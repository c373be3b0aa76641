#pragma once

#include <QWidget>

class QLabel;

// The main window's status bar: the database lamp (green while connected, red otherwise) in its
// first panel, the status texts in the second.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLampPanelWidth = 50;

    explicit TStatusBar(QWidget *parent);

    void SetConnected(bool connected);
    bool Connected() const { return Lit; }
    QLabel *Text() const { return Panel1; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *Panel1;
    bool Lit = false;
};
