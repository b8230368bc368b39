// Sprite: a drawable view of an image, with position, centre of rotation, scale, rotation and colour. It
// refers to its image without owning it; copies refer to the same image.
#pragma once

#include <cmath>
#include <cstdlib>

#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/View.h"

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

    // The four corners of the drawn quad in world coordinates (top left, top right, bottom right, bottom left of
    // the sub-rectangle), after origin, scale and rotation. The arithmetic is the render transform's own, term
    // for term, so a renderer can take these corners as its vertices and a box made of them holds every pixel
    // the sprite covers. Game angles turn counter-clockwise on screen.
    void GetCorners(float xs[4], float ys[4]) const {
        float cosine = 1.f, sine = 0.f;
        if (rotation_ != 0.f) {
            float turned = static_cast<float>(std::fmod(-rotation_, 360.f));
            if (turned < 0)
                turned += 360.f;
            const float angle = -turned * 3.141592654f / 180.f;
            cosine = static_cast<float>(std::cos(angle));
            sine = static_cast<float>(std::sin(angle));
        }
        const float sxc = sx_ * cosine, syc = sy_ * cosine, sxs = sx_ * sine, sys = sy_ * sine;
        const float tx = -cx_ * sxc - cy_ * sys + x_;
        const float ty = cx_ * sxs - cy_ * syc + y_;
        const float w = static_cast<float>(std::abs(subRect_.width)), h = static_cast<float>(std::abs(subRect_.height));
        const float lx[4] = {0, w, w, 0}, ly[4] = {0, 0, h, h};
        for (int i = 0; i < 4; ++i) {
            xs[i] = sxc * lx[i] + sys * ly[i] + tx;
            ys[i] = -sxs * lx[i] + syc * ly[i] + ty;
        }
    }

    // Whether the drawn quad may cover a pixel of the view's rectangle. Conservative: a margin of one unit plus
    // a small part of the coordinates' size absorbs the rounding of the graphics pipeline, and a box that is not
    // a number (a NaN position) counts as seen, so only sprites certainly out of view are left out.
    bool MayShowIn(const VisibleRect& view) const {
        float left, right, top, bottom;
        bool nan;
        if (rotation_ == 0.f) {
            // Not turned: the corners' box straight from the translation and the scaled size.
            const float tx = -cx_ * sx_ + x_, ty = -cy_ * sy_ + y_;
            const float ex = tx + sx_ * static_cast<float>(std::abs(subRect_.width));
            const float ey = ty + sy_ * static_cast<float>(std::abs(subRect_.height));
            nan = std::isnan(tx + ty + ex + ey);
            left = tx < ex ? tx : ex;
            right = tx < ex ? ex : tx;
            top = ty < ey ? ty : ey;
            bottom = ty < ey ? ey : ty;
        } else {
            float xs[4], ys[4];
            GetCorners(xs, ys);
            nan = std::isnan(xs[0] + xs[1] + xs[2] + xs[3] + ys[0] + ys[1] + ys[2] + ys[3]);
            left = right = xs[0];
            top = bottom = ys[0];
            for (int i = 1; i < 4; ++i) {
                left = xs[i] < left ? xs[i] : left;
                right = xs[i] > right ? xs[i] : right;
                top = ys[i] < top ? ys[i] : top;
                bottom = ys[i] > bottom ? ys[i] : bottom;
            }
        }
        // A box wholly inside the view shows, whatever the slack (a view or box that is not a number fails these
        // comparisons).
        if (left >= view.left && right <= view.right && top >= view.top && bottom <= view.bottom)
            return true;
        if (nan)
            return true;
        if (view.unknown)
            return true;
        const float slack = 1.f + 1e-4f * ((left < 0 ? -left : left) + (right < 0 ? -right : right) +
                                           (top < 0 ? -top : top) + (bottom < 0 ? -bottom : bottom) + view.magnitude);
        const bool outside = right + slack < view.left || left - slack > view.right || bottom + slack < view.top ||
                             top - slack > view.bottom;
        return !outside;
    }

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
