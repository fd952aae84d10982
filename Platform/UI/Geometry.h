// Points, sizes, rectangles, edge insets and affine transforms in points.
#pragma once

#include <algorithm>
#include <cmath>

namespace ui {

struct Point {
  double x = 0, y = 0;
  constexpr Point() = default;
  constexpr Point(double x_, double y_) : x(x_), y(y_) {}
  // Coordinates are compared exactly, without a tolerance, so two results that differ only by
  // rounding are unequal.
  constexpr bool operator==(const Point&) const = default;
  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
  double width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(double w, double h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  constexpr EdgeInsets() = default;
  constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}
  constexpr bool operator==(const EdgeInsets&) const = default;
  constexpr bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

// Width and height may be negative. The min, max, mid and centre accessors work on the
// standardized form, while x(), y(), width() and height() give the stored numbers. For Rect(10, 0,
// -4, 5), x() is 10 but minX() is 6.
struct Rect {
  Point origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
  constexpr bool operator==(const Rect&) const = default;

  // The rectangle with non-negative width and height covering the same area.
  constexpr Rect standardized() const {
    Rect r = *this;
    // The origin moves while the width is still negative: origin 10 and width -4 become 6 and 4.
    // Flipping the sign first would move it the wrong way.
    if (r.size.width < 0) { r.origin.x += r.size.width; r.size.width = -r.size.width; }
    if (r.size.height < 0) { r.origin.y += r.size.height; r.size.height = -r.size.height; }
    return r;
  }
  constexpr double x() const { return origin.x; }
  constexpr double y() const { return origin.y; }
  constexpr double width() const { return size.width; }
  constexpr double height() const { return size.height; }
  constexpr double minX() const { return standardized().origin.x; }
  constexpr double minY() const { return standardized().origin.y; }
  constexpr double maxX() const { Rect r = standardized(); return r.origin.x + r.size.width; }
  constexpr double maxY() const { Rect r = standardized(); return r.origin.y + r.size.height; }
  constexpr double midX() const { return (minX() + maxX()) / 2; }
  constexpr double midY() const { return (minY() + maxY()) / 2; }
  constexpr Point center() const { return {midX(), midY()}; }
  // Only an exact zero counts as empty. A negative size still covers an area, so it is not empty.
  constexpr bool isEmpty() const { return size.width == 0 || size.height == 0; }

  // Half-open: a point on the max edges is outside.
  constexpr bool contains(Point p) const {
    // With rectangles side by side, from 0 to 10 and from 10 to 20, a point at 10 belongs to the
    // second alone. An empty rectangle contains no point.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  constexpr bool contains(const Rect& r) const {
    // Shared edges are allowed here, unlike for points, so a non-empty rectangle contains itself.
    // An empty one is never contained, wherever it lies.
    return !r.isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
  }
  constexpr bool intersects(const Rect& r) const {
    // The comparisons are strict: rectangles that only touch along an edge do not intersect.
    return !isEmpty() && !r.isEmpty() && r.minX() < maxX() && minX() < r.maxX() && r.minY() < maxY() &&
           minY() < r.maxY();
  }
  // The overlap; an empty rect at the origin when there is none.
  constexpr Rect intersection(const Rect& r) const {
    if (!intersects(r)) return Rect();
    // The later start and the earlier end bound the overlap: 0 to 10 with 6 to 15 gives 6 to 10.
    // The check above ensures that the width and height come out positive.
    double x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
    double x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // The smallest rect holding both; an empty rect does not count.
  constexpr Rect unionWith(const Rect& r) const {
    // If both are empty, the argument is returned as it is.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
    double x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // Shrinks by dx on the left and right and dy at the top and bottom (negative grows).
  constexpr Rect insetBy(double dx, double dy) const {
    Rect r = standardized();
    // The size is not held at zero: a width of 10 inset by 6 becomes -2, so check the result when
    // the inset may exceed half the size.
    return Rect(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
  }
  constexpr Rect inset(const EdgeInsets& e) const {
    // Works on the stored origin and size without standardizing, unlike insetBy, so left and top
    // mean those sides only when the size is not negative.
    return Rect(origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
                size.height - e.top - e.bottom);
  }
  constexpr Rect offsetBy(double dx, double dy) const {
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
  }
  // The smallest rect on whole points holding this one.
  Rect integral() const {
    Rect r = standardized();
    // Rounds the edges, not the size: 1.2 to 3.7 becomes 1 to 4, a width of 3. Rounding the origin
    // and the width separately could cut off the far edge.
    double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
    double x1 = std::ceil(r.maxX()), y1 = std::ceil(r.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
};

// Row-vector convention: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  // The defaults form the identity, which identity() and isIdentity() rely on.
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr AffineTransform() = default;
  constexpr AffineTransform(double a_, double b_, double c_, double d_, double tx_, double ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
  constexpr bool operator==(const AffineTransform&) const = default;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform makeTranslation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static constexpr AffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static AffineTransform makeRotation(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    // A quarter turn takes (1, 0) to (0, 1), up to rounding.
    return {c, s, -s, c, 0, 0};
  }

  // The comparison is exact, so a full turn made with makeRotation may fail it because its sine is
  // not quite zero.
  constexpr bool isIdentity() const { return *this == AffineTransform(); }

  // `this` applied first, then `t`.
  constexpr AffineTransform concat(const AffineTransform& t) const {
    // The order changes the result. Scaling by 2 and then moving by 10 takes x = 3 to 16; moving
    // first gives 26.
    return {a * t.a + b * t.c,        a * t.b + b * t.d,        c * t.a + d * t.c,
            c * t.b + d * t.d,        tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
  }
  // The given operation applied before this transform (as the platform composes them).
  constexpr AffineTransform translate(double x, double y) const { return makeTranslation(x, y).concat(*this); }
  // Points are scaled before the existing transform acts, so its translation is not scaled: a move
  // by 10 stays 10.
  constexpr AffineTransform scale(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
  AffineTransform rotate(double radians) const { return makeRotation(radians).concat(*this); }

  // Its size is the factor by which areas grow, 6 for a scale of 2 by 3. Zero means that the plane
  // collapses to a line or a point.
  constexpr double determinant() const { return a * d - b * c; }
  // The inverse; the transform itself when it cannot be inverted.
  constexpr AffineTransform invert() const {
    double det = determinant();
    // The result alone does not tell a failed inversion from a real one, so test determinant()
    // where that matters. For a scale of 2 and a move of 10, the inverse has scale 0.5 and move
    // -5, which takes 16 back to 3.
    if (det == 0) return *this;
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // A size has no position, so the translation is left out. Parts can turn negative: a quarter
  // turn makes width w and height h into -h and w.
  constexpr Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
  // The bounding box of the transformed rectangle.
  Rect apply(const Rect& r) const {
    // All four corners are needed because a rotation can make any of them the outermost. A 10 by 4
    // rectangle at the origin, given a quarter turn, spans x from -4 to 0 and y from 0 to 10.
    Point p[4] = {apply(Point(r.minX(), r.minY())), apply(Point(r.maxX(), r.minY())),
                  apply(Point(r.minX(), r.maxY())), apply(Point(r.maxX(), r.maxY()))};
    // Starting from a real corner, not from zero, keeps the origin out of the box when the
    // rectangle lies away from it.
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
      x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace ui
