// types.h -- small value types shared by the game and the engine
#pragma once

namespace wobblix {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// A UV rectangle of a picture, in texture units (0..1).
struct UvRect {
  float x = 0;
  float y = 0;
  float w = 1;
  float h = 1;
  friend bool operator==(const UvRect&, const UvRect&) = default;
};

}  // namespace wobblix
