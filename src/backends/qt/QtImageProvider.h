#pragma once

#include <QQuickImageProvider>

#include <memory>

#include "backends/qt/QtImageStore.h"

namespace tavlo {

// Serves "image://tavlo/..." to the views, drawn at the requested size:
//   symbol/<name>/<colour>                 a system symbol (our own SVG) in one
//                                          colour
//   asset/<name>/<colour|->/<radius>/<frame>  a resource image, tinted as a
//                                          template when a colour is given
//   image/<key>/<radius>/<frame>           a stored picture (QtImageStore),
//                                          cropped to the frame's shape, then
//                                          scaled to fill
// Colours are hexadecimal without "#" (rrggbb or aarrggbb). Pictures are
// clipped to a rounded rectangle of `radius` points in a frame `frame`
// points wide; radius 0 leaves them square.
// An unknown name or key gives an empty image (and one warning on stderr). A
// stored picture whose shape or size makes no sense for a cover or an icon
// (see isSensiblePicture) is refused: an empty image, and one log line.
// Views may ask from any thread (asynchronous images do).
class QtImageProvider final : public QQuickImageProvider {
  public:
    // The longest side a stored picture may have, in pixels.
    static constexpr int kMaxPictureSide = 8192;
    // How many times longer than wide (or wide than high) it may be.
    static constexpr double kMaxAspectRatio = 4;

    explicit QtImageProvider(std::shared_ptr<QtImageStore> store);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Whether a picture of `size` pixels is drawn at all.
    static bool isSensiblePicture(const QSize& size);

  private:
    std::shared_ptr<QtImageStore> store_;
};

}  // namespace tavlo
