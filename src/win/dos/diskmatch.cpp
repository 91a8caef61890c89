// Which disk of a changer a disk prompt asks for.
//
// The prompt names the disk by the label its distribution gives it ("Mirastel
// Draw Disk 2"); a disk image carries at most 11 characters of volume label
// ("DISK2", "DRAW_DISK2"). So the label is compared word by word, by its
// letters and digits only: a volume label matches when it spells a run of
// the prompt's words. Folders have no label; for them, and when no label
// decides, the prompt's last number is taken as the disk's position.
#include <cctype>
#include <vector>

#include "dos/machine.h"
#include "dos/pc.h"

namespace win::dos {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words(1);
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      words.back().push_back(static_cast<char>(std::toupper(c)));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

std::string Letters(const std::string& text) {
  std::string out;
  for (const std::string& w : Words(text)) out += w;
  return out;
}

// True when the words from some i to some j, run together, are spelled.
bool SpellsRun(const std::vector<std::string>& words, const std::string& spelled) {
  for (size_t i = 0; i < words.size(); ++i) {
    std::string run;
    for (size_t j = i; j < words.size() && run.size() < spelled.size(); ++j) {
      run += words[j];
      if (run == spelled) return true;
    }
  }
  return false;
}

int LastNumber(const std::vector<std::string>& words) {
  for (auto it = words.rbegin(); it != words.rend(); ++it) {
    if (it->find_first_not_of("0123456789") == std::string::npos) {
      return it->size() <= 3 ? std::stoi(*it) : 0;
    }
  }
  return 0;
}

}  // namespace

int Pc::MatchingDisk(char letter, const std::string& label) const {
  const Drive* d = Machine::Get().DriveOf(letter);
  if (!d) return 0;
  std::vector<std::string> words = Words(label);
  if (words.empty()) return 0;
  int best = 0;
  size_t bestLength = 0;
  bool tie = false;
  for (int n = 1; n <= d->DiskCount(); ++n) {
    const fat::ImageDisk* image = d->ImageOf(n);
    std::string spelled = image ? Letters(image->Label()) : std::string();
    if (spelled.empty() || !SpellsRun(words, spelled)) continue;
    // The longest match decides: "DRAW DISK2" over "DRAW".
    if (spelled.size() > bestLength) {
      best = n;
      bestLength = spelled.size();
      tie = false;
    } else if (spelled.size() == bestLength) {
      tie = true;
    }
  }
  if (best && !tie) return best;
  int position = LastNumber(words);
  return position >= 1 && position <= d->DiskCount() ? position : 0;
}

}  // namespace win::dos
