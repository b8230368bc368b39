// Image files that declare absurd sizes are refused from their header, before decoding; the size each
// format declares is read the way the decoder reads it.
#include <gtest/gtest.h>

#include <string>

#include "platform/Image.h"
#include "platform/ImageHeader.h"
#include "support/Process.h"

namespace {

// Checks that Image::LoadFromFile turns down a file by the size it declares and keeps its former
// pixels, and that ReadImageHeaderSize finds that size in several formats. The header cases are
// small byte strings put together with the Le and Be helpers, written to one temporary path and
// read back. A header that gives no size comes back with known false, and its width and height
// then go unchecked. The copy test in between compares pixel addresses to tell shared storage from
// separate storage.
const std::string kFixtures = LUDOVANT_FIXTURES "/scene";

TEST(ImageSize, ValidPngDeclaringTooManyPixelsIsRefusedAndLeavesTheImageUnchanged) {
    // 8193 x 8193 1-bit grey: a few kilobytes on disk, over 256 MB decoded.
    Image image;
    // The image holds a recognisable 2 x 3 picture first, so that a refused load that resized,
    // emptied or overwrote it would show below. The refused size is 8193 x 8193 x 4 = 268,500,996
    // bytes, just above the 268,435,456 of 256 MB.
    image.Create(2, 3, Color(1, 2, 3, 4));
    EXPECT_FALSE(image.LoadFromFile(kFixtures + "/huge.png"));
    EXPECT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetHeight(), 3u);
    EXPECT_EQ(image.GetPixel(1, 2), Color(1, 2, 3, 4));

    // The same encoding at a sane size decodes.
    EXPECT_TRUE(image.LoadFromFile(kFixtures + "/tiny1bit.png"));
    EXPECT_EQ(image.GetWidth(), 64u);
    EXPECT_EQ(image.GetPixel(63, 63), Color(0, 0, 0, 255));
}

// Copies share the decoded pixels; one that changes takes its own first, and a moved-from image is empty.
TEST(ImageSize, CopiesSharePixelsUntilOneChanges) {
    Image original;
    ASSERT_TRUE(original.LoadFromFile(kFixtures + "/red.png"));
    Image copy = original;
    // Equal addresses prove the sharing; equal colours would also hold for two separate copies.
    EXPECT_EQ(copy.GetPixelsPtr(), original.GetPixelsPtr());
    copy.SetPixel(0, 0, Color(0, 0, 255, 255));
    EXPECT_NE(copy.GetPixelsPtr(), original.GetPixelsPtr());
    EXPECT_EQ(copy.GetPixel(0, 0), Color(0, 0, 255, 255));
    EXPECT_EQ(original.GetPixel(0, 0), Color(255, 0, 0, 255));
    // A neighbour of the changed pixel is still red, so the new storage was filled from the old
    // one and not left blank.
    EXPECT_EQ(copy.GetPixel(1, 0), Color(255, 0, 0, 255));
    const Image moved = std::move(copy);
    EXPECT_EQ(moved.GetPixel(0, 0), Color(0, 0, 255, 255));
    EXPECT_EQ(copy.GetWidth(), 0u);
    EXPECT_EQ(copy.GetPixelsPtr(), nullptr);
    // With no pixels left, a read gives transparent black instead of going through the null
    // pointer.
    EXPECT_EQ(copy.GetPixel(0, 0), Color(0, 0, 0, 0));
}

// Built from a list of two chars, so zero bytes count in the length: 640 is 0x0280 and gives the
// bytes 80 02.
std::string Le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string Be16(unsigned v) {
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}
// Low half first: 70000 is 0x00011170 and gives the bytes 70 11 01 00.
std::string Le32(uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}
std::string Be32(uint32_t v) {
    return Be16(v >> 16) + Be16(v & 0xFFFF);
}
std::string Zeros(size_t n) {
    return std::string(n, '\0');
}

