#include "datarowdelegate.h"

#include "rastersurface.h"
#include "resulttext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <optional>

namespace {

// The solid colour the view's viewport is filled with before its rows are
// painted, or none when it is not filled with one.
std::optional<QColor> viewportFill(const QWidget* widget)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (!view)
        return std::nullopt;
    const QWidget* viewport = view->viewport();
    if (!viewport->autoFillBackground())
        return std::nullopt;
    const QBrush& brush = viewport->palette().brush(viewport->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush.color();
}

bool solidHighlights(const QPalette& palette)
{
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        if (palette.brush(group, QPalette::Highlight).style() != Qt::SolidPattern)
            return false;
    }
    return true;
}

}

bool DataRowDelegate::Look::operator==(const Look& other) const
{
    return text == other.text && size == other.size && state == other.state && features == other.features
        && alignment == other.alignment && elide == other.elide && direction == other.direction
        && position == other.position && decorationSelected == other.decorationSelected && font == other.font
        && palette == other.palette && background == other.background && format == other.format && ratio == other.ratio
        && dotsX == other.dotsX && dotsY == other.dotsY && style == other.style;
}

size_t qHash(const DataRowDelegate::Look& look, size_t seed)
{
    return qHashMulti(seed, look.text, look.size.width(), look.size.height(), look.state, look.features, look.palette,
        look.background, look.format);
}

DataRowDelegate::DataRowDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
{
    // The pictures are found by the row's text, so changed rows are never
    // shown from old pictures; forgetting them here only frees the memory.
    if (QAbstractItemModel* model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &DataRowDelegate::forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &DataRowDelegate::forget);
        connect(model, &QAbstractItemModel::dataChanged, this, &DataRowDelegate::forget);
    }
}

void DataRowDelegate::forget()
{
    m_rows.clear();
    m_bytes = 0;
    m_shown.clear();
}

size_t qHash(const DataRowDelegate::ShownKey& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.room, key.font, key.dpi);
}

void DataRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QImage picture = rowPicture(painter, option, index);
    if (picture.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->drawImage(option.rect.topLeft(), picture);
}

QString DataRowDelegate::shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    return opt.text;
}

void DataRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->rect.width() <= 0 || option->text.isEmpty())
        return;
    // The room the style leaves the text: a focus margin and a pixel each side.
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    const int room = option->rect.width() - 2 * margin;
    // Measured once per text, room and font: a pointer move repaints two
    // rows, and measuring a row's text was a tenth of the move.
    const ShownKey key { option->text, room, option->font, option->widget ? option->widget->logicalDpiX() : 0 };
    const auto known = m_shown.constFind(key);
    if (known != m_shown.constEnd()) {
        option->text = *known;
        return;
    }
    if (option->fontMetrics.horizontalAdvance(option->text) > room) {
        const QStringList forms = ResultText::listRowForms(option->text);
        for (const QString& form : forms) {
            option->text = form;
            if (option->fontMetrics.horizontalAdvance(form) <= room)
                break;
        }
    }
    if (m_shown.size() >= MaxShownTexts)
        m_shown.clear();
    m_shown.insert(key, option->text);
}

QImage DataRowDelegate::rowPicture(
    const QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QImage* target = plainRasterTarget(*painter);
    if (!target || option.rect.isEmpty())
        return QImage();
    const std::optional<QColor> background = viewportFill(option.widget);
    if (!background)
        return QImage();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Plain text rows only: nothing that an animation, a pattern or an editor
    // could change between two paints of the same look.
    if (opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration))
        return QImage();
    if (opt.backgroundBrush.style() != Qt::NoBrush || (opt.state & QStyle::State_Editing)
        || !solidHighlights(opt.palette))
        return QImage();
    // The focus frame is a gradient, whose rounding follows the row's place on
    // the surface: a picture made elsewhere can differ from it by a unit.
    if (opt.state & QStyle::State_HasFocus)
        return QImage();

    Look look;
    look.text = opt.text;
    look.size = opt.rect.size();
    look.state = int(opt.state);
    look.features = int(opt.features);
    look.alignment = int(opt.displayAlignment);
    look.elide = int(opt.textElideMode);
    look.direction = int(opt.direction);
    look.position = int(opt.viewItemPosition);
    look.decorationSelected = opt.showDecorationSelected;
    look.font = opt.font;
    look.palette = opt.palette.cacheKey();
    look.background = background->rgba();
    look.format = int(target->format());
    look.ratio = target->devicePixelRatio();
    look.dotsX = target->dotsPerMeterX();
    look.dotsY = target->dotsPerMeterY();
    look.style = opt.widget ? opt.widget->style() : nullptr;
    const auto kept = m_rows.constFind(look);
    if (kept != m_rows.constEnd())
        return kept.value();

    // The style paints the row as the view would, on the viewport's fill.
    QImage picture(opt.rect.size(), target->format());
    if (picture.isNull())
        return QImage();
    picture.setDotsPerMeterX(target->dotsPerMeterX());
    picture.setDotsPerMeterY(target->dotsPerMeterY());
    picture.fill(*background);
    {
        QPainter rowPainter(&picture);
        QStyleOptionViewItem at = option;
        at.rect = QRect(QPoint(0, 0), option.rect.size());
        QStyledItemDelegate::paint(&rowPainter, at, index);
    }
    const qsizetype bytes = picture.sizeInBytes();
    if (m_bytes + bytes > MaxBytes) {
        m_rows.clear();
        m_bytes = 0;
    }
    m_rows.insert(look, picture);
    m_bytes += bytes;
    return picture;
}
