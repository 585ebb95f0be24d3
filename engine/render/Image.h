// Image: a decoded picture in memory, and PNG reading and writing.
//
// Pixels are always RGBA8 (four bytes a pixel, straight, not premultiplied alpha), rows from the
// top. A picture without an alpha channel reads with alpha 255 and hasAlpha() false; greyscale and
// palette PNGs are expanded, 16-bit channels reduced to 8 bits, and a tRNS chunk counts as alpha.
// Failures (a missing file, data that is not a PNG) give false and a log line, never a crash.
// create() is engine-thread only (autorelease); other threads make an Image on the stack. Decoding
// bytes and saving to a full path are safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace ek {

class Image : public Ref {
public:
    // An empty image (0 x 0), autoreleased.
    static Image* create();
    Image() = default;

    // The size a PNG's header gives, without decoding it; false when the bytes are not a PNG.
    static bool readPngSize(const unsigned char* data, std::size_t length, int& width, int& height);

    // Reads a PNG found through FileUtils' search paths (or an absolute path).
    bool initWithImageFile(const std::string& path);
    // Decodes PNG bytes.
    bool initWithImageData(const unsigned char* data, std::size_t length);
    // Copies width * height * 4 bytes of RGBA8 pixels, rows from the top.
    bool initWithRawData(const unsigned char* rgba, int width, int height, bool hasAlpha = true);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasAlpha() const { return _hasAlpha; }
    bool isEmpty() const { return _width == 0 || _height == 0; }
    const unsigned char* getData() const { return _pixels.data(); }
    std::size_t getDataLen() const { return _pixels.size(); }
    const std::vector<unsigned char>& getPixels() const { return _pixels; }
    // Hands the pixels over and leaves the image empty.
    std::vector<unsigned char> takePixels() {
        _width = 0;
        _height = 0;
        return std::move(_pixels);
    }

    // (x, y) from the top-left corner; transparent black outside the picture.
    Color4B getPixel(int x, int y) const;
    // Ignored outside the picture.
    void setPixel(int x, int y, const Color4B& colour);

    // Writes a PNG: RGBA when withAlpha, else RGB (alpha dropped). Relative paths go into the
    // writable folder. Parent folders must exist. Returns false on failure.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;
    // The PNG bytes of this image (empty on failure).
    std::vector<unsigned char> encodePNG(bool withAlpha = true) const;

private:
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    std::vector<unsigned char> _pixels;
};

}  // namespace ek
