// resume.cpp -- the level in progress: saved after every move, offered by Continue, set aside when bad
#include <string>

#include "game/level_state.h"
#include "game/main_script.h"
#include "game/screen_ops.h"
#include "shell/resume_file.h"

namespace wobblix {

using screen_ops::show;

namespace {

// Entering a cell with one of these ends the level: nothing is left to
// continue (level 4 goes on through its ending after "end4", unsaved).
bool endsLevel(const NString& end) {
  return end == "end" || end == "end4" || end == "die" || end == "gameover";
}

void setAside(MainScript& g, platform::Documents& docs, const std::string& why) {
  std::string failure;
  const std::string aside = docs.setAside(kResumeDocument, &failure);
  if (aside.empty()) {
    g.sys.warn(std::string("resume: ") + kResumeDocument + " cannot be continued (" + why +
               ") and could not be moved aside (" + failure + "); no level to continue");
    return;
  }
  g.sys.warn(std::string("resume: ") + kResumeDocument + " cannot be continued (" + why + "); moved it to " +
             aside + "; no level to continue");
}

}  // namespace

void MainScript::LoadLevelInProgress() {
  levelInProgress.reset();
  platform::Documents* docs = sys.documents();
  if (docs != nullptr) {
    std::string text;
    std::string why;
    switch (docs->read(kResumeDocument, &text, &why)) {
      case platform::Documents::ReadResult::Missing:
        break;
      case platform::Documents::ReadResult::Unreadable:
        setAside(*this, *docs, why);
        break;
      case platform::Documents::ReadResult::Found:
        if (std::optional<LevelState> s = decodeResume(text, &why)) {
          why = levelStateFault(*this, *s);
          if (why.empty()) {
            levelInProgress = std::move(s);
          } else {
            setAside(*this, *docs, "saved by a build whose level differs: " + why);
          }
        } else {
          setAside(*this, *docs, why);
        }
        break;
    }
  }
  UpdateContinueButton();
}

void MainScript::SaveLevelInProgress() {
  if (CurrentLvl == 0 || !levelSaves) return;
  const Cell* cell = CellsDic.find(CurrCell);
  if (cell != nullptr && endsLevel(cell->end)) {
    levelSaves = false;
    DropLevelInProgress();
    return;
  }
  platform::Documents* docs = sys.documents();
  if (docs == nullptr) return;
  // Taken into the memory of the state before; the writer keeps what was
  // last saved, to write again only what the move changed.
  if (!levelInProgress) levelInProgress.emplace();
  captureLevel(*this, &*levelInProgress);
  if (!levelWriter->write(*levelInProgress)) return;
  std::string why;
  if (docs->write(kResumeDocument, levelWriter->text(), &why)) {
    levelSaveFailed = false;
  } else if (!levelSaveFailed) {
    // Once, not on every move; play goes on, and the next move tries again.
    levelSaveFailed = true;
    sys.warn(std::string("resume: cannot save the level in progress to ") + kResumeDocument + ": " + why);
  }
  UpdateContinueButton();
}

void MainScript::DropLevelInProgress() {
  levelInProgress.reset();
  levelWriter->forget();
  if (platform::Documents* docs = sys.documents()) docs->remove(kResumeDocument);
  UpdateContinueButton();
}

void MainScript::UpdateContinueButton() {
  show(BtnContinueObj, levelInProgress.has_value());
}

void MainScript::BtnContinue() {
  if (!levelInProgress) return;
  const LevelState s = *levelInProgress;
  StartLevel(s.level);
  if (CurrentLvl != s.level) return;
  restoreLevel(*this, s);
  levelSaves = true;
  // What is saved: a first move that changes nothing writes nothing.
  levelWriter->write(s);
  // The help button and its drift follow the restored stuck timer; the
  // music is the level's own, faded in as a level start does.
}

}  // namespace wobblix
