// The text-fit check: which texts on screen are not shown whole. It walks the
// visible views under a root and runs each view's own drawing into a context
// that only follows text, with the process's text metrics and the renderer's
// rules (positions, transforms, a view's drawing cut at its bounds, clipping
// ancestors), so what it finds is what a screenshot shows:
// - Truncated: a text cut with the ellipsis, or lines dropped, to fit;
// - Clipped: ink of a drawn line that its view's bounds, a clipping ancestor
//   or a clip the drawing set cut off;
// - Overlap: two drawn lines of sibling views (same parent or grandparent, as
//   a button's title beside a label) whose ink meets.
// Nothing runs unless a test calls it: the app and the renderer never do.
#pragma once

#include <string>
#include <vector>

#include "UI/Geometry.h"

namespace ui {

class View;

struct TextFitIssue {
  enum class Kind { Truncated, Clipped, Overlap };
  Kind kind = Kind::Truncated;
  std::string text;   // the text given to the drawing (a label's whole text)
  std::string line;   // the drawn line that is cut, or that overlaps
  Rect ink;           // the line's ink, in the root's coordinates
  std::string other;  // Overlap: the other text
  double by = 0;      // Clipped: how far the ink reaches past the clip, in points
};

// Ink less than this far past a clip, or meeting another text by less, is
// less than one pixel of the screen at scale 2: not counted.
inline constexpr double kTextFitTolerance = 0.5;

std::vector<TextFitIssue> checkTextFit(View& root);
// "Clipped \"23:59\" (line \"23…\") by 3.2 at 10,120 60x18" and the like.
std::string describe(const TextFitIssue& issue);

}  // namespace ui
