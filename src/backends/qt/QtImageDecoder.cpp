#include "backends/qt/QtImageDecoder.h"

#include <QByteArray>
#include <QImage>

#include <limits>

namespace tavlo {

std::shared_ptr<const Image> QtImageDecoder::image(std::string_view data) {
    if (data.empty() || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    // The view only borrows the bytes for the decoding.
    QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    QImage decoded;
    if (!decoded.loadFromData(bytes) || decoded.isNull()) {
        return nullptr;
    }
    return std::make_shared<const Image>(
        Image{decoded.width(), decoded.height(), std::string(data)});
}

}  // namespace tavlo
