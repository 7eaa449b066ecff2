// The data list's rows, painted as the style's own item delegate paints them
// but each look of a row only once. The style lays out a row's text several
// times per paint (its size, its place, its elision, then the drawing), which
// made most of a pointer move over the chart, since every move that reaches
// another point repaints the row it leaves and the row it selects. Here a row
// is painted by the style into a picture of the row on the list's background,
// in the window's pixel format, and the picture is copied onto the list: the
// same pixels, for the price of a copy. Any look the picture cannot stand for
// (an icon, a check box, a patterned background, the focus frame's gradient,
// a scaled painter, a surface that is not a raster image) is painted by the
// style directly, as before.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

class QAbstractItemView;

class DataRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Paints the rows of `view`; the pictures go whenever its rows change.
    explicit DataRowDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text a row is shown with in `option`'s rectangle: a row too wide
    // for the list (three-digit exponents) in a narrower form with every
    // digit, never elided.
    QString shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

public:
    // How many row pictures are kept, and their bytes.
    int keptRows() const { return int(m_rows.size()); }
    qsizetype keptBytes() const { return m_bytes; }
    // Forgets every picture (the rows or their look changed).
    void forget();

    // What the pictures may hold at most; beyond it they are all forgotten
    // and painted anew. Enough for every row of the data list in the looks a
    // pointer sweep shows (plain and selected).
    static constexpr qsizetype MaxBytes = qsizetype(6) * 1024 * 1024;

    // Everything that decides a row's pixels.
    struct Look {
        QString text;
        QSize size;
        int state = 0;
        int features = 0;
        int alignment = 0;
        int elide = 0;
        int direction = 0;
        int position = 0;
        bool decorationSelected = false;
        QFont font;
        qint64 palette = 0;
        QRgb background = 0;
        int format = 0;
        qreal ratio = 1;
        int dotsX = 0;
        int dotsY = 0;
        const void* style = nullptr;
        bool operator==(const Look& other) const;
    };

    // A row's text, the room the style leaves it, the font and the
    // resolution it is measured at: what decides the form it is shown in.
    struct ShownKey {
        QString text;
        int room = 0;
        QFont font; // compared and hashed as it is: its key() is a text built on every call
        int dpi = 0;
        bool operator==(const ShownKey& other) const
        {
            return room == other.room && dpi == other.dpi && text == other.text && font == other.font;
        }
    };
    static constexpr int MaxShownTexts = 4096;

private:
    // The picture of the row for `option` painted on a surface like `target`,
    // or a null image when the style must paint the row itself.
    QImage rowPicture(const QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    mutable QHash<Look, QImage> m_rows;
    mutable QHash<ShownKey, QString> m_shown; // the form each row's text is shown in
    mutable qsizetype m_bytes = 0;
};

size_t qHash(const DataRowDelegate::Look& look, size_t seed = 0);
size_t qHash(const DataRowDelegate::ShownKey& key, size_t seed = 0);
