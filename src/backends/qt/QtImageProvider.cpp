#include "backends/qt/QtImageProvider.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cstdio>

namespace tavlo {

namespace {

QSize targetSize(const QSize& requested, const QSize& natural) {
    if (requested.width() > 0 && requested.height() > 0) {
        return requested;
    }
    if (requested.width() > 0) {
        return QSize(requested.width(), requested.width());
    }
    return natural.isValid() && !natural.isEmpty() ? natural : QSize(64, 64);
}

QByteArray readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tavlo: no image resource %s\n", qPrintable(path));
        return {};
    }
    return file.readAll();
}

// Draws SVG text into `size`, keeping its proportions, centred.
QImage drawSvg(const QByteArray& svg, const QSize& size) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        return out;
    }
    QSizeF natural = renderer.defaultSize();
    QSizeF fitted = natural.scaled(QSizeF(size), Qt::KeepAspectRatio);
    QRectF bounds(
        QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2),
        fitted);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, bounds);
    return out;
}

// Paints every pixel of `image` in `color`, keeping its coverage.
void tint(QImage& image, const QColor& color) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

// Clips to a rounded rectangle whose radius is `radius` of every `points`.
QImage rounded(const QImage& image, double radiusFraction) {
    if (radiusFraction <= 0) {
        return image;
    }
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    double r = radiusFraction * image.width();
    path.addRoundedRect(QRectF(out.rect()), r, r);
    painter.setClipPath(path);
    painter.drawImage(0, 0, image);
    return out;
}

// Radii are given in points for a frame whose width is `frame` points.
double radiusFraction(const QString& radius, const QString& frame) {
    double r = radius.toDouble();
    double f = frame.toDouble();
    return f > 0 ? r / f : 0;
}

}  // namespace

QtImageProvider::QtImageProvider(std::shared_ptr<QtImageStore> store)
    : QQuickImageProvider(QQuickImageProvider::Image), store_(std::move(store)) {}

QImage QtImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QStringList parts = id.split('/');
    QImage out;
    if (parts.size() >= 3 && parts[0] == "symbol") {
        QSize target = targetSize(requestedSize, QSize(48, 48));
        out = drawSvg(readResource(":/tavlo/symbols/" + parts[1] + ".svg"), target);
        tint(out, QColor("#" + parts[2]));
    } else if (parts.size() >= 5 && parts[0] == "asset") {
        QSize target = targetSize(requestedSize, QSize(64, 64));
        out = drawSvg(readResource(":/tavlo/assets/" + parts[1] + ".svg"), target);
        if (parts[2] != "-") {
            tint(out, QColor("#" + parts[2]));
        }
        out = rounded(out, radiusFraction(parts[3], parts[4]));
    } else if (parts.size() >= 4 && parts[0] == "image") {
        auto stored = store_->find(parts[1]);
        QImage decoded;
        if (stored) {
            decoded.loadFromData(reinterpret_cast<const uchar*>(stored->data.data()),
                                 static_cast<int>(stored->data.size()));
        }
        QSize target = targetSize(requestedSize, decoded.size());
        if (!decoded.isNull()) {
            // Fill the frame: scale to cover, then crop the middle.
            QImage scaled =
                decoded.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            out = scaled.copy((scaled.width() - target.width()) / 2,
                              (scaled.height() - target.height()) / 2, target.width(),
                              target.height());
            out = rounded(out.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          radiusFraction(parts[2], parts[3]));
        } else {
            out = QImage(target, QImage::Format_ARGB32_Premultiplied);
            out.fill(Qt::transparent);
        }
    } else {
        std::fprintf(stderr, "tavlo: unknown image %s\n", qPrintable(id));
        out = QImage(QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
    }
    if (size != nullptr) {
        *size = out.size();
    }
    return out;
}

}  // namespace tavlo
