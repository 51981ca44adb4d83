// social_share.h -- the share links of the two social networks
#pragma once

#include <string>
#include <string_view>

#include "shell/game_settings.h"

namespace wobblix::shell {

// Escapes a value for a query, byte by byte over its UTF-8 bytes: a space
// becomes "+", control bytes, non-ASCII bytes and the reserved characters
// become "%" and two lower-case hex digits, everything else is kept.
std::string urlEscape(std::string_view value);

// The feed-dialog address that shares the store page.
std::string facebookShareLink(const GameSettings& s);

// The share-page address. Its four values are inserted exactly as the
// settings hold them: they are ours, not outside input.
std::string vkShareLink(const GameSettings& s);

}  // namespace wobblix::shell
