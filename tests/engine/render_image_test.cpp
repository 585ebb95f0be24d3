/*
 * Tests ek::Image: PNG writing and reading, refusal of bad or oversized input, and pixel access.
 * Raw RGBA bytes go out through saveToFile or encodePNG and come back through initWithImageFile or
 * initWithImageData, after which bytes or single pixels are compared. For the size limits, greyPng
 * assembles files by hand, so a header can claim any dimensions without the pixels existing.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "render/Image.h"
#include "storage/FileUtils.h"

namespace {

using ek::Color4B;
using ek::Image;

class ImageTest : public ektest::EngineTest {};

// A 3 x 2 picture with distinct colours and alphas in every pixel.
std::vector<unsigned char> samplePixels() {
    // Rows run from the top, four bytes a pixel: (x, y) starts at byte (y * 3 + x) * 4, so (0, 1)
    // starts at byte 12 and reads 10, 20, 30, 40.
    return {255, 0, 0, 255,  0, 255, 0, 128,  0, 0, 255, 0,
            10, 20, 30, 40,  50, 60, 70, 80,  90, 100, 110, 255};
}

TEST_F(ImageTest, RgbaPngRoundTripKeepsEveryByte) {
    const std::vector<unsigned char> pixels = samplePixels();
    Image* source = Image::create();
    ASSERT_TRUE(source->initWithRawData(pixels.data(), 3, 2));
    ASSERT_TRUE(source->saveToFile("round.png", true));

    Image* back = Image::create();
    ASSERT_TRUE(back->initWithImageFile(writableDir() + "round.png"));
    EXPECT_EQ(back->getWidth(), 3);
    EXPECT_EQ(back->getHeight(), 2);
    EXPECT_TRUE(back->hasAlpha());
    // Exact equality rules out premultiplying: the fully transparent blue pixel would lose its
    // 255.
    EXPECT_EQ(back->getPixels(), pixels);
}

TEST_F(ImageTest, RgbSaveDropsAlphaAndReadsBackOpaque) {
    const std::vector<unsigned char> pixels = samplePixels();
    Image* source = Image::create();
    ASSERT_TRUE(source->initWithRawData(pixels.data(), 3, 2));
    ASSERT_TRUE(source->saveToFile(writableDir() + "rgb.png", false));

    Image* back = Image::create();
    ASSERT_TRUE(back->initWithImageFile(writableDir() + "rgb.png"));
    EXPECT_FALSE(back->hasAlpha());
    EXPECT_EQ(back->getPixel(2, 0), Color4B(0, 0, 255, 255));  // colour kept, alpha forced opaque
    EXPECT_EQ(back->getPixel(0, 1), Color4B(10, 20, 30, 255));
}

TEST_F(ImageTest, BadInputFailsWithoutCrashing) {
    Image* image = Image::create();
    EXPECT_FALSE(image->initWithImageFile("no-such-picture.png"));
    EXPECT_TRUE(image->isEmpty());

    const std::string notPng = "definitely not a png file";
    EXPECT_FALSE(image->initWithImageData(reinterpret_cast<const unsigned char*>(notPng.data()), notPng.size()));

    // A real PNG cut short inside its data.
    Image* source = Image::create();
    const std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    ASSERT_TRUE(source->initWithRawData(pixels.data(), 64, 64));
    std::vector<unsigned char> bytes = source->encodePNG();
    // At least 30 bytes remain after halving, past the 8-byte PNG signature, so the decoder fails
    // on the cut and not on an unrecognised format.
    ASSERT_GT(bytes.size(), 60u);
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(image->initWithImageData(bytes.data(), bytes.size()));
    // The same object has now failed in three ways, and no partly decoded picture may be left in
    // it.
    EXPECT_TRUE(image->isEmpty());

    EXPECT_FALSE(Image::create()->saveToFile("empty.png"));  // nothing to write
}

// A black 1-bit greyscale PNG of any size: tiny on disk however many pixels it claims. Without data
// it is only the header, as a hostile file would be.
std::vector<unsigned char> greyPng(uint32_t width, uint32_t height, bool withData) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Appends one PNG chunk: body length, four-letter type, body, checksum. The length counts the
    // body alone, while the CRC covers type and body, hence the joined buffer. Numbers are written
    // high byte first, so the 13-byte header's length becomes 0, 0, 0, 13.
    auto chunk = [&](const char* type, const std::vector<unsigned char>& body) {
        const uint32_t n = static_cast<uint32_t>(body.size());
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<unsigned char>(n >> s));
        std::vector<unsigned char> typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        png.insert(png.end(), typed.begin(), typed.end());
        const uLong crc = crc32(0, typed.data(), static_cast<uInt>(typed.size()));
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<unsigned char>(crc >> s));
    };
    std::vector<unsigned char> header;
    for (uint32_t v : {width, height}) {
        for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<unsigned char>(v >> s));
    }
    header.insert(header.end(), {1, 0, 0, 0, 0});  // bit depth 1, greyscale, no interlace
    chunk("IHDR", header);
    if (withData) {
        // Each row is one filter byte plus its bits rounded up to whole bytes: width 3 takes 1 +
        // 10 / 8 = 2 bytes, width 8192 takes 1025. Zeros mean no filter and black pixels. The cast
        // makes the product use size_t instead of 32 bits.
        const std::vector<unsigned char> raw(static_cast<std::size_t>(height) * (1 + (width + 7) / 8), 0);
        std::vector<unsigned char> packed(compressBound(raw.size()));
        // In and out: compress reads the buffer's capacity here and leaves the packed length, to
        // which the buffer is then cut.
        uLongf size = packed.size();
        EXPECT_EQ(compress(packed.data(), &size, raw.data(), raw.size()), Z_OK);
        packed.resize(size);
        chunk("IDAT", packed);
    }
    chunk("IEND", {});
    return png;
}

// A 142-byte file claiming 16384 x 16384 made the decoder zero-fill 1 GiB before reading any data.
TEST_F(ImageTest, PicturesLargerThanTheLimitsAreRefusedBeforeDecoding) {
    // The 8192 and 8193 pairs mark the limit on a side. 8192 x 2049 keeps both sides within it, so
    // its total of 16,785,408 pixels must be what refuses it. The small decodable cases show that
    // greyPng's files are valid in themselves.
    const struct {
        uint32_t width, height;
        bool withData, decodes;
    } cases[] = {
        {8192, 1, true, true},     {8193, 1, true, false},       {1, 8193, true, false},
        {8192, 2049, true, false}, {16384, 16384, false, false}, {3, 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<unsigned char> bytes = greyPng(c.width, c.height, c.withData);
        Image* image = Image::create();
        EXPECT_EQ(image->initWithImageData(bytes.data(), bytes.size()), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(image->getWidth(), static_cast<int>(c.width));
            // The last pixel of the row, x = 8191 for the widest case, shows that the packed bits
            // were expanded to opaque RGBA over the full width.
            EXPECT_EQ(image->getPixel(static_cast<int>(c.width) - 1, 0), Color4B(0, 0, 0, 255));
        } else {
            EXPECT_TRUE(image->isEmpty());
        }
    }
}

TEST_F(ImageTest, PixelAccessOutsideThePictureIsHarmless) {
    const std::vector<unsigned char> pixels = samplePixels();
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 3, 2));
    EXPECT_EQ(image->getPixel(-1, 0), Color4B(0, 0, 0, 0));
    // x = 3 is the first column outside; the row is valid, so the width check alone has to catch
    // it.
    EXPECT_EQ(image->getPixel(3, 1), Color4B(0, 0, 0, 0));
    // Must be ignored: unchecked, it would write at byte (5 * 3 + 5) * 4 = 80 of a 24-byte
    // picture.
    image->setPixel(5, 5, Color4B(1, 2, 3, 4));
    image->setPixel(1, 1, Color4B(1, 2, 3, 4));
    EXPECT_EQ(image->getPixel(1, 1), Color4B(1, 2, 3, 4));
}

TEST_F(ImageTest, PlaceholderPicturesHaveTheirManifestSizeAndShape) {
    // Written by tools/make_placeholders.py; the bar width decides where the level-finish hearts light.
    Image* bar = Image::create();
    // A bare name, found through the search paths and not in the writable folder the other tests
    // save to.
    ASSERT_TRUE(bar->initWithImageFile("lvlfnsh_progressBar.png"));
    EXPECT_EQ(bar->getWidth(), 254);
    EXPECT_EQ(bar->getHeight(), 33);

    Image* stencil = Image::create();
    ASSERT_TRUE(stencil->initWithImageFile("Hint_CircleForClipping.png"));
    EXPECT_TRUE(stencil->hasAlpha());
    EXPECT_EQ(stencil->getPixel(0, 0).a, 0);      // corner outside the ellipse
    EXPECT_EQ(stencil->getPixel(60, 60).a, 255);  // centre
}

}  // namespace
