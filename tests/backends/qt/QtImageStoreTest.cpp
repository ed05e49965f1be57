#include "backends/qt/QtImageStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavlo {
namespace {

std::shared_ptr<const Image> picture(int side) {
    return std::make_shared<const Image>(Image{side, side, "bytes"});
}

TEST(QtImageStore, APictureKeepsItsKeyAndAnotherGetsANewOne) {
    QtImageStore store;
    EXPECT_TRUE(store.keyFor(nullptr).isEmpty());
    auto cover = picture(1);
    QString key = store.keyFor(cover);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(store.keyFor(cover), key);
    EXPECT_EQ(store.find(key), cover);
    auto other = picture(2);
    EXPECT_NE(store.keyFor(other), key);
    EXPECT_EQ(store.find("no such key"), nullptr);
}

// The store never keeps a picture alive: once the model lets a picture go,
// its key finds nothing and its entry goes at the next store. A picture that
// reuses the freed memory still gets a key of its own, so a view showing the
// old key reloads.
TEST(QtImageStore, PicturesLetGoAreForgottenAndTheirKeysNeverReused) {
    QtImageStore store;
    auto kept = picture(1);
    QString keptKey = store.keyFor(kept);
    QString goneKey;
    for (int i = 0; i < 100; ++i) {
        auto cover = picture(10 + i);
        QString key = store.keyFor(cover);
        EXPECT_NE(key, goneKey);
        EXPECT_NE(key, keptKey);
        goneKey = key;
    }
    EXPECT_EQ(store.find(goneKey), nullptr);
    EXPECT_LE(store.size(), 2u);
    EXPECT_EQ(store.find(keptKey), kept);
}

}  // namespace
}  // namespace tavlo
