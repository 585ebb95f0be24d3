/*
 * Converts between PNG bytes and a top-down RGBA8 pixel buffer through libpng, and gives
 * bounds-checked access to single pixels. Loading runs from a signature check to decodePng, which
 * fills a Decoded that is swapped into the image after success, so a failed load leaves the
 * earlier picture in place. Saving runs the other way: encodePNG lends the pixels to encodePng
 * through an Encoding, and saveToFile writes the bytes that come back. An error inside libpng
 * jumps back to the setjmp of the function that started the work.
 */
#include "render/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <utility>

#include "base/Log.h"
#include "storage/FileUtils.h"

namespace ek {

namespace {

struct ReadCursor {
    const unsigned char* data;
    std::size_t length;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // png_error jumps away and does not come back, so a request past the end copies nothing: with
    // 100 bytes and offset 96, a request for 8 fails.
    if (cursor->offset + count > cursor->length) {
        png_error(png, "truncated PNG data");
        return;
    }
    std::memcpy(out, cursor->data + cursor->offset, count);
    cursor->offset += count;
}

void writeToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

// libpng reports errors by longjmp; keep them quiet here, the caller logs one line.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// The limits keep a hostile header from asking for gigabytes: the game's pictures are at most a few
// thousand pixels a side. libpng refuses a longer side while reading the header; the pixel count is
// checked before the pixels are allocated.
const png_uint_32 kMaxSide = 8192;
// About 16.7 million pixels, or 64 MiB as RGBA8. The side limit alone would let 8192 x 8192
// through, four times this; 8192 x 2048 just fits.
const std::size_t kMaxPixels = std::size_t{4096} * 4096;

}  // namespace

Image* Image::create() {
    auto* image = new (std::nothrow) Image();
    if (image) image->autorelease();
    return image;
}

bool Image::initWithImageFile(const std::string& path) {
    const std::vector<unsigned char> bytes = FileUtils::getInstance().getDataFromFile(path);
    if (bytes.empty()) {
        log("Image: cannot read \"%s\"", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("Image: \"%s\" is not a PNG it can decode", path.c_str());
        return false;
    }
    return true;
}

namespace {

// rows holds pointers into pixels, so pixels must not be resized once rows is filled.
struct Decoded {
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool alpha = false;
};

// The C++ objects live behind `out`, so nothing with a destructor is a local of the function that
// holds the setjmp.
bool decodePng(const unsigned char* data, std::size_t length, Decoded* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    ReadCursor cursor{data, length, 0};
    // setjmp returns 0 the first time; a later png_error comes back here with 1, and both structs
    // are freed. png and info are set before this point and not changed until the final destroy,
    // so their values still hold after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, readFromMemory);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    if (static_cast<std::size_t>(out->width) * out->height > kMaxPixels) png_error(png, "picture too large");
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    out->alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;

    // These calls bring the different colour types to 8-bit RGBA. A 16-bit grey picture without
    // tRNS, for instance, is cut to 8 bits, has its grey copied to R, G and B, and gets 255 as its
    // fourth byte.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // The reported row size reflects the transformations only after this update, so the check
    // below depends on it.
    png_read_update_info(png, info);

    const std::size_t stride = static_cast<std::size_t>(out->width) * 4;
    // libpng writes whole rows through the row pointers, so a row longer than the stride would run
    // into the next one and, at the last, past the buffer. A picture 100 pixels wide must give 400
    // bytes.
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row size");
    out->pixels.resize(stride * out->height);
    out->rows.resize(out->height);
    for (png_uint_32 y = 0; y < out->height; ++y) out->rows[y] = out->pixels.data() + stride * y;
    png_read_image(png, out->rows.data());
    // Reads the chunks after the pixels; an error here still fails the whole decode.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct Encoding {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<unsigned char> row;
    std::vector<unsigned char> bytes;
};

bool encodePng(Encoding* e) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    e->row.resize(static_cast<std::size_t>(e->width) * e->channels);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &e->bytes, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(e->width), static_cast<png_uint_32>(e->height), 8,
                 e->channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < e->height; ++y) {
        // Source pixels are 4 bytes apart whatever channels is. With 3 channels and a width of 2,
        // bytes 0, 1, 2 and 4, 5, 6 are copied, which drops the alpha.
        const unsigned char* src = e->pixels + static_cast<std::size_t>(y) * e->width * 4;
        unsigned char* dst = e->row.data();
        for (int x = 0; x < e->width; ++x) {
            for (int c = 0; c < e->channels; ++c) *dst++ = src[x * 4 + c];
        }
        png_write_row(png, e->row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// Width sits at bytes 16 to 19 and height at 20 to 23, hence the minimum of 24; the bytes 0, 0, 1,
// 0 give 256. The decoder's size limits are not applied, so true does not promise that the picture
// decodes. width and height are written only on success.
bool Image::readPngSize(const unsigned char* data, std::size_t length, int& width, int& height) {
    // Signature, then the IHDR chunk: length, "IHDR", width and height (big-endian).
    if (!data || length < 24 || png_sig_cmp(data, 0, 8) != 0) return false;
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return false;
    auto word = [data](std::size_t at) {
        return (static_cast<std::uint32_t>(data[at]) << 24) | (static_cast<std::uint32_t>(data[at + 1]) << 16) |
               (static_cast<std::uint32_t>(data[at + 2]) << 8) | static_cast<std::uint32_t>(data[at + 3]);
    };
    const std::uint32_t w = word(16);
    const std::uint32_t h = word(20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t length) {
    if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    Decoded decoded;
    if (!decodePng(data, length, &decoded)) return false;
    _width = static_cast<int>(decoded.width);
    _height = static_cast<int>(decoded.height);
    _hasAlpha = decoded.alpha;
    _pixels.swap(decoded.pixels);
    return true;
}

// The caller must supply width * height * 4 readable bytes. hasAlpha is stored as given and does
// not change the alpha bytes.
bool Image::initWithRawData(const unsigned char* rgba, int width, int height, bool hasAlpha) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _hasAlpha = hasAlpha;
    _pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    // In a picture 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const unsigned char* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, const Color4B& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    unsigned char* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

std::vector<unsigned char> Image::encodePNG(bool withAlpha) const {
    if (isEmpty()) return {};
    Encoding e;
    e.pixels = _pixels.data();
    e.width = _width;
    e.height = _height;
    e.channels = withAlpha ? 4 : 3;
    if (!encodePng(&e)) return {};
    return std::move(e.bytes);
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    if (path.empty()) return false;
    // Encoding finishes before any file is touched, so a failure here leaves a file already at
    // that path as it was.
    const std::vector<unsigned char> bytes = encodePNG(withAlpha);
    if (bytes.empty()) {
        log("Image: cannot encode \"%s\"", path.c_str());
        return false;
    }
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.isAbsolutePath(path) ? path : files.getWritablePath() + path;
    if (!files.writeDataToFile(bytes, fullPath)) {
        log("Image: cannot write \"%s\"", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace ek
