#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace hl {

// Base of the interface widgets: drawn by panel depth, then widget depth.
class Widget : public Component {
public:
    int depth = 0;
    Color color = Color::White();
    Vec2 size{100, 100};  // design pixels
};

// A picture widget; `picture` is the resource path of the texture shown.
class Picture : public Widget {
public:
    std::string picture;
};

}  // namespace hl
