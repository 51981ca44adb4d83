// art_placeholder_costumes.cpp -- the boy's costumes: a simple figure, dressed as the costume says
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/art/art_placeholder_kit.h"
#include "engine/art/art_placeholders.h"

namespace wobblix::engine::art {

using namespace kit;

Canvas PlaceholderArt::costume(std::string_view name, int w, int h) const {
  Canvas c(w, h);
  // A costume laid over the whole cell picture gets a figure standing at
  // the right of the scene; a figure-shaped element is filled by it.
  float ox = 0;
  float oy = 0;
  float bw = static_cast<float>(w);
  float bh = static_cast<float>(h);
  if (bw > bh * 0.6f) {
    bh = static_cast<float>(h) * 0.56f;
    bw = bh * 0.42f;
    ox = static_cast<float>(w) * 0.8f - bw / 2;
    oy = static_cast<float>(h) * 0.97f - bh;
  }
  const float fw = bw;
  const float fh = bh;
  const float s = std::min(fw, fh);
  const Rgba skin{245, 214, 178, 255};
  // The costumes by what the boy wears: "Boy-C" nothing, "Boy-B" only the
  // trousers, "Boy-A" only the shirt, "Boy" both; "Boy-D" and "Boy-E" run.
  const bool noShirt = name == "Boy-C" || name == "Boy-B";
  const bool noTrousers = name == "Boy-C" || name == "Boy-A";
  const bool running = name == "Boy-D" || name == "Boy-E";
  const Rgba shirt = noShirt ? skin : Rgba{70, 130, 200, 255};
  const Rgba trousers = noTrousers ? skin : Rgba{60, 70, 90, 255};
  const Rgba edge{40, 40, 50, 255};
  const float o = std::max(1.5f, s * 0.02f);
  const float limb = fw * 0.12f;
  auto at = [&](float x, float y) { return Point{ox + fw * x, oy + fh * y}; };
  const Point lHip = at(0.42f, 0.6f), rHip = at(0.58f, 0.6f);
  const float stride = running ? (name == "Boy-E" ? 0.24f : 0.16f) : 0.04f;
  const Point lFoot = at(0.42f - stride, 0.95f), rFoot = at(0.58f + stride, 0.95f);
  const Point lSh = at(0.3f, 0.3f), rSh = at(0.7f, 0.3f);
  const Point lHand = at(0.16f, 0.56f), rHand = at(0.84f, 0.56f);
  const Point head = at(0.5f, 0.13f);
  const Point body = at(0.28f, 0.25f);
  const float headR = std::min(fh * 0.11f, fw * 0.3f);
  // Outlines first, then the fills over them.
  c.line(lHip, lFoot, limb + 2 * o, edge);
  c.line(rHip, rFoot, limb + 2 * o, edge);
  c.line(lSh, lHand, limb * 0.8f + 2 * o, edge);
  c.line(rSh, rHand, limb * 0.8f + 2 * o, edge);
  c.fillRoundRect(body.x - o, body.y - o, fw * 0.44f + 2 * o, fh * 0.38f + 2 * o, fw * 0.1f, edge);
  c.fillEllipse(head.x, head.y, headR + o, headR + o, edge);
  c.line(lHip, lFoot, limb, trousers);
  c.line(rHip, rFoot, limb, trousers);
  c.line(lSh, lHand, limb * 0.8f, skin);
  c.line(rSh, rHand, limb * 0.8f, skin);
  c.fillRoundRect(body.x, body.y, fw * 0.44f, fh * 0.38f, fw * 0.1f, shirt);
  c.fillEllipse(head.x, head.y, headR, headR, skin);
  if (noTrousers) {
    // Underpants, so the figure reads as undressed rather than as a doll.
    c.fillRoundRect(lHip.x - limb * 0.7f, lHip.y - fh * 0.05f, rHip.x - lHip.x + limb * 1.4f, fh * 0.1f,
                    limb * 0.3f, Rgba{235, 235, 240, 255});
  }
  return c;
}

}  // namespace wobblix::engine::art
