#include "backends/qt/QtImageProvider.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>

#include "base/Logger.h"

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

// The middle of `natural` with the shape of `frame`: what is left when a
// picture fills the frame.
QRect centredCrop(const QSize& natural, const QSize& frame) {
    QSize crop = frame.scaled(natural, Qt::KeepAspectRatio);
    crop = crop.boundedTo(natural).expandedTo(QSize(1, 1));
    return QRect(
        QPoint((natural.width() - crop.width()) / 2, (natural.height() - crop.height()) / 2), crop);
}

const Logger& log() {
    static const Logger logger("images");
    return logger;
}

// The stored picture `bytes`, filling `frame`: the crop is cut before
// anything is scaled, so no step holds more than the frame's pixels beyond
// the decoded picture. Null when the bytes do not decode or the picture is
// refused.
QImage fillFrame(const std::string& bytes, const QSize& requested) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header says the size before any pixel is decoded.
    QSize natural = reader.size();
    if (natural.isValid() && !QtImageProvider::isSensiblePicture(natural)) {
        log().info("refused a picture of %d x %d pixels: no cover or icon has that shape",
                   natural.width(), natural.height());
        return {};
    }
    QImage decoded;
    if (natural.isValid()) {
        QSize frame = targetSize(requested, natural);
        reader.setClipRect(centredCrop(natural, frame));
        reader.setScaledSize(frame);
        decoded = reader.read();
    } else if (reader.read(&decoded) && QtImageProvider::isSensiblePicture(decoded.size())) {
        // A format that tells no size up front.
        QSize frame = targetSize(requested, decoded.size());
        decoded = decoded.copy(centredCrop(decoded.size(), frame))
                      .scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        return {};
    }
    return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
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

bool QtImageProvider::isSensiblePicture(const QSize& size) {
    if (size.width() <= 0 || size.height() <= 0) {
        return false;
    }
    int longer = std::max(size.width(), size.height());
    int shorter = std::min(size.width(), size.height());
    return longer <= kMaxPictureSide && longer <= kMaxAspectRatio * shorter;
}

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
        QImage filled = stored ? fillFrame(stored->data, requestedSize) : QImage();
        if (!filled.isNull()) {
            out = rounded(filled, radiusFraction(parts[2], parts[3]));
        } else {
            out =
                QImage(targetSize(requestedSize, QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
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
