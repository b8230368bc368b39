// Sprite: a drawable view of an image, with position, centre of rotation, scale, rotation and colour. It
// refers to its image without owning it; copies refer to the same image.
#pragma once

#include "platform/Color.h"
#include "platform/Image.h"

struct IntRect {
    int left = 0, top = 0, width = 0, height = 0;
};

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(const Image* image) { SetImage(image); }

    void SetImage(const Image* image) {
        image_ = image;
        subRect_ = image ? IntRect{0, 0, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight())}
                         : IntRect{};
    }
    const Image* GetImage() const { return image_; }

    void SetPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    float GetX() const { return x_; }
    float GetY() const { return y_; }
    // The centre (origin) of translation and rotation, in local pixels.
    void SetCenter(float cx, float cy) {
        cx_ = cx;
        cy_ = cy;
    }
    float GetCenterX() const { return cx_; }
    float GetCenterY() const { return cy_; }
    void SetScale(float sx, float sy) {
        sx_ = sx;
        sy_ = sy;
    }
    float GetScaleX() const { return sx_; }
    float GetScaleY() const { return sy_; }
    // Rotation in degrees.
    void SetRotation(float degrees) { rotation_ = degrees; }
    float GetRotation() const { return rotation_; }
    void SetColor(Color c) { color_ = c; }
    Color GetColor() const { return color_; }
    void SetSubRect(IntRect r) { subRect_ = r; }
    const IntRect& GetSubRect() const { return subRect_; }

    // Displayed size: the sub-rectangle times the scale.
    float GetWidth() const { return static_cast<float>(subRect_.width) * sx_; }
    float GetHeight() const { return static_cast<float>(subRect_.height) * sy_; }

    // The pixel shown at a local position (before rotation): the image pixel under it, scale undone,
    // within the sub-rectangle, tinted by the sprite's colour. Transparent black without an image.
    Color GetPixel(unsigned x, unsigned y) const {
        if (!image_)
            return Color(0, 0, 0, 0);
        const unsigned ix = static_cast<unsigned>(static_cast<float>(x) / sx_) + static_cast<unsigned>(subRect_.left);
        const unsigned iy = static_cast<unsigned>(static_cast<float>(y) / sy_) + static_cast<unsigned>(subRect_.top);
        return image_->GetPixel(ix, iy) * color_;
    }

private:
    const Image* image_ = nullptr;
    IntRect subRect_;
    float x_ = 0, y_ = 0, cx_ = 0, cy_ = 0, sx_ = 1, sy_ = 1, rotation_ = 0;
    Color color_;
};
