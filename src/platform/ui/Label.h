// A line of text on a canvas, in the built-in bitmap font: for the few words a grown-up reads (a
// version number), never anything a child needs. Drawn above every sprite of its canvas.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>

namespace platform {

class Label : public Component {
  public:
    std::string text;
    float size = 40;                        // glyph height in canvas units
    Color color{0.36f, 0.23f, 0.35f, 1.0f}; // the art's outline ink
};

} // namespace platform
