// View: the camera, the rectangle of the game world shown in the window.
#pragma once

struct FloatRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// A view's rectangle made ready for many visibility tests (Sprite::MayShowIn): its edges in order (a view
// turned over, of negative size, still shows the rectangle between its edges), and the size of its
// coordinates for the rounding margin. A rectangle with an edge that is not a number hides nothing.
struct VisibleRect {
    explicit VisibleRect(const FloatRect& r)
        : left(r.left < r.right ? r.left : r.right), top(r.top < r.bottom ? r.top : r.bottom),
          right(r.left < r.right ? r.right : r.left), bottom(r.top < r.bottom ? r.bottom : r.top),
          magnitude(Abs(r.left) + Abs(r.right) + Abs(r.top) + Abs(r.bottom)),
          unknown(!(r.left == r.left && r.right == r.right && r.top == r.top && r.bottom == r.bottom)) {}

    float left, top, right, bottom;
    float magnitude;
    bool unknown;

private:
    static float Abs(float v) { return v < 0 ? -v : v; }
};

class View {
public:
    View() = default;
    explicit View(const FloatRect& r) { SetFromRect(r); }

    void SetFromRect(const FloatRect& r) {
        cx_ = (r.left + r.right) / 2.f;
        cy_ = (r.top + r.bottom) / 2.f;
        hw_ = (r.right - r.left) / 2.f;
        hh_ = (r.bottom - r.top) / 2.f;
    }
    FloatRect GetRect() const { return FloatRect{cx_ - hw_, cy_ - hh_, cx_ + hw_, cy_ + hh_}; }
    void SetCenter(float x, float y) {
        cx_ = x;
        cy_ = y;
    }
    float GetCenterX() const { return cx_; }
    float GetCenterY() const { return cy_; }
    void SetHalfSize(float hw, float hh) {
        hw_ = hw;
        hh_ = hh;
    }
    float GetHalfWidth() const { return hw_; }
    float GetHalfHeight() const { return hh_; }
    void Move(float dx, float dy) {
        cx_ += dx;
        cy_ += dy;
    }

private:
    float cx_ = 0, cy_ = 0, hw_ = 0, hh_ = 0;
};
