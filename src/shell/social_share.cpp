// social_share.cpp -- share links to the social networks
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::ShareToFacebook() {
}

// Not built yet.
void MainScript::VKShare() {
}

}  // namespace wobblix
