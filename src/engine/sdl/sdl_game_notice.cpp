// sdl_game_notice.cpp -- a notice to the player (a failed save, a downloaded
// picture), over the top of the desktop game's screen for a few seconds
#include <algorithm>

#include "engine/sdl/sdl_game.h"

namespace wobblix::engine::sdl {

void SdlGame::showNotice(std::string text) {
  notice_ = std::move(text);
  noticeLeft_ = kNoticeSeconds;
  noticeTexture_.reset();
}

void SdlGame::noteFailedSave(float seconds) {
  if (!noticeGiven_ && system_->failedSaves() > 0) {
    noticeGiven_ = true;
    notice_ = core_.texts.text(kSaveFailedKey);
    if (notice_ == kSaveFailedKey) notice_ = "Your progress could not be saved; it is kept until you quit.";
    noticeLeft_ = kNoticeSeconds;
    noticeTexture_.reset();
    return;
  }
  if (notice_.empty()) return;
  noticeLeft_ -= seconds;
  if (noticeLeft_ <= 0) {
    notice_.clear();
    noticeTexture_.reset();
    redrawOwed_ = true;
  }
}

// A dark band across the top with the text in white, in the layout's
// virtual pixels, over whatever the scene drew.
void SdlGame::drawNotice() {
  SDL_Renderer* r = window_->renderer();
  int w = 0;
  int h = 0;
  SDL_RenderGetLogicalSize(r, &w, &h);
  if (w == 0 || h == 0) SDL_GetRendererOutputSize(r, &w, &h);
  const int size = std::max(12, h / 24);
  if (!noticeTexture_) {
    SurfacePtr text = fonts_->render(notice_, size, SDL_Color{255, 255, 255, 255}, false, w * 9 / 10);
    if (text) noticeTexture_.reset(SDL_CreateTextureFromSurface(r, text.get()));
  }
  int tw = 0;
  int th = size;
  if (noticeTexture_) SDL_QueryTexture(noticeTexture_.get(), nullptr, nullptr, &tw, &th);
  const SDL_Rect band{0, 0, w, th + size};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 20, 20, 20, 220);
  SDL_RenderFillRect(r, &band);
  if (noticeTexture_) {
    const SDL_Rect at{(w - tw) / 2, size / 2, tw, th};
    SDL_RenderCopy(r, noticeTexture_.get(), nullptr, &at);
  }
}

}  // namespace wobblix::engine::sdl