TEST(ImageSize, HeadersOfEachFormatAreRead) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
    struct Case {
        const char* what;
        std::string bytes;
        bool known;
        uint64_t width, height;
    };
    // JPEG and PSD store the height before the width, so their bytes list the two in the opposite
    // order to the expected columns. A JPEG segment length counts its own two bytes: 16 is
    // followed by 14 bytes, and 1 is impossible. The negative BMP height marks top-down rows and
    // is expected as 50000. The literal before "ab" is split because the letter a would be read as
    // one more digit of the hex escape.
    const Case cases[] = {
        {"PNG", png + Be32(13) + "IHDR" + Be32(20000) + Be32(30000) + Zeros(9), true, 20000, 30000},
        {"PNG with an Apple chunk first", png + Be32(4) + "CgBI" + Zeros(8) + Be32(13) + "IHDR" + Be32(7) + Be32(9),
         true, 7, 9},
        {"PNG whose first chunk is not IHDR", png + Be32(0) + "IDAT" + Zeros(4) + Be32(13) + "IHDR" + Be32(7), false, 0,
         0},
        {"PNG cut in its header", png + Be32(13) + "IHDR" + Be16(1), false, 0, 0},
        {"BMP, rows top-down", "BM" + Zeros(12) + Le32(40) + Le32(70000) + Le32(static_cast<uint32_t>(-50000)), true,
         70000, 50000},
        {"BMP with a 16-bit header", "BM" + Zeros(12) + Le32(12) + Le16(640) + Le16(480), true, 640, 480},
        {"JPEG after an APP0 segment and fill bytes",
         std::string("\xFF\xD8\xFF\xE0", 4) + Be16(16) + Zeros(14) + std::string("\xFF\xFF\xC2", 3) + Be16(17) +
             "\x08" + Be16(60000) + Be16(50000),
         true, 50000, 60000},
        {"JPEG with a table segment before the frame",
         std::string("\xFF\xD8\xFF\xDB", 4) + Be16(4) + Zeros(2) + std::string("\xFF\xC0", 2) + Be16(17) + "\x08" +
             Be16(600) + Be16(800),
         true, 800, 600},
        {"JPEG ending before a frame", std::string("\xFF\xD8\xFF\xD9", 4), false, 0, 0},
        {"GIF", "GIF89a" + Le16(65535) + Le16(65535), true, 65535, 65535},
        {"PSD", "8BPS" + Be16(1) + Zeros(6) + Be16(3) + Be32(100000) + Be32(200000), true, 200000, 100000},
        {"TGA", Zeros(2) + "\x02" + Zeros(9) + Le16(65535) + Le16(40000) + "\x20" + Zeros(1), true, 65535, 40000},
        {"TGA look-alike of no image type", Zeros(2) + "\x07" + Zeros(9) + Le16(65535) + Le16(40000) + Zeros(2), false,
         0, 0},
        // Headers cut short, or of a kind the decoder reads on its own, are left to it (known: false).
        {"PNG of two Apple chunks and no IHDR after them",
         png + Be32(0) + "CgBI" + Zeros(4) + Be32(0) + "CgBI" + Zeros(4) + Be32(13) + "IHDR" + Be32(7) + Be32(9), false,
         0, 0},
        {"BMP cut in its 16-bit header", "BM" + Zeros(12) + Le32(12) + Le16(640), false, 0, 0},
        {"BMP cut in its header", "BM" + Zeros(12) + Le32(40) + Le32(70000), false, 0, 0},
        {"JPEG with bytes between segments and markers of no length",
         std::string("\xFF\xD8", 2) + "ab" + std::string("\xFF\xD0\xFF\x01\xFF\xC0", 6) + Be16(17) + "\x08" +
             Be16(600) + Be16(800),
         true, 800, 600},
        {"JPEG cut in its fill bytes", std::string("\xFF\xD8\xFF\xFF", 4), false, 0, 0},
        {"JPEG cut in its frame header", std::string("\xFF\xD8\xFF\xC0", 4) + Be16(17) + "\x08" + Be16(600), false, 0,
         0},
        {"JPEG segment shorter than its length field", std::string("\xFF\xD8\xFF\xE0", 4) + Be16(1) + Zeros(8), false,
         0, 0},
        {"GIF cut in its header", "GIF87a" + Le16(10), false, 0, 0},
        {"PSD cut in its header", "8BPS" + Be16(1) + Zeros(6) + Be16(3) + Be32(100000), false, 0, 0},
        {"colour-mapped TGA", Zeros(1) + "\x01\x01" + Zeros(9) + Le16(300) + Le16(200) + "\x08" + Zeros(1), true, 300,
         200},
        {"colour-mapped TGA of a true-colour type", Zeros(1) + "\x01\x02" + Zeros(9) + Le16(300) + Le16(200) + Zeros(2),
         false, 0, 0},
        {"TGA cut in its header", Zeros(2) + "\x02" + Zeros(5), false, 0, 0},
        {"three bytes", "GIF", false, 0, 0},
        {"text", "hello, this is no image at all", false, 0, 0},
    };
    const std::string dir = MakeTempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/file";
        // The cases share one path, so a write has to replace the former bytes: the tail of a
        // longer case could complete a header meant to be cut.
        WriteWholeFile(path, c.bytes);
        const ImageHeaderSize size = ReadImageHeaderSize(path);
        EXPECT_EQ(size.known, c.known);
        if (c.known) {
            EXPECT_EQ(size.width, c.width);
            EXPECT_EQ(size.height, c.height);
        }
    }
    EXPECT_FALSE(ReadImageHeaderSize(dir + "/no such file").known);
}

} // namespace
