#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QPainter;

// Every picture the editor shows, drawn in code and found by name: the tree and list icons (by the
// names of the node kinds), the tool bar glyphs and the start screen's picture. The pages and
// editors register theirs here too (modules, channel and function kinds, UGA, rack backgrounds),
// each at the size it is shown. One factory, owned by the main window.
class PictureFactory {
public:
    using Painter = std::function<void(QPainter &painter, const QSize &size)>;

    // Icon indices of the equipment tree and the link lists.
    static constexpr int kFirstTreeIcon = 1;
    static constexpr int kLastTreeIcon = 12;

    PictureFactory();

    // Adds or replaces a picture; it is drawn at the given size unless asked at another.
    void Register(const QString &name, const QSize &size, Painter paint);
    QSize SizeOf(const QString &name) const;
    QStringList Names() const;

    // The picture drawn at its own size, or at the given one; a null pixmap for an unknown name.
    QPixmap Picture(const QString &name) const;
    QPixmap Picture(const QString &name, const QSize &size) const;

    // Tree icon by index (1 CMSI ... 12 start of a scenario); null for any other index.
    static QString TreeIconName(int index);
    QIcon TreeIcon(int index) const;

private:
    struct Entry {
        QSize Size;
        Painter Paint;
    };
    void RegisterOwn();

    QHash<QString, Entry> Pictures;
    mutable QHash<QString, QPixmap> Cache;
    // Every item of the tree asks for one: made once per index, shared by the items.
    mutable std::array<std::optional<QIcon>, kLastTreeIcon + 1> Icons;
};
