// Pictures refused as damaged are not decoded again, by whatever name the same
// bytes come; a picture refused for want of room is tried again.
#include <gtest/gtest.h>

#include "gif_writer.h"
#include "platform/pixels/decode/picture_decoders.h"
#include "platform/pixels/pixel_graphics.h"
#include "platform/pixels/refused_pictures.h"

namespace tq::test {
namespace {

using platform::Bytes;
using Kind = platform::Graphics::PictureKind;

// A GIF whose image declares four rows and holds three: refused at the fourth.
Bytes CutGif(std::uint8_t colour) {
  GifForm form;
  form.screenWidth = 4, form.screenHeight = 4;
  form.globalColours = {0x000000, 0xFFFFFF};
  form.width = 4, form.height = 3, form.claimedHeight = 4;
  form.indices.assign(12, colour);
  return WriteGif(form);
}

TEST(RefusedPictures, DamagedBytesAreDecodedOnce) {
  platform::PixelGraphics graphics;
  const Bytes cut = CutGif(0), other = CutGif(1);
  std::uint64_t before = platform::DecodedRows();
  EXPECT_EQ(graphics.decodePicture(Kind::Gif, "c001.g_", cut), nullptr);
  EXPECT_EQ(platform::DecodedRows() - before, 3u);
  before = platform::DecodedRows();
  EXPECT_EQ(graphics.decodePicture(Kind::Gif, "c002.g_", cut), nullptr) << "a copy of it";
  EXPECT_EQ(platform::DecodedRows() - before, 0u);
  EXPECT_EQ(graphics.decodePicture(Kind::Gif, "c001.g_", other), nullptr) << "other bytes";
  EXPECT_EQ(platform::DecodedRows() - before, 3u);
}

TEST(RefusedPictures, ByKindAndContent) {
  platform::RefusedPictures refused;
  const Bytes a = {1, 2, 3}, b = {1, 2, 4}, longer = {1, 2, 3, 0}, shorter = {1, 2};
  EXPECT_FALSE(refused.known(Kind::Jpeg, a)) << "nothing refused yet";
  refused.remember(Kind::Jpeg, a);
  refused.remember(Kind::Jpeg, {9, 9, 9, 9, 9});
  refused.remember(Kind::Bmp, longer);
  EXPECT_TRUE(refused.known(Kind::Jpeg, a));
  EXPECT_TRUE(refused.known(Kind::Bmp, longer));
  EXPECT_FALSE(refused.known(Kind::Jpeg, shorter));
  EXPECT_FALSE(refused.known(Kind::Gif, a));
  EXPECT_FALSE(refused.known(Kind::Jpeg, b));
  EXPECT_FALSE(refused.known(Kind::Jpeg, longer));
}

// The decoders tell the two refusals apart; only damage is remembered.
TEST(RefusedPictures, NoRoomIsNotDamage) {
  GifForm form;
  form.screenWidth = 4, form.screenHeight = 4;
  form.globalColours = {0x000000, 0xFFFFFF};
  form.width = 4, form.height = 4;
  form.indices.assign(16, 1);
  const Bytes good = WriteGif(form), cut = CutGif(1);
  platform::PictureBudget small(4 * 4 * 4 - 1);
  platform::PictureRefusal why = platform::PictureRefusal::Damaged;
  EXPECT_EQ(platform::DecodeGif(good, small, &why), nullptr);
  EXPECT_EQ(why, platform::PictureRefusal::NoRoom);
  EXPECT_EQ(platform::DecodeGif(cut, platform::ProcessPictureBudget(), &why), nullptr);
  EXPECT_EQ(why, platform::PictureRefusal::Damaged);
}

}  // namespace
}  // namespace tq::test
