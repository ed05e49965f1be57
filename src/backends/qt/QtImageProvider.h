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
//                                          scaled to fill
// Colours are hexadecimal without "#" (rrggbb or aarrggbb). Pictures are
// clipped to a rounded rectangle of `radius` points in a frame `frame`
// points wide; radius 0 leaves them square.
// An unknown name or key gives an empty image (and one warning on stderr).
class QtImageProvider final : public QQuickImageProvider {
  public:
    explicit QtImageProvider(std::shared_ptr<QtImageStore> store);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

  private:
    std::shared_ptr<QtImageStore> store_;
};

}  // namespace tavlo
