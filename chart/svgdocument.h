// A paint device that turns what is painted on it into an SVG document: one
// self-contained element per line, polyline, rectangle or text, in painting
// order. It covers what the chart draws (solid pens and brushes, texts, any
// affine transform); clipping and images are not written.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class SvgPaintEngine;

class SvgDocument : public QPaintDevice {
public:
    // size in user units (one to a pixel of the painting), at dpi pixels per inch.
    SvgDocument(const QSize& size, int dpi);
    ~SvgDocument() override;

    void setTitle(const QString& title) { m_title = title; }
    void setDescription(const QString& description) { m_description = description; }
    // Texts drawn in the given family name familyList (a CSS font-family list) instead.
    void setFamilyList(const QString& family, const QString& familyList) { m_families.insert(family, familyList); }

    // The document with everything painted so far.
    QByteArray data() const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class SvgPaintEngine;
    QSize m_size;
    int m_dpi;
    QString m_title;
    QString m_description;
    QHash<QString, QString> m_families;
    std::unique_ptr<SvgPaintEngine> m_engine;
};
