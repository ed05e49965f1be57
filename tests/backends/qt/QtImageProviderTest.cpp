#include "backends/qt/QtImageProvider.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

#include "support/SimFixture.h"

namespace tavlo {
namespace {

// `image` as the PNG bytes a player would hand over.
std::shared_ptr<const Image> png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<const Image>(Image{image.width(), image.height(), bytes.toStdString()});
}

class QtImageProviderTest : public SimFixture {
  protected:
    // The provider's picture for `image`, filling a 40-point frame at 120
    // pixels, square corners.
    QImage request(const std::shared_ptr<const Image>& image) {
        QString key = store->keyFor(image);
        QSize size;
        return provider.requestImage("image/" + key + "/0/40", &size, QSize(120, 120));
    }
    bool logged(const std::string& text) {
        for (const auto& [level, line] : levelledLines("images")) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<QtImageStore> store = std::make_shared<QtImageStore>();
    QtImageProvider provider{store};
};

// A picture tiny on disk whose shape is no cover's: one pixel wide, 60000
// high (a few hundred bytes as PNG). Scaled to cover the frame before the
// crop it would take gigabytes; it is refused from its header.
TEST_F(QtImageProviderTest, RefusesATallPictureWithoutDrawingIt) {
    QImage tall(1, 60000, QImage::Format_Mono);
    tall.fill(0);
    auto hostile = png(tall);
    ASSERT_LT(hostile->data.size(), 4096u);
    QImage out = request(hostile);
    EXPECT_EQ(out.size(), QSize(120, 120));
    EXPECT_EQ(qAlpha(out.pixel(60, 60)), 0);
    EXPECT_TRUE(logged("refused a picture of 1 x 60000 pixels"));
}

// A wide picture fills the frame with its middle: the crop comes first, then
// the scale.
TEST_F(QtImageProviderTest, FillsTheFrameWithThePicturesMiddle) {
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QPainter(&wide).fillRect(100, 0, 100, 100, Qt::green);
    QImage out = request(png(wide));
    ASSERT_EQ(out.size(), QSize(120, 120));
    for (QPoint at : {QPoint(2, 2), QPoint(60, 60), QPoint(117, 117), QPoint(2, 117)}) {
        EXPECT_EQ(QColor(out.pixel(at)).green(), 255) << at.x() << "," << at.y();
        EXPECT_LT(QColor(out.pixel(at)).red(), 20) << at.x() << "," << at.y();
    }
}

struct ShapeCase {
    QSize size;
    bool sensible;
};

class QtImageProviderShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(QtImageProviderShapeTest, SensiblePictures) {
    EXPECT_EQ(QtImageProvider::isSensiblePicture(GetParam().size), GetParam().sensible);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, QtImageProviderShapeTest,
    ::testing::Values(ShapeCase{{600, 600}, true},
                      // A video's frame.
                      ShapeCase{{1280, 720}, true}, ShapeCase{{100, 400}, true},
                      ShapeCase{{100, 401}, false}, ShapeCase{{1, 60000}, false},
                      ShapeCase{{8192, 8192}, true}, ShapeCase{{8193, 8000}, false},
                      ShapeCase{{0, 10}, false}));

}  // namespace
}  // namespace tavlo
